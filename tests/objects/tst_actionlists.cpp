/*
 * Tests the walkers over action lists. ForEachPageActionList and ForEachProjectActionList hand
 * each list to a callback as an ActionListRef with its path, scope, list and changed flag.
 * ForEachAction visits every action of one list with its nested position. fillPage builds one page
 * with a custom method, a menu holding a nested and an unnamed item, a button whose name contains
 * a slash and carries an if-then-else, and a tree view under that button. The tests then check
 * path order and escaping, repacking of menu hints, scope and position text.
 */
#include "objects/props/actionlists.h"

#include "objects/props/basicprops.h"
#include "objects/props/listprops.h"
#include "objects/props/panelprops.h"
#include "storage/records.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Returns the new action so callers can fill its branch lists. param1 defaults to empty, which is
// why the if-then-else action shows as "2=" in NestedPositions.
TAuAction &addAction(TAuActions &list, TCommandType command, const QString &param1 = {})
{
    TAuAction &a = list.Actions.append();
    a.Command = command;
    a.Param1 = param1;
    return a;
}

// ObjectType is read from props before the move; a moved-from unique_ptr is null, so the order of
// these two lines matters.
TAuObject &addObject(TAuObject &parent, const QString &name, std::unique_ptr<TObjectProps> props)
{
    TAuObject &o = parent.Objects.append();
    o.ObjectName = name;
    o.ObjectType = props->objectType();
    o.Properties = std::move(props);
    return o;
}

// A page holding one list of every kind the walker knows, with names that
// need escaping and a menu item without a name.
void fillPage(TPageData &page)
{
    page.PanelObject->ObjectName = QStringLiteral("Panel");
    page.PanelObject->Properties = std::make_unique<TAuPanelProps>();
    TAuActions &method = page.CustomMethods.ActionsGroup.append();
    method.StringParam = QStringLiteral("Calc");
    // A menu item keeps its name and actions packed together in Hint. File has an empty action
    // list yet still yields a File/OnClick path.
    TMenuItemData &file = page.MainMenu.append();
    file.Hint = PackItemActions(QStringLiteral("File"), TAuActions());
    TMenuItemData &open = file.Items.append();
    TAuActions openActions;
    addAction(openActions, ctMessage, QStringLiteral("open"));
    open.Hint = PackItemActions(QStringLiteral("Open"), openActions);
    // As the second top-level item, this one appears as #2 in its path instead of a name.
    page.MainMenu.append(); // no name, no actions

    // The slash in this name must come out as %2F in every path of the button.
    TAuObject &button = addObject(*page.PanelObject, QStringLiteral("Ok/Go"),
                                  std::make_unique<TAuStandardButtonProps>());
    addAction(button.OnClickActions, ctMessage, QStringLiteral("a"));
    // b goes into the first branch, c and d into the second, giving the positions 2.1:1, 2.2:1 and
    // 2.2:2.
    TAuAction &branch = addAction(button.OnClickActions, ctIfThenElse);
    addAction(branch.Actions1, ctMessage, QStringLiteral("b"));
    addAction(branch.Actions2, ctMessage, QStringLiteral("c"));
    addAction(branch.Actions2, ctMessage, QStringLiteral("d"));

    // Each tree node yields two lists, OnSelected and Selected, under Items followed by its
    // ancestors' names.
    auto tree = std::make_unique<TAuTreeViewProps>();
    TTreeNode &top = tree->Nodes.append();
    top.Data.Name = QStringLiteral("Top");
    top.Nodes.append().Data.Name = QStringLiteral("Leaf");
    addObject(button, QStringLiteral("Tree1"), std::move(tree));
}

QStringList pathsOf(TPageData &page)
{
    QStringList paths;
    // Returning true keeps the walk going, so every list's path is collected.
    ForEachPageActionList(page, QStringLiteral("Form1"), [&](ActionListRef &ref) {
        paths << ref.path;
        return true;
    });
    return paths;
}

} // namespace

TEST(ActionLists, PagePathsInStoredOrder)
{
    TPageData page;
    fillPage(page);
    const QStringList paths = pathsOf(page);
    // The order is the page's own events, then methods, then the menu depth first, then the root
    // panel, then objects depth first.
    const QStringList expected = {
        "Form1/OnShow", "Form1/OnClose", "Form1/Methods/Calc", "Form1/MainMenu/File/OnClick",
        "Form1/MainMenu/File/Open/OnClick", "Form1/MainMenu/#2/OnClick",
        // the root panel's events are the page's click rows
        "Form1/OnClick", "Form1/OnDoubleClick", "Form1/OnMouseEnter", "Form1/OnMouseLeave",
        "Form1/OnMouseDown", "Form1/OnMouseUp",
        // a "/" in a name cannot split the path
        "Form1/Ok%2FGo/OnClick", "Form1/Ok%2FGo/OnDoubleClick", "Form1/Ok%2FGo/OnMouseEnter",
        "Form1/Ok%2FGo/OnMouseLeave", "Form1/Ok%2FGo/OnMouseDown", "Form1/Ok%2FGo/OnMouseUp",
        // objects are named by their own name, nested or not
        "Form1/Tree1/OnClick", "Form1/Tree1/OnDoubleClick", "Form1/Tree1/OnMouseEnter",
        "Form1/Tree1/OnMouseLeave", "Form1/Tree1/OnMouseDown", "Form1/Tree1/OnMouseUp",
        "Form1/Tree1/Events/OnChange", "Form1/Tree1/Items/Top/OnSelected",
        "Form1/Tree1/Items/Top/Selected", "Form1/Tree1/Items/Top/Leaf/OnSelected",
        "Form1/Tree1/Items/Top/Leaf/Selected"};
    EXPECT_EQ(paths, expected);
}

TEST(ActionLists, MenuListsArePackedAgainOnlyWhenChanged)
{
    TPageData page;
    fillPage(page);
    // Captures the packed text so the hint can be compared after a walk that changed nothing.
    const QString before = page.MainMenu[0].Items[0].Hint;
    ForEachPageActionList(page, QStringLiteral("Form1"), [&](ActionListRef &ref) {
        if (ref.path.endsWith(QStringLiteral("Open/OnClick"))) {
            EXPECT_EQ(ref.list->Actions.count(), 1);
            return false; // seen, not changed: stops the walk
        }
        return true;
    });
    EXPECT_EQ(page.MainMenu[0].Items[0].Hint, before);

    ForEachPageActionList(page, QStringLiteral("Form1"), [&](ActionListRef &ref) {
        if (ref.path.endsWith(QStringLiteral("Open/OnClick"))) {
            addAction(*ref.list, ctMessage, QStringLiteral("added"));
            // The flag makes the walker pack this list back into the menu item's Hint after the
            // callback.
            ref.changed = true;
        }
        return true;
    });
    TAuActions read;
    // Unpacking the rewritten hint shows the added action in second place and the item name still
    // Open.
    ASSERT_TRUE(UnpackItemActions(page.MainMenu[0].Items[0].Hint, read));
    ASSERT_EQ(read.Actions.count(), 2);
    EXPECT_EQ(read.Actions[1].Param1, QStringLiteral("added"));
    EXPECT_EQ(ItemNameOf(page.MainMenu[0].Items[0].Hint), QStringLiteral("Open"));
}

TEST(ActionLists, ProjectListsAndScope)
{
    TAutoRunProject project;
    project.CustomMethods.ActionsGroup.append().StringParam = QStringLiteral("AppMethod1");
    QStringList paths;
    ForEachProjectActionList(project, [&](ActionListRef &ref) {
        // Every project list reports the Project scope, not just the first.
        EXPECT_EQ(ref.scope, ActionListScope::Project);
        paths << ref.path;
        return true;
    });
    EXPECT_EQ(paths, (QStringList{"Project/OnStart", "Project/OnExit", "Project/OnExpire",
                                  "Project/Methods/AppMethod1"}));
}

TEST(ActionLists, NestedPositions)
{
    TPageData page;
    fillPage(page);
    TAuActions &click = page.PanelObject->Objects[0].OnClickActions;
    QStringList seen;
    ForEachAction(click, [&](TAuAction &action, const ActionPosition &position) {
        // The position text is the action's index, or branch path and index: "2.2:1" is branch 2
        // of action 2, item 1.
        seen << ActionPositionText(position) + QLatin1Char('=') + action.Param1;
        return true;
    });
    EXPECT_EQ(seen, (QStringList{"1=a", "2=", "2.1:1=b", "2.2:1=c", "2.2:2=d"}));
}
