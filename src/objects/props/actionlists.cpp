/*
 * Walks every action list of a project or a page. Each list goes to a visitor with a readable
 * path, its scope and its owning object. Walker holds the visitor and has one method per kind of
 * owner; each chains into the next with && or early returns, so a false from the visitor stops the
 * whole walk at once. Menu item lists are unpacked from the item hint before the visit and packed
 * back after it. A separate walk steps through the actions of one list and its nested branches,
 * keeping a position that ActionPositionText prints.
 */
#include "objects/props/actionlists.h"

#include "objects/props/listprops.h"
#include "objects/props/typeregistry.h"
#include "storage/records.h"

namespace pw {

namespace {

// The row names of an object's six event lists, in stored order.
constexpr const char *ObjectEventNames[6] = {"OnClick",      "OnDoubleClick", "OnMouseEnter",
                                             "OnMouseLeave", "OnMouseDown",   "OnMouseUp"};

// Keeps only a reference to the visitor, so a Walker is used within the call that built it.
class Walker
{
public:
    explicit Walker(const ActionListVisitor &visit) : m_visit(visit) {}

    bool list(const QString &path, TAuActions &actions, ActionListScope scope,
              TAuObject *object = nullptr)
    {
        // A fresh reference is made for each list. Its changed flag is not read here, since the
        // visitor edits the stored list in place.
        ActionListRef ref;
        ref.path = path;
        ref.list = &actions;
        ref.scope = scope;
        ref.object = object;
        return m_visit(ref);
    }

    bool group(const QString &prefix, TAuActionsGroup &group, ActionListScope scope,
               TAuObject *object = nullptr)
    {
        // Each list of a group is named by its encoded StringParam.
        for (TAuActions &actions : group.ActionsGroup)
            if (!list(prefix + ActionPathPart(actions.StringParam), actions, scope, object))
                return false;
        return true;
    }

    // Menu items keep their click list packed in the hint: it is unpacked for
    // the visitor and packed again only when the visitor changed it.
    bool menu(const QString &prefix, OwnedList<TMenuItemData> &items)
    {
        // Positions count from 1 over all items, named or not, so an unnamed third item is "#3".
        int position = 0;
        for (TMenuItemData &item : items) {
            ++position;
            const QString name = ItemNameOf(item.Hint);
            const QString path =
                prefix +
                (name.isEmpty() ? QStringLiteral("#%1").arg(position) : ActionPathPart(name)) +
                QLatin1Char('/');
            // The visitor gets a list that lives only for this step, so it must not keep the
            // pointer; the owning object stays null.
            TAuActions actions;
            UnpackItemActions(item.Hint, actions);
            ActionListRef ref;
            ref.path = path + QStringLiteral("OnClick");
            ref.list = &actions;
            ref.scope = ActionListScope::Page;
            const bool go = m_visit(ref);
            // Changes are packed back even when the visitor also asks to stop. Submenus are walked
            // after their item.
            if (ref.changed)
                item.Hint = PackItemActions(name, actions);
            if (!go || !menu(path, item.Items))
                return false;
        }
        return true;
    }

    // OnSelected is visited before Selected, both with the owning object.
    bool listItem(const QString &prefix, TListViewItem &item, TAuObject *object)
    {
        return list(prefix + QStringLiteral("OnSelected"), item.ObjectItemActions.OnSelectActions,
                    ActionListScope::Page, object) &&
               list(prefix + QStringLiteral("Selected"), item.ObjectItemActions.SelectActions,
                    ActionListScope::Page, object);
    }

    // Depth-first: a node's lists come first, then its children under a path extended by the
    // node's name.
    bool treeNodes(const QString &prefix, OwnedList<TTreeNode> &nodes, TAuObject *object)
    {
        for (TTreeNode &node : nodes) {
            const QString path = prefix + ActionPathPart(node.Data.Name) + QLatin1Char('/');
            if (!listItem(path, node.Data, object) || !treeNodes(path, node.Nodes, object))
                return false;
        }
        return true;
    }

    // The object's own lists: the six events (named by eventPrefix, which the
    // root panel shares with its page), custom events, pop-up menu, items.
    bool objectLists(const QString &objectPrefix, const QString &eventPrefix, TAuObject &o)
    {
        // ObjectEventNames gives the path name for each entry of eventLists by index, so the two
        // orders must match.
        const auto events = o.eventLists();
        for (std::size_t i = 0; i < events.size(); ++i)
            if (!list(eventPrefix + QLatin1String(ObjectEventNames[i]), *events[i],
                      ActionListScope::Page, &o))
                return false;
        // Custom events are visited only when the object has properties and those properties yield
        // an event group.
        if (o.Properties) {
            if (TAuActionsGroup *custom = PropsCustomEvents(*o.Properties))
                if (!group(objectPrefix + QStringLiteral("Events/"), *custom, ActionListScope::Page,
                           &o))
                    return false;
        }
        if (!menu(objectPrefix + QStringLiteral("PopupMenu/"), o.PopupMenu))
            return false;
        // dynamic_cast on a null pointer gives null, so an object without properties has no item
        // lists.
        if (auto *listView = dynamic_cast<TAuListViewProps *>(o.Properties.get())) {
            for (TListViewItem &item : listView->Items)
                if (!listItem(objectPrefix + QStringLiteral("Items/") + ActionPathPart(item.Name) +
                                  QLatin1Char('/'),
                              item, &o))
                    return false;
        } else if (auto *tree = dynamic_cast<TAuTreeViewProps *>(o.Properties.get())) {
            if (!treeNodes(objectPrefix + QStringLiteral("Items/"), tree->Nodes, &o))
                return false;
        }
        return true;
    }

    // Nested children are named under the page prefix, not their parent's, so each object's path
    // is PAGE/OBJECT whatever its depth. A child's lists are visited before its own children.
    bool objects(const QString &pagePrefix, OwnedList<TAuObject> &children)
    {
        for (TAuObject &child : children) {
            const QString prefix = pagePrefix + ActionPathPart(child.ObjectName) + QLatin1Char('/');
            if (!objectLists(prefix, prefix, child) || !objects(pagePrefix, child.Objects))
                return false;
        }
        return true;
    }

private:
    const ActionListVisitor &m_visit;
};

// Sets the last step's index to the 1-based position, visits the action, then its non-empty
// Actions1 and Actions2 in that order, with a step pushed for each branch. The step is popped
// before a stop is passed up, so the position stays balanced.
bool walkActions(TAuActions &list, ActionPosition &position,
                 const std::function<bool(TAuAction &, const ActionPosition &)> &visit)
{
    int index = 0;
    for (TAuAction &action : list.Actions) {
        position.last().index = ++index;
        if (!visit(action, position))
            return false;
        for (int branch = 1; branch <= 2; ++branch) {
            TAuActions &nested = branch == 1 ? action.Actions1 : action.Actions2;
            if (nested.Actions.isEmpty())
                continue;
            position.append({branch, 0});
            const bool go = walkActions(nested, position, visit);
            position.removeLast();
            if (!go)
                return false;
        }
    }
    return true;
}

} // namespace

// '%' is escaped before '/', so the '%' of a new "%2F" is not escaped again: "a/b%" becomes
// "a%2Fb%25".
QString ActionPathPart(const QString &name)
{
    QString part = name;
    part.replace(QLatin1Char('%'), QStringLiteral("%25"));
    part.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    return part;
}

// Project lists have Project scope and no owning object, and are visited in the order OnStart,
// OnExit, OnExpire, methods, events.
bool ForEachProjectActionList(TAutoRunProject &project, const ActionListVisitor &visit)
{
    Walker w(visit);
    const QString prefix = QStringLiteral("Project/");
    return w.list(prefix + QStringLiteral("OnStart"), project.OnStartActions,
                  ActionListScope::Project) &&
           w.list(prefix + QStringLiteral("OnExit"), project.OnExitActions,
                  ActionListScope::Project) &&
           w.list(prefix + QStringLiteral("OnExpire"), project.OnExpireActions,
                  ActionListScope::Project) &&
           w.group(prefix + QStringLiteral("Methods/"), project.CustomMethods,
                   ActionListScope::Project) &&
           w.group(prefix + QStringLiteral("Events/"), project.CustomEvents,
                   ActionListScope::Project);
}

bool ForEachPageActionList(TPageData &page, const QString &pageName, const ActionListVisitor &visit)
{
    Walker w(visit);
    const QString prefix = ActionPathPart(pageName) + QLatin1Char('/');
    if (!w.list(prefix + QStringLiteral("OnShow"), page.OnShowActions, ActionListScope::Page) ||
        !w.list(prefix + QStringLiteral("OnClose"), page.OnCloseActions, ActionListScope::Page) ||
        !w.group(prefix + QStringLiteral("Methods/"), page.CustomMethods, ActionListScope::Page) ||
        !w.group(prefix + QStringLiteral("Events/"), page.CustomEvents, ActionListScope::Page) ||
        !w.menu(prefix + QStringLiteral("MainMenu/"), page.MainMenu))
        return false;
    // A page without a root panel ends after its own lists and its main menu.
    if (!page.PanelObject)
        return true;
    TAuObject &root = *page.PanelObject;
    // The root panel's events are the page's click rows; its other lists go
    // under its own name.
    const QString rootPrefix = prefix + ActionPathPart(root.ObjectName) + QLatin1Char('/');
    // The root's children take the page prefix, so their paths sit beside the root's rather than
    // under it.
    return w.objectLists(rootPrefix, prefix, root) && w.objects(prefix, root.Objects);
}

bool ForEachAction(TAuActions &list,
                   const std::function<bool(TAuAction &, const ActionPosition &)> &visit)
{
    // The walk starts with one outermost step, branch 0.
    ActionPosition position{{0, 0}};
    return walkActions(list, position, visit);
}

QString ActionPositionText(const ActionPosition &position)
{
    QString text;
    // A branch-0 step prints its index alone, and each nested step adds ".branch:index", so
    // {0,2},{2,4},{1,1} prints "2.2:4.1:1".
    for (const ActionStep &step : position) {
        if (step.branch == 0)
            text += QString::number(step.index);
        else
            text += QStringLiteral(".%1:%2").arg(step.branch).arg(step.index);
    }
    return text;
}

} // namespace pw
