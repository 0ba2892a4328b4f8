#pragma once

#include "model/ownedlist.h"
#include "model/records.h"
#include "model/types.h"

#include <QStringList>

namespace pw {

// What the name lists read of a page: its root panel, menu bar and status bar
// and the project's naming convention. Works on a page in a window or on a
// page record read without one (the action editor's case).
struct PageNameSource
{
    const TAuObject *root = nullptr; // the page panel; never listed itself
    const OwnedList<TMenuItemData> *menu = nullptr;
    const OwnedList<TStatusPanelData> *panels = nullptr;
    TAppScriptType syntax = apstScript;
};

// The names the editors offer for an action's target, in the form the
// executor resolves: objects depth first in stored order, each before its
// children. Without scripts an object is its containers' names and its own
// joined by " - ", a menu item likewise; with scripts an object is its bare
// name and a menu item "MenuBar." + its name. Each appends to names.
void GetDataSetObjectNames(const PageNameSource &page, QStringList &names);
void GetDBQueryObjectNames(const PageNameSource &page, QStringList &names);
void GetDBGridObjectNames(const PageNameSource &page, QStringList &names);
void GetReportNames(const PageNameSource &page, QStringList &names);
void GetChartNames(const PageNameSource &page, QStringList &names);
void GetImageNames(const PageNameSource &page, QStringList &names);
void GetEnableVisibleNames(const PageNameSource &page, QStringList &names);
void GetFontObjectNames(const PageNameSource &page, QStringList &names);
void GetBackColorObjectNames(const PageNameSource &page, QStringList &names);
void GetTextNames(const PageNameSource &page, QStringList &names);
void GetSelectObjectNames(const PageNameSource &page, QStringList &names);
void GetSetDataSetFieldValueObjectNames(const PageNameSource &page, QStringList &names);
void GetDataSetLocateObjectNames(const PageNameSource &page, QStringList &names);
void GetCallMethodObjectNames(const PageNameSource &page, QStringList &names);
void GetMenuBarItemNames(const PageNameSource &page, QStringList &names);
void GetImageListNames(const PageNameSource &page, QStringList &names);
// Always bare names, whatever the convention.
void GetListViewNames(const PageNameSource &page, QStringList &names);
void GetRepContainerObjectNames(const PageNameSource &page, QStringList &names);
void GetSQLParamObjectNames(const PageNameSource &page, QStringList &names);

// The StringParam of each list, in order (page or project custom methods).
void GetCustomMethodNames(const TAuActionsGroup &methods, QStringList &names);

// Empties names; for a list box or combo box object one entry per item:
// "index - text".
void GetObjectItemNames(const TAuObject &object, QStringList &names);

} // namespace pw
