#include "engine/actioncache_p.h"
#include "engine/variables.h"

namespace pw {

OperandCache &PrepareOperand(OperandCache &c, const QString &text, TAppScriptType syntax)
{
    if (!SameBuffer(c.text, text) || c.syntax != syntax) {
        c = OperandCache();
        c.text = text;
        c.syntax = syntax;
    }
    return c;
}

TVariable *ResolveOperand(OperandCache &c, const QString &text, Host &host, TVariable *locals)
{
    const quint64 generation = host.scopeGeneration();
    const quint64 epoch = VariableNamesEpoch();
    if (c.resolved && c.generation == generation && c.namesEpoch == epoch && c.locals == locals) {
        if (!c.found)
            return nullptr; // a cached miss
        // Only one thread uses a cache, so a live handle cannot expire under us.
        if (!c.variable.expired() && SameBuffer(c.found->VarName, c.varName))
            return c.found;
    }
    TVariable *found = FindVariable(text, false, host, locals);
    c.resolved = true;
    c.generation = generation;
    c.namesEpoch = epoch;
    c.locals = locals;
    c.variable.reset();
    c.varName = QString();
    c.found = found;
    if (found) {
        if (!found->Link.Self)
            found->Link.Self = std::shared_ptr<TVariable>(found, [](TVariable *) {});
        c.variable = found->Link.Self;
        c.varName = found->VarName;
    }
    return found;
}

namespace {

const QString &paramOf(const TAuAction &a, int i)
{
    return i == 0 ? a.Param1 : i == 1 ? a.Param2 : a.Param3;
}

bool isFastIntegerOperand(const TVariable *v)
{
    return v->VarType == vtInteger;
}

// Builds the fast form from the operand slots that the full operation filled;
// false when an operand is not resolved under the current scopes or is not a
// plain integer variable or literal.
[[gnu::noinline]] bool compile(FastOperation &f, TActionCache &cache, const TAuAction &action,
                               Host &host, TVariable *locals, TAppScriptType syntax)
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
        return false;
    }
    const quint64 generation = host.scopeGeneration();
    const quint64 epoch = VariableNamesEpoch();
    FastOperation next;
    for (int i = 0; i < 3; ++i) {
        const OperandCache &c = cache.operands[i];
        const QString &text = paramOf(action, i);
        if (!SameBuffer(c.text, text) || c.syntax != syntax || !c.resolved ||
            c.generation != generation || c.namesEpoch != epoch || c.locals != locals)
            return false;
        next.text[i] = text.constData();
        if (c.found) {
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
    f = std::move(next);
    return true;
}

inline bool holds(const FastOperation &f, const TAuAction &action, Host &host, TVariable *locals,
                  TAppScriptType syntax)
{
    if (f.kind == FastOperation::None || f.locals != locals ||
        f.generation != host.scopeGeneration() || f.namesEpoch != VariableNamesEpoch() ||
        f.syntax != syntax || action.Param1.constData() != f.text[0] ||
        action.Param2.constData() != f.text[1] || action.Param3.constData() != f.text[2])
        return false;
    for (int i = 0; i < 3; ++i) {
        if (TVariable *v = f.var[i]) {
            if (f.handle[i].expired() || v->VarName.constData() != f.varName[i])
                return false;
        }
    }
    return true;
}

qint32 operand(const FastOperation &f, int i)
{
    return f.var[i] ? f.var[i]->IntValue : f.literal[i];
}

} // namespace

bool TryFastVariableOperation(TAuAction &action, Host &host, TVariable *locals,
                              TAppScriptType syntax)
{
    TActionCache *cache = action.Cache.get();
    if (!cache)
        return false;
    FastOperation &f = cache->fast;
    if (!holds(f, action, host, locals, syntax)) {
        f.kind = FastOperation::None;
        if (!compile(f, *cache, action, host, locals, syntax))
            return false;
    }
    // Types are checked on every run: anything unusual takes the full path,
    // which reports it.
    TVariable &dest = *f.var[0];
    for (int i = 1; i < 3; ++i)
        if (f.var[i] && !isFastIntegerOperand(f.var[i]))
            return false;
    const qint32 a = operand(f, 1);
    const qint32 b = operand(f, 2);
    if (f.kind == FastOperation::IntArithmetic) {
        if (dest.VarType != vtInteger)
            return false;
        // 32-bit two's complement: overflow wraps.
        const quint32 x = static_cast<quint32>(a);
        const quint32 y = static_cast<quint32>(b);
        const TCommandType c = action.Command;
        const quint32 r = c == ctAdd ? x + y : c == ctSub ? x - y : x * y;
        dest.IntValue = static_cast<qint32>(r);
        return true;
    }
    if (dest.VarType != vtBoolean || !f.var[1])
        return false;
    bool result = false;
    switch (action.Command) {
    case ctLess:
        result = a < b;
        break;
    case ctGreater:
        result = a > b;
        break;
    case ctLessOrEqu:
        result = a <= b;
        break;
    default:
        result = a >= b;
        break;
    }
    dest.IntValue = result ? -1 : 0;
    return true;
}

} // namespace pw
