/*
 * Formats numbers with sectioned float patterns, shows field values with display formats and
 * evaluates calculated fields. parseSection reads one section into digit counts, flags and literal
 * text. parsed splits a format at unquoted semicolons and caches the parsed sections for each
 * thread. formatSection renders a magnitude with one section, and FormatFloat picks the section by
 * the value's sign. FormatFieldText sends a value by field type to FormatFloat, to the date-time
 * formatter or to a "~" substitution, and CalculateField with CalculatedValue computes and
 * converts calculated fields.
 */
#include "database/fieldformat.h"

#include "methods/datetimeformat.h"

#include <QDateTime>
#include <QHash>

#include <cmath>

namespace pw {

namespace {

// Text before the first digit placeholder goes to prefix and text after it to suffix. minInt
// counts the "0" before the point, maxDec counts the placeholders after it, and minDec is the
// position of the last "0" after it.
struct Section
{
    QString prefix, suffix;
    int minInt = 0, minDec = 0, maxDec = 0;
    bool thousands = false;
    bool exponent = false;
    bool expSign = false; // "E+": always a sign
    int expDigits = 0;
    bool hasDigits = false;
};

// Scans left to right. Once any other character follows the digit run, later "0", "#", "." and ","
// become literal suffix text. For example, "#,##0.0#" gives minInt 1, minDec 1, maxDec 2 and
// thousands true.
Section parseSection(const QString &f)
{
    Section s;
    bool inDigits = false, afterDigits = false, afterPoint = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        // Quoted text is copied without its quotes, and an unclosed quote takes the rest of the
        // section as literal text.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = f.indexOf(c, i + 1);
            const QString lit = f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            (s.hasDigits ? s.suffix : s.prefix) += lit;
            i = end < 0 ? f.size() : end;
            continue;
        }
        // An exponent is recognised only after a digit placeholder and only with a sign, so a lone
        // "E" stays literal. The run of "0" after it sets how many digits the exponent is padded
        // to.
        if ((c == u'E' || c == u'e') && i + 1 < f.size() &&
            (f[i + 1] == u'+' || f[i + 1] == u'-') && s.hasDigits) {
            s.exponent = true;
            s.expSign = f[i + 1] == u'+';
            i += 2;
            while (i < f.size() && f[i] == u'0') {
                ++s.expDigits;
                ++i;
            }
            // Steps back one so the loop's increment lands on the first character after the
            // exponent zeros.
            --i;
            afterDigits = true;
            continue;
        }
        if (!afterDigits && (c == u'0' || c == u'#')) {
            s.hasDigits = inDigits = true;
            if (afterPoint) {
                ++s.maxDec;
                // minDec becomes the position of the last "0", so "0#0" after the point requires 3
                // decimals.
                if (c == u'0')
                    s.minDec = s.maxDec;
            } else if (c == u'0') {
                ++s.minInt;
            }
            continue;
        }
        if (!afterDigits && c == u'.' && !afterPoint) {
            afterPoint = true;
            s.hasDigits = inDigits = true;
            continue;
        }
        // A comma counts as grouping only after a placeholder, and its position is not kept, so
        // grouping is always by three.
        if (!afterDigits && c == u',' && inDigits) {
            s.thousands = true;
            continue;
        }
        // Any other character ends the digit run for good.
        if (inDigits)
            afterDigits = true;
        (s.hasDigits ? s.suffix : s.prefix) += c;
    }
    return s;
}

// Inserts a comma before each group of three digits counted from the right: "1234567" gives
// "1,234,567".
QString group(const QString &digits)
{
    const qsizetype n = digits.size();
    if (n <= 3)
        return digits;
    QString out;
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString formatSection(const Section &s, double v)
{
    // A section with no placeholders is its literal text whatever the value.
    if (!s.hasDigits)
        return s.prefix + s.suffix;
    QString body;
    if (s.exponent) {
        // The mantissa gets maxDec decimals, then optional trailing zeros are trimmed down to
        // minDec. For example, "0.0#E+00" with 1500 gives "1.50E+03", which is trimmed to
        // "1.5E+03".
        QString t = QString::number(v, 'E', s.maxDec);
        const qsizetype e = t.indexOf(u'E');
        QString mant = t.left(e);
        const int exp = t.mid(e + 1).toInt();
        if (s.maxDec > s.minDec && mant.contains(u'.')) {
            while (mant.endsWith(u'0') && mant.size() - mant.indexOf(u'.') - 1 > s.minDec)
                mant.chop(1);
            if (mant.endsWith(u'.'))
                mant.chop(1);
        }
        // rightJustified pads but never truncates, so an exponent wider than expDigits shows in
        // full.
        QString expText = QString::number(std::abs(exp)).rightJustified(s.expDigits, u'0');
        body = mant + u'E' +
               (exp < 0 ? QStringLiteral("-") : (s.expSign ? QStringLiteral("+") : QString())) +
               expText;
    } else {
        // Rounds to maxDec decimals, then drops trailing zeros beyond minDec. For example,
        // "#,##0.0#" with 1234.5 gives "1234.50", then "1234.5", then "1,234.5".
        QString t = QString::number(v, 'f', s.maxDec);
        QString intPart = t, dec;
        if (const qsizetype p = t.indexOf(u'.'); p >= 0) {
            intPart = t.left(p);
            dec = t.mid(p + 1);
        }
        while (dec.size() > s.minDec && dec.endsWith(u'0'))
            dec.chop(1);
        // With no required integer digit a zero integer part is dropped, so "#.00" shows 0.5 as
        // ".50".
        if (intPart == QLatin1String("0") && s.minInt == 0)
            intPart.clear();
        intPart = intPart.rightJustified(s.minInt, u'0');
        if (s.thousands)
            intPart = group(intPart);
        body = intPart + (dec.isEmpty() ? QString() : u'.' + dec);
        // An all-optional pattern such as "#" still shows zero as "0".
        if (body.isEmpty())
            body = QStringLiteral("0");
    }
    return s.prefix + body + s.suffix;
}

// A format's sections, parsed once: a grid formats the same column for
// every row it shows.
struct Parsed
{
    QList<Section> sections;
    // The raw text of each section, so FormatFloat can tell an empty section from a missing one.
    QStringList texts;
};

// Returns a reference into a cache for each thread, which is cleared whole once it holds more than
// 256 formats. A later call may insert or clear, so the reference must be used before parsed is
// called again.
const Parsed &parsed(const QString &format)
{
    thread_local QHash<QString, Parsed> cache;
    auto it = cache.constFind(format);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 256)
        cache.clear();
    // Sections split at ";" outside quotes.
    QStringList sections;
    QString cur;
    // The open quote character, if any; a ";" inside quotes stays part of the section.
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last section is kept even when empty, so "0;" yields two sections.
    sections << cur;
    Parsed p;
    p.texts = sections;
    for (const QString &text : sections)
        p.sections << parseSection(text);
    return *cache.insert(format, p);
}

} // namespace

QString FormatFloat(const QString &format, double value)
{
    // An empty format gives 15 significant digits, and infinities and NaN bypass the pattern.
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    if (!std::isfinite(value))
        return QString::number(value);
    const Parsed &p = parsed(format);
    const QStringList &sections = p.texts;
    // A zero value uses the third section only when it exists and is non-empty. A negative value
    // uses the second section with its magnitude, so that section supplies its own sign text:
    // "0;(0)" shows -5 as "(5)".
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(p.sections[2], 0);
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(p.sections[1], -value);
    const Section &s = p.sections[0];
    // The first section formats the magnitude, and the sign is decided by comparing with how zero
    // renders: "0.0" shows -0.04 as "0.0" and -0.06 as "-0.1".
    const QString text = formatSection(s, std::abs(value));
    // A negative value that rounds to zero shows without a sign.
    const bool negative = value < 0 && formatSection(s, 0) != text;
    return negative ? u'-' + text : text;
}

bool IsNumericFieldType(TFieldType t)
{
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftExtended:
    case ftSingle:
    case ftBCD:
    case ftFMTBcd:
        return true;
    default:
        return false;
    }
}

bool IsDateTimeFieldType(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp;
}

// Both 64-bit integer types map to ftLargeint and both floating types to ftFloat; any type not
// listed gives ftUnknown.
TFieldType FieldTypeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Short:
        return ftSmallint;
    case QMetaType::Int:
        return ftInteger;
    case QMetaType::UShort:
        return ftWord;
    case QMetaType::UInt:
        return ftLongWord;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QByteArray:
        return ftBlob;
    case QMetaType::QString:
        return ftWideString;
    default:
        return ftUnknown;
    }
}

QString FormatFieldText(const QString &format, TFieldType type, const QVariant &value,
                        const QString &plainText)
{
    if (format.isEmpty())
        return plainText;
    // Numeric and date-time values that are null show as empty text, and a value that does not
    // convert falls back to plainText.
    if (IsNumericFieldType(type)) {
        if (value.isNull())
            return {};
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? FormatFloat(format, d) : plainText;
    }
    if (IsDateTimeFieldType(type)) {
        if (value.isNull())
            return {};
        QDateTime dt;
        // A date alone takes midnight and a time alone is placed on 1899-12-30, the zero of OLE
        // dates, before the conversion to an OLE date number.
        if (value.typeId() == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (value.typeId() == QMetaType::QTime)
            dt = QDateTime(QDate(1899, 12, 30), value.toTime());
        else
            dt = value.toDateTime();
        if (!dt.isValid())
            return plainText;
        return FormatDateTimeText(format, DateTimeToOle(dt.date(), dt.time()));
    }
    // Any other type replaces every "~" in the format with the plain text.
    QString out = format;
    return out.replace(u'~', plainText);
}

double CalculateField(const TTableCalField &field, const FieldNumber &valueOf)
{
    // A name that valueOf reports as a field gives its value, possibly none. Any other text is
    // trimmed and parsed as a number, and empty or unparsable text gives none.
    auto part = [&](const QString &text) -> std::optional<double> {
        bool isField = false;
        const std::optional<double> v = valueOf(text, &isField);
        if (isField)
            return v;
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    };
    auto term = [&](const TCalFieldParam &t) {
        const auto m = part(t.Multiply);
        const auto f = part(t.FieldName);
        const auto d = part(t.Divide);
        // Missing parts drop out of the product, and a term with neither part is 0. A Divide of
        // zero makes the term 0 rather than infinite. For example, Multiply "2", a field value of
        // 5 and Divide "4" give 2.5.
        double r = m ? (f ? *m * *f : *m) : (f ? *f : 0.0);
        if (d)
            r = *d == 0 ? 0.0 : r / *d;
        return r;
    };
    double sum = 0;
    for (const TCalFieldParam &t : field.PlusFields)
        sum += term(t);
    for (const TCalFieldParam &t : field.MinusFields)
        sum -= term(t);
    return sum;
}

QVariant CalculatedValue(TFieldType type, double value)
{
    // Currency is rounded to four decimals and float stays a double; any other type stores the
    // number as text with up to 15 significant digits.
    if (type == ftCurrency)
        return std::round(value * 10000.0) / 10000.0;
    if (type == ftFloat)
        return value;
    return QString::number(value, 'g', 15);
}

} // namespace pw
