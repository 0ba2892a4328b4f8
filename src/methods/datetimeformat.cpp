/*
 * Converts between day-count doubles and QDateTime, and renders a date-time through a script
 * format string. FormatDateTimeText scans the format from left to right: it copies quoted text,
 * tries the three am/pm markers, and otherwise takes a run of one repeated letter and picks the
 * output by letter and run length. The afterHour flag carries over between runs so that m and mm
 * right after an hour mean minutes, not months.
 */
#include "methods/datetimeformat.h"

#include "engine/values.h"

#include <QLocale>

#include <cmath>

namespace pw {

namespace {

const QDate &epoch()
{
    static const QDate d(1899, 12, 30);
    return d;
}

constexpr qint64 msPerDay = 86400000;

bool startsWithCi(const QString &s, qsizetype at, const char *token)
{
    // Compares case-insensitively at position at; near the end mid returns fewer characters, so a
    // partial token never matches.
    return s.mid(at, qsizetype(qstrlen(token)))
               .compare(QLatin1String(token), Qt::CaseInsensitive) == 0;
}

// Counts the run of the same letter from at, ignoring case, so "DdD" counts as 3.
qsizetype runOf(const QString &s, qsizetype at)
{
    const QChar c = s.at(at).toLower();
    qsizetype n = 1;
    while (at + n < s.size() && s.at(at + n).toLower() == c)
        ++n;
    return n;
}

QString pad(int value, int width)
{
    // Zero-pads to at least width digits, e.g. pad(7, 2) gives "07"; wider values are not cut.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

std::optional<QDateTime> OleToDateTime(double value)
{
    // Rejects NaN, infinities and magnitudes beyond 3.0e6 before any date arithmetic; the year
    // check below narrows the range further.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return std::nullopt;
    double whole = std::trunc(value);
    // The fraction is taken as an absolute value, so -1.25 gives day -1 at 06:00, not 18:00.
    qint64 ms = qRound64(std::fabs(value - whole) * double(msPerDay));
    // Rounding can reach a full day, e.g. 0.9999999999 rounds to 86400000 ms; that is carried into
    // the next day away from zero, at midnight.
    if (ms >= msPerDay) {
        ms -= msPerDay;
        whole += value < 0 ? -1 : 1;
    }
    const QDate date = epoch().addDays(qint64(whole));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return std::nullopt;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double DateTimeToOle(const QDate &date, const QTime &time)
{
    const double days = double(epoch().daysTo(date));
    const double fraction = double(time.msecsSinceStartOfDay()) / double(msPerDay);
    // Mirrors OleToDateTime: for negative days the fraction is subtracted, so day -1 at 06:00
    // gives -1.25 again.
    return days < 0 ? days - fraction : days + fraction;
}

QString FormatDateTimeText(const QString &format, double value)
{
    const auto dt = OleToDateTime(value);
    if (!dt)
        return QString();
    if (format.isEmpty())
        return DateTimeText(value).value_or(QString());

    const QLocale locale;
    const QDate date = dt->date();
    const QTime time = dt->time();
    // The twelve-hour clock is used if any marker appears anywhere in the format, so the hours in
    // "hh:nn am/pm" run from 1 to 12.
    const bool twelveHour = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            format.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
                            format.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;

    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        // Non-ASCII characters get 0. That skips run counting and falls to the default branch,
        // which copies the single character.
        const char lower = char(c.toLower().unicode() < 128 ? c.toLower().unicode() : 0);
        if (c == u'"' || c == u'\'') {
            // An unclosed quote copies the rest of the format, and the quote marks are dropped.
            // Like the marker branches below, this continues before the afterHour update, so it
            // leaves that flag unchanged.
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (startsWithCi(format, i, "am/pm")) {
            const QString mark = time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            out += format.at(i).isUpper() ? mark.toUpper() : mark;
            i += 5;
            continue;
        }
        if (startsWithCi(format, i, "a/p")) {
            const QString mark = time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            out += format.at(i).isUpper() ? mark.toUpper() : mark;
            i += 3;
            continue;
        }
        if (startsWithCi(format, i, "ampm")) {
            out += time.hour() < 12 ? locale.amText() : locale.pmText();
            i += 4;
            continue;
        }
        const qsizetype n = lower ? runOf(format, i) : 1;
        bool hour = false;
        switch (lower) {
        case 'c':
            out += DateTimeText(value).value_or(QString());
            break;
        case 'd':
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += pad(date.day(), 2);
            else if (n == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                out += DateText(value).value_or(QString());
            else
                out += locale.toString(date, QLocale::LongFormat);
            break;
        case 'm':
            // Minutes are given only when the run is one or two letters and follows an hour, so
            // "hh:mmm" still gives a short month name.
            if (afterHour && n <= 2)
                out += n == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            else if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += pad(date.month(), 2);
            else if (n == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(date.month(), QLocale::LongFormat);
            break;
        case 'y':
            out += n <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
            break;
        case 'h': {
            const int h = twelveHour ? hour12 : time.hour();
            out += n == 1 ? QString::number(h) : pad(h, 2);
            hour = true;
            break;
        }
        case 'n':
            out += n == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            break;
        case 's':
            out += n == 1 ? QString::number(time.second()) : pad(time.second(), 2);
            break;
        case 'z':
            out += n < 3 ? QString::number(time.msec()) : pad(time.msec(), 3);
            break;
        case 't':
            out += n == 1 ? locale.toString(time, QLocale::ShortFormat)
                          : TimeText(value).value_or(QString());
            break;
        default:
            // Letters without a meaning, digits and punctuation such as / and : are copied as they
            // are, the whole run at once.
            out += format.mid(i, n);
            break;
        }
        // Spaces, colons and non-ASCII characters keep afterHour; any other character ends it, so
        // the mm in "hh.mm" is a month.
        if (hour)
            afterHour = true;
        else if (lower && lower != ' ' && lower != ':')
            afterHour = false;
        i += n;
    }
    return out;
}

} // namespace pw
