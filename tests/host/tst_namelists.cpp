// The name lists that the editors offer, on a page with nested containers,
// in both naming conventions, and how the executor finds what they name.

#include "engine/executor.h"
#include "engine/headlesshost.h"
#include "engine/targets.h"
#include "host/namelists.h"
#include "model/pagedata.h"
#include "objects/props/inputprops.h"
#include "objects/props/objectcodec.h"
#include "storage/records.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Appends a child to the parent's list, gives it the type's default props from the codec, and
// returns the new entry so the fixture can nest further children under it.
TAuObject &add(TAuObject &parent, TObjectType type, const QString &name)
{
    TAuObject &o = parent.Objects.append();
    o.ObjectType = type;
    o.ObjectName = name;
    o.Properties = ObjectCodec().create(type);
    return o;
}

// The item's name is kept in its Hint, packed together with an empty action list, and not in its
// caption; the expected lists below show this name and never the caption.
TMenuItemData &addItem(OwnedList<TMenuItemData> &items, const QString &caption, const QString &name)
{
    TMenuItemData &m = items.append();
    m.Caption = caption;
    m.Hint = PackItemActions(name, TAuActions());
    return m;
}

// Builds a page of two nesting depths. Panel1 holds GroupBox1, which holds Button1, and also
// ListBox1 with two items. Notebook1 holds Sheet1, which holds Edit1 and ListView1. Data, image
// and chart objects sit on the root. There is also a menu and two status panels.
class NameLists : public ::testing::Test
{
protected:
    NameLists()
    {
        TAuObject &root = *page.PanelObject;
        TAuObject &panel = add(root, otPanel, "Panel1");
        TAuObject &group = add(panel, otGroupBox, "GroupBox1");
        add(group, otStandardButton, "Button1");
        TAuObject &list = add(panel, otListBox, "ListBox1");
        // The two items are read back by ItemsOfListsOnly.
        static_cast<TAuListBoxProps *>(list.Properties.get())->Items = {"red", "green"};
        TAuObject &book = add(root, otTabNotebook, "Notebook1");
        TAuObject &sheet = add(book, otTabSheet, "Sheet1");
        add(sheet, otEdit, "Edit1");
        add(sheet, otListView, "ListView1");
        add(root, otDBQuery, "Query1");
        add(root, otDBTable, "Table1");
        add(root, otImage, "Image1");
        add(root, otImageList, "Images1");
        add(root, otDBChart, "Chart1");

        TMenuItemData &file = addItem(page.MainMenu, "&File", "File1");
        addItem(file.Items, "Open", "Open1");
        // This separator still has a child: the expected menu lists leave N1 out yet keep Below1
        // under the path "File1 - N1 - Below1".
        TMenuItemData &sep = addItem(file.Items, "-", "N1");
        addItem(sep.Items, "Below", "Below1");
        // The panels stay empty; the lists name them only by index, as "StatusBar - Panel[0]" or
        // "StatusBar.Panel0".
        page.StatusPanels.append();
        page.StatusPanels.append();
    }

    // The source points into the fixture's own page, so it is only good while the fixture lives.
    PageNameSource source(TAppScriptType syntax) const
    {
        return {page.PanelObject.get(), &page.MainMenu, &page.StatusPanels, syntax};
    }

    // Seeds one entry and drops it afterwards, so a list function that cleared its output would
    // lose its first real name and fail the comparison; this checks that the functions append.
    QStringList list(void (*fn)(const PageNameSource &, QStringList &), TAppScriptType syntax)
    {
        QStringList names{"kept"};
        fn(source(syntax), names);
        names.removeFirst();
        return names;
    }

    TPageData page;
};

// In the prefixed convention, nested objects are written as their container path joined by " - ".
// In the script convention, objects use bare names and menu items become "MenuBar.<name>". The two
// conventions can list different members, not only different spellings: the call-method row offers
// Notebook1, Sheet1 and Images1 in script form but not prefixed.
TEST_F(NameLists, EveryListInBothConventions)
{
    using Fn = void (*)(const PageNameSource &, QStringList &);
    struct Row
    {
        const char *name;
        Fn fn;
        QStringList prefixed;
        QStringList script;
    };
    // Below1 keeps its full path when prefixed, but in script form every item is flat, so nesting
    // in the menu does not show.
    const QStringList menuPrefixed{"File1", "File1 - Open1", "File1 - N1 - Below1"};
    const QStringList menuScript{"MenuBar.File1", "MenuBar.Open1", "MenuBar.Below1"};
    const Row rows[] = {
        {"data sets", GetDataSetObjectNames, {"Query1", "Table1"}, {"Query1", "Table1"}},
        {"queries", GetDBQueryObjectNames, {"Query1"}, {"Query1"}},
        {"images", GetImageNames, {"Image1"}, {"Image1"}},
        {"charts", GetChartNames, {"Chart1"}, {"Chart1"}},
        {"image lists", GetImageListNames, {"Images1"}, {"Images1"}},
        {"menu", GetMenuBarItemNames, menuPrefixed, menuScript},
        {"enable and visible", GetEnableVisibleNames,
         QStringList{"Panel1", "Panel1 - GroupBox1", "Panel1 - GroupBox1 - Button1",
                     "Panel1 - ListBox1", "Notebook1", "Notebook1 - Sheet1 - Edit1",
                     "Notebook1 - Sheet1 - ListView1", "Query1", "Table1", "Image1", "Images1",
                     "Chart1"} +
             menuPrefixed,
         QStringList{"Panel1", "GroupBox1", "Button1", "ListBox1", "Notebook1", "Edit1",
                     "ListView1", "Query1", "Table1", "Image1", "Images1", "Chart1"} +
             menuScript},
        {"text", GetTextNames,
         QStringList{"Panel1", "Panel1 - GroupBox1", "Panel1 - GroupBox1 - Button1",
                     "Notebook1 - Sheet1", "Notebook1 - Sheet1 - Edit1", "StatusBar - Panel[0]",
                     "StatusBar - Panel[1]"} +
             menuPrefixed,
         QStringList{"Panel1", "GroupBox1", "Button1", "Sheet1", "Edit1", "StatusBar - Panel[0]",
                     "StatusBar - Panel[1]"} +
             menuScript},
        {"select", GetSelectObjectNames, QStringList{"Panel1 - ListBox1"} + menuPrefixed,
         QStringList{"ListBox1"} + menuScript},
        {"call method", GetCallMethodObjectNames,
         QStringList{"~Form"} + menuPrefixed +
             QStringList{"Panel1", "Panel1 - GroupBox1 - Button1", "Panel1 - ListBox1",
                         "Notebook1 - Sheet1 - Edit1", "Notebook1 - Sheet1 - ListView1", "Query1",
                         "Table1", "Image1", "Chart1", "StatusBar - Panel[0]",
                         "StatusBar - Panel[1]"},
         QStringList{"Form"} + menuScript +
             QStringList{"Panel1", "GroupBox1", "Button1", "ListBox1", "Notebook1", "Sheet1",
                         "Edit1", "ListView1", "Query1", "Table1", "Image1", "Images1", "Chart1",
                         "StatusBar.Panel0", "StatusBar.Panel1"}},
        // Always bare names.
        {"list views", GetListViewNames, {"ListView1"}, {"ListView1"}},
        {"report containers",
         GetRepContainerObjectNames,
         {"Panel1", "Chart1"},
         {"Panel1", "Chart1"}},
        {"SQL parameter sources",
         GetSQLParamObjectNames,
         {"ListBox1", "Edit1", "Query1", "Table1"},
         {"ListBox1", "Edit1", "Query1", "Table1"}},
    };
    // Every row is run in both conventions, and the row's name is printed on failure to tell which
    // list broke.
    for (const Row &r : rows) {
        EXPECT_EQ(list(r.fn, apstNone), r.prefixed) << r.name;
        EXPECT_EQ(list(r.fn, apstScript), r.script) << r.name;
    }
}

// Each name the editors offer has to resolve again in the same convention. Enable-and-visible
// names resolve either to a page object or to a menu item. Status bar names from the text list
// resolve to a panel index of at least zero.
TEST_F(NameLists, EveryEntryFindsItsTarget)
{
    for (const TAppScriptType syntax : {apstNone, apstScript}) {
        QStringList names;
        GetEnableVisibleNames(source(syntax), names);
        for (const QString &name : std::as_const(names))
            EXPECT_TRUE(FindPageObject(page.PanelObject.get(), name, syntax) ||
                        FindMenuItem(&page.MainMenu, name, syntax))
                << name.toStdString();
        // Cleared by hand because the list functions append to what is already there.
        names.clear();
        GetTextNames(source(syntax), names);
        for (const QString &name : std::as_const(names))
            if (name.startsWith("StatusBar")) {
                EXPECT_GE(StatusPanelIndex(name, syntax, false), 0) << name.toStdString();
            }
    }
}

// ListBox1 is Objects[1] of Panel1, since GroupBox1 comes first. Unlike the page lists, this call
// replaces the "old" entry and writes index and caption, so the two items become "0 - red" and "1
// - green". Panel1 has no items and yields an empty list.
TEST_F(NameLists, ItemsOfListsOnly)
{
    QStringList names{"old"};
    GetObjectItemNames(page.PanelObject->Objects[0].Objects[1], names);
    EXPECT_EQ(names, (QStringList{"0 - red", "1 - green"}));
    GetObjectItemNames(page.PanelObject->Objects[0], names);
    EXPECT_TRUE(names.isEmpty());

    // Custom method names are the StringParam of each action, in group order.
    TAuActionsGroup methods;
    methods.ActionsGroup.append().StringParam = "Save";
    methods.ActionsGroup.append().StringParam = "Load";
    QStringList custom;
    GetCustomMethodNames(methods, custom);
    EXPECT_EQ(custom, (QStringList{"Save", "Load"}));
}

// The editors offer an object for a setter exactly when the executor sets it.
TEST(NameListsAndSetters, OfferWhatTheExecutorSets)
{
    // A minimal runtime: one form, a session, a headless host and an executor. The host root gets
    // one object of every type, named "O" followed by the type's number.
    AppState state;
    state.Project.Forms.append().FormName = "Form1";
    RunSession session(state);
    HeadlessHost host(session, 0);
    Executor executor(session);
    for (int t = 0; t < ObjectTypeCount; ++t) {
        TAuObject &o = host.root.Objects.append();
        o.ObjectType = TObjectType(t);
        o.ObjectName = QStringLiteral("O%1").arg(t);
    }
    const PageNameSource source{&host.root, &host.menu, &host.panels, apstNone};
    using Fn = void (*)(const PageNameSource &, QStringList &);
    // Pairs each setter command with the list that the editors offer for it.
    const std::pair<TCommandType, Fn> rows[] = {
        {ctSetObjectFont, GetFontObjectNames},
        {ctSetObjectColor, GetBackColorObjectNames},
        {ctSetObjectText, GetTextNames},
        {ctSetObjectImage, GetImageNames},
        {ctSetObjectSelected, GetSelectObjectNames},
        {ctSetObjectVisible, GetEnableVisibleNames},
    };
    for (const auto &[command, fn] : rows) {
        QStringList offered;
        fn(source, offered);
        // Each type is tried alone with one action that names it in Param2. A non-empty host log
        // afterwards counts as the executor having set the object.
        for (int t = 0; t < ObjectTypeCount; ++t) {
            const QString name = QStringLiteral("O%1").arg(t);
            TAuActions list;
            TAuAction &a = list.Actions.append();
            a.Command = command;
            a.Param2 = name;
            // Gives the font command a font to apply, so that it does not fail for lack of one.
            a.Font = std::make_unique<TFont>();
            // Cleared before each run so that each run's log is judged on its own.
            host.log.clear();
            executor.RunEvent(list, host);
            // A tab sheet is set when named, though never offered.
            const bool sheetShown = command == ctSetObjectVisible && t == otTabSheet;
            EXPECT_EQ(!host.log.isEmpty(), offered.contains(name) || sheetShown)
                << CommandEditorLabel(command).toStdString() << " "
                << objectTypeInfo(TObjectType(t)).valueName;
        }
    }
}

} // namespace
