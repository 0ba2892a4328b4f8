/*
 * Describes the stored properties of the eleven report item types and produces their save, load
 * and describe functions. Each table below pairs a member of a props class with its stored name
 * and a display category. Some entries are tagged with a PropRole so that the caption, data field,
 * font or background of an item can be reached by role. kTypes binds each table to an object type,
 * a block with its two codes, and a factory. ReportItemTypes hands that table out, and each
 * PW_BLOCK_FUNCTIONS line reads its block from kTypes by row index, so row order and those indices
 * must stay in step.
 */
#include "objects/props/reportitemprops.h"

#include "objects/props/reportframe_p.h"
#include "objects/props/typeregistry.h"

namespace pw {

namespace {

// Names for the Data entry of system-data items; the list starts with qrsTime, which is also the
// class default of TAuRepSysDataProps::Data.
const char *const kSysDataNames[] = {"qrsTime",       "qrsDate",        "qrsDateTime",
                                     "qrsPageNumber", "qrsReportTitle", "qrsDetailCount",
                                     "qrsDetailNo"};
// Names for the Shape entry of shape items; the first, qrsRectangle, is the class default.
const char *const kShapeNames[] = {"qrsRectangle", "qrsCircle",       "qrsVertLine",
                                   "qrsHorLine",   "qrsTopAndBottom", "qrsRightAndLeft",
                                   "qrsRoundRect", "qrsLeftDiagonal", "qrsRightDiagonal"};

// Entries used by several item tables; each macro takes the props class so one definition serves
// every type, and all five are undefined after the last table.
#define PW_ALIGNMENT(C) EnumProp<&C::Alignment>("Alignment", "Text", Names(names::Alignment))
// Tags Color as the item's background, the role kShape gives BrushColor by hand instead.
#define PW_COLOR(C) Role(PropRole::Background, ColorProp<&C::Color>("Color", "Appearance"))
#define PW_FONT(C) Role(PropRole::Font, Prop<&C::Font>("Font", "Text"))
// The frame is a nested QRFrame record rather than a plain entry, so its seven fields are handled
// through QRFrameRecord.
#define PW_FRAME(C) RecordProp<&C::Frame>("Frame", "Frame", QRFrameRecord)
#define PW_DATASET(C) Role(PropRole::DataSet, Prop<&C::DataSetName>("DataSetName", "Data"))

using La = TAuRepLabelProps;
// A label's text is Caption, tagged with the caption role; the label has no data binding.
const PropertyInfo kLabel[] = {
    PW_ALIGNMENT(La),
    Prop<&La::AlignToBand>("AlignToBand", "Layout"),
    Prop<&La::AutoSize>("AutoSize", "Layout"),
    Prop<&La::AutoStretch>("AutoStretch", "Layout"),
    Role(PropRole::Caption, Prop<&La::Caption>("Caption", "Text")),
    PW_COLOR(La),
    PW_FONT(La),
    PW_FRAME(La),
    Prop<&La::Transparent>("Transparent", "Appearance"),
    Prop<&La::WordWrap>("WordWrap", "Text"),
};

using Dt = TAuRepDBTextProps;
// DataField and DataSetName carry the DataField and DataSet roles, and Caption is kept alongside
// them.
const PropertyInfo kDBText[] = {
    PW_ALIGNMENT(Dt),
    Prop<&Dt::AlignToBand>("AlignToBand", "Layout"),
    Prop<&Dt::AutoSize>("AutoSize", "Layout"),
    Prop<&Dt::AutoStretch>("AutoStretch", "Layout"),
    Role(PropRole::Caption, Prop<&Dt::Caption>("Caption", "Text")),
    Role(PropRole::DataField, Prop<&Dt::DataField>("DataField", "Data")),
    PW_DATASET(Dt),
    Prop<&Dt::Mask>("Mask", "Data"),
    PW_COLOR(Dt),
    PW_FONT(Dt),
    PW_FRAME(Dt),
    Prop<&Dt::Transparent>("Transparent", "Appearance"),
    Prop<&Dt::WordWrap>("WordWrap", "Text"),
};

using Sy = TAuRepSysDataProps;
// No AutoStretch, WordWrap or Caption here; the printed prefix is Text, tagged with the Text role.
const PropertyInfo kSysData[] = {
    PW_ALIGNMENT(Sy),
    Prop<&Sy::AlignToBand>("AlignToBand", "Layout"),
    Prop<&Sy::AutoSize>("AutoSize", "Layout"),
    EnumProp<&Sy::Data>("Data", "Data", Names(kSysDataNames)),
    PW_COLOR(Sy),
    PW_FONT(Sy),
    PW_FRAME(Sy),
    Role(PropRole::Text, Prop<&Sy::Text>("Text", "Text")),
    Prop<&Sy::Transparent>("Transparent", "Appearance"),
};

using Sh = TAuRepShapeProps;
// Shapes have no alignment, font or text entry; PenColor, unlike BrushColor, carries no role.
const PropertyInfo kShape[] = {
    Role(PropRole::Background, ColorProp<&Sh::BrushColor>("BrushColor", "Appearance")),
    Prop<&Sh::BrushStyle>("BrushStyle", "Appearance"),
    PW_FRAME(Sh),
    ColorProp<&Sh::PenColor>("PenColor", "Appearance"),
    Prop<&Sh::PenMode>("PenMode", "Appearance"),
    Prop<&Sh::PenStyle>("PenStyle", "Appearance"),
    Prop<&Sh::PenWidth>("PenWidth", "Appearance"),
    EnumProp<&Sh::Shape>("Shape", "Appearance", Names(kShapeNames)),
};

using Ex = TAuRepExprProps;
// Expression has no entry here, and unlike kDBText the data entries come first.
const PropertyInfo kExpr[] = {
    PW_DATASET(Ex),
    Role(PropRole::DataField, Prop<&Ex::DataFieldName>("DataFieldName", "Data")),
    Prop<&Ex::Mask>("Mask", "Data"),
    PW_ALIGNMENT(Ex),
    Prop<&Ex::AlignToBand>("AlignToBand", "Layout"),
    Prop<&Ex::AutoSize>("AutoSize", "Layout"),
    Prop<&Ex::AutoStretch>("AutoStretch", "Layout"),
    PW_COLOR(Ex),
    PW_FONT(Ex),
    PW_FRAME(Ex),
    Prop<&Ex::Transparent>("Transparent", "Appearance"),
    Prop<&Ex::WordWrap>("WordWrap", "Text"),
};

using Me = TAuRepMemoProps;
const PropertyInfo kMemo[] = {
    PW_ALIGNMENT(Me),
    Prop<&Me::AlignToBand>("AlignToBand", "Layout"),
    Prop<&Me::AutoSize>("AutoSize", "Layout"),
    Prop<&Me::AutoStretch>("AutoStretch", "Layout"),
    Role(PropRole::Lines, Prop<&Me::Lines>("Lines", "Text")),
    PW_COLOR(Me),
    PW_FONT(Me),
    PW_FRAME(Me),
    Prop<&Me::Transparent>("Transparent", "Appearance"),
    Prop<&Me::WordWrap>("WordWrap", "Text"),
};

using Dr = TAuRepDBRichTextProps;
// Bound rich text has no AutoSize, Transparent or WordWrap entry.
const PropertyInfo kDBRichText[] = {
    PW_DATASET(Dr),   Role(PropRole::DataField, Prop<&Dr::DataField>("DataField", "Data")),
    PW_ALIGNMENT(Dr), Prop<&Dr::AutoStretch>("AutoStretch", "Layout"),
    PW_COLOR(Dr),     PW_FONT(Dr),
    PW_FRAME(Dr),
};

using Rt = TAuRepRichTextProps;
const PropertyInfo kRichText[] = {
    Role(PropRole::RichText, Prop<&Rt::Rtf>("Rtf", "Text")),
    PW_ALIGNMENT(Rt),
    Prop<&Rt::AutoStretch>("AutoStretch", "Layout"),
    PW_COLOR(Rt),
    PW_FONT(Rt),
    PW_FRAME(Rt),
};

using Di = TAuRepDBImageProps;
// No Font, Color or alignment entry; the frame is the only appearance entry kept.
const PropertyInfo kDBImage[] = {
    PW_DATASET(Di),
    Role(PropRole::DataField, Prop<&Di::DataField>("DataField", "Data")),
    Prop<&Di::Center>("Center", "Layout"),
    Prop<&Di::Stretch>("Stretch", "Layout"),
    PW_FRAME(Di),
};

using Im = TAuRepImageProps;
// Like kContainer, this table has no Frame entry; Picture carries the Picture role.
const PropertyInfo kImage[] = {
    Role(PropRole::Picture, Prop<&Im::Picture>("Picture", "Appearance")),
    Prop<&Im::AutoSize>("AutoSize", "Layout"),
    Prop<&Im::Center>("Center", "Layout"),
    Prop<&Im::Stretch>("Stretch", "Layout"),
};

using Co = TAuRepContainerProps;
// No entry in this table carries a role.
const PropertyInfo kContainer[] = {
    Prop<&Co::ContainedObject>("ContainedObject", "Content"),
    Prop<&Co::AutoSize>("AutoSize", "Layout"),
    Prop<&Co::Center>("Center", "Layout"),
    Prop<&Co::Stretch>("Stretch", "Layout"),
};

#undef PW_ALIGNMENT
#undef PW_COLOR
#undef PW_FONT
#undef PW_FRAME
#undef PW_DATASET

// The container shares the image's place codes.
const TypeInfo kTypes[] = {
    {otRepLabel, "TAuRepLabel", {"TAuRepLabel", 0, 4023, 4024, kLabel}, &MakeProps<La>},
    {otRepDBText, "TAuRepDBText", {"TAuRepDBText", 0, 4021, 4022, kDBText}, &MakeProps<Dt>},
    {otRepSysData, "TAuRepSysData", {"TAuRepSysData", 0, 4019, 4020, kSysData}, &MakeProps<Sy>},
    {otRepShape, "TAuRepShape", {"TAuRepShape", 0, 4017, 4018, kShape}, &MakeProps<Sh>},
    {otRepExpr, "TAuRepExpr", {"TAuRepExpr", 0, 4013, 4014, kExpr}, &MakeProps<Ex>},
    {otRepMemo, "TAuRepMemo", {"TAuRepMemo", 0, 4011, 4012, kMemo}, &MakeProps<Me>},
    {otRepDBRichText,
     "TAuRepDBRichText",
     {"TAuRepDBRichText", 0, 4009, 4010, kDBRichText},
     &MakeProps<Dr>},
    {otRepRichText, "TAuRepRichText", {"TAuRepRichText", 0, 4007, 4008, kRichText}, &MakeProps<Rt>},
    {otRepDBImage, "TAuRepDBImage", {"TAuRepDBImage", 0, 4005, 4006, kDBImage}, &MakeProps<Di>},
    {otRepImage, "TAuRepImage", {"TAuRepImage", 0, 4003, 4004, kImage}, &MakeProps<Im>},
    {otRepContainer,
     "TAuRepContainer",
     {"TAuRepContainer", 0, 4003, 4004, kContainer},
     &MakeProps<Co>},
};

} // namespace

// Returns all eleven rows in kTypes order, the order the indices given to PW_BLOCK_FUNCTIONS below
// rely on.
std::span<const TypeInfo> ReportItemTypes()
{
    return kTypes;
}

// Each line expands to Save, Load and Describe functions that pass the props, as TObjectProps,
// with the block of row Index to SaveRecord, LoadRecord or DescribeRecord. A wrong index would
// apply another type's table to these props, so a new row needs its own index here.
PW_BLOCK_FUNCTIONS(RepLabel, TAuRepLabelProps, 0)
PW_BLOCK_FUNCTIONS(RepDBText, TAuRepDBTextProps, 1)
PW_BLOCK_FUNCTIONS(RepSysData, TAuRepSysDataProps, 2)
PW_BLOCK_FUNCTIONS(RepShape, TAuRepShapeProps, 3)
PW_BLOCK_FUNCTIONS(RepExpr, TAuRepExprProps, 4)
PW_BLOCK_FUNCTIONS(RepMemo, TAuRepMemoProps, 5)
PW_BLOCK_FUNCTIONS(RepDBRichText, TAuRepDBRichTextProps, 6)
PW_BLOCK_FUNCTIONS(RepRichText, TAuRepRichTextProps, 7)
PW_BLOCK_FUNCTIONS(RepDBImage, TAuRepDBImageProps, 8)
PW_BLOCK_FUNCTIONS(RepImage, TAuRepImageProps, 9)
PW_BLOCK_FUNCTIONS(RepContainer, TAuRepContainerProps, 10)

} // namespace pw
