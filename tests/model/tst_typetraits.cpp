// The type table against the type lists written for each layer: the
// object setters, the events the page host wires, the values data sets
// read, selection, custom events, data binding and sizes at creation.

#include "model/types.h"

#include <gtest/gtest.h>

#include <bitset>
#include <functional>

using namespace pw;

namespace {

using Types = std::bitset<ObjectTypeCount>;

// Types given as single types and inclusive ranges, as the lists read.
Types types(std::initializer_list<std::pair<TObjectType, TObjectType>> ranges)
{
    // Each pair sets every ordinal from its first type to its second, inclusive. For example,
    // {otEdit, otComboBox} covers every type declared between the two, so these sets depend on the
    // table's order.
    Types set;
    for (const auto &[from, to] : ranges)
        for (int t = from; t <= to; ++t)
            set.set(std::size_t(t));
    return set;
}

std::pair<TObjectType, TObjectType> one(TObjectType t)
{
    // Gives a range that starts and ends at t, so a single type fits the same list as the ranges.
    return {t, t};
}

Types where(const std::function<bool(const ObjectTypeInfo &)> &test)
{
    // Collects every ordinal from 0 to ObjectTypeCount - 1 whose table entry passes the test.
    Types set;
    for (int t = 0; t < ObjectTypeCount; ++t)
        if (test(objectTypeInfo(TObjectType(t))))
            set.set(std::size_t(t));
    return set;
}

// The names of the types in one set and not the other, for the message.
std::string difference(const Types &got, const Types &want)
{
    // For each type where the two sets disagree, appends " +" and its value name if only got has
    // it, or " -" if only want has it.
    std::string text;
    for (int t = 0; t < ObjectTypeCount; ++t)
        if (got[std::size_t(t)] != want[std::size_t(t)])
            text += std::string(got[std::size_t(t)] ? " +" : " -") +
                    objectTypeInfo(TObjectType(t)).valueName;
    return text;
}

// Holds one named comparison of the set found in the table against the set written out by hand.
struct Row
{
    const char *what;
    Types got;
    Types want;
};

void expectRows(std::initializer_list<Row> rows)
{
    // Checks each row on its own, so one mismatch does not hide the others. Every failure names
    // its row and the types that differ.
    for (const Row &r : rows)
        EXPECT_EQ(r.got, r.want) << r.what << ":" << difference(r.got, r.want);
}

// Every bit is set, so this is every type in the table.
const Types kAll = Types().set();

} // namespace

TEST(TypeTraits, WebClasses)
{
    const Types web = types({one(otStandardButton),
                             one(otImage),
                             one(otSimpleText),
                             one(otMemo),
                             one(otBevel),
                             {otDBQuery, otDBLookupComboBox},
                             one(otDBImage),
                             one(otDBChart),
                             {otEdit, otComboBox}});
    // A type counts as having a web class when the first character of webClass is not the
    // terminator, so types with an empty string fall outside the set.
    expectRows({{"web classes", where([](const ObjectTypeInfo &i) { return *i.webClass; }), web}});
    EXPECT_STREQ(objectTypeInfo(otSimpleText).webClass, "TWebLabel");
    EXPECT_STREQ(objectTypeInfo(otDBLookupComboBox).webClass, "TWebDBLookupComboBox");
}

TEST(TypeTraits, ObjectSettings)
{
    const auto taking = [](TObjectSettingBit s) {
        // The settings field is a bit mask, and a type takes a setting when the setting's bit is
        // present.
        return where([s](const ObjectTypeInfo &i) { return i.settings & s; });
    };
    const Types font = types({one(otPanel),
                              one(otTabNotebook),
                              one(otGroupBox),
                              one(otScrollBox),
                              one(otStandardButton),
                              one(otSimpleText),
                              one(otMemo),
                              {otDBGrid, otDBLookupComboBox},
                              {otEdit, otDateTimePicker}});
    const Types color = types({one(otPanel),
                               one(otGroupBox),
                               one(otScrollBox),
                               one(otSplitter),
                               one(otSimpleText),
                               one(otMemo),
                               one(otRichText),
                               {otDBGrid, otDBChart},
                               {otEdit, otDateTimePicker}});
    const Types text = types({one(otPanel), one(otTabSheet), one(otGroupBox), one(otStandardButton),
                              one(otImageButton), one(otSimpleText), one(otEdit), one(otCheckBox),
                              one(otRadioButton), one(otMemo)});
    expectRows({
        {"enabled", taking(osEnabled), kAll},
        {"visible", taking(osVisible), kAll},
        {"font", taking(osFont), font},
        {"colour", taking(osColor), color},
        {"text", taking(osText), text},
        {"image", taking(osImage), types({one(otImage)})},
        {"select", taking(osSelect), types({{otCheckBox, otComboBox}})},
    });
    EXPECT_TRUE(typeTakes(otCheckBox, osColor));
    EXPECT_FALSE(typeTakes(otStandardButton, osColor));
    // The ordinal ObjectTypeCount is past the table's end, so typeTakes reports false even for the
    // setting that every real type takes.
    EXPECT_FALSE(typeTakes(TObjectType(ObjectTypeCount), osEnabled));
}

TEST(TypeTraits, WiredEvents)
{
    const auto wired = [](quint16 events) {
        // Only the mouse bits are compared, and the match must be exact. A type wired for more
        // mouse events falls outside a smaller row, and non-mouse bits such as teChange are
        // ignored here.
        return where([events](const ObjectTypeInfo &i) { return (i.events & teMouse) == events; });
    };
    const auto with = [](quint16 event) {
        // Unlike wired, this matches any type whose events include the given bit, whatever else it
        // has.
        return where([event](const ObjectTypeInfo &i) { return i.events & event; });
    };
    const Types all = types({{otPanel, otSimpleText},
                             one(otRichText),
                             one(otBevel),
                             one(otDBText),
                             one(otDBCheckBox),
                             one(otDBListBox),
                             {otDBRadioGroup, otDBChart},
                             {otEdit, otSpinEdit},
                             one(otMediaPlayer),
                             one(otImageList),
                             one(otFlashPlayer),
                             one(otPDFReader),
                             one(otMemo),
                             one(otDBEdit),
                             one(otDBMemo),
                             one(otDBComboBox),
                             one(otDateTimePicker),
                             {otLabel, otNote},
                             one(otSlideShow),
                             one(otTreeView),
                             one(otListView)});
    // These types have no mouse bit at all, which the "no mouse event" row checks with wired(0).
    const Types none = types({one(otTrackBar),
                              one(otTimer),
                              one(otDBQuery),
                              one(otDBTable),
                              {otReport, otRepImage},
                              one(otDBNavigator),
                              one(otWebBrowser),
                              one(otRepContainer),
                              one(otVariableList)});
    // This list is the same as the OnChange custom-event list in the next test, and the two are
    // tied together there.
    const Types change =
        types({one(otMemo), one(otEdit), one(otMaskEdit), one(otSpinEdit), one(otDateTimePicker),
               one(otComboBox), one(otColorBox), one(otTrackBar), one(otScrollBar), one(otListView),
               one(otTreeView), one(otSlideShow), one(otDBEdit), one(otDBMemo), one(otDBComboBox)});
    expectRows({
        {"all mouse events", wired(teMouse), all},
        {"enter and leave", wired(teMouseEnter | teMouseLeave),
         types({one(otDBGrid), one(otScrollBar)})},
        {"clicks, enter and leave", wired(teClick | teDblClick | teMouseEnter | teMouseLeave),
         types({one(otColorBox), one(otMonthCalendar)})},
        {"enter, leave, down, move, up",
         wired(teMouseEnter | teMouseLeave | teMouseDown | teMouseMove | teMouseUp),
         types({one(otProgressBar)})},
        {"no mouse event", wired(0), none},
        {"change", with(teChange), change},
        {"content change", with(teContentChange), types({{otLabel, otNote}, one(otSlideShow)})},
        {"tree selection", with(teTreeSelect), types({one(otTreeView)})},
        {"list item change", with(teItemChange), types({one(otListView)})},
        {"timer", with(teTimer), types({one(otTimer)})},
        {"data-set events", with(teDataSet), types({one(otDBQuery), one(otDBTable)})},
        {"data change", with(teDataChange), types({one(otDBTable)})},
        {"report callbacks", with(teReport), types({one(otReport)})},
    });
}

TEST(TypeTraits, CustomEventsAndSelection)
{
    const auto events = [](TCustomEventSet set) {
        // This compares the whole custom-event set, so a type with OnChange plus anything else
        // does not match cesOnChange.
        return where([set](const ObjectTypeInfo &i) { return i.customEvents == set; });
    };
    const auto selection = [](TSelectionKind kind) {
        return where([kind](const ObjectTypeInfo &i) { return i.selection == kind; });
    };
    expectRows({
        {"OnChange", events(cesOnChange),
         types({one(otMemo), one(otEdit), one(otMaskEdit), one(otSpinEdit), one(otDateTimePicker),
                one(otComboBox), one(otColorBox), one(otTrackBar), one(otScrollBar),
                one(otListView), one(otTreeView), one(otSlideShow), one(otDBEdit), one(otDBMemo),
                one(otDBComboBox)})},
        {"OnTimer", events(cesOnTimer), types({one(otTimer)})},
        {"data-set events", events(cesDataSet), types({one(otDBTable), one(otDBQuery)})},
        {"empty group", events(cesEmpty), types({one(otListBox)})},
        // The change notice reaches only the lists created for it.
        {"change without OnChange", where([](const ObjectTypeInfo &i) {
             // The expected set is empty: every type wired for teChange must have exactly the
             // OnChange custom events.
             return (i.events & teChange) && i.customEvents != cesOnChange;
         }),
         Types()},
        {"checked", selection(skCheck), types({one(otCheckBox), one(otRadioButton)})},
        {"item", selection(skItem), types({one(otListBox), one(otComboBox)})},
    });
}

TEST(TypeTraits, ValueKinds)
{
    const std::pair<TObjectType, TValueKind> sources[] = {
        {otMemo, vkLines},         {otEdit, vkText},           {otMaskEdit, vkText},
        {otCheckBox, vkChecked},   {otRadioButton, vkChecked}, {otListBox, vkListValue},
        {otComboBox, vkListValue}, {otSpinEdit, vkInteger},    {otDateTimePicker, vkDateTime},
    };
    Types listed;
    // Checks each listed type's value kind and records it. The rows below then show that no
    // unlisted type has a value.
    for (const auto &[type, kind] : sources) {
        EXPECT_EQ(objectTypeInfo(type).value, kind) << objectTypeInfo(type).valueName;
        listed.set(type);
    }
    expectRows({
        {"value sources", where([](const ObjectTypeInfo &i) { return i.value != vkNone; }), listed},
        {"value sources are types 10 and 42 to 49", listed,
         types({one(otMemo), {otEdit, otDateTimePicker}})},
    });
}

TEST(TypeTraits, KindsBindingAndMethods)
{
    const auto kind = [](TObjectKind k) {
        return where([k](const ObjectTypeInfo &i) { return i.kind == k; });
    };
    const auto bound = [](quint8 fields) {
        // The binding must equal the mask exactly, so the lookups, which add bfListSource, are
        // absent from the data set and field row.
        return where([fields](const ObjectTypeInfo &i) { return i.binding == fields; });
    };
    // otRepContainer lies outside the otReport to otRepImage range, so it has to be added on its
    // own.
    const auto report = where([](const ObjectTypeInfo &i) { return typeIsReport(i.type); });
    const auto dataSets = where([](const ObjectTypeInfo &i) { return typeIsDataSet(i.type); });
    expectRows({
        {"sheets", kind(okSheet), types({one(otTabSheet)})},
        {"markers", kind(okMarker), types({one(otImageList), one(otTimer), one(otVariableList)})},
        {"data sets", dataSets, types({one(otDBQuery), one(otDBTable)})},
        {"reports", report, types({{otReport, otRepImage}, one(otRepContainer)})},
        {"report elements", kind(okReportItem),
         types({{otRepLabel, otRepImage}, one(otRepContainer)})},
        {"data set only", bound(bfDataSet),
         types({one(otDBNavigator), one(otDBGrid), one(otReport), one(otRepSubDetailBand)})},
        {"data set and field", bound(bfDataSet | bfDataField),
         types({one(otDBText), one(otDBEdit), one(otDBMemo), one(otDBCheckBox), one(otDBListBox),
                one(otDBComboBox), one(otDBRadioGroup), one(otDBRichText), one(otDBImage),
                one(otRepDBText), one(otRepExpr), one(otRepDBRichText), one(otRepDBImage)})},
        {"lookups", bound(bfDataSet | bfDataField | bfListSource),
         types({one(otDBLookupListBox), one(otDBLookupComboBox)})},
        {"data-aware controls", where([](const ObjectTypeInfo &i) {
             // Only types of the control kind are counted, so report elements that bind to a data
             // set fall outside this set even though they share the binding bits.
             return (i.binding & bfDataSet) && i.kind == okControl;
         }),
         types({{otDBNavigator, otDBImage}})},
        {"methods of their own", where([](const ObjectTypeInfo &i) { return i.ownMethods; }),
         types({one(otPanel),
                one(otScrollBox),
                one(otStandardButton),
                {otImage, otRichText},
                one(otDBQuery),
                one(otDBTable),
                {otDBEdit, otDBComboBox},
                {otDBLookupListBox, otReport},
                {otEdit, otMediaPlayer},
                {otTimer, otMonthCalendar}})},
    });
}

TEST(TypeTraits, SizesAtCreation)
{
    struct Size
    {
        TObjectType type;
        int width;
        int height; // 0: the widget's own
    };
    const Size sizes[] = {
        {otPanel, 193, 193},        {otTabNotebook, 289, 193}, {otScrollBox, 289, 193},
        {otStandardButton, 97, 25}, {otImageButton, 129, 33},  {otSimpleText, 97, 17},
        {otDBNavigator, 289, 25},   {otDBGrid, 289, 193},      {otDBText, 97, 17},
        {otDBEdit, 97, 0},          {otDBComboBox, 193, 0},    {otEdit, 97, 0},
        {otCheckBox, 97, 0},        {otColorBox, 193, 25},     {otTrackBar, 193, 33},
        {otProgressBar, 193, 17},   {otScrollBar, 193, 17},    {otWebBrowser, 289, 193},
        {otLabel, 97, 17},          {otFadeButton, 193, 49},   {otBalloon, 193, 65},
        {otDBChart, 361, 201},      {otRepLabel, 97, 17},      {otSplitter, 5, 0},
    };
    // The width and height in the table are checked against the sizes listed above, type by type.
    for (const Size &s : sizes) {
        EXPECT_EQ(objectTypeInfo(s.type).width, s.width) << objectTypeInfo(s.type).valueName;
        EXPECT_EQ(objectTypeInfo(s.type).height, s.height) << objectTypeInfo(s.type).valueName;
    }
    // Markers are fixed 24x24 panels.
    for (int t = 0; t < ObjectTypeCount; ++t) {
        const ObjectTypeInfo &i = objectTypeInfo(TObjectType(t));
        // Types of the data-set kind must also be 24 by 24, and not only the markers.
        if (i.kind == okMarker || i.kind == okDataSet) {
            EXPECT_EQ(i.width, 24) << i.valueName;
            EXPECT_EQ(i.height, 24) << i.valueName;
        }
    }
}
