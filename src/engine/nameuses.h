#pragma once

#include "engine/variables.h"
#include "model/appstate.h"
#include "model/pagedata.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pw {

struct StorageContext;

// A declared name whose uses are looked for: a variable of one scope, or a
// custom method of the project's group or of one page's group.
struct NameTarget
{
    enum Kind : quint8
    {
        Variable = 1,
        CustomMethod = 2,
        Either = Variable | CustomMethod // a variable or a method of that name
    };

    Kind kind = Variable;
    // Variables: where the name is declared. Custom methods: Project or Page.
    // Locals are looked for in their own list (FindLocalVariableUses).
    VariableScope scope = VariableScope::Project;
    int page = -1; // the page's index in the project for page scope
    QString name;
};

// One action that uses the name.
struct NameUse
{
    QString path;     // the list's path as the action list walk writes it
    QString position; // "3", "3.1:2" for nested actions
    TCommandType command = ctClosePage;
};

// How the walk reaches the pages. The page the designer holds may have edits
// that its block does not have yet, so it is taken from here; every other page
// is read from its block.
struct UsesSource
{
    const StorageContext *storage = nullptr;
    int loadedIndex = -1;
    TPageData *loadedPage = nullptr;
};

struct UsesResult
{
    QList<NameUse> uses;
    // Pages whose block could not be read: their uses are unknown.
    QStringList unreadPages;
};

// Every action of the project that uses the target, resolving names as the
// engine does: locals hide page variables, which hide project variables; a
// page's custom methods hide the project's. Script projects compare names
// ignoring case; prefixed projects tell the scopes apart by "~" and "~~".
// Quoted literals are not uses; the text argument of the page method
// "CallMethod" is a use of the custom method it names. A project custom method
// runs with whatever page calls it, so the names it uses count for every page.
UsesResult FindNameUses(AppState &state, const NameTarget &target, const UsesSource &source);

// The uses of a local variable inside its own list (and the lists nested in it).
QList<NameUse> FindLocalVariableUses(TAuActions &list, const QString &name, TAppScriptType syntax);

// The command's name: "Assign", "CallCustomMethod", ...
QString UseCommandName(TCommandType command);
// "PATH, action POSITION: COMMAND" (without the path for a local list).
QString UseText(const NameUse &use);
// At most `limit` use lines, then "... and N more." for the rest.
QString UsesListText(const QList<NameUse> &uses, int limit = 10);

} // namespace pw
