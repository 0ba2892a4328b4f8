#pragma once

#include "engine/host.h"
#include "model/records.h"

#include <QString>

namespace pw {

// Runs or validates one of the variable commands (ctAssign .. ctArrayGetElement);
// other commands do nothing and succeed. locals is the running list's Variables
// record (may be null).
//
// Execution: a failed check goes to RaiseActionError and the command has no
// effect. Validation (the action editor): no variable changes; the first
// failure ends the command with its text in *message; parameters that name a
// variable are rewritten to the declared name and literals to their canonical
// text.
bool ExecuteVariableOperation(TAuAction &action, Host &host, TVariable *locals, bool validate,
                              QString *message = nullptr);

} // namespace pw
