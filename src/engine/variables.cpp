/*
 * Resolves variable references by name across the local, page and project declaration lists, frees
 * and deep-copies variable trees without recursion, and manages what pointer variables refer to.
 * FindVariable tries the locals, then the page, then the project; each list is searched with
 * FindVariableIn, which uses ReferenceNames to compare prefixed or script-syntax text. A pointer
 * variable holds a raw PointerValue plus a weak link to the target's Link.Self handle, so it
 * yields its variable only while that variable, which owns the handle, still exists. CopyVariable
 * bumps the shared names epoch whenever it renames its target.
 */
#include "engine/variables.h"

#include "engine/values.h"

#include <atomic>
#include <utility>
#include <vector>

namespace pw {

namespace {

// Copies everything but the elements.
void copyScalars(TVariable &target, const TVariable &source)
{
    target.VarName = source.VarName;
    target.VarType = source.VarType;
    target.IntValue = source.IntValue;
    target.FloatValue = source.FloatValue;
    // Text is copied only from string sources, so a non-string source leaves the target's
    // StringValue as it was.
    if (source.VarType == vtString)
        target.StringValue = source.StringValue;
    CopyReference(target, source);
}

// owner_before is false both ways only when the handle shares ownership with an empty weak_ptr,
// that is, it was never assigned from a shared_ptr or was reset. An expired link still keeps its
// control block, so a freed variable is not mistaken for this case.
bool isNeverLinked(const std::weak_ptr<TVariable> &handle)
{
    const std::weak_ptr<TVariable> empty;
    return !handle.owner_before(empty) && !empty.owner_before(handle);
}

} // namespace

QString VariableReferenceText(const TVariable &variable, VariableScope scope, TAppScriptType syntax)
{
    if (syntax == apstScript)
        return variable.VarName;
    // For example, a project variable Count is written "~~Count"; a local or page variable is
    // written "~Count".
    return (scope == VariableScope::Project ? QStringLiteral("~~") : QStringLiteral("~")) +
           variable.VarName;
}

bool ReferenceNames(QStringView reference, const QString &varName, VariableScope scope,
                    TAppScriptType syntax)
{
    // Script syntax ignores letter case; the prefixed form below compares exactly.
    if (syntax == apstScript)
        return reference.compare(varName, Qt::CaseInsensitive) == 0;
    const qsizetype prefix = scope == VariableScope::Project ? 2 : 1;
    // "~~Count" matches a project variable Count: 7 == 5 + 2, both leading characters are '~', and
    // the rest equals "Count". A one-tilde reference fails the length test for project scope.
    if (reference.size() != varName.size() + prefix)
        return false;
    for (qsizetype i = 0; i < prefix; ++i)
        if (reference[i] != u'~')
            return false;
    return reference.mid(prefix) == QStringView(varName);
}

TVariable *FindVariableIn(OwnedList<TVariable> *variables, QStringView reference,
                          VariableScope scope, TAppScriptType syntax)
{
    if (!variables)
        return nullptr;
    // The first match wins, so a duplicate name resolves to the earlier declaration.
    for (TVariable &v : *variables)
        if (ReferenceNames(reference, v.VarName, scope, syntax))
            return &v;
    return nullptr;
}

TVariable *FindLocalVariable(TVariable *locals, QStringView reference, TAppScriptType syntax)
{
    return locals ? FindVariableIn(&locals->ArrayValue, reference, VariableScope::Local, syntax)
                  : nullptr;
}

TVariable *FindPageVariable(Host &host, QStringView reference)
{
    return FindVariableIn(host.pageVariables(), reference, VariableScope::Page, host.scriptType());
}

TVariable *FindProjectVariable(Host &host, QStringView reference)
{
    return FindVariableIn(host.projectVariables(), reference, VariableScope::Project,
                          host.scriptType());
}

TVariable *FindVariable(const QString &reference, bool required, Host &host, TVariable *locals)
{
    // "~" stands for an omitted argument and never names a variable.
    if (reference.size() == 1 && reference.front() == u'~') {
        if (required)
            RaiseActionError(host, QStringLiteral("Argument can not be ignored."));
        return nullptr;
    }
    // Locals hide page variables, which hide project variables. In prefixed syntax locals and page
    // variables share the "~" prefix, so a local shadows a page variable of the same name.
    if (TVariable *v = FindLocalVariable(locals, reference, host.scriptType()))
        return v;
    if (TVariable *v = FindPageVariable(host, reference))
        return v;
    return FindProjectVariable(host, reference);
}

void DisposeVariable(std::unique_ptr<TVariable> variable)
{
    // Post-order with an explicit stack: each variable's elements, last first,
    // then the variable.
    std::vector<std::unique_ptr<TVariable>> stack;
    // Trace for A with elements [B, C]: C is taken and pushed, then popped and freed because it
    // has no elements; B follows in the same way; A is then empty and is popped. Each variable is
    // destroyed only after its list is empty, so destruction never nests.
    stack.push_back(std::move(variable));
    while (!stack.empty()) {
        TVariable *top = stack.back().get();
        if (!top || top->ArrayValue.isEmpty()) {
            stack.pop_back();
            continue;
        }
        stack.push_back(top->ArrayValue.take(top->ArrayValue.size() - 1));
    }
}

void DisposeElements(OwnedList<TVariable> &elements)
{
    while (!elements.isEmpty())
        DisposeVariable(elements.take(elements.size() - 1));
}

void CopyVariable(TVariable &target, const TVariable &source)
{
    if (&target == &source)
        return;
    // Build the new elements first: the source may be one of the target's
    // elements, which go when the target's old elements are disposed.
    OwnedList<TVariable> copies;
    // Each work item pairs a fresh, empty copy with its source. Copies are appended before
    // anything is filled in, so element order matches the source at every level.
    if (source.VarType == vtArray) {
        std::vector<std::pair<TVariable *, const TVariable *>> work;
        for (const TVariable &element : source.ArrayValue)
            work.emplace_back(&copies.append(), &element);
        while (!work.empty()) {
            auto [to, from] = work.back();
            work.pop_back();
            copyScalars(*to, *from);
            if (from->VarType == vtArray)
                for (const TVariable &element : from->ArrayValue)
                    work.emplace_back(&to->ArrayValue.append(), &element);
        }
    }
    // The source's fields are staged in a temporary before the target's old elements are freed,
    // because the source may be one of them.
    TVariable scalars;
    copyScalars(scalars, source);
    // copyScalars left the temporary's text empty. Restoring the target's text here makes the
    // assignment below keep it.
    if (source.VarType != vtString)
        scalars.StringValue = target.StringValue;
    const bool renamed = target.VarName != scalars.VarName;
    // Only an array source replaces the target's elements; any other source leaves them in place.
    if (source.VarType == vtArray) {
        DisposeElements(target.ArrayValue);
        target.ArrayValue = std::move(copies);
    }
    target.VarName = std::move(scalars.VarName);
    target.VarType = scalars.VarType;
    target.IntValue = scalars.IntValue;
    target.FloatValue = scalars.FloatValue;
    target.StringValue = std::move(scalars.StringValue);
    CopyReference(target, scalars);
    if (renamed)
        VariableNamesChanged();
}

void GetVariableNames(QStringList &names, const OwnedList<TVariable> &variables,
                      const QString &varTypes, bool withObjects, VariableScope scope,
                      TAppScriptType syntax)
{
    for (const TVariable &v : variables) {
        const char letter = VariableTypeLetter(v.VarType);
        if (letter == 0 || !varTypes.contains(QLatin1Char(letter)))
            continue;
        if (letter == 'o' && !withObjects)
            continue;
        names.append(VariableReferenceText(v, scope, syntax));
    }
}

void SetVariableReference(TVariable &pointer, TVariable *target)
{
    if (!target) {
        SetObjectReference(pointer, nullptr);
        return;
    }
    // The handle is created lazily with a no-op deleter: it does not own the variable and only
    // provides a control block that weak links can watch.
    if (!target->Link.Self)
        target->Link.Self = std::shared_ptr<TVariable>(target, [](TVariable *) {});
    pointer.PointerValue = target;
    pointer.Link.Target = target->Link.Self;
}

void SetObjectReference(TVariable &pointer, void *object)
{
    pointer.PointerValue = object;
    // Resetting the link marks an object reference, which isNeverLinked recognises later.
    pointer.Link.Target.reset();
}

void CopyReference(TVariable &pointer, const TVariable &source)
{
    pointer.PointerValue = source.PointerValue;
    pointer.Link.Target = source.Link.Target;
}

TVariable *ReferencedVariable(const TVariable &pointer)
{
    if (!pointer.PointerValue)
        return nullptr;
    const std::shared_ptr<TVariable> target = pointer.Link.Target.lock();
    // The stored address must match the locked target, so a stale or mismatched link reads as
    // null.
    return target.get() == pointer.PointerValue ? target.get() : nullptr;
}

const void *ReferenceIdentity(const TVariable &pointer)
{
    if (!pointer.PointerValue)
        return nullptr;
    // A live variable gives its address and a never-linked object gives itself. A link whose
    // variable has been freed gives null.
    if (ReferencedVariable(pointer))
        return pointer.PointerValue;
    // Something a method handed out, never linked to a variable.
    return isNeverLinked(pointer.Link.Target) ? pointer.PointerValue : nullptr;
}

void VariableNamesChanged()
{
    // Relaxed order is enough here, because readers only compare the counter's value.
    g_variableNamesEpoch.fetch_add(1, std::memory_order_relaxed);
}

} // namespace pw
