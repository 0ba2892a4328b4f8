#include "objects/props/dataawareprops.h"

#include "objects/props/enumnames.h"
#include "objects/props/typeregistry.h"

namespace pw {

namespace {

constexpr const char *Data = "Data";

using Nv = TAuDBNavigatorProps;
const PropertyInfo kNavigator[] = {
    Prop<&Nv::ConfirmDelete>("ConfirmDelete", "Behaviour"),
    Prop<&Nv::DataSetName>("DataSetName", Data),
    Prop<&Nv::Hints>("Hints", "Text"),
    Prop<&Nv::TabStop>("TabStop", "Behaviour"),
    SetProp<&Nv::VisibleButtons>("VisibleButtons", "Appearance", Names(names::NavigatorButtons)),
};

using Gr = TAuDBGridProps;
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
    ColorProp<&Gr::Color>("Color", "Appearance"),
    Prop<&Gr::DataSetName>("DataSetName", Data),
    ColorProp<&Gr::FixedColor>("FixedColor", "Appearance"),
    Prop<&Gr::Font>("Font", "Text"),
    SetProp<&Gr::Options>("Options", "Behaviour", Names(names::GridOptions)),
    Prop<&Gr::ReadOnly>("ReadOnly", "Behaviour"),
    Prop<&Gr::TabStop>("TabStop", "Behaviour"),
    Prop<&Gr::TitleFont>("TitleFont", "Text"),
    ListProp<&Gr::Columns>("Columns", Data, GridColumnRecord),
};

using Tx = TAuDBTextProps;
const PropertyInfo kText[] = {
    EnumProp<&Tx::Alignment>("Alignment", "Text", Names(names::Alignment)),
    Prop<&Tx::AutoSize>("AutoSize", "Layout"),
    ColorProp<&Tx::Color>("Color", "Appearance"),
    Prop<&Tx::DataField>("DataField", Data),
    Prop<&Tx::DataSetName>("DataSetName", Data),
    Prop<&Tx::Font>("Font", "Text"),
    Prop<&Tx::Transparent>("Transparent", "Appearance"),
    Prop<&Tx::WordWrap>("WordWrap", "Text"),
};

using Ed = TAuDBEditProps;
const PropertyInfo kEdit[] = {
    Since(1, Prop<&Ed::CustomEvents>("CustomEvents", "Events")),
    Prop<&Ed::AutoSize>("AutoSize", "Layout"),
    EnumProp<&Ed::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    EnumProp<&Ed::CharCase>("CharCase", "Text", Names(names::CharCase)),
    ColorProp<&Ed::Color>("Color", "Appearance"),
    Prop<&Ed::DataField>("DataField", Data),
    Prop<&Ed::DataSetName>("DataSetName", Data),
    Prop<&Ed::Font>("Font", "Text"),
    Prop<&Ed::MaxLength>("MaxLength", "Behaviour"),
    Prop<&Ed::ReadOnly>("ReadOnly", "Behaviour"),
    Prop<&Ed::TabStop>("TabStop", "Behaviour"),
};

using Mm = TAuDBMemoProps;
const PropertyInfo kMemo[] = {
    Since(1, Prop<&Mm::CustomEvents>("CustomEvents", "Events")),
    EnumProp<&Mm::Alignment>("Alignment", "Text", Names(names::Alignment)),
    Prop<&Mm::AutoDisplay>("AutoDisplay", Data),
    EnumProp<&Mm::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    ColorProp<&Mm::Color>("Color", "Appearance"),
    Prop<&Mm::DataField>("DataField", Data),
    Prop<&Mm::DataSetName>("DataSetName", Data),
    Prop<&Mm::Font>("Font", "Text"),
    Prop<&Mm::MaxLength>("MaxLength", "Behaviour"),
    Prop<&Mm::ReadOnly>("ReadOnly", "Behaviour"),
    EnumProp<&Mm::ScrollBars>("ScrollBars", "Appearance", Names(names::ScrollBars)),
    Prop<&Mm::TabStop>("TabStop", "Behaviour"),
    Prop<&Mm::WordWrap>("WordWrap", "Text"),
};

using Cb = TAuDBCheckBoxProps;
const PropertyInfo kCheckBox[] = {
    Since(1, Prop<&Cb::ValueChecked>("ValueChecked", Data)),
    Since(1, Prop<&Cb::ValueUnchecked>("ValueUnchecked", Data)),
    EnumProp<&Cb::Alignment>("Alignment", "Text", Names(names::LeftRight)),
    Prop<&Cb::Caption>("Caption", "Text"),
    ColorProp<&Cb::Color>("Color", "Appearance"),
    Prop<&Cb::DataField>("DataField", Data),
    Prop<&Cb::DataSetName>("DataSetName", Data),
    Prop<&Cb::Font>("Font", "Text"),
    Prop<&Cb::ReadOnly>("ReadOnly", "Behaviour"),
    Prop<&Cb::TabStop>("TabStop", "Behaviour"),
    Prop<&Cb::WordWrap>("WordWrap", "Text"),
};

using Lb = TAuDBListBoxProps;
const PropertyInfo kListBox[] = {
    EnumProp<&Lb::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    ColorProp<&Lb::Color>("Color", "Appearance"),
    Prop<&Lb::DataField>("DataField", Data),
    Prop<&Lb::DataSetName>("DataSetName", Data),
    Prop<&Lb::Font>("Font", "Text"),
    Prop<&Lb::Items>("Items", "Items"),
    Prop<&Lb::ReadOnly>("ReadOnly", "Behaviour"),
    Prop<&Lb::TabStop>("TabStop", "Behaviour"),
};

using Co = TAuDBComboBoxProps;
const PropertyInfo kComboBox[] = {
    Since(1, Prop<&Co::CustomEvents>("CustomEvents", "Events")),
    ColorProp<&Co::Color>("Color", "Appearance"),
    Prop<&Co::DataField>("DataField", Data),
    Prop<&Co::DataSetName>("DataSetName", Data),
    Prop<&Co::DropDownCount>("DropDownCount", "Behaviour"),
    Prop<&Co::Font>("Font", "Text"),
    Prop<&Co::Items>("Items", "Items"),
    Prop<&Co::ReadOnly>("ReadOnly", "Behaviour"),
    EnumProp<&Co::Style>("Style", "Appearance", Names(names::ComboStyle)),
    Prop<&Co::TabStop>("TabStop", "Behaviour"),
};

using Rg = TAuDBRadioGroupProps;
const PropertyInfo kRadioGroup[] = {
    Prop<&Rg::Caption>("Caption", "Text"),
    ColorProp<&Rg::Color>("Color", "Appearance"),
    Prop<&Rg::DataField>("DataField", Data),
    Prop<&Rg::DataSetName>("DataSetName", Data),
    Prop<&Rg::Font>("Font", "Text"),
    Prop<&Rg::Items>("Items", "Items"),
    Prop<&Rg::ReadOnly>("ReadOnly", "Behaviour"),
    Prop<&Rg::TabStop>("TabStop", "Behaviour"),
    Prop<&Rg::Values>("Values", "Items"),
};

using Ll = TAuDBLookupListBoxProps;
const PropertyInfo kLookupList[] = {
    EnumProp<&Ll::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    ColorProp<&Ll::Color>("Color", "Appearance"),
    Prop<&Ll::DataField>("DataField", Data),
    Prop<&Ll::DataSetName>("DataSetName", Data),
    Prop<&Ll::Font>("Font", "Text"),
    Prop<&Ll::KeyField>("KeyField", "Lookup"),
    Prop<&Ll::ListField>("ListField", "Lookup"),
    Prop<&Ll::ListFieldIndex>("ListFieldIndex", "Lookup"),
    Prop<&Ll::ListDataSetName>("ListDataSetName", "Lookup"),
    Prop<&Ll::NullValueKey>("NullValueKey", "Lookup"),
    Prop<&Ll::ReadOnly>("ReadOnly", "Behaviour"),
    Prop<&Ll::TabStop>("TabStop", "Behaviour"),
};

using Lc = TAuDBLookupComboBoxProps;
const PropertyInfo kLookupCombo[] = {
    ColorProp<&Lc::Color>("Color", "Appearance"),
    Prop<&Lc::DataField>("DataField", Data),
    Prop<&Lc::DataSetName>("DataSetName", Data),
    EnumProp<&Lc::DropDownAlign>("DropDownAlign", "Layout", Names(names::DropDownAlign)),
    Prop<&Lc::DropDownRows>("DropDownRows", "Layout"),
    Prop<&Lc::DropDownWidth>("DropDownWidth", "Layout"),
    Prop<&Lc::Font>("Font", "Text"),
    Prop<&Lc::KeyField>("KeyField", "Lookup"),
    Prop<&Lc::ListField>("ListField", "Lookup"),
    Prop<&Lc::ListFieldIndex>("ListFieldIndex", "Lookup"),
    Prop<&Lc::ListDataSetName>("ListDataSetName", "Lookup"),
    Prop<&Lc::NullValueKey>("NullValueKey", "Lookup"),
    Prop<&Lc::ReadOnly>("ReadOnly", "Behaviour"),
    Prop<&Lc::TabStop>("TabStop", "Behaviour"),
};

using Rt = TAuDBRichTextProps;
const PropertyInfo kRichText[] = {
    EnumProp<&Rt::Alignment>("Alignment", "Text", Names(names::Alignment)),
    Prop<&Rt::AutoDisplay>("AutoDisplay", Data),
    EnumProp<&Rt::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    ColorProp<&Rt::Color>("Color", "Appearance"),
    Prop<&Rt::DataField>("DataField", Data),
    Prop<&Rt::DataSetName>("DataSetName", Data),
    Prop<&Rt::HideScrollBars>("HideScrollBars", "Appearance"),
    Prop<&Rt::HideSelection>("HideSelection", "Appearance"),
    Prop<&Rt::ReadOnly>("ReadOnly", "Behaviour"),
    EnumProp<&Rt::ScrollBars>("ScrollBars", "Appearance", Names(names::ScrollBars)),
    Prop<&Rt::TabStop>("TabStop", "Behaviour"),
    Prop<&Rt::WordWrap>("WordWrap", "Text"),
};

using Di = TAuDBImageProps;
const PropertyInfo kImage[] = {
    Prop<&Di::AutoDisplay>("AutoDisplay", Data),
    EnumProp<&Di::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Prop<&Di::Center>("Center", "Layout"),
    ColorProp<&Di::Color>("Color", "Appearance"),
    Prop<&Di::DataField>("DataField", Data),
    Prop<&Di::DataSetName>("DataSetName", Data),
    Prop<&Di::Font>("Font", "Text"),
    Prop<&Di::QuickDraw>("QuickDraw", "Appearance"),
    Prop<&Di::ReadOnly>("ReadOnly", "Behaviour"),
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

std::span<const TypeInfo> DataAwareTypes()
{
    return kTypes;
}

} // namespace pw
