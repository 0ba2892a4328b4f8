#pragma once

#include "engine/host.h"
#include "engine/variables.h"
#include "model/records.h"

#include <QString>

#include <memory>
#include <optional>

namespace pw {

// What the engine remembers about one operand of an action: the literal forms
// of its text, parsed once, and the variable it last resolved to. The text is
// kept as a shallow copy, so an unchanged parameter is recognised by its
// buffer alone; any edit of the parameter makes a new buffer.
struct OperandCache
{
    QString text;
    TAppScriptType syntax = apstNone;

    std::optional<std::optional<qint32>> integer;
    std::optional<std::optional<double>> floating;

    // The last resolution holds while the scopes, the locals and the variable
    // names are the ones it was made under.
    bool resolved = false;
    quint64 generation = 0;
    quint64 namesEpoch = 0;
    const TVariable *locals = nullptr;
    TVariable *found = nullptr;        // null: nothing was found
    std::weak_ptr<TVariable> variable; // tells whether found still lives
    QString varName;                   // found's name then, shallow copy
};

inline bool SameBuffer(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// Makes the slot stand for the text: another text or syntax starts afresh.
OperandCache &PrepareOperand(OperandCache &slot, const QString &text, TAppScriptType syntax);
// The variable the text names (locals, page, project), from the slot while its
// resolution still holds. The slot must have been prepared for the text.
TVariable *ResolveOperandAnew(OperandCache &slot, const QString &text, Host &host,
                              TVariable *locals);
inline TVariable *ResolveOperand(OperandCache &c, const QString &text, Host &host,
                                 TVariable *locals)
{
    if (c.resolved && c.generation == host.scopeGeneration() &&
        c.namesEpoch == VariableNamesEpoch() && c.locals == locals) {
        if (!c.found)
            return nullptr; // a cached miss
        // Only one thread uses a cache, so a live handle cannot expire under us.
        if (!c.variable.expired() && SameBuffer(c.found->VarName, c.varName))
            return c.found;
    }
    return ResolveOperandAnew(c, text, host, locals);
}

// A variable command reduced to its resolved operands, run without looking at
// any text while the resolution it was made from holds.
struct FastOperation
{
    enum Kind : quint8
    {
        None,
        IntArithmetic, // ctAdd, ctSub, ctMul on integers
        IntRelation    // ctLess .. ctGreaterOrEqu on integers
    };
    Kind kind = None;
    TAppScriptType syntax = apstNone;
    quint64 generation = 0;
    quint64 namesEpoch = 0;
    const TVariable *locals = nullptr;
    // The parameters' buffers: the operand slots hold shallow copies, so any
    // edit of a parameter gives it another buffer.
    const QChar *text[3] = {nullptr, nullptr, nullptr};
    TVariable *var[3] = {nullptr, nullptr, nullptr}; // null: the literal below
    qint32 literal[3] = {0, 0, 0};
    std::weak_ptr<TVariable> handle[3];
    const QChar *varName[3] = {nullptr, nullptr, nullptr};
};

// Where the executor keeps what it found for an action's target.
struct TargetCache
{
    QString text;
    quint64 generation = 0;
    bool valid = false;
    int kind = 0;
    void *record = nullptr;      // the object, menu item or custom method found
    int index = -1;              // page or status-bar panel index
    const void *owner = nullptr; // the group of a custom method
    QString recordName;          // the custom method's name then, shallow copy
};

struct TActionCache
{
    OperandCache operands[3];
    FastOperation fast;
    TargetCache target;
    // What the method catalog keeps about a method call (its own type).
    std::shared_ptr<void> method;
};

// Makes the fast form from the operand slots that the full operation filled;
// false when the command has none.
bool CompileFastOperation(TActionCache &cache, const TAuAction &action, Host &host,
                          TVariable *locals, TAppScriptType syntax);

// Runs the variable command from its cached resolution when it is one of the
// simple integer forms; false when the full operation has to run. syntax is
// the host's script type. Inline: loops spend their time here.
inline bool TryFastVariableOperation(TAuAction &action, Host &host, TVariable *locals,
                                     TAppScriptType syntax)
{
    TActionCache *cache = action.Cache.get();
    if (!cache)
        return false;
    FastOperation &f = cache->fast;
    const bool holds =
        f.kind != FastOperation::None && f.locals == locals &&
        f.generation == host.scopeGeneration() && f.namesEpoch == VariableNamesEpoch() &&
        f.syntax == syntax && action.Param1.constData() == f.text[0] &&
        action.Param2.constData() == f.text[1] && action.Param3.constData() == f.text[2];
    if (!holds && !CompileFastOperation(*cache, action, host, locals, syntax))
        return false;
    // Liveness and types are checked on every run: anything unusual takes the
    // full path, which reports it.
    qint32 value[3] = {0, f.literal[1], f.literal[2]};
    for (int i = 0; i < 3; ++i) {
        if (TVariable *v = f.var[i]) {
            if (f.handle[i].expired() || v->VarName.constData() != f.varName[i])
                return false;
            if (i > 0) {
                if (v->VarType != vtInteger)
                    return false;
                value[i] = v->IntValue;
            }
        }
    }
    TVariable &dest = *f.var[0];
    const qint32 a = value[1];
    const qint32 b = value[2];
    if (f.kind == FastOperation::IntArithmetic) {
        if (dest.VarType != vtInteger)
            return false;
        // 32-bit two's complement: overflow wraps.
        const quint32 x = static_cast<quint32>(a);
        const quint32 y = static_cast<quint32>(b);
        const TCommandType c = action.Command;
        dest.IntValue = static_cast<qint32>(c == ctAdd ? x + y : c == ctSub ? x - y : x * y);
        return true;
    }
    if (dest.VarType != vtBoolean || !f.var[1])
        return false;
    bool result;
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

// ExecuteVariableOperation in execution mode without the fast form.
bool RunVariableOperation(TAuAction &action, Host &host, TVariable *locals);

} // namespace pw
