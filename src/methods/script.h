#pragma once

#include "model/pagedata.h"
#include "model/records.h"

#include <QString>
#include <QStringList>

namespace pw {

// Where a list being converted lives: the project (its variables, custom
// methods and kind) and, for page lists, the page (objects, menu, status bar,
// variables, custom methods). Project lists have no page.
struct ScriptContext
{
    TAutoRunProject *project = nullptr;
    TPageData *page = nullptr;
    bool projectAction = false;

    bool web() const { return project && project->ApplicationType == atWebStandAlone; }
    TPageData *pageOrNull() const { return projectAction ? nullptr : page; }
};

// Blocks nested deeper than this are refused: the project reader keeps a
// nesting budget for a page (objects, lists, actions) and a list saved deeper
// could not be opened again.
constexpr int MaxScriptNesting = 60;

// The display name of a command ("ShowForm", "= (Assign)") and back; an unknown
// name gives the first command.
QString GetCommandName(int command);
TCommandType GetCommandType(const QString &name);

// The commands the script form can hold.
bool IsScriptCommand(TCommandType command);

// Writes the list as script lines. nested: the list's locals belong to an
// outer list and are shown read-only. caretLine receives the line where the
// editor puts the caret (the empty line before the final "}"). On failure the
// message says which action could not be converted and lines is unchanged.
bool ActionsToScripts(const TAuActions &actions, const TVariable &variables, bool nested,
                      QStringList &lines, QString *message, int *caretLine = nullptr);

// Reads script lines back. With declareVariables the header's declarations
// rebuild localVariables (kept records for names declared before); otherwise
// localVariables are the inherited ones and header lines are ignored. Returns
// -1 on success (actions and localVariables replaced) or the 0-based line of
// the error with its text in *message (nothing changed).
int ScriptsToActions(TAuActions &actions, const QStringList &lines, bool declareVariables,
                     const ScriptContext &context, TVariable &localVariables, QString *message);

// The variable a script name means: locals, then the page's (page lists
// only), then the project's; letter case ignored. Null when none.
TVariable *GetVariable(const QString &name, TVariable *localVariables,
                       const ScriptContext &context);

// Checks call arguments against the signature rows in order and rewrites them
// canonically (declared variable names, True/False, Nil, canonical numbers).
// For object methods the first line is the target; the object row of the
// signature, when the family has one, is skipped with it.
bool CheckMethodArguments(QStringList &arguments, const QStringList &rows,
                          TVariable *localVariables, const ScriptContext &context, QString &message,
                          bool isObjectMethod, bool hasObjectRow);

} // namespace pw
