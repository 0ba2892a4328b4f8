/*
 * Builds one property table per data-aware control and registers each table with its type, class
 * name, block and factory in kTypes. Role tags the entries that generic code looks for across
 * types: data set, data field, read-only, items, events, caption, font and background. Since(1)
 * marks entries tied to block version 1. Exactly the types registered at version 1 (grid, edit,
 * memo, check box and combo box) have such entries. Enum and set entries store indexes or bit
 * masks named by lists from enumnames.
 */
#include "objects/props/dataawareprops.h"

#include "objects/props/enumnames.h"
#include "objects/props/typeregistry.h"

namespace pw {

namespace {

// A single category string is shared by every data-binding entry in the tables below.
constexpr const char *Data = "Data";

using Nv = TAuDBNavigatorProps;
// VisibleButtons is a set property, stored as the bit mask kept in the class and named by
// names::NavigatorButtons.
const PropertyInfo kNavigator[] = {
    Prop<&Nv::ConfirmDelete>("ConfirmDelete", "Behaviour"),
    Role(PropRole::DataSet, Prop<&Nv::DataSetName>("DataSetName", Data)),
    Prop<&Nv::Hints>("Hints", "Text"),
    Prop<&Nv::TabStop>("TabStop", "Behaviour"),
    SetProp<&Nv::VisibleButtons>("VisibleButtons", "Appearance", Names(names::NavigatorButtons)),
};

using Gr = TAuDBGridProps;
// The nine web fields are marked Since(1) and lead the table. This matches the version 1 the grid
// is registered with below.
const PropertyInfo kGrid[] = {
    Since(1, Prop<&Gr::WebRowLimit>("WebRowLimit", "Web")),
    Since(1, ColorProp<&Gr::WebRowCurrentColor>("WebRowCurrentColor", "Web")),
    Since(1, ColorProp<&Gr::WebRowAlternateColor>("WebRowAlternateColor", "Web")),
    Since(1, ColorProp<&Gr::WebRollOverColor>("WebRollOverColor", "Web")),
    Since(1, Prop<&Gr::WebRowClick>("WebRowClick", "Web")),
    Since(1, Prop<&Gr::WebFromStart>("WebFromStart", "Web")),
    Since(1, Prop<&Gr::WebUseFrame>("WebUseFrame", "Web")),
    Since(1, Prop<&Gr::WebUseSize>("WebUseSize", "Web")),
    Since(1, Prop<&Gr::WebGridLines>("WebGridLines", "Web")),
    EnumProp<&Gr::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Role(PropRole::Background, ColorProp<&Gr::Color>("Color", "Appearance")),
    Role(PropRole::DataSet, Prop<&Gr::DataSetName>("DataSetName", Data)),
    ColorProp<&Gr::FixedColor>("FixedColor", "Appearance"),
    Role(PropRole::Font, Prop<&Gr::Font>("Font", "Text")),
    SetProp<&Gr::Options>("Options", "Behaviour", Names(names::GridOptions)),
    Role(PropRole::ReadOnly, Prop<&Gr::ReadOnly>("ReadOnly", "Behaviour")),
    Prop<&Gr::TabStop>("TabStop", "Behaviour"),
    Prop<&Gr::TitleFont>("TitleFont", "Text"),
    ListProp<&Gr::Columns>("Columns", Data, GridColumnRecord),
};

using Tx = TAuDBTextProps;
// This table has no Since entries, and the text control is registered at version 0.
const PropertyInfo kText[] = {
    EnumProp<&Tx::Alignment>("Alignment", "Text", Names(names::Alignment)),
    Prop<&Tx::AutoSize>("AutoSize", "Layout"),
    Role(PropRole::Background, ColorProp<&Tx::Color>("Color", "Appearance")),
    Role(PropRole::DataField, Prop<&Tx::DataField>("DataField", Data)),
    Role(PropRole::DataSet, Prop<&Tx::DataSetName>("DataSetName", Data)),
    Role(PropRole::Font, Prop<&Tx::Font>("Font", "Text")),
    Prop<&Tx::Transparent>("Transparent", "Appearance"),
    Prop<&Tx::WordWrap>("WordWrap", "Text"),
};

using Ed = TAuDBEditProps;
// CustomEvents is the edit's only version 1 entry, and the Events role marks it for event
// handling.
const PropertyInfo kEdit[] = {
    Since(1, Role(PropRole::Events, Prop<&Ed::CustomEvents>("CustomEvents", "Events"))),
    Prop<&Ed::AutoSize>("AutoSize", "Layout"),
    EnumProp<&Ed::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    EnumProp<&Ed::CharCase>("CharCase", "Text", Names(names::CharCase)),
    Role(PropRole::Background, ColorProp<&Ed::Color>("Color", "Appearance")),
    Role(PropRole::DataField, Prop<&Ed::DataField>("DataField", Data)),
    Role(PropRole::DataSet, Prop<&Ed::DataSetName>("DataSetName", Data)),
    Role(PropRole::Font, Prop<&Ed::Font>("Font", "Text")),
    Prop<&Ed::MaxLength>("MaxLength", "Behaviour"),
    Role(PropRole::ReadOnly, Prop<&Ed::ReadOnly>("ReadOnly", "Behaviour")),
    Prop<&Ed::TabStop>("TabStop", "Behaviour"),
};

using Mm = TAuDBMemoProps;
// The memo gains only CustomEvents in version 1. ScrollBars is named by names::ScrollBars.
const PropertyInfo kMemo[] = {
    Since(1, Role(PropRole::Events, Prop<&Mm::CustomEvents>("CustomEvents", "Events"))),
    EnumProp<&Mm::Alignment>("Alignment", "Text", Names(names::Alignment)),
    Prop<&Mm::AutoDisplay>("AutoDisplay", Data),
    EnumProp<&Mm::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Role(PropRole::Background, ColorProp<&Mm::Color>("Color", "Appearance")),
    Role(PropRole::DataField, Prop<&Mm::DataField>("DataField", Data)),
    Role(PropRole::DataSet, Prop<&Mm::DataSetName>("DataSetName", Data)),
    Role(PropRole::Font, Prop<&Mm::Font>("Font", "Text")),
    Prop<&Mm::MaxLength>("MaxLength", "Behaviour"),
    Role(PropRole::ReadOnly, Prop<&Mm::ReadOnly>("ReadOnly", "Behaviour")),
    EnumProp<&Mm::ScrollBars>("ScrollBars", "Appearance", Names(names::ScrollBars)),
    Prop<&Mm::TabStop>("TabStop", "Behaviour"),
    Prop<&Mm::WordWrap>("WordWrap", "Text"),
};

using Cb = TAuDBCheckBoxProps;
// The ValueChecked and ValueUnchecked strings arrived in version 1. Alignment uses
// names::LeftRight rather than names::Alignment, so its index means left or right of the box.
const PropertyInfo kCheckBox[] = {
    Since(1, Prop<&Cb::ValueChecked>("ValueChecked", Data)),
    Since(1, Prop<&Cb::ValueUnchecked>("ValueUnchecked", Data)),
    EnumProp<&Cb::Alignment>("Alignment", "Text", Names(names::LeftRight)),
    Role(PropRole::Caption, Prop<&Cb::Caption>("Caption", "Text")),
    Role(PropRole::Background, ColorProp<&Cb::Color>("Color", "Appearance")),
    Role(PropRole::DataField, Prop<&Cb::DataField>("DataField", Data)),
    Role(PropRole::DataSet, Prop<&Cb::DataSetName>("DataSetName", Data)),
    Role(PropRole::Font, Prop<&Cb::Font>("Font", "Text")),
    Role(PropRole::ReadOnly, Prop<&Cb::ReadOnly>("ReadOnly", "Behaviour")),
    Prop<&Cb::TabStop>("TabStop", "Behaviour"),
    Prop<&Cb::WordWrap>("WordWrap", "Text"),
};

using Lb = TAuDBListBoxProps;
// Items carries the Items role, so generic code can find the list box's entries.
const PropertyInfo kListBox[] = {
    EnumProp<&Lb::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Role(PropRole::Background, ColorProp<&Lb::Color>("Color", "Appearance")),
    Role(PropRole::DataField, Prop<&Lb::DataField>("DataField", Data)),
    Role(PropRole::DataSet, Prop<&Lb::DataSetName>("DataSetName", Data)),
    Role(PropRole::Font, Prop<&Lb::Font>("Font", "Text")),
    Role(PropRole::Items, Prop<&Lb::Items>("Items", "Items")),
    Role(PropRole::ReadOnly, Prop<&Lb::ReadOnly>("ReadOnly", "Behaviour")),
    Prop<&Lb::TabStop>("TabStop", "Behaviour"),
};

using Co = TAuDBComboBoxProps;
// Style takes its names from names::ComboStyle. CustomEvents is the combo box's only version 1
// entry.
const PropertyInfo kComboBox[] = {
    Since(1, Role(PropRole::Events, Prop<&Co::CustomEvents>("CustomEvents", "Events"))),
    Role(PropRole::Background, ColorProp<&Co::Color>("Color", "Appearance")),
    Role(PropRole::DataField, Prop<&Co::DataField>("DataField", Data)),
    Role(PropRole::DataSet, Prop<&Co::DataSetName>("DataSetName", Data)),
    Prop<&Co::DropDownCount>("DropDownCount", "Behaviour"),
    Role(PropRole::Font, Prop<&Co::Font>("Font", "Text")),
    Role(PropRole::Items, Prop<&Co::Items>("Items", "Items")),
    Role(PropRole::ReadOnly, Prop<&Co::ReadOnly>("ReadOnly", "Behaviour")),
    EnumProp<&Co::Style>("Style", "Appearance", Names(names::ComboStyle)),
    Prop<&Co::TabStop>("TabStop", "Behaviour"),
};

using Rg = TAuDBRadioGroupProps;
// Values sits in the Items category next to Items but carries no role, so role lookups find only
// Items.
const PropertyInfo kRadioGroup[] = {
    Role(PropRole::Caption, Prop<&Rg::Caption>("Caption", "Text")),
    Role(PropRole::Background, ColorProp<&Rg::Color>("Color", "Appearance")),
    Role(PropRole::DataField, Prop<&Rg::DataField>("DataField", Data)),
    Role(PropRole::DataSet, Prop<&Rg::DataSetName>("DataSetName", Data)),
    Role(PropRole::Font, Prop<&Rg::Font>("Font", "Text")),
    Role(PropRole::Items, Prop<&Rg::Items>("Items", "Items")),
    Role(PropRole::ReadOnly, Prop<&Rg::ReadOnly>("ReadOnly", "Behaviour")),
    Prop<&Rg::TabStop>("TabStop", "Behaviour"),
    Prop<&Rg::Values>("Values", "Items"),
};

using Ll = TAuDBLookupListBoxProps;
// The five lookup fields form their own category and carry no role. Only DataSetName and DataField
// are tagged for binding.
const PropertyInfo kLookupList[] = {
    EnumProp<&Ll::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Role(PropRole::Background, ColorProp<&Ll::Color>("Color", "Appearance")),
    Role(PropRole::DataField, Prop<&Ll::DataField>("DataField", Data)),
    Role(PropRole::DataSet, Prop<&Ll::DataSetName>("DataSetName", Data)),
    Role(PropRole::Font, Prop<&Ll::Font>("Font", "Text")),
    Prop<&Ll::KeyField>("KeyField", "Lookup"),
    Prop<&Ll::ListField>("ListField", "Lookup"),
    Prop<&Ll::ListFieldIndex>("ListFieldIndex", "Lookup"),
    Prop<&Ll::ListDataSetName>("ListDataSetName", "Lookup"),
    Prop<&Ll::NullValueKey>("NullValueKey", "Lookup"),
    Role(PropRole::ReadOnly, Prop<&Ll::ReadOnly>("ReadOnly", "Behaviour")),
    Prop<&Ll::TabStop>("TabStop", "Behaviour"),
};

using Lc = TAuDBLookupComboBoxProps;
// The lookup combo has the same lookup fields as the lookup list box, plus drop-down layout
// entries. DropDownAlign is named by names::DropDownAlign.
const PropertyInfo kLookupCombo[] = {
    Role(PropRole::Background, ColorProp<&Lc::Color>("Color", "Appearance")),
    Role(PropRole::DataField, Prop<&Lc::DataField>("DataField", Data)),
    Role(PropRole::DataSet, Prop<&Lc::DataSetName>("DataSetName", Data)),
    EnumProp<&Lc::DropDownAlign>("DropDownAlign", "Layout", Names(names::DropDownAlign)),
    Prop<&Lc::DropDownRows>("DropDownRows", "Layout"),
    Prop<&Lc::DropDownWidth>("DropDownWidth", "Layout"),
    Role(PropRole::Font, Prop<&Lc::Font>("Font", "Text")),
    Prop<&Lc::KeyField>("KeyField", "Lookup"),
    Prop<&Lc::ListField>("ListField", "Lookup"),
    Prop<&Lc::ListFieldIndex>("ListFieldIndex", "Lookup"),
    Prop<&Lc::ListDataSetName>("ListDataSetName", "Lookup"),
    Prop<&Lc::NullValueKey>("NullValueKey", "Lookup"),
    Role(PropRole::ReadOnly, Prop<&Lc::ReadOnly>("ReadOnly", "Behaviour")),
    Prop<&Lc::TabStop>("TabStop", "Behaviour"),
};

using Rt = TAuDBRichTextProps;
// The rich text table has no Font entry, so role lookups find no font for this type.
const PropertyInfo kRichText[] = {
    EnumProp<&Rt::Alignment>("Alignment", "Text", Names(names::Alignment)),
    Prop<&Rt::AutoDisplay>("AutoDisplay", Data),
    EnumProp<&Rt::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Role(PropRole::Background, ColorProp<&Rt::Color>("Color", "Appearance")),
    Role(PropRole::DataField, Prop<&Rt::DataField>("DataField", Data)),
    Role(PropRole::DataSet, Prop<&Rt::DataSetName>("DataSetName", Data)),
    Prop<&Rt::HideScrollBars>("HideScrollBars", "Appearance"),
    Prop<&Rt::HideSelection>("HideSelection", "Appearance"),
    Role(PropRole::ReadOnly, Prop<&Rt::ReadOnly>("ReadOnly", "Behaviour")),
    EnumProp<&Rt::ScrollBars>("ScrollBars", "Appearance", Names(names::ScrollBars)),
    Prop<&Rt::TabStop>("TabStop", "Behaviour"),
    Prop<&Rt::WordWrap>("WordWrap", "Text"),
};

using Di = TAuDBImageProps;
// Font is tagged even though the image has no caption or text field.
const PropertyInfo kImage[] = {
    Prop<&Di::AutoDisplay>("AutoDisplay", Data),
    EnumProp<&Di::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Prop<&Di::Center>("Center", "Layout"),
    Role(PropRole::Background, ColorProp<&Di::Color>("Color", "Appearance")),
    Role(PropRole::DataField, Prop<&Di::DataField>("DataField", Data)),
    Role(PropRole::DataSet, Prop<&Di::DataSetName>("DataSetName", Data)),
    Role(PropRole::Font, Prop<&Di::Font>("Font", "Text")),
    Prop<&Di::QuickDraw>("QuickDraw", "Appearance"),
    Role(PropRole::ReadOnly, Prop<&Di::ReadOnly>("ReadOnly", "Behaviour")),
    Prop<&Di::Stretch>("Stretch", "Layout"),
    Prop<&Di::TabStop>("TabStop", "Behaviour"),
};

// clang-format off
const TypeInfo kTypes[] = {
    {otDBNavigator, "TAuDBNavigator", {"TAuDBNavigator", 0, 4059, 4060, kNavigator}, &MakeProps<Nv>},
    {otDBGrid, "TAuDBGrid", {"TAuDBGrid", 1, 4056, 4058, kGrid}, &MakeProps<Gr>},
    {otDBText, "TAuDBText", {"TAuDBText", 0, 4053, 4054, kText}, &MakeProps<Tx>},
    {otDBEdit, "TAuDBEdit", {"TAuDBEdit", 1, 4051, 4052, kEdit}, &MakeProps<Ed>},
    {otDBMemo, "TAuDBMemo", {"TAuDBMemo", 1, 4049, 4050, kMemo}, &MakeProps<Mm>},
    {otDBCheckBox, "TAuDBCheckBox", {"TAuDBCheckBox", 1, 4047, 4048, kCheckBox}, &MakeProps<Cb>},
    {otDBListBox, "TAuDBListBox", {"TAuDBListBox", 0, 4045, 4046, kListBox}, &MakeProps<Lb>},
    {otDBComboBox, "TAuDBComboBox", {"TAuDBComboBox", 1, 4043, 4044, kComboBox}, &MakeProps<Co>},
    {otDBRadioGroup, "TAuDBRadioGroup", {"TAuDBRadioGroup", 0, 4041, 4042, kRadioGroup}, &MakeProps<Rg>},
    {otDBLookupListBox, "TAuDBLookupListBox", {"TAuDBLookupListBox", 0, 4039, 4040, kLookupList}, &MakeProps<Ll>},
    {otDBLookupComboBox, "TAuDBLookupComboBox", {"TAuDBLookupComboBox", 0, 4037, 4038, kLookupCombo}, &MakeProps<Lc>},
    {otDBRichText, "TAuDBRichText", {"TAuDBRichText", 0, 4035, 4036, kRichText}, &MakeProps<Rt>},
    {otDBImage, "TAuDBImage", {"TAuDBImage", 0, 4033, 4034, kImage}, &MakeProps<Di>},
};
// clang-format on

} // namespace

// The span views the static kTypes array, so it remains valid for the whole run.
std::span<const TypeInfo> DataAwareTypes()
{
    return kTypes;
}

} // namespace pw
