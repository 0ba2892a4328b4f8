#pragma once

#include <QString>
#include <QtGlobal>

namespace pw {

// A colour value as stored: 0x00BBGGRR, or a system colour with the high byte
// set and the system colour index in the low byte.
using TColor = qint32;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor systemColor(int index)
{
    return static_cast<TColor>(0xFF000000u | static_cast<quint32>(index & 0xFF));
}

// System colour indices (low byte of a system colour).
enum TSystemColorIndex : quint8
{
    sciScrollBar = 0,
    sciBackground = 1,
    sciActiveCaption = 2,
    sciInactiveCaption = 3,
    sciMenu = 4,
    sciWindow = 5,
    sciWindowFrame = 6,
    sciMenuText = 7,
    sciWindowText = 8,
    sciCaptionText = 9,
    sciActiveBorder = 10,
    sciInactiveBorder = 11,
    sciAppWorkSpace = 12,
    sciHighlight = 13,
    sciHighlightText = 14,
    sciBtnFace = 15,
    sciBtnShadow = 16,
    sciGrayText = 17,
    sciBtnText = 18,
    sciInactiveCaptionText = 19,
    sciBtnHighlight = 20,
    sci3DDkShadow = 21,
    sci3DLight = 22,
    sciInfoText = 23,
    sciInfoBk = 24,
    sciHotLight = 26,
    sciGradientActiveCaption = 27,
    sciGradientInactiveCaption = 28,
    sciMenuHighlight = 29,
    sciMenuBar = 30,
};

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBtnFace = systemColor(sciBtnFace);
constexpr TColor clWindow = systemColor(sciWindow);
constexpr TColor clWindowText = systemColor(sciWindowText);
constexpr TColor clBtnText = systemColor(sciBtnText);
constexpr TColor clHighlight = systemColor(sciHighlight);
constexpr TColor clInfoBk = systemColor(sciInfoBk);
constexpr TColor clBtnHighlight = systemColor(sciBtnHighlight);
constexpr TColor clBtnShadow = systemColor(sciBtnShadow);

// One byte each when stored; the ordinals are part of the file format.

enum TVariableType : quint8
{
    vtNil,
    vtString,
    vtInteger,
    vtFloat,
    vtDateTime,
    vtColor,
    vtBoolean,
    vtPointer,
    vtArray,
    vtRaw,
};

enum TAlign : quint8
{
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient,
    alCustom
};

enum TApplicationType : quint8
{
    atNormal,
    atWebStandAlone
};

enum TAppScriptType : quint8
{
    apstNone,
    apstScript
};

enum TFormPositionType : quint8
{
    fptScreen,
    fptWorkArea,
    fptDesktop
};

enum TFormPosition : quint8
{
    fpDesigned,
    fpCenter,
    fpLeftCenter,
    fpTopCenter,
    fpRightCenter,
    fpBottomCenter,
    fpLeft,
    fpTop,
    fpRight,
    fpBottom,
    fpLeftTopCorner,
    fpTopRightCorner,
    fpRightBottomCorner,
    fpBottomLeftCorner,
};

enum TDBConnectionType : quint8
{
    dctAccess,
    dctFile,
    dctString
};

enum TSeriesType : quint8
{
    stLine,
    stBar,
    stHBar,
    stArea,
    stPoint,
    stPie
};

enum TDataSourceType : quint8
{
    dstDataSet,
    dstDataString,
    dstSingleRecord,
    dstCalculated
};

enum TPictureStyle : quint8
{
    psNormal,
    psCenter,
    psStretch,
    psTile,
    psAutoSize
};

// The geometry of every ordinal is fixed by the gradient painter; ordinal 6
// runs from the top and bottom edges to the middle and ordinal 7 from the
// middle to the left and right edges, whatever the identifiers say.
enum TGradientStyle : quint8
{
    gsNone,
    gsTopBottom,
    gsBottomTop,
    gsLeftRight,
    gsRightLeft,
    gsMiddleTopBottom,
    gsMiddleLeftRight,
    gsTopBottomMiddle,
    gsLeftRightMiddle,
};

enum TButtonStyle : quint8
{
    bsNormal,
    bsNormalFlat,
    bsThemes,
    bsThemesFlat,
    bsTransparent
};

enum TImageLayout : quint8
{
    ilLeft,
    ilTop,
    ilRight,
    ilBottom,
    ilCenter,
    ilCenterStretch
};

enum TObjectType : quint8
{
    otPanel,
    otTabNotebook,
    otTabSheet,
    otGroupBox,
    otScrollBox,
    otSplitter,
    otStandardButton,
    otImageButton,
    otImage,
    otSimpleText,
    otMemo,
    otRichText,
    otBevel,
    otDBQuery,
    otDBTable,
    otDBNavigator,
    otDBGrid,
    otDBText,
    otDBEdit,
    otDBMemo,
    otDBCheckBox,
    otDBListBox,
    otDBComboBox,
    otDBRadioGroup,
    otDBLookupListBox,
    otDBLookupComboBox,
    otDBRichText,
    otDBImage,
    otDBChart,
    otReport,
    otRepBand,
    otRepSubDetailBand,
    otRepLabel,
    otRepDBText,
    otRepSysData,
    otRepShape,
    otRepExpr,
    otRepMemo,
    otRepDBRichText,
    otRepRichText,
    otRepDBImage,
    otRepImage,
    otEdit,
    otCheckBox,
    otRadioButton,
    otListBox,
    otComboBox,
    otMaskEdit,
    otSpinEdit,
    otDateTimePicker,
    otColorBox,
    otTrackBar,
    otProgressBar,
    otTreeView,
    otListView,
    otWebBrowser,
    otMediaPlayer,
    otImageList,
    otTimer,
    otScrollBar,
    otMonthCalendar,
    otLabel,
    otText,
    otFadeButton,
    otShape,
    otBalloon,
    otNote,
    otRepContainer,
    otFlashPlayer,
    otPDFReader,
    otSlideShow,
    otVariableList,
};
constexpr int ObjectTypeCount = 72;

enum TCommandType : quint8
{
    ctClosePage,
    ctExit,
    ctShowPage,
    ctShowPageModal,
    ctGoToPage,
    ctNextPage,
    ctPreviousPage,
    ctFirstPage,
    ctLastPage,
    ctShowFullScreenBackground,
    ctSetWindowState,
    ctApplicationMinimize,
    ctApplicationRestore,
    ctMessage,
    ctOpenDatabase,
    ctCloseDatabase,
    ctOpenDataSet,
    ctCloseDataSet,
    ctDataSetFirst,
    ctDataSetLast,
    ctDataSetPrior,
    ctDataSetNext,
    ctDataSetEdit,
    ctDataSetAppend,
    ctDataSetInsert,
    ctDataSetDelete,
    ctDataSetPost,
    ctDataSetCancel,
    ctDataSetRefresh,
    ctPreviewPreport,
    ctPrintReport,
    ctPrinterSetup,
    ctPrintChart,
    ctExecuteSQL,
    ctShellExecute,
    ctDBGridNextPage,
    ctDBGridPriorPage,
    ctIfThenElse,
    ctSetObjectEnabled,
    ctSetObjectVisible,
    ctSetObjectFont,
    ctSetObjectColor,
    ctSetObjectText,
    ctSetObjectImage,
    ctSetObjectSelected,
    ctSetObjectUnselected,
    ctSetDataSetFieldValue,
    ctSetModalResult,
    ctDataSetLocate,
    ctCallObjectMethod,
    ctCallMethod,
    ctWhileDo,
    ctCallCustomMethod,
    ctLoop,
    ctAssign,
    ctAdd,
    ctSub,
    ctMul,
    ctDiv,
    ctNot,
    ctAnd,
    ctOr,
    ctEqu,
    ctInequ,
    ctLess,
    ctGreater,
    ctLessOrEqu,
    ctGreaterOrEqu,
    ctReferenceTo,
    ctReferenceAssign,
    ctTrunc,
    ctIntToStr,
    ctFloatToStr,
    ctDateTimeToStr,
    ctDateToStr,
    ctTimeToStr,
    ctStrToInt,
    ctStrToFloat,
    ctStrToDateTime,
    ctArraySetCount,
    ctArrayGetCount,
    ctArrayGetElement,
};
constexpr int CommandTypeCount = 82;

// The first and last of the variable-operation commands.
constexpr TCommandType ctFirstVariableOperation = ctAssign;
constexpr TCommandType ctLastVariableOperation = ctArrayGetElement;

// What an object is on its page: the kinds differ in how they are built,
// shown and offered.
enum TObjectKind : quint8
{
    okControl,    // a widget of the page
    okSheet,      // a page of its tab notebook: shown and hidden through the notebook
    okMarker,     // a 24x24 marker seen only while designing
    okDataSet,    // a marker holding a table or query
    okReport,     // a report: a page of its own, printed or previewed
    okReportBand, // a band of a report
    okReportItem, // an element printed on a band: takes only what its block holds
};

// The object setters (ctSetObjectEnabled to ctSetObjectUnselected) a type takes.
enum TObjectSettingBit : quint8
{
    osEnabled = 0x01,
    osVisible = 0x02,
    osFont = 0x04,
    osColor = 0x08,
    osText = 0x10,
    osImage = 0x20,
    osSelect = 0x40, // selected and unselected
};

// The events a type's control passes on. The low seven bits follow the
// page's mouse events in order (click to mouse up).
enum TTypeEvent : quint16
{
    teClick = 0x0001,
    teDblClick = 0x0002,
    teMouseEnter = 0x0004,
    teMouseLeave = 0x0008,
    teMouseDown = 0x0010,
    teMouseMove = 0x0020,
    teMouseUp = 0x0040,
    teChange = 0x0080,        // "OnChange" of its custom events
    teContentChange = 0x0100, // the visual-effect objects' content notice
    teTreeSelect = 0x0200,    // tree view selection: item actions, associated list view
    teItemChange = 0x0400,    // list view item change and key press
    teTimer = 0x0800,         // "OnTimer"
    teDataSet = 0x1000,       // after scroll, insert, post, delete; calculated fields
    teDataChange = 0x2000,    // the data source's change notice: charts re-read
    teReport = 0x4000,        // report callbacks
};
constexpr quint16 teMouse = 0x007F;

// The named lists a type's custom events hold when it is created.
enum TCustomEventSet : quint8
{
    cesNone,     // the type has no custom events
    cesEmpty,    // a group that starts empty; a stored block brings its lists
    cesOnChange, // "OnChange"
    cesOnTimer,  // "OnTimer"
    cesDataSet,  // "AfterScroll", "AfterInsert", "AfterPost", "AfterDelete", "OnCalcFields"
};

// The value an object gives to a data set field, a locate or an SQL
// parameter, and takes back from a web form.
enum TValueKind : quint8
{
    vkNone,
    vkText,      // the text of a one-line edit
    vkLines,     // all lines as one text
    vkChecked,   // the checked state
    vkListValue, // the selected item's line of Values, else its text
    vkInteger,
    vkDateTime,
};

// How an object is selected (ctSetObjectSelected, the ObjectSelected condition).
enum TSelectionKind : quint8
{
    skNone,
    skCheck, // checked or unchecked
    skItem,  // one item by index, or none
};

// The data-binding fields a type's block stores.
enum TBindingField : quint8
{
    bfDataSet = 0x01,    // DataSetName: the data-set object it reads
    bfDataField = 0x02,  // the field it shows
    bfListSource = 0x04, // ListDataSetName with key and list fields (lookups)
};

struct ObjectTypeInfo
{
    TObjectType type;
    const char *valueName; // "otPanel"
    const char *className; // "TAuPanel"
    const char *nameStem;  // "Panel"
    const char *webClass;  // "TWebButton", or "" when the type has no web form
    TObjectKind kind;
    quint8 settings; // TObjectSettingBit
    quint16 events;  // TTypeEvent
    TCustomEventSet customEvents;
    TValueKind value;
    TSelectionKind selection;
    quint8 binding;  // TBindingField
    bool ownMethods; // the method catalog has a family of its own for it
    qint16 width;    // size at creation; 0: the widget's own
    qint16 height;
};

struct CommandTypeInfo
{
    TCommandType command;
    const char *valueName;   // "ctShowPage"
    const char *editorLabel; // "ShowForm"
};

// Table rows for every type; ordinal i is row i.
const ObjectTypeInfo &objectTypeInfo(TObjectType type);
bool isValidObjectType(int ordinal);
// The name stem of an ordinal; "Unknow" for a value outside the table.
QString ObjectTypeStem(int ordinal);
QString ObjectClassName(int ordinal);
// Questions about a type that several layers ask.
bool typeTakes(TObjectType type, TObjectSettingBit setting);
bool typeIsDataSet(TObjectType type);
bool typeIsReport(TObjectType type); // a report, a band or an element of one

const CommandTypeInfo &commandTypeInfo(TCommandType command);
bool isValidCommandType(int ordinal);
QString CommandEditorLabel(int ordinal);

} // namespace pw
