/*
 * Defines the property tables for the thirteen input control types as static arrays and returns
 * them through InputTypes(). Each table entry points at one member of a props class from
 * inputprops.h and gives a display name and a category string. Role attaches a PropRole to an
 * entry, and Since wraps an entry with the number 1. Each kTypes row ties an object type constant
 * to its type name, a nested record (the name again, a number, two more numbers and the table) and
 * MakeProps instantiated on the same props class. Nothing is computed at run time.
 */
#include "objects/props/inputprops.h"

#include "objects/props/enumnames.h"
#include "objects/props/typeregistry.h"

namespace pw {

namespace {

// Category shared by the check entries of the edit, check box and radio button tables, so all
// three use the same spelling.
constexpr const char *Check = "Input check";

using Ed = TAuEditProps;
// Edit table. Its text, layout and appearance entries are repeated almost unchanged in kMaskEdit
// and kSpinEdit, so a change to one of them may be needed in all three. Only this table has the
// input-check group.
const PropertyInfo kEdit[] = {
    Since(1, Role(PropRole::Events, Prop<&Ed::CustomEvents>("CustomEvents", "Events"))),
    Role(PropRole::Text, Prop<&Ed::Text>("Text", "Text")),
    Role(PropRole::Font, Prop<&Ed::Font>("Font", "Text")),
    Prop<&Ed::AutoSize>("AutoSize", "Layout"),
    EnumProp<&Ed::CharCase>("CharCase", "Text", Names(names::CharCase)),
    Prop<&Ed::PasswordChar>("PasswordChar", "Text"),
    Prop<&Ed::MaxLength>("MaxLength", "Behaviour"),
    Role(PropRole::Background, ColorProp<&Ed::Color>("Color", "Appearance")),
    EnumProp<&Ed::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Prop<&Ed::TabStop>("TabStop", "Behaviour"),
    Prop<&Ed::AllowRetry>("AllowRetry", Check),
    Prop<&Ed::ErrorMessage>("ErrorMessage", Check),
    Prop<&Ed::ErrorCaption>("ErrorCaption", Check),
    Prop<&Ed::CanNotRetryMessage>("CanNotRetryMessage", Check),
    Prop<&Ed::CanNotRetryCaption>("CanNotRetryCaption", Check),
    Prop<&Ed::AccurateText>("AccurateText", Check),
};

using Cb = TAuCheckBoxProps;
// Check box table. kRadioButton is this list without AllowGrayed, State and GrayedValue. No table
// in this file gives the same role to two entries.
const PropertyInfo kCheckBox[] = {
    Role(PropRole::Caption, Prop<&Cb::Caption>("Caption", "Text")),
    Role(PropRole::Font, Prop<&Cb::Font>("Font", "Text")),
    EnumProp<&Cb::Alignment>("Alignment", "Text", Names(names::LeftRight)),
    Role(PropRole::Checked, Prop<&Cb::Checked>("Checked", "Value")),
    Prop<&Cb::WordWrap>("WordWrap", "Text"),
    Role(PropRole::Background, ColorProp<&Cb::Color>("Color", "Appearance")),
    Prop<&Cb::TabStop>("TabStop", "Behaviour"),
    Prop<&Cb::AllowGrayed>("AllowGrayed", "Value"),
    EnumProp<&Cb::State>("State", "Value", Names(names::CheckState)),
    Prop<&Cb::CheckedValue>("CheckedValue", "Value"),
    Prop<&Cb::UncheckedValue>("UncheckedValue", "Value"),
    Prop<&Cb::GrayedValue>("GrayedValue", "Value"),
    Prop<&Cb::ErrorMessage>("ErrorMessage", Check),
    Prop<&Cb::ErrorCaption>("ErrorCaption", Check),
    Prop<&Cb::NeedCheck>("NeedCheck", Check),
};

using Rb = TAuRadioButtonProps;
// Radio button table, in the same order as kCheckBox minus its three grayed-state entries.
const PropertyInfo kRadioButton[] = {
    Role(PropRole::Caption, Prop<&Rb::Caption>("Caption", "Text")),
    Role(PropRole::Font, Prop<&Rb::Font>("Font", "Text")),
    EnumProp<&Rb::Alignment>("Alignment", "Text", Names(names::LeftRight)),
    Role(PropRole::Checked, Prop<&Rb::Checked>("Checked", "Value")),
    Prop<&Rb::WordWrap>("WordWrap", "Text"),
    Role(PropRole::Background, ColorProp<&Rb::Color>("Color", "Appearance")),
    Prop<&Rb::TabStop>("TabStop", "Behaviour"),
    Prop<&Rb::CheckedValue>("CheckedValue", "Value"),
    Prop<&Rb::UncheckedValue>("UncheckedValue", "Value"),
    Prop<&Rb::ErrorMessage>("ErrorMessage", Check),
    Prop<&Rb::ErrorCaption>("ErrorCaption", Check),
    Prop<&Rb::NeedCheck>("NeedCheck", Check),
};

using Lb = TAuListBoxProps;
// List box table. It differs from kComboBox only in having MultiSelect and BorderStyle where the
// combo box has DropDownCount.
const PropertyInfo kListBox[] = {
    Since(1, Role(PropRole::Events, Prop<&Lb::CustomEvents>("CustomEvents", "Events"))),
    Role(PropRole::Items, Prop<&Lb::Items>("Items", "Items")),
    Prop<&Lb::Values>("Values", "Items"),
    Role(PropRole::DataSet, Prop<&Lb::DataSetName>("DataSetName", "Data")),
    Prop<&Lb::ItemField>("ItemField", "Data"),
    Prop<&Lb::ValueField>("ValueField", "Data"),
    Role(PropRole::Font, Prop<&Lb::Font>("Font", "Text")),
    Prop<&Lb::MultiSelect>("MultiSelect", "Behaviour"),
    Role(PropRole::ItemIndex, Prop<&Lb::ItemIndex>("ItemIndex", "Items")),
    Role(PropRole::Background, ColorProp<&Lb::Color>("Color", "Appearance")),
    EnumProp<&Lb::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Prop<&Lb::TabStop>("TabStop", "Behaviour"),
};

using Co = TAuComboBoxProps;
// Combo box table, ordered like kListBox up to ItemIndex.
const PropertyInfo kComboBox[] = {
    Since(1, Role(PropRole::Events, Prop<&Co::CustomEvents>("CustomEvents", "Events"))),
    Role(PropRole::Items, Prop<&Co::Items>("Items", "Items")),
    Prop<&Co::Values>("Values", "Items"),
    Role(PropRole::DataSet, Prop<&Co::DataSetName>("DataSetName", "Data")),
    Prop<&Co::ItemField>("ItemField", "Data"),
    Prop<&Co::ValueField>("ValueField", "Data"),
    Role(PropRole::Font, Prop<&Co::Font>("Font", "Text")),
    Prop<&Co::DropDownCount>("DropDownCount", "Behaviour"),
    Role(PropRole::ItemIndex, Prop<&Co::ItemIndex>("ItemIndex", "Items")),
    Role(PropRole::Background, ColorProp<&Co::Color>("Color", "Appearance")),
    Prop<&Co::TabStop>("TabStop", "Behaviour"),
};

using Mk = TAuMaskEditProps;
// Mask edit table: kEdit's shared entries, with EditMask inserted before Text and without the
// input-check group.
const PropertyInfo kMaskEdit[] = {
    Since(1, Role(PropRole::Events, Prop<&Mk::CustomEvents>("CustomEvents", "Events"))),
    Prop<&Mk::EditMask>("EditMask", "Text"),
    Role(PropRole::Text, Prop<&Mk::Text>("Text", "Text")),
    Role(PropRole::Font, Prop<&Mk::Font>("Font", "Text")),
    Prop<&Mk::AutoSize>("AutoSize", "Layout"),
    EnumProp<&Mk::CharCase>("CharCase", "Text", Names(names::CharCase)),
    Prop<&Mk::PasswordChar>("PasswordChar", "Text"),
    Prop<&Mk::MaxLength>("MaxLength", "Behaviour"),
    Role(PropRole::Background, ColorProp<&Mk::Color>("Color", "Appearance")),
    EnumProp<&Mk::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Prop<&Mk::TabStop>("TabStop", "Behaviour"),
};

using Sp = TAuSpinEditProps;
// Spin edit table. The Position role goes to Value, while Text keeps the Text role.
const PropertyInfo kSpinEdit[] = {
    Since(1, Role(PropRole::Events, Prop<&Sp::CustomEvents>("CustomEvents", "Events"))),
    Role(PropRole::Text, Prop<&Sp::Text>("Text", "Text")),
    Role(PropRole::Font, Prop<&Sp::Font>("Font", "Text")),
    Prop<&Sp::AutoSize>("AutoSize", "Layout"),
    EnumProp<&Sp::CharCase>("CharCase", "Text", Names(names::CharCase)),
    Prop<&Sp::PasswordChar>("PasswordChar", "Text"),
    Prop<&Sp::MaxLength>("MaxLength", "Behaviour"),
    Role(PropRole::Background, ColorProp<&Sp::Color>("Color", "Appearance")),
    EnumProp<&Sp::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Prop<&Sp::TabStop>("TabStop", "Behaviour"),
    Role(PropRole::Position, Prop<&Sp::Value>("Value", "Value")),
    Prop<&Sp::MaxValue>("MaxValue", "Value"),
    Prop<&Sp::MinValue>("MinValue", "Value"),
};

using Dt = TAuDateTimePickerProps;
// Date/time picker table. DateTime is read through DateProp rather than Prop and carries the
// DateTime role. This table has no TabStop entry.
const PropertyInfo kDateTimePicker[] = {
    Since(1, Role(PropRole::Events, Prop<&Dt::CustomEvents>("CustomEvents", "Events"))),
    Role(PropRole::Background, ColorProp<&Dt::Color>("Color", "Appearance")),
    EnumProp<&Dt::DateFormat>("DateFormat", "Value", Names(names::DateFormat)),
    EnumProp<&Dt::DateMode>("DateMode", "Appearance", Names(names::DateMode)),
    Role(PropRole::Font, Prop<&Dt::Font>("Font", "Text")),
    Prop<&Dt::Format>("Format", "Value"),
    EnumProp<&Dt::Kind>("Kind", "Value", Names(names::DateKind)),
    Prop<&Dt::SetNow>("SetNow", "Value"),
    Role(PropRole::DateTime, DateProp<&Dt::DateTime>("DateTime", "Value")),
    Prop<&Dt::ValueFormat>("ValueFormat", "Value"),
};

using Cl = TAuColorBoxProps;
// Colour box table. Only Color has the Background role, and Selected has none. Style goes through
// SetProp rather than EnumProp. CustomEvents comes last with a Role but no Since.
const PropertyInfo kColorBox[] = {
    Role(PropRole::Background, ColorProp<&Cl::Color>("Color", "Appearance")),
    Prop<&Cl::DropDownCount>("DropDownCount", "Behaviour"),
    Role(PropRole::Font, Prop<&Cl::Font>("Font", "Text")),
    Prop<&Cl::ItemHeight>("ItemHeight", "Layout"),
    ColorProp<&Cl::Selected>("Selected", "Value"),
    SetProp<&Cl::Style>("Style", "Behaviour", Names(names::ColorBoxStyle)),
    Prop<&Cl::TabStop>("TabStop", "Behaviour"),
    Role(PropRole::Events, Prop<&Cl::CustomEvents>("CustomEvents", "Events")),
};

using Tb = TAuTrackBarProps;
// Track bar table, alphabetical apart from CustomEvents at the end. Position is its only role
// besides Events.
const PropertyInfo kTrackBar[] = {
    Prop<&Tb::BorderWidth>("BorderWidth", "Appearance"),
    Prop<&Tb::Frequency>("Frequency", "Appearance"),
    Prop<&Tb::LineSize>("LineSize", "Behaviour"),
    Prop<&Tb::Max>("Max", "Value"),
    Prop<&Tb::Min>("Min", "Value"),
    EnumProp<&Tb::Orientation>("Orientation", "Layout", Names(names::TrackOrientation)),
    Prop<&Tb::PageSize>("PageSize", "Behaviour"),
    Role(PropRole::Position, Prop<&Tb::Position>("Position", "Value")),
    Prop<&Tb::SelEnd>("SelEnd", "Value"),
    Prop<&Tb::SelStart>("SelStart", "Value"),
    Prop<&Tb::SliderVisible>("SliderVisible", "Appearance"),
    Prop<&Tb::TabStop>("TabStop", "Behaviour"),
    Prop<&Tb::ThumbLength>("ThumbLength", "Appearance"),
    EnumProp<&Tb::TickMarks>("TickMarks", "Appearance", Names(names::TickMarks)),
    EnumProp<&Tb::TickStyle>("TickStyle", "Appearance", Names(names::TickStyle)),
    Role(PropRole::Events, Prop<&Tb::CustomEvents>("CustomEvents", "Events")),
};

using Pb = TAuProgressBarProps;
// Progress bar table, alphabetical, with no Events entry because its props class has no
// CustomEvents member. Its orientation names come from names::ProgressOrientation, not the track
// bar's list.
const PropertyInfo kProgressBar[] = {
    Prop<&Pb::BorderWidth>("BorderWidth", "Appearance"),
    Prop<&Pb::Max>("Max", "Value"),
    Prop<&Pb::Min>("Min", "Value"),
    EnumProp<&Pb::Orientation>("Orientation", "Layout", Names(names::ProgressOrientation)),
    Role(PropRole::Position, Prop<&Pb::Position>("Position", "Value")),
    Prop<&Pb::Smooth>("Smooth", "Appearance"),
    Prop<&Pb::Step>("Step", "Value"),
    Prop<&Pb::TabStop>("TabStop", "Behaviour"),
};

using Sb = TAuScrollBarProps;
// Scroll bar table, laid out like kTrackBar: alphabetical, with CustomEvents last.
const PropertyInfo kScrollBar[] = {
    EnumProp<&Sb::Kind>("Kind", "Layout", Names(names::ScrollBarKind)),
    Prop<&Sb::LargeChange>("LargeChange", "Behaviour"),
    Prop<&Sb::Max>("Max", "Value"),
    Prop<&Sb::Min>("Min", "Value"),
    Prop<&Sb::PageSize>("PageSize", "Behaviour"),
    Role(PropRole::Position, Prop<&Sb::Position>("Position", "Value")),
    Prop<&Sb::SmallChange>("SmallChange", "Behaviour"),
    Prop<&Sb::TabStop>("TabStop", "Behaviour"),
    Role(PropRole::Events, Prop<&Sb::CustomEvents>("CustomEvents", "Events")),
};

using Mc = TAuMonthCalendarProps;
// Month calendar table: only the date, read through DateProp with the DateTime role as in
// kDateTimePicker, plus TabStop.
const PropertyInfo kMonthCalendar[] = {
    Role(PropRole::DateTime, DateProp<&Mc::Date>("Date", "Value")),
    Prop<&Mc::TabStop>("TabStop", "Behaviour"),
};

// clang-format off
const TypeInfo kTypes[] = {
    {otEdit, "TAuEdit", {"TAuEdit", 1, 4129, 4130, kEdit}, &MakeProps<Ed>},
    {otCheckBox, "TAuCheckBox", {"TAuCheckBox", 0, 4127, 4128, kCheckBox}, &MakeProps<Cb>},
    {otRadioButton, "TAuRadioButton", {"TAuRadioButton", 0, 4125, 4126, kRadioButton}, &MakeProps<Rb>},
    {otListBox, "TAuListBox", {"TAuListBox", 1, 4121, 4122, kListBox}, &MakeProps<Lb>},
    {otComboBox, "TAuComboBox", {"TAuComboBox", 1, 4123, 4124, kComboBox}, &MakeProps<Co>},
    {otMaskEdit, "TAuMaskEdit", {"TAuMaskEdit", 1, 4115, 4116, kMaskEdit}, &MakeProps<Mk>},
    {otSpinEdit, "TAuSpinEdit", {"TAuSpinEdit", 1, 4117, 4118, kSpinEdit}, &MakeProps<Sp>},
    {otDateTimePicker, "TAuDateTimePicker", {"TAuDateTimePicker", 1, 4119, 4120, kDateTimePicker}, &MakeProps<Dt>},
    {otColorBox, "TAuColorBox", {"TAuColorBox", 0, 0, 0, kColorBox}, &MakeProps<Cl>},
    {otTrackBar, "TAuTrackBar", {"TAuTrackBar", 0, 0, 0, kTrackBar}, &MakeProps<Tb>},
    {otProgressBar, "TAuProgressBar", {"TAuProgressBar", 0, 0, 0, kProgressBar}, &MakeProps<Pb>},
    {otScrollBar, "TAuScrollBar", {"TAuScrollBar", 0, 0, 0, kScrollBar}, &MakeProps<Sb>},
    {otMonthCalendar, "TAuMonthCalendar", {"TAuMonthCalendar", 0, 0, 0, kMonthCalendar}, &MakeProps<Mc>},
};
// clang-format on

} // namespace

// Returns a span over the static 13-row kTypes array, so it stays valid for the whole run and no
// rows are copied. In every row the type name appears twice and the same props class is used by
// the table and by MakeProps. The nested second number is 1 exactly where the table has Since(1,
// ...) entries and 0 elsewhere. The two numbers after it are consecutive for the first eight rows
// and 0 for the last five. Keep these patterns when adding a row or a Since entry.
std::span<const TypeInfo> InputTypes()
{
    return kTypes;
}

} // namespace pw
