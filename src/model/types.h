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

struct ObjectTypeInfo
{
    TObjectType type;
    const char *valueName; // "otPanel"
    const char *className; // "TAuPanel"
    const char *nameStem;  // "Panel"
    const char *webClass;  // "TWebButton", or "" when the type has no web form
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

const CommandTypeInfo &commandTypeInfo(TCommandType command);
bool isValidCommandType(int ordinal);
QString CommandEditorLabel(int ordinal);

} // namespace pw
