#pragma once

#include <QString>

namespace pw {

// The messages of connections and data sets. They are shown only when the
// caller wants errors (errors == 1) and the program shows message boxes
// (the designer, desktop applications).
enum class DbIcon
{
    Information,
    Error
};

QString DbQuoted(const QString &value);
void DbMessage(int errors, const QString &text, const QString &caption, DbIcon icon);
// The Yes/No question of the designer; false when no box may be shown.
bool DbAsk(const QString &text, const QString &caption);

} // namespace pw
