#pragma once

#include "model/ownedlist.h"
#include "model/records.h"

#include <QString>

namespace pw {

// A placed object by the name an action gives it: in prefixed syntax the names
// of its containers and its own joined by " - " (exact), in script syntax its
// bare name at any depth (letter case ignored). Depth first in stored order,
// each object before its children; the first match wins. root is the page's
// root object, which itself is never a match.
TAuObject *FindPageObject(TAuObject *root, const QString &name, TAppScriptType syntax);

// A menu item: prefixed syntax joins the names of its parent items and its own
// with " - "; script syntax is "menubar." and its own name, letter case ignored.
TMenuItemData *FindMenuItem(OwnedList<TMenuItemData> *items, const QString &name,
                            TAppScriptType syntax);

// The index of the status-bar panel "StatusBar - Panel[i]", or in script
// syntax (method calls only) also "statusbar.panel" + i, letter case ignored;
// -1 when the text names no panel index.
int StatusPanelIndex(const QString &name, TAppScriptType syntax, bool scriptForm);

// The page itself ("~Form", or "form" in script syntax) and the application.
bool NamesPage(const QString &name, TAppScriptType syntax);
// The application: "~~Application", or in script syntax also "app" (a
// reserved word, so no object has it), letter case ignored.
bool NamesApplication(const QString &name, TAppScriptType syntax = apstNone);

} // namespace pw
