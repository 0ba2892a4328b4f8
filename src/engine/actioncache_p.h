#pragma once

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

struct TActionCache
{
    OperandCache operands[3];
};

} // namespace pw
