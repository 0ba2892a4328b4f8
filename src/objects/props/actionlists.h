#pragma once

#include "model/pagedata.h"

#include <functional>

namespace pw {

// Every action list of a project, each named by a path a user can read and a
// tool can take back:
//   Project/OnStart, Project/OnExit, Project/OnExpire,
//   Project/Methods/NAME, Project/Events/NAME,
//   PAGE/OnShow, PAGE/OnClose, PAGE/OnClick, PAGE/OnDoubleClick (the page's
//   root panel), PAGE/Methods/NAME, PAGE/Events/NAME,
//   PAGE/MainMenu/ITEM[/SUBITEM...]/OnClick,
//   PAGE/OBJECT/OnClick, OnDoubleClick, OnMouseEnter, OnMouseLeave,
//   OnMouseDown, OnMouseUp, PAGE/OBJECT/Events/NAME,
//   PAGE/OBJECT/PopupMenu/ITEM[/SUBITEM...]/OnClick,
//   PAGE/OBJECT/Items/ITEM[/CHILD...]/OnSelected and .../Selected (list and
//   tree items).
// Objects are named by their own name alone (page-wide unique in projects
// that check names). A menu item is named by its stored name, or "#N" (its
// position from 1) when it has none. "/" and "%" inside a name are written
// as "%2F" and "%25".

enum class ActionListScope : quint8
{
    Project, // runs with the project's variables only (project events and methods)
    Page     // runs on a page: locals, the page's variables, then the project's
};

struct ActionListRef
{
    QString path;
    TAuActions *list = nullptr;
    ActionListScope scope = ActionListScope::Page;
    TAuObject *object = nullptr; // the owning object; null for page, project and menu lists
    // A visitor that edits the list sets this, so that lists kept packed
    // (menu items) are written back.
    bool changed = false;
};

// Return false to stop the walk.
using ActionListVisitor = std::function<bool(ActionListRef &)>;

// The project's own lists (events, custom methods and events), not its pages'.
// False when the visitor stopped the walk.
bool ForEachProjectActionList(TAutoRunProject &project, const ActionListVisitor &visit);
// Every list of one page, in stored order: the page's lists, its menu, then
// its objects depth-first. False when the visitor stopped the walk.
bool ForEachPageActionList(TPageData &page, const QString &pageName,
                           const ActionListVisitor &visit);

// A path component as written in a path.
QString ActionPathPart(const QString &name);

// Where an action stands inside a list: the index in each list from the
// outermost, with the branch taken into a nested list (1 = Actions1,
// 2 = Actions2; 0 for the outermost list).
struct ActionStep
{
    int branch = 0;
    int index = 0;
};
using ActionPosition = QList<ActionStep>;

// Every action of a list and of the lists nested in it, depth-first in
// stored order. Return false to stop.
bool ForEachAction(TAuActions &list,
                   const std::function<bool(TAuAction &, const ActionPosition &)> &visit);
// "3" for the third action, "3.1:2" for the second action of the first
// nested list of the third action ("3.2:1" for the other branch).
QString ActionPositionText(const ActionPosition &position);

} // namespace pw
