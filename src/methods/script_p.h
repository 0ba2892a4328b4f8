#pragma once

#include "model/types.h"

#include <QString>

namespace pw::script {

// " + ", " <> ", ...: the operator the writer puts between two operands; empty
// for commands that are not binary operations.
QString binaryOperator(TCommandType command);
// Whether every quote opened in the text is closed again.
bool quotesBalanced(const QString &text);

} // namespace pw::script
