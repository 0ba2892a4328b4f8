/*
 * Two constant tables describe every object type and every command type, one row per enum value at
 * the position of that value, and the functions here read them. Each lookup checks the ordinal
 * against the table size first. Info functions fall back to the otPanel or ctClosePage row, name
 * functions to a fixed or empty string, and predicates to false. A compile-time check keeps the
 * object table's rows in enum order; the command table is indexed the same way, so its rows must
 * also follow the enum.
 */
#include "model/types.h"

#include <array>

namespace pw {

namespace {

// Shorthands for the rows below.
constexpr quint8 EV = osEnabled | osVisible; // every object
// Setting bits a row adds to EV, joined with | in its settings column.
constexpr quint8 F = osFont;
constexpr quint8 C = osColor;
constexpr quint8 T = osText;
constexpr quint8 I = osImage;
constexpr quint8 S = osSelect;
// Event masks for the events column: M is the mouse bit alone, EL the enter/leave pair, CK adds
// click and double click to EL, BT adds down, move and up to EL.
constexpr quint16 M = teMouse;
constexpr quint16 EL = teMouseEnter | teMouseLeave;
constexpr quint16 CK = teClick | teDblClick | EL;
constexpr quint16 BT = EL | teMouseDown | teMouseMove | teMouseUp;
// Binding masks, each containing the previous one: DS the data set, DF adds the data field, LK
// adds the list source.
constexpr quint8 DS = bfDataSet;
constexpr quint8 DF = bfDataSet | bfDataField;
constexpr quint8 LK = DF | bfListSource;

// Columns: type, value name, class, name stem, web class; kind, settings,
// events, custom events, value, selection, binding, own methods, width,
// height.
// clang-format off
constexpr std::array<ObjectTypeInfo, ObjectTypeCount> kObjectTypes = {{
    {otPanel, "otPanel", "TAuPanel", "Panel", "",
     okControl, EV|F|C|T, M, cesNone, vkNone, skNone, 0, true, 193, 193},
    {otTabNotebook, "otTabNotebook", "TAuTabNotebook", "TabNotebook", "",
     okControl, EV|F, M, cesNone, vkNone, skNone, 0, false, 289, 193},
    {otTabSheet, "otTabSheet", "TAuTabSheet", "TabSheet", "",
     okSheet, EV|T, M, cesNone, vkNone, skNone, 0, false, 0, 0},
    {otGroupBox, "otGroupBox", "TAuGroupBox", "GroupBox", "",
     okControl, EV|F|C|T, M, cesNone, vkNone, skNone, 0, false, 193, 193},
    {otScrollBox, "otScrollBox", "TAuScrollBox", "ScrollBox", "",
     okControl, EV|F|C, M, cesNone, vkNone, skNone, 0, true, 289, 193},
    {otSplitter, "otSplitter", "TAuSplitter", "Splitter", "",
     okControl, EV|C, M, cesNone, vkNone, skNone, 0, false, 5, 0},
    {otStandardButton, "otStandardButton", "TAuStandardButton", "Button", "TWebButton",
     okControl, EV|F|T, M, cesNone, vkNone, skNone, 0, true, 97, 25},
    {otImageButton, "otImageButton", "TAuImageButton", "ImageButton", "",
     okControl, EV|T, M, cesNone, vkNone, skNone, 0, false, 129, 33},
    {otImage, "otImage", "TAuImage", "Image", "TWebImage",
     okControl, EV|I, M, cesNone, vkNone, skNone, 0, true, 193, 193},
    {otSimpleText, "otSimpleText", "TAuSimpleText", "Label", "TWebLabel",
     okControl, EV|F|C|T, M, cesNone, vkNone, skNone, 0, true, 97, 17},
    {otMemo, "otMemo", "TAuMemo", "Memo", "TWebMemo",
     okControl, EV|F|C|T, M|teChange, cesOnChange, vkLines, skNone, 0, true, 193, 193},
    {otRichText, "otRichText", "TAuRichText", "RichText", "",
     okControl, EV|C, M, cesNone, vkNone, skNone, 0, true, 193, 193},
    {otBevel, "otBevel", "TAuBevel", "Bevel", "TWebBevel",
     okControl, EV, M, cesNone, vkNone, skNone, 0, false, 193, 193},
    {otDBQuery, "otDBQuery", "TAuDBQuery", "DBQuery", "TWebDBQuery",
     okDataSet, EV, teDataSet, cesDataSet, vkNone, skNone, 0, true, 24, 24},
    {otDBTable, "otDBTable", "TAuDBTable", "DBTable", "TWebDBTable",
     okDataSet, EV, teDataSet|teDataChange, cesDataSet, vkNone, skNone, 0, true, 24, 24},
    {otDBNavigator, "otDBNavigator", "TAuDBNavigator", "DBNavigator", "TWebDBNavigator",
     okControl, EV, 0, cesNone, vkNone, skNone, DS, false, 289, 25},
    {otDBGrid, "otDBGrid", "TAuDBGrid", "DBGrid", "TWebDBGrid",
     okControl, EV|F|C, EL, cesNone, vkNone, skNone, DS, false, 289, 193},
    {otDBText, "otDBText", "TAuDBText", "DBText", "TWebDBText",
     okControl, EV|F|C, M, cesNone, vkNone, skNone, DF, false, 97, 17},
    {otDBEdit, "otDBEdit", "TAuDBEdit", "DBEdit", "TWebDBEdit",
     okControl, EV|F|C, M|teChange, cesOnChange, vkNone, skNone, DF, true, 97, 0},
    {otDBMemo, "otDBMemo", "TAuDBMemo", "DBMemo", "TWebDBMemo",
     okControl, EV|F|C, M|teChange, cesOnChange, vkNone, skNone, DF, true, 193, 193},
    {otDBCheckBox, "otDBCheckBox", "TAuDBCheckBox", "DBCheckBox", "TWebDBCheckBox",
     okControl, EV|F|C, M, cesNone, vkNone, skNone, DF, true, 97, 17},
    {otDBListBox, "otDBListBox", "TAuDBListBox", "DBListBox", "TWebDBListBox",
     okControl, EV|F|C, M, cesNone, vkNone, skNone, DF, true, 193, 193},
    {otDBComboBox, "otDBComboBox", "TAuDBComboBox", "DBComboBox", "TWebDBComboBox",
     okControl, EV|F|C, M|teChange, cesOnChange, vkNone, skNone, DF, true, 193, 0},
    {otDBRadioGroup, "otDBRadioGroup", "TAuDBRadioGroup", "DBRadioGroup", "TWebDBRadioGroup",
     okControl, EV|F|C, M, cesNone, vkNone, skNone, DF, false, 193, 193},
    {otDBLookupListBox, "otDBLookupListBox", "TAuDBLookupListBox", "DBLookupListBox",
     "TWebDBLookupListBox",
     okControl, EV|F|C, M, cesNone, vkNone, skNone, LK, true, 193, 193},
    {otDBLookupComboBox, "otDBLookupComboBox", "TAuDBLookupComboBox", "DBLookupComboBox",
     "TWebDBLookupComboBox",
     okControl, EV|F|C, M, cesNone, vkNone, skNone, LK, true, 193, 0},
    {otDBRichText, "otDBRichText", "TAuDBRichText", "DBRichText", "",
     okControl, EV|C, M, cesNone, vkNone, skNone, DF, true, 193, 193},
    {otDBImage, "otDBImage", "TAuDBImage", "DBImage", "TWebDBImage",
     okControl, EV|C, M, cesNone, vkNone, skNone, DF, true, 193, 193},
    {otDBChart, "otDBChart", "TAuDBChart", "DBChart", "TWebDBChart",
     okControl, EV|C, M, cesNone, vkNone, skNone, 0, true, 361, 201},
    {otReport, "otReport", "TAuReport", "Report", "",
     okReport, EV, teReport, cesNone, vkNone, skNone, DS, true, 0, 0},
    {otRepBand, "otRepBand", "TAuRepBand", "RepBand", "",
     okReportBand, EV, 0, cesNone, vkNone, skNone, 0, false, 0, 0},
    {otRepSubDetailBand, "otRepSubDetailBand", "TAuRepSubDetailBand", "RepSubDetail", "",
     okReportBand, EV, 0, cesNone, vkNone, skNone, DS, false, 0, 0},
    {otRepLabel, "otRepLabel", "TAuRepLabel", "RepLabel", "",
     okReportItem, EV, 0, cesNone, vkNone, skNone, 0, false, 97, 17},
    {otRepDBText, "otRepDBText", "TAuRepDBText", "RepDBText", "",
     okReportItem, EV, 0, cesNone, vkNone, skNone, DF, false, 97, 17},
    {otRepSysData, "otRepSysData", "TAuRepSysData", "RepSysData", "",
     okReportItem, EV, 0, cesNone, vkNone, skNone, 0, false, 97, 17},
    {otRepShape, "otRepShape", "TAuRepShape", "RepShape", "",
     okReportItem, EV, 0, cesNone, vkNone, skNone, 0, false, 97, 17},
    {otRepExpr, "otRepExpr", "TAuRepExpr", "RepSUM", "",
     okReportItem, EV, 0, cesNone, vkNone, skNone, DF, false, 97, 17},
    {otRepMemo, "otRepMemo", "TAuRepMemo", "RepMemo", "",
     okReportItem, EV, 0, cesNone, vkNone, skNone, 0, false, 97, 17},
    {otRepDBRichText, "otRepDBRichText", "TAuRepDBRichText", "RepDBRichText", "",
     okReportItem, EV, 0, cesNone, vkNone, skNone, DF, false, 97, 17},
    {otRepRichText, "otRepRichText", "TAuRepRichText", "RepRichText", "",
     okReportItem, EV, 0, cesNone, vkNone, skNone, 0, false, 97, 17},
    {otRepDBImage, "otRepDBImage", "TAuRepDBImage", "RepDBImage", "",
     okReportItem, EV, 0, cesNone, vkNone, skNone, DF, false, 97, 17},
    {otRepImage, "otRepImage", "TAuRepImage", "RepImage", "",
     okReportItem, EV, 0, cesNone, vkNone, skNone, 0, false, 97, 17},
    {otEdit, "otEdit", "TAuEdit", "Edit", "TWebEdit",
     okControl, EV|F|C|T, M|teChange, cesOnChange, vkText, skNone, 0, true, 97, 0},
    {otCheckBox, "otCheckBox", "TAuCheckBox", "CheckBox", "TWebCheckBox",
     okControl, EV|F|C|T|S, M, cesNone, vkChecked, skCheck, 0, true, 97, 0},
    {otRadioButton, "otRadioButton", "TAuRadioButton", "RadioButton", "TWebRadioButton",
     okControl, EV|F|C|T|S, M, cesNone, vkChecked, skCheck, 0, true, 97, 0},
    {otListBox, "otListBox", "TAuListBox", "ListBox", "TWebListBox",
     okControl, EV|F|C|S, M, cesEmpty, vkListValue, skItem, 0, true, 193, 193},
    {otComboBox, "otComboBox", "TAuComboBox", "ComboBox", "TWebComboBox",
     okControl, EV|F|C|S, M|teChange, cesOnChange, vkListValue, skItem, 0, true, 193, 0},
    {otMaskEdit, "otMaskEdit", "TAuMaskEdit", "MaskEdit", "",
     okControl, EV|F|C, M|teChange, cesOnChange, vkText, skNone, 0, true, 97, 0},
    {otSpinEdit, "otSpinEdit", "TAuSpinEdit", "SpinEdit", "",
     okControl, EV|F|C, M|teChange, cesOnChange, vkInteger, skNone, 0, true, 97, 0},
    {otDateTimePicker, "otDateTimePicker", "TAuDateTimePicker", "DateTimePicker", "",
     okControl, EV|F|C, M|teChange, cesOnChange, vkDateTime, skNone, 0, true, 193, 0},
    {otColorBox, "otColorBox", "TAuColorBox", "ColorBox", "",
     okControl, EV, CK|teChange, cesOnChange, vkNone, skNone, 0, true, 193, 25},
    {otTrackBar, "otTrackBar", "TAuTrackBar", "TrackBar", "",
     okControl, EV, teChange, cesOnChange, vkNone, skNone, 0, true, 193, 33},
    {otProgressBar, "otProgressBar", "TAuProgressBar", "ProgressBar", "",
     okControl, EV, BT, cesNone, vkNone, skNone, 0, true, 193, 17},
    {otTreeView, "otTreeView", "TAuTreeView", "TreeView", "",
     okControl, EV, M|teChange|teTreeSelect, cesOnChange, vkNone, skNone, 0, true, 193, 193},
    {otListView, "otListView", "TAuListView", "ListView", "",
     okControl, EV, M|teChange|teItemChange, cesOnChange, vkNone, skNone, 0, true, 193, 193},
    {otWebBrowser, "otWebBrowser", "TAuWebBrowser", "WebBrowser", "",
     okControl, EV, 0, cesNone, vkNone, skNone, 0, true, 289, 193},
    {otMediaPlayer, "otMediaPlayer", "TAuMediaPlayer", "MediaPlayer", "",
     okControl, EV, M, cesNone, vkNone, skNone, 0, true, 289, 193},
    {otImageList, "otImageList", "TAuImageList", "ImageList", "",
     okMarker, EV, M, cesNone, vkNone, skNone, 0, false, 24, 24},
    {otTimer, "otTimer", "TAuTimer", "Timer", "",
     okMarker, EV, teTimer, cesOnTimer, vkNone, skNone, 0, true, 24, 24},
    {otScrollBar, "otScrollBar", "TAuScrollBar", "ScrollBar", "",
     okControl, EV, EL|teChange, cesOnChange, vkNone, skNone, 0, true, 193, 17},
    {otMonthCalendar, "otMonthCalendar", "TAuMonthCalendar", "MonthCalendar", "",
     okControl, EV, CK, cesNone, vkNone, skNone, 0, true, 193, 193},
    {otLabel, "otLabel", "TAuLabel", "FadeLabel", "",
     okControl, EV, M|teContentChange, cesNone, vkNone, skNone, 0, false, 97, 17},
    {otText, "otText", "TAuText", "Text", "",
     okControl, EV, M|teContentChange, cesNone, vkNone, skNone, 0, false, 193, 193},
    {otFadeButton, "otFadeButton", "TAuFadeButton", "FadeButton", "",
     okControl, EV, M|teContentChange, cesNone, vkNone, skNone, 0, false, 193, 49},
    {otShape, "otShape", "TAuShape", "Shape", "",
     okControl, EV, M|teContentChange, cesNone, vkNone, skNone, 0, false, 193, 193},
    {otBalloon, "otBalloon", "TAuBalloon", "Balloon", "",
     okControl, EV, M|teContentChange, cesNone, vkNone, skNone, 0, false, 193, 65},
    {otNote, "otNote", "TAuNote", "Note", "",
     okControl, EV, M|teContentChange, cesNone, vkNone, skNone, 0, false, 193, 193},
    {otRepContainer, "otRepContainer", "TAuRepContainer", "RepContainer", "",
     okReportItem, EV, 0, cesNone, vkNone, skNone, 0, false, 97, 17},
    {otFlashPlayer, "otFlashPlayer", "TAuFlashPlayer", "FlashPlayer", "",
     okControl, EV, M, cesNone, vkNone, skNone, 0, false, 289, 193},
    {otPDFReader, "otPDFReader", "TAuPDFReader", "PDFReader", "",
     okControl, EV, M, cesNone, vkNone, skNone, 0, false, 289, 193},
    {otSlideShow, "otSlideShow", "TAuSlideShow", "SlideShow", "",
     okControl, EV, M|teChange|teContentChange, cesOnChange, vkNone, skNone, 0, false, 193, 193},
    {otVariableList, "otVariableList", "TAuVariableList", "VariableList", "",
     okMarker, EV, 0, cesNone, vkNone, skNone, 0, false, 24, 24},
}};
// clang-format on

constexpr bool rowsInTypeOrder()
{
    // Compares each row's type column with its position; being constexpr, it runs during
    // compilation.
    for (std::size_t i = 0; i < kObjectTypes.size(); ++i)
        if (kObjectTypes[i].type != static_cast<TObjectType>(i))
            return false;
    return true;
}
// A new type's row must sit at the position of its enum value; a row out of place stops the build
// here instead of making the lookups return another type's row.
static_assert(rowsInTypeOrder(), "row i of the type table describes type i");

// Command rows: enum value, its name and the command editor's label, indexed by ordinal like the
// object table.
constexpr std::array<CommandTypeInfo, CommandTypeCount> kCommands = {{
    {ctClosePage, "ctClosePage", "CloseForm"},
    {ctExit, "ctExit", "Exit"},
    {ctShowPage, "ctShowPage", "ShowForm"},
    {ctShowPageModal, "ctShowPageModal", "ShowFormModal"},
    {ctGoToPage, "ctGoToPage", "GoToForm"},
    {ctNextPage, "ctNextPage", "NextForm"},
    {ctPreviousPage, "ctPreviousPage", "PreviousForm"},
    {ctFirstPage, "ctFirstPage", "FirstForm"},
    {ctLastPage, "ctLastPage", "LastForm"},
    {ctShowFullScreenBackground, "ctShowFullScreenBackground", "ShowFullScreenBackground"},
    {ctSetWindowState, "ctSetWindowState", "SetWindowState"},
    {ctApplicationMinimize, "ctApplicationMinimize", "ApplicationMinimize"},
    {ctApplicationRestore, "ctApplicationRestore", "ApplicationRestore"},
    {ctMessage, "ctMessage", "ShowMessage"},
    {ctOpenDatabase, "ctOpenDatabase", "OpenDatabase"},
    {ctCloseDatabase, "ctCloseDatabase", "CloseDatabase"},
    {ctOpenDataSet, "ctOpenDataSet", "OpenDataSet"},
    {ctCloseDataSet, "ctCloseDataSet", "CloseDataSet"},
    {ctDataSetFirst, "ctDataSetFirst", "DataSetFirst"},
    {ctDataSetLast, "ctDataSetLast", "DataSetLast"},
    {ctDataSetPrior, "ctDataSetPrior", "DataSetPrior"},
    {ctDataSetNext, "ctDataSetNext", "DataSetNext"},
    {ctDataSetEdit, "ctDataSetEdit", "DataSetEdit"},
    {ctDataSetAppend, "ctDataSetAppend", "DataSetAppend"},
    {ctDataSetInsert, "ctDataSetInsert", "DataSetInsert"},
    {ctDataSetDelete, "ctDataSetDelete", "DataSetDelete"},
    {ctDataSetPost, "ctDataSetPost", "DataSetPost"},
    {ctDataSetCancel, "ctDataSetCancel", "DataSetCancel"},
    {ctDataSetRefresh, "ctDataSetRefresh", "DataSetRefresh"},
    {ctPreviewPreport, "ctPreviewPreport", "PreviewPreport"},
    {ctPrintReport, "ctPrintReport", "PrintReport (or ExportReport)"},
    {ctPrinterSetup, "ctPrinterSetup", "PrinterSetup"},
    {ctPrintChart, "ctPrintChart", "PrintChart"},
    {ctExecuteSQL, "ctExecuteSQL", "ExecuteSQL"},
    {ctShellExecute, "ctShellExecute", "ShellExecute"},
    {ctDBGridNextPage, "ctDBGridNextPage", "DBGridNextPage"},
    {ctDBGridPriorPage, "ctDBGridPriorPage", "DBGridPriorPage"},
    {ctIfThenElse, "ctIfThenElse", "IfThenElse"},
    {ctSetObjectEnabled, "ctSetObjectEnabled", "SetObjectEnabled"},
    {ctSetObjectVisible, "ctSetObjectVisible", "SetObjectVisible"},
    {ctSetObjectFont, "ctSetObjectFont", "SetObjectFont"},
    {ctSetObjectColor, "ctSetObjectColor", "SetObjectColor"},
    {ctSetObjectText, "ctSetObjectText", "SetObjectText"},
    {ctSetObjectImage, "ctSetObjectImage", "SetObjectImage"},
    {ctSetObjectSelected, "ctSetObjectSelected", "SetObjectSelected"},
    {ctSetObjectUnselected, "ctSetObjectUnselected", "SetObjectUnselected"},
    {ctSetDataSetFieldValue, "ctSetDataSetFieldValue", "SetDataSetFieldValue"},
    {ctSetModalResult, "ctSetModalResult", "SetModalResult"},
    {ctDataSetLocate, "ctDataSetLocate", "DataSetLocate"},
    {ctCallObjectMethod, "ctCallObjectMethod", "CallObjectMethod"},
    {ctCallMethod, "ctCallMethod", "CallMethod"},
    {ctWhileDo, "ctWhileDo", "WhileDoLoop"},
    {ctCallCustomMethod, "ctCallCustomMethod", "CallCustomMethod"},
    {ctLoop, "ctLoop", "Loop"},
    {ctAssign, "ctAssign", "= (Assign)"},
    {ctAdd, "ctAdd", "+ (Addition)"},
    {ctSub, "ctSub", "- (Subtraction)"},
    {ctMul, "ctMul", "* (Multiplication)"},
    {ctDiv, "ctDiv", "/ (Division)"},
    {ctNot, "ctNot", "! (Not, Negation)"},
    {ctAnd, "ctAnd", "& (And, Conjunction)"},
    {ctOr, "ctOr", "| (Or, Disjunction)"},
    {ctEqu, "ctEqu", "== (Equality)"},
    {ctInequ, "ctInequ", "<> (Inequality)"},
    {ctLess, "ctLess", "< (LessThan)"},
    {ctGreater, "ctGreater", "> (GreaterThan)"},
    {ctLessOrEqu, "ctLessOrEqu", "<= (LessThanOrEqualTo)"},
    {ctGreaterOrEqu, "ctGreaterOrEqu", ">= (GreaterThanOrEqualTo)"},
    {ctReferenceTo, "ctReferenceTo", "@ (ReferenceTo)"},
    {ctReferenceAssign, "ctReferenceAssign", "^ (ReferenceAssign)"},
    {ctTrunc, "ctTrunc", "TruncFloat"},
    {ctIntToStr, "ctIntToStr", "IntToStr"},
    {ctFloatToStr, "ctFloatToStr", "FloatToStr"},
    {ctDateTimeToStr, "ctDateTimeToStr", "DateTimeToStr"},
    {ctDateToStr, "ctDateToStr", "DateToStr"},
    {ctTimeToStr, "ctTimeToStr", "TimeToStr"},
    {ctStrToInt, "ctStrToInt", "StrToInt"},
    {ctStrToFloat, "ctStrToFloat", "StrToFloat"},
    {ctStrToDateTime, "ctStrToDateTime", "StrToDateTime"},
    {ctArraySetCount, "ctArraySetCount", "ArraySetCount"},
    {ctArrayGetCount, "ctArrayGetCount", "ArrayGetCount"},
    {ctArrayGetElement, "ctArrayGetElement", "ArrayGetElement"},
}};

} // namespace

// An out-of-range type yields the otPanel row, which the static_assert places at row 0, instead of
// reading past the table.
const ObjectTypeInfo &objectTypeInfo(TObjectType type)
{
    return kObjectTypes[isValidObjectType(type) ? type : otPanel];
}

// Takes an int, so any integer, negative ones included, can be checked before it becomes an index;
// valid values run from 0 to ObjectTypeCount - 1.
bool isValidObjectType(int ordinal)
{
    return ordinal >= 0 && ordinal < ObjectTypeCount;
}

// Invalid ordinals give "Unknow", which NewObjectName then numbers, e.g. "Unknow1".
QString ObjectTypeStem(int ordinal)
{
    if (!isValidObjectType(ordinal))
        return QStringLiteral("Unknow");
    // The stem column can differ from the type name: otSimpleText gives "Label", otRepExpr
    // "RepSUM" and otLabel "FadeLabel".
    return QString::fromLatin1(kObjectTypes[static_cast<std::size_t>(ordinal)].nameStem);
}

// The class column for a valid ordinal, e.g. "TAuPanel" for 0; an empty string otherwise.
QString ObjectClassName(int ordinal)
{
    if (!isValidObjectType(ordinal))
        return QString();
    return QString::fromLatin1(kObjectTypes[static_cast<std::size_t>(ordinal)].className);
}

// Tests one bit of the row's settings mask; otCheckBox has EV|F|C|T|S and so takes osSelect, while
// otPanel's EV|F|C|T does not.
bool typeTakes(TObjectType type, TObjectSettingBit setting)
{
    // The validity check comes first, so an invalid type never indexes the table and simply takes
    // nothing.
    return isValidObjectType(type) && (kObjectTypes[type].settings & setting);
}

// In the table only the otDBQuery and otDBTable rows have kind okDataSet.
bool typeIsDataSet(TObjectType type)
{
    return isValidObjectType(type) && kObjectTypes[type].kind == okDataSet;
}

// True for the report itself, its bands and its items, e.g. otReport, otRepSubDetailBand and
// otRepContainer; false for an invalid type.
bool typeIsReport(TObjectType type)
{
    if (!isValidObjectType(type))
        return false;
    const TObjectKind kind = kObjectTypes[type].kind;
    return kind == okReport || kind == okReportBand || kind == okReportItem;
}

// Invalid commands yield the ctClosePage row, found by indexing with ctClosePage's own value.
const CommandTypeInfo &commandTypeInfo(TCommandType command)
{
    return kCommands[isValidCommandType(command) ? command : ctClosePage];
}

// Same range rule as for object types: 0 to CommandTypeCount - 1.
bool isValidCommandType(int ordinal)
{
    return ordinal >= 0 && ordinal < CommandTypeCount;
}

// The editor label of the row at that position, e.g. "= (Assign)" in the ctAssign row; an empty
// string for an invalid ordinal.
QString CommandEditorLabel(int ordinal)
{
    if (!isValidCommandType(ordinal))
        return QString();
    return QString::fromLatin1(kCommands[static_cast<std::size_t>(ordinal)].editorLabel);
}

} // namespace pw
