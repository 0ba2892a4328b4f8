#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace pw {

// Date-times are days since 30 December 1899; the fraction is the time of day
// (for days before that date the fraction counts forward from midnight too).
// Years 1 to 9999 convert; anything else gives nothing.
std::optional<QDateTime> OleToDateTime(double value);
double DateTimeToOle(const QDate &date, const QTime &time);

// Formats a date-time with the format letters our scripts use:
// d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after an hour),
// yy yyyy, h hh, n nn, s ss, z zzz, am/pm a/p ampm, c, t tt, / :, and text in
// single or double quotes. An empty format gives the date and, unless
// midnight, the time.
QString FormatDateTimeText(const QString &format, double value);

} // namespace pw
