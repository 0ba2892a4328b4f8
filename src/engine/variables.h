#pragma once

#include "engine/host.h"
#include "model/ownedlist.h"
#include "model/records.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace pw {

// Which declaration list a name list or lookup works on: locals and page
// variables are written "~name" in prefixed syntax, project variables "~~name".
enum class VariableScope
{
    Local,
    Page,
    Project
};

// The text that names a variable of the scope in the given syntax.
QString VariableReferenceText(const TVariable &variable, VariableScope scope,
                              TAppScriptType syntax);
// Whether the reference names the variable: exactly with its prefix in prefixed
// syntax, the bare name ignoring letter case in script syntax.
bool ReferenceNames(QStringView reference, const QString &varName, VariableScope scope,
                    TAppScriptType syntax);

// Searches one declaration list in order; the first match or null.
TVariable *FindVariableIn(OwnedList<TVariable> *variables, QStringView reference,
                          VariableScope scope, TAppScriptType syntax);
// The locals of a running list are the elements of its Variables record; may be null.
TVariable *FindLocalVariable(TVariable *locals, QStringView reference, TAppScriptType syntax);
TVariable *FindPageVariable(Host &host, QStringView reference);
TVariable *FindProjectVariable(Host &host, QStringView reference);

// The resolution every command uses: locals, then the page, then the project.
// A required reference "~" (an omitted argument) reports "Argument can not be
// ignored." and finds nothing.
TVariable *FindVariable(const QString &reference, bool required, Host &host, TVariable *locals);

// Frees a variable and its elements, last first. Works without recursion, so
// any nesting depth is safe.
void DisposeVariable(std::unique_ptr<TVariable> variable);
// Frees the elements of a list, last first, each with DisposeVariable.
void DisposeElements(OwnedList<TVariable> &elements);
// Deep copy of the source into the target. The source may be the target itself
// or one of its elements.
void CopyVariable(TVariable &target, const TVariable &source);

// Appends the names of the list's variables whose type letter occurs in
// varTypes ("o" only when withObjects), written as a parameter would name them.
void GetVariableNames(QStringList &names, const OwnedList<TVariable> &variables,
                      const QString &varTypes, bool withObjects, VariableScope scope,
                      TAppScriptType syntax);

// References. A vtPointer variable refers either to a variable or to some other
// thing (a page window, a control) that a method handed out. Only the first
// kind is ever read as a variable, and only while that variable lives.
void SetVariableReference(TVariable &pointer, TVariable *target);
void SetObjectReference(TVariable &pointer, void *object);
// Copies another pointer variable's reference (of either kind).
void CopyReference(TVariable &pointer, const TVariable &source);
// The variable the pointer refers to; null for nil, for a freed variable and
// for something that is not a variable.
TVariable *ReferencedVariable(const TVariable &pointer);
// What the pointer refers to for comparisons: the variable or object, or null
// when it is nil or its variable has been freed.
const void *ReferenceIdentity(const TVariable &pointer);

// Bumped whenever the engine renames a variable; operands resolved before are
// resolved again.
inline std::atomic<quint64> g_variableNamesEpoch{1};
inline quint64 VariableNamesEpoch()
{
    return g_variableNamesEpoch.load(std::memory_order_relaxed);
}
void VariableNamesChanged();

} // namespace pw
