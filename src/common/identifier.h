#pragma once

#include <QString>

namespace pw {

// A name that actions and scripts can use: a letter a-z, then letters, digits
// or "_", letter case ignored, and not a reserved word of the script language.
bool IsValidIdentifier(const QString &text);

} // namespace pw
