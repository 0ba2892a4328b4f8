// The state of an object is the same whether a desktop control or a page
// without windows holds it: same text, selection and values after the same
// settings, and the same property values stored back.
#include "database/pagedatasets.h"
#include "engine/headlesshost.h"
#include "model/runsession.h"
#include "objects/props/inputprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/typeregistry.h"
#include "objects/widgets/controlfactory.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace pw;

namespace {

// One step of a row: the setting and the value that both the control and the headless page
// receive, in the row's order.
struct Setting
{
    ObjectSetting setting;
    // The helpers below each fill a single member, so a setting reads only the member that matches
    // its kind; {} leaves all of them at their defaults.
    SettingValue value;
};

// The C string is decoded as UTF-8, so a literal with non-ASCII letters or a line break ("x\ny")
// reaches both sides as the same QString.
SettingValue text(const char *t)
{
    SettingValue v;
    v.text = QString::fromUtf8(t);
    return v;
}

// Used for item indexes of Selected and Unselected, including -1 and indexes past the item list
// such as 7.
SettingValue number(qint32 n)
{
    SettingValue v;
    v.number = n;
    return v;
}

SettingValue flag(bool on)
{
    SettingValue v;
    v.flag = on;
    return v;
}

// One table case; the props come from fill, so both records start equal, and settings then change
// them.
struct Row
{
    // Passed to SCOPED_TRACE, so every failure in the loop names its case.
    const char *name;
    TObjectType type;
    std::function<void(TObjectProps &)> fill; // the stored props of both records
    std::vector<Setting> settings;
    std::vector<PropRole> storedRoles; // roles compared after the desktop stores its widget
    bool sameText = true;              // false: the desktop shows it in the locale's format
};

// The failure message carries the role's name, so a role the props type rejects can be told apart
// from a wrong value.
void setRole(TObjectProps &props, PropRole role, const QVariant &value)
{
    ASSERT_TRUE(SetPropsRoleValue(props, role, value)) << RoleName(role);
}

// The five fields are joined into one string so a single EXPECT_EQ compares them all and prints
// both sides on failure. An absent state gives "none", which differs from every present state.
QString describe(const std::optional<SelectionState> &s)
{
    if (!s)
        return QStringLiteral("none");
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(s->checkable)
        .arg(s->checked)
        .arg(s->hasItems)
        .arg(s->itemIndex)
        .arg(s->itemCount);
}

// The type name is kept before the text, so an int 2 ("int:2") and a string "2" ("QString:2") do
// not compare equal.
QString describe(const std::optional<QVariant> &v)
{
    return v ? v->typeName() + QStringLiteral(":") + v->toString() : QStringLiteral("none");
}

// The status number comes first, then the value's text, so rows differing only in status still
// fail.
QString describe(const ParamValue &p)
{
    return QString::number(p.status) + u':' + p.value.toString();
}

// Called once per record, so the desktop and headless objects each own separate props. A row with
// a null fill keeps the codec's defaults for its type, and a null result from create is returned
// as is.
std::unique_ptr<TObjectProps> propsFor(const Row &row)
{
    std::unique_ptr<TObjectProps> props = ObjectCodec().create(row.type);
    if (props && row.fill)
        row.fill(*props);
    return props;
}

} // namespace

// Each row builds a desktop record with a control and a headless record with its state from the
// same props, then applies the same settings to both sides in the same order. It then compares
// text, selection, source value and parameter value, and after the control stores back, each
// listed role in both property sets.
TEST(ObjectState, DesktopControlAndHeadlessPageAgree)
{
    // Captured by reference in the list rows; three items make indexes 0 to 2 valid, and 7 falls
    // outside them.
    const QStringList items{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    const Row rows[] = {
        {"edit",
         otEdit,
         [](TObjectProps &p) { setRole(p, PropRole::Text, QStringLiteral("abc")); },
         {},
         {PropRole::Text}},
        {"edit typed",
         otEdit,
         [](TObjectProps &p) { setRole(p, PropRole::Text, QStringLiteral("abc")); },
         {{ObjectSetting::Text, text("typed")}, {ObjectSetting::Enabled, flag(false)}},
         {PropRole::Text}},
        {"mask edit",
         otMaskEdit,
         [](TObjectProps &p) { setRole(p, PropRole::Text, QStringLiteral("12")); },
         {},
         {PropRole::Text}},
        {"memo",
         otMemo,
         [](TObjectProps &p) {
             // Lines are compared as a list; the "memo set" row below instead sets Text with a
             // line break and compares the resulting Lines.
             setRole(p, PropRole::Lines, QStringList{"a", "b"});
         },
         {},
         {PropRole::Lines}},
        {"memo set", otMemo, nullptr, {{ObjectSetting::Text, text("x\ny")}}, {PropRole::Lines}},
        {"combo box",
         otComboBox,
         [&](TObjectProps &p) {
             setRole(p, PropRole::Items, items);
             setRole(p, PropRole::ItemIndex, 0);
         },
         {{ObjectSetting::Selected, number(2)}},
         {PropRole::ItemIndex}},
        {"combo box values",
         otComboBox,
         [&](TObjectProps &p) {
             setRole(p, PropRole::Items, items);
             // Values has two entries against three items: index 1 has a value here, and the next
             // row selects index 2, which has none.
             static_cast<TAuComboBoxProps &>(p).Values = QStringList{"v1", "v2"};
         },
         {{ObjectSetting::Selected, number(1)}},
         {PropRole::ItemIndex}},
        {"combo box past its values",
         otComboBox,
         [&](TObjectProps &p) {
             setRole(p, PropRole::Items, items);
             static_cast<TAuComboBoxProps &>(p).Values = QStringList{"v1", "v2"};
         },
         {{ObjectSetting::Selected, number(2)}},
         {PropRole::ItemIndex}},
        {"combo box cleared",
         otComboBox,
         [&](TObjectProps &p) {
             setRole(p, PropRole::Items, items);
             // Unselects the very item that is selected (1).
             setRole(p, PropRole::ItemIndex, 1);
         },
         {{ObjectSetting::Unselected, number(1)}},
         {PropRole::ItemIndex}},
        {"combo box unselected",
         otComboBox,
         [&](TObjectProps &p) {
             setRole(p, PropRole::Items, items);
             // Unselect with -1 names no item.
             setRole(p, PropRole::ItemIndex, 1);
         },
         {{ObjectSetting::Unselected, number(-1)}},
         {PropRole::ItemIndex}},
        {"combo box other item unselected",
         otComboBox,
         [&](TObjectProps &p) {
             // Unselects item 2 while item 1 is the one selected.
             setRole(p, PropRole::Items, items);
             setRole(p, PropRole::ItemIndex, 1);
         },
         {{ObjectSetting::Unselected, number(2)}},
         {PropRole::ItemIndex}},
        {"combo box out of range",
         otComboBox,
         [&](TObjectProps &p) {
             // Selecting 7 of three items; with no stored roles, only text, selection, source and
             // parameter values are compared for this row.
             setRole(p, PropRole::Items, items);
             setRole(p, PropRole::ItemIndex, 1);
         },
         {{ObjectSetting::Selected, number(7)}},
         {}},
        {"list box",
         otListBox,
         [&](TObjectProps &p) { setRole(p, PropRole::Items, items); },
         {{ObjectSetting::Selected, number(1)}},
         {PropRole::ItemIndex}},
        {"list box unselected",
         otListBox,
         [&](TObjectProps &p) {
             // Two settings run in order: item 2 is selected first, then everything is unselected
             // with -1.
             setRole(p, PropRole::Items, items);
             setRole(p, PropRole::ItemIndex, 0);
         },
         {{ObjectSetting::Selected, number(2)}, {ObjectSetting::Unselected, number(-1)}},
         {PropRole::ItemIndex}},
        {"list box values",
         otListBox,
         [&](TObjectProps &p) {
             setRole(p, PropRole::Items, items);
             setRole(p, PropRole::ItemIndex, 2);
             // Three values for three items, with item 2 preselected and no settings applied.
             static_cast<TAuListBoxProps &>(p).Values = QStringList{"v1", "v2", "v3"};
         },
         {},
         {PropRole::ItemIndex}},
        {"check box",
         otCheckBox,
         [](TObjectProps &p) { setRole(p, PropRole::Caption, QStringLiteral("Agree")); },
         {{ObjectSetting::Selected, {}}},
         {PropRole::Checked, PropRole::Caption}},
        {"check box values",
         otCheckBox,
         [](TObjectProps &p) {
             // Starts checked with its own checked and unchecked values. The row then unchecks it
             // and sets Text, and Checked and Caption are compared after the store.
             setRole(p, PropRole::Checked, true);
             static_cast<TAuCheckBoxProps &>(p).CheckedValue = QStringLiteral("Y");
             static_cast<TAuCheckBoxProps &>(p).UncheckedValue = QStringLiteral("N");
         },
         {{ObjectSetting::Unselected, {}}, {ObjectSetting::Text, text("Later")}},
         {PropRole::Checked, PropRole::Caption}},
        {"radio button",
         otRadioButton,
         nullptr,
         {{ObjectSetting::Selected, {}}},
         {PropRole::Checked}},
        {"radio group", otDBRadioGroup, nullptr, {{ObjectSetting::Visible, flag(false)}}, {}},
        {"spin edit",
         otSpinEdit,
         [](TObjectProps &p) { setRole(p, PropRole::Position, 42); },
         {},
         {}},
        {"track bar",
         otTrackBar,
         [](TObjectProps &p) { setRole(p, PropRole::Position, 3); },
         {{ObjectSetting::Enabled, flag(false)}},
         {}},
        {"date picker",
         otDateTimePicker,
         [](TObjectProps &p) {
             // Both records get this format and value through propsFor; the row's final false
             // skips only the text comparison, so selection, source and parameter values are still
             // compared.
             auto &d = static_cast<TAuDateTimePickerProps &>(p);
             d.SetNow = false;
             d.ValueFormat = QStringLiteral("yyyy-mm-dd hh:nn");
             setRole(p, PropRole::DateTime, 45000.5);
         },
         {},
         {},
         false},
        {"label",
         otSimpleText,
         [](TObjectProps &p) { setRole(p, PropRole::Caption, QStringLiteral("Name")); },
         {{ObjectSetting::Text, text("Surname")}},
         {}},
        {"DB edit", otDBEdit, nullptr, {{ObjectSetting::Enabled, flag(false)}}, {}},
    };
    // Every row builds fresh desktop and headless objects, so no state carries over from one case
    // to the next.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the control that points at it through AuObject, so it is destroyed after
        // the control.
        TAuObject desktop;
        desktop.ObjectType = row.type;
        desktop.ObjectName = QStringLiteral("Object1");
        desktop.Properties = propsFor(row);
        // Created with no parent and owned by the unique_ptr for the row.
        std::unique_ptr<TAuControl> control(CreateControl(row.type, nullptr));
        ASSERT_TRUE(control);
        // AuObject must be set before applyProps, which reads the desktop record's props.
        control->AuObject = &desktop;
        control->applyProps();

        // Each row gets its own app state, session and headless page.
        AppState app;
        RunSession session(app);
        HeadlessHost page(session, 0);
        TAuObject &headless = page.root.Objects.append();
        headless.ObjectType = row.type;
        headless.ObjectName = QStringLiteral("Object1");
        headless.Properties = propsFor(row);
        // The headless counterpart of the control: it answers the same text and selection queries.
        ObjectState &state = *page.objectState(headless);

        for (const Setting &s : row.settings) {
            // Only settings the executor would let through.
            const auto bit = s.setting >= ObjectSetting::Selected
                                 ? osSelect
                                 : TObjectSettingBit(1u << unsigned(s.setting));
            // The bit computed above is 1 shifted by the setting's ordinal, so ordinal 3 gives 8.
            // Selected and every setting after it share osSelect. A setting the type does not take
            // fails here before either side is changed.
            ASSERT_TRUE(typeTakes(row.type, bit)) << int(s.setting);
            // The same setting and value go to the control and to the page, in the same order.
            control->applySetting(s.setting, s.value);
            page.setObject(headless, s.setting, s.value);
        }

        // Skipped for rows whose desktop text is locale formatted.
        if (row.sameText) {
            EXPECT_EQ(control->stateText(), state.stateText());
        }
        EXPECT_EQ(describe(control->stateSelection()), describe(state.stateSelection()));
        // Each side is given its own record and its own state object.
        EXPECT_EQ(describe(ObjectSourceValue(desktop, control.get())),
                  describe(ObjectSourceValue(headless, &state)));
        EXPECT_EQ(describe(ObjectParamValue(desktop, control.get())),
                  describe(ObjectParamValue(headless, &state)));
        // What the control stores back is what the headless page wrote.
        control->storeProps();
        // storeProps writes the control's state into desktop.Properties. Each listed role is then
        // compared with the headless props that page.setObject updated; rows with no stored roles
        // compare nothing here.
        for (PropRole role : row.storedRoles)
            EXPECT_EQ(PropsRoleValue(*desktop.Properties, role),
                      PropsRoleValue(*headless.Properties, role))
                << RoleName(role);
    }
}
