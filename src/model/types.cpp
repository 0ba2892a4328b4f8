#include "model/types.h"

#include <array>

namespace pw {

namespace {

constexpr std::array<ObjectTypeInfo, ObjectTypeCount> kObjectTypes = {{
    {otPanel, "otPanel", "TAuPanel", "Panel", ""},
    {otTabNotebook, "otTabNotebook", "TAuTabNotebook", "TabNotebook", ""},
    {otTabSheet, "otTabSheet", "TAuTabSheet", "TabSheet", ""},
    {otGroupBox, "otGroupBox", "TAuGroupBox", "GroupBox", ""},
    {otScrollBox, "otScrollBox", "TAuScrollBox", "ScrollBox", ""},
    {otSplitter, "otSplitter", "TAuSplitter", "Splitter", ""},
    {otStandardButton, "otStandardButton", "TAuStandardButton", "Button", "TWebButton"},
    {otImageButton, "otImageButton", "TAuImageButton", "ImageButton", ""},
    {otImage, "otImage", "TAuImage", "Image", "TWebImage"},
    {otSimpleText, "otSimpleText", "TAuSimpleText", "Label", "TWebLabel"},
    {otMemo, "otMemo", "TAuMemo", "Memo", "TWebMemo"},
    {otRichText, "otRichText", "TAuRichText", "RichText", ""},
    {otBevel, "otBevel", "TAuBevel", "Bevel", "TWebBevel"},
    {otDBQuery, "otDBQuery", "TAuDBQuery", "DBQuery", "TWebDBQuery"},
    {otDBTable, "otDBTable", "TAuDBTable", "DBTable", "TWebDBTable"},
    {otDBNavigator, "otDBNavigator", "TAuDBNavigator", "DBNavigator", "TWebDBNavigator"},
    {otDBGrid, "otDBGrid", "TAuDBGrid", "DBGrid", "TWebDBGrid"},
    {otDBText, "otDBText", "TAuDBText", "DBText", "TWebDBText"},
    {otDBEdit, "otDBEdit", "TAuDBEdit", "DBEdit", "TWebDBEdit"},
    {otDBMemo, "otDBMemo", "TAuDBMemo", "DBMemo", "TWebDBMemo"},
    {otDBCheckBox, "otDBCheckBox", "TAuDBCheckBox", "DBCheckBox", "TWebDBCheckBox"},
    {otDBListBox, "otDBListBox", "TAuDBListBox", "DBListBox", "TWebDBListBox"},
    {otDBComboBox, "otDBComboBox", "TAuDBComboBox", "DBComboBox", "TWebDBComboBox"},
    {otDBRadioGroup, "otDBRadioGroup", "TAuDBRadioGroup", "DBRadioGroup", "TWebDBRadioGroup"},
    {otDBLookupListBox, "otDBLookupListBox", "TAuDBLookupListBox", "DBLookupListBox",
     "TWebDBLookupListBox"},
    {otDBLookupComboBox, "otDBLookupComboBox", "TAuDBLookupComboBox", "DBLookupComboBox",
     "TWebDBLookupComboBox"},
    {otDBRichText, "otDBRichText", "TAuDBRichText", "DBRichText", ""},
    {otDBImage, "otDBImage", "TAuDBImage", "DBImage", "TWebDBImage"},
    {otDBChart, "otDBChart", "TAuDBChart", "DBChart", "TWebDBChart"},
    {otReport, "otReport", "TAuReport", "Report", ""},
    {otRepBand, "otRepBand", "TAuRepBand", "RepBand", ""},
    {otRepSubDetailBand, "otRepSubDetailBand", "TAuRepSubDetailBand", "RepSubDetail", ""},
    {otRepLabel, "otRepLabel", "TAuRepLabel", "RepLabel", ""},
    {otRepDBText, "otRepDBText", "TAuRepDBText", "RepDBText", ""},
    {otRepSysData, "otRepSysData", "TAuRepSysData", "RepSysData", ""},
    {otRepShape, "otRepShape", "TAuRepShape", "RepShape", ""},
    {otRepExpr, "otRepExpr", "TAuRepExpr", "RepSUM", ""},
    {otRepMemo, "otRepMemo", "TAuRepMemo", "RepMemo", ""},
    {otRepDBRichText, "otRepDBRichText", "TAuRepDBRichText", "RepDBRichText", ""},
    {otRepRichText, "otRepRichText", "TAuRepRichText", "RepRichText", ""},
    {otRepDBImage, "otRepDBImage", "TAuRepDBImage", "RepDBImage", ""},
    {otRepImage, "otRepImage", "TAuRepImage", "RepImage", ""},
    {otEdit, "otEdit", "TAuEdit", "Edit", "TWebEdit"},
    {otCheckBox, "otCheckBox", "TAuCheckBox", "CheckBox", "TWebCheckBox"},
    {otRadioButton, "otRadioButton", "TAuRadioButton", "RadioButton", "TWebRadioButton"},
    {otListBox, "otListBox", "TAuListBox", "ListBox", "TWebListBox"},
    {otComboBox, "otComboBox", "TAuComboBox", "ComboBox", "TWebComboBox"},
    {otMaskEdit, "otMaskEdit", "TAuMaskEdit", "MaskEdit", ""},
    {otSpinEdit, "otSpinEdit", "TAuSpinEdit", "SpinEdit", ""},
    {otDateTimePicker, "otDateTimePicker", "TAuDateTimePicker", "DateTimePicker", ""},
    {otColorBox, "otColorBox", "TAuColorBox", "ColorBox", ""},
    {otTrackBar, "otTrackBar", "TAuTrackBar", "TrackBar", ""},
    {otProgressBar, "otProgressBar", "TAuProgressBar", "ProgressBar", ""},
    {otTreeView, "otTreeView", "TAuTreeView", "TreeView", ""},
    {otListView, "otListView", "TAuListView", "ListView", ""},
    {otWebBrowser, "otWebBrowser", "TAuWebBrowser", "WebBrowser", ""},
    {otMediaPlayer, "otMediaPlayer", "TAuMediaPlayer", "MediaPlayer", ""},
    {otImageList, "otImageList", "TAuImageList", "ImageList", ""},
    {otTimer, "otTimer", "TAuTimer", "Timer", ""},
    {otScrollBar, "otScrollBar", "TAuScrollBar", "ScrollBar", ""},
    {otMonthCalendar, "otMonthCalendar", "TAuMonthCalendar", "MonthCalendar", ""},
    {otLabel, "otLabel", "TAuLabel", "FadeLabel", ""},
    {otText, "otText", "TAuText", "Text", ""},
    {otFadeButton, "otFadeButton", "TAuFadeButton", "FadeButton", ""},
    {otShape, "otShape", "TAuShape", "Shape", ""},
    {otBalloon, "otBalloon", "TAuBalloon", "Balloon", ""},
    {otNote, "otNote", "TAuNote", "Note", ""},
    {otRepContainer, "otRepContainer", "TAuRepContainer", "RepContainer", ""},
    {otFlashPlayer, "otFlashPlayer", "TAuFlashPlayer", "FlashPlayer", ""},
    {otPDFReader, "otPDFReader", "TAuPDFReader", "PDFReader", ""},
    {otSlideShow, "otSlideShow", "TAuSlideShow", "SlideShow", ""},
    {otVariableList, "otVariableList", "TAuVariableList", "VariableList", ""},
}};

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

const ObjectTypeInfo &objectTypeInfo(TObjectType type)
{
    return kObjectTypes[isValidObjectType(type) ? type : otPanel];
}

bool isValidObjectType(int ordinal)
{
    return ordinal >= 0 && ordinal < ObjectTypeCount;
}

QString ObjectTypeStem(int ordinal)
{
    if (!isValidObjectType(ordinal))
        return QStringLiteral("Unknow");
    return QString::fromLatin1(kObjectTypes[static_cast<std::size_t>(ordinal)].nameStem);
}

QString ObjectClassName(int ordinal)
{
    if (!isValidObjectType(ordinal))
        return QString();
    return QString::fromLatin1(kObjectTypes[static_cast<std::size_t>(ordinal)].className);
}

const CommandTypeInfo &commandTypeInfo(TCommandType command)
{
    return kCommands[isValidCommandType(command) ? command : ctClosePage];
}

bool isValidCommandType(int ordinal)
{
    return ordinal >= 0 && ordinal < CommandTypeCount;
}

QString CommandEditorLabel(int ordinal)
{
    if (!isValidCommandType(ordinal))
        return QString();
    return QString::fromLatin1(kCommands[static_cast<std::size_t>(ordinal)].editorLabel);
}

} // namespace pw
