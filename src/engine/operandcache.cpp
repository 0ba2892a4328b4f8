/*
 * Keeps, per action operand, the variable that its text resolved to. The slot is stamped with the
 * text, syntax, host scope generation, variable names epoch and locals list. PrepareOperand resets
 * a slot whose text or syntax changed. ResolveOperandAnew looks the name up and stamps the slot.
 * CompileFastOperation then builds the integer fast form for arithmetic and relations. It uses the
 * three slots only while every stamp still matches the current state.
 */
#include "engine/actioncache_p.h"
#include "engine/variables.h"

namespace pw {

OperandCache &PrepareOperand(OperandCache &c, const QString &text, TAppScriptType syntax)
{
    // A changed text or syntax wipes the whole slot, so no resolution made for the old text
    // survives.
    if (!SameBuffer(c.text, text) || c.syntax != syntax) {
        c = OperandCache();
        c.text = text;
        c.syntax = syntax;
    }
    return c;
}

TVariable *ResolveOperandAnew(OperandCache &c, const QString &text, Host &host, TVariable *locals)
{
    // Read before the lookup, so the stamps describe the state the lookup saw.
    const quint64 generation = host.scopeGeneration();
    const quint64 epoch = VariableNamesEpoch();
    TVariable *found = FindVariable(text, false, host, locals);
    c.resolved = true;
    c.generation = generation;
    c.namesEpoch = epoch;
    c.locals = locals;
    c.variable.reset();
    c.varName = QString();
    c.found = found;
    if (found) {
        // The no-op deleter never frees the variable; it only gives the cache a weak handle whose
        // expiry compile checks.
        if (!found->Link.Self)
            found->Link.Self = std::shared_ptr<TVariable>(found, [](TVariable *) {});
        c.variable = found->Link.Self;
        // The name is copied so that a later rename is noticed.
        c.varName = found->VarName;
    }
    return found;
}

namespace {

const QString &paramOf(const TAuAction &a, int i)
{
    return i == 0 ? a.Param1 : i == 1 ? a.Param2 : a.Param3;
}

// Builds the fast form from the operand slots that the full operation filled;
// false when an operand is not resolved under the current scopes or is not a
// plain integer variable or literal.
bool compile(FastOperation &f, TActionCache &cache, const TAuAction &action, Host &host,
             TVariable *locals, TAppScriptType syntax)
{
    FastOperation::Kind kind = FastOperation::None;
    switch (action.Command) {
    case ctAdd:
    case ctSub:
    case ctMul:
        kind = FastOperation::IntArithmetic;
        break;
    case ctLess:
    case ctGreater:
    case ctLessOrEqu:
    case ctGreaterOrEqu:
        kind = FastOperation::IntRelation;
        break;
    default:
        // Only integer add, subtract, multiply and the four ordering relations have a fast form.
        return false;
    }
    const quint64 generation = host.scopeGeneration();
    const quint64 epoch = VariableNamesEpoch();
    FastOperation next;
    for (int i = 0; i < 3; ++i) {
        const OperandCache &c = cache.operands[i];
        const QString &text = paramOf(action, i);
        // Any changed text, scope, names epoch or locals list means the slot may point at the
        // wrong variable.
        if (!SameBuffer(c.text, text) || c.syntax != syntax || !c.resolved ||
            c.generation != generation || c.namesEpoch != epoch || c.locals != locals)
            return false;
        next.text[i] = text.constData();
        if (c.found) {
            // The variable was freed or renamed since it was resolved.
            if (c.variable.expired() || !SameBuffer(c.found->VarName, c.varName))
                return false;
            next.var[i] = c.found;
            next.handle[i] = c.variable;
            next.varName[i] = c.varName.constData();
        } else {
            // The destination must be a variable; an operand may be a literal.
            if (i == 0 || !c.integer || !*c.integer)
                return false;
            next.literal[i] = **c.integer;
        }
    }
    next.kind = kind;
    next.syntax = syntax;
    next.generation = generation;
    next.namesEpoch = epoch;
    next.locals = locals;
    // Built aside and moved in only on success, so a failure leaves f untouched.
    f = std::move(next);
    return true;
}

} // namespace

bool CompileFastOperation(TActionCache &cache, const TAuAction &action, Host &host,
                          TVariable *locals, TAppScriptType syntax)
{
    // Reset first, because compile writes nothing on failure and a stale fast form would otherwise
    // stay.
    cache.fast.kind = FastOperation::None;
    return compile(cache.fast, cache, action, host, locals, syntax);
}

} // namespace pw
