/*
 * Converts between variable values and the texts of action parameters: type names and letters,
 * quoted literals, integer, float, boolean and nil literals with canonical write-back texts, and
 * date-times. Date-times are serial numbers, counted in days from kDayZero, that are read and
 * written with the current locale's formats. toDateTime turns a serial number into a date and time
 * for output, and toSerial does the reverse for input. Both treat the fraction as the time since
 * midnight, even for negative days.
 */
#include "engine/values.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace pw {

namespace {

const QDate kDayZero(1899, 12, 30);
// 1 January 100 and 31 December 9999 as day numbers.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958465.0;
constexpr qint64 kMsPerDay = 86400000;

QLocale numberLocale()
{
    QLocale locale;
    // Group separators are neither written nor accepted. So 1234.5 is written as "1234.5", and
    // "1,234" is refused in a locale whose group separator is a comma.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// The date part and the time of day of a serial date; the fraction counts
// from midnight whatever the sign of the day.
std::optional<QDateTime> toDateTime(double value)
{
    // Example: -1.25 has day -1 and fraction 0.25, so ms is 21600000, and the result is 29
    // December 1899 at 06:00. toSerial maps that back to -1.25.
    if (!std::isfinite(value) || value < kFirstDay || value >= kLastDay + 1.0)
        return std::nullopt;
    const double day = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - day) * static_cast<double>(kMsPerDay));
    QDate date = kDayZero.addDays(static_cast<qint64>(day));
    // Rounding can reach a full day, as with 0.99999999999. The carry moves one day in the
    // direction of the sign, which keeps the time inside the day.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        date = date.addDays(value < 0 ? -1 : 1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// Four-digit years, so that a text form reads back without losing the century.
QString shortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Only a "yy" with no "y" on either side is widened, so "dd/MM/yy" becomes "dd/MM/yyyy" and an
    // existing "yyyy" is left alone.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

// The locale's long time format without its time-zone part.
QString longTimeFormat()
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Removes each run of "t" (the zone in Qt formats) together with the blanks around it. For
    // example, "h:mm:ss AP t" becomes "h:mm:ss AP".
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QString());
    return format.trimmed();
}

double toSerial(const QDate &date, const QTime &time)
{
    const double days = static_cast<double>(kDayZero.daysTo(date));
    const double fraction = time.msecsSinceStartOfDay() / static_cast<double>(kMsPerDay);
    // Negative days subtract the fraction, which mirrors toDateTime: 29 December 1899 at 06:00
    // gives -1.25, not -0.75.
    return days < 0 ? days - fraction : days + fraction;
}

} // namespace

QString VariableTypeName(TVariableType type)
{
    switch (type) {
    case vtNil:
        return QStringLiteral("Unknow");
    case vtString:
        return QStringLiteral("String");
    case vtInteger:
        return QStringLiteral("Int");
    case vtFloat:
        return QStringLiteral("Float");
    case vtDateTime:
        return QStringLiteral("DateTime");
    case vtColor:
        return QStringLiteral("Color");
    case vtBoolean:
        return QStringLiteral("Bool");
    case vtPointer:
        return QStringLiteral("Object");
    case vtArray:
        return QStringLiteral("Array");
    case vtRaw:
        break;
    }
    return QString();
}

char VariableTypeLetter(TVariableType type)
{
    switch (type) {
    case vtString:
        return 's';
    case vtInteger:
        return 'i';
    case vtFloat:
        return 'f';
    case vtDateTime:
        return 'd';
    case vtColor:
        return 'c';
    case vtBoolean:
        return 'b';
    case vtPointer:
        return 'o';
    case vtArray:
        return 'a';
    case vtNil:
    case vtRaw:
        break;
    }
    return 0;
}

bool IsQuotedLiteral(const QString &text)
{
    // A single quote character is too short to be both the opening and the closing quote.
    if (text.size() < 2)
        return false;
    const QChar first = text.front();
    return (first == u'\'' || first == u'"') && text.back() == first;
}

QString UnquoteLiteral(const QString &text, TAppScriptType syntax)
{
    // Only script syntax strips the quotes. Prefixed syntax keeps the text as written.
    if (syntax == apstScript && IsQuotedLiteral(text))
        return text.mid(1, text.size() - 2);
    return text;
}

std::optional<qint32> ParseIntegerLiteral(const QString &text)
{
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    if (s.isEmpty())
        return std::nullopt;
    if (s.front() == u'$') {
        s = s.mid(1);
        // At most 8 hex digits, so the value fits 32 bits and is read as two's complement.
        // "$FFFFFFFF" gives -1, and "-$1" gives 0u - 1, which is also -1.
        if (s.isEmpty() || s.size() > 8)
            return std::nullopt;
        quint32 value = 0;
        for (QChar c : s) {
            const int digit = QChar::isDigit(c.unicode()) && c.unicode() < 128 ? c.unicode() - '0'
                              : (c >= u'a' && c <= u'f') ? c.unicode() - 'a' + 10
                              : (c >= u'A' && c <= u'F') ? c.unicode() - 'A' + 10
                                                         : -1;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<quint32>(digit);
        }
        if (negative)
            value = 0u - value;
        return static_cast<qint32>(value);
    }
    // The running bound of 2147483648 keeps qint64 from overflowing and lets "-2147483648"
    // through. After the sign is applied, the test below refuses "2147483648". A sign followed by
    // "$" or another sign is refused.
    qint64 value = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        if (value > qint64(2147483648))
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647)
        return std::nullopt;
    return static_cast<qint32>(value);
}

std::optional<double> ParseFloatLiteral(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Accepts an exponent such as "1e3", and refuses non-finite results.
    const double value = numberLocale().toDouble(s, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBooleanLiteral(const QString &text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

bool IsNilLiteral(const QString &text)
{
    return text.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0;
}

QString IntegerText(qint32 value)
{
    return QString::number(value);
}

QString FloatText(double value)
{
    return numberLocale().toString(value, 'g', 15);
}

QString BooleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString NilText()
{
    return QStringLiteral("Nil");
}

std::optional<QString> DateTimeText(double value)
{
    const auto dt = toDateTime(value);
    if (!dt)
        return std::nullopt;
    QString text = QLocale().toString(dt->date(), shortDateFormat());
    if (dt->time().msecsSinceStartOfDay() != 0)
        text += u' ' + QLocale().toString(dt->time(), longTimeFormat());
    return text;
}

std::optional<QString> DateText(double value)
{
    const auto dt = toDateTime(value);
    if (!dt)
        return std::nullopt;
    return QLocale().toString(dt->date(), shortDateFormat());
}

std::optional<QString> TimeText(double value)
{
    const auto dt = toDateTime(value);
    if (!dt)
        return std::nullopt;
    return QLocale().toString(dt->time(), longTimeFormat());
}

std::optional<double> ParseDateTime(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    const QLocale locale;
    // The four-digit-year format is tried first, then the locale's own short format. For each of
    // them, date plus long time, date plus short time, and then the date alone are tried. A time
    // alone is counted from kDayZero, so it gives a serial number between 0 and 1.
    const QStringList dateFormats{shortDateFormat(), locale.dateFormat(QLocale::ShortFormat)};
    const QStringList timeFormats{longTimeFormat(), locale.timeFormat(QLocale::ShortFormat)};
    for (const QString &df : dateFormats) {
        for (const QString &tf : timeFormats) {
            const QDateTime dt = locale.toDateTime(s, df + u' ' + tf);
            if (dt.isValid())
                return toSerial(dt.date(), dt.time());
        }
        const QDate date = locale.toDate(s, df);
        if (date.isValid())
            return toSerial(date, QTime(0, 0));
    }
    for (const QString &tf : timeFormats) {
        const QTime time = locale.toTime(s, tf);
        if (time.isValid())
            return toSerial(kDayZero, time);
    }
    return std::nullopt;
}

} // namespace pw
