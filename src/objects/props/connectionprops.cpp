/*
 * Describes a database connection's stored fields as one property table, and saves, loads and
 * describes it through the shared record routines. The codec takes only a TObjectProps reference,
 * so it checks the dynamic type before handing the object on. The JSON description replaces
 * DBConnectionString with a masked copy. MaskConnectionPasswords walks the string one "key=value"
 * part at a time and uses valueEnd to step over quoted or braced values, so a ';' inside them does
 * not split a part.
 */
#include "objects/props/connectionprops.h"

#include "objects/props/propertyinfo.h"
#include "platform/system.h"
#include "storage/records.h"

namespace pw {

namespace {

// These codes go into the record as its save and load codes, and the codec reports them again when
// it is handed the wrong type.
constexpr int kConnectionSave = 4015, kConnectionLoad = 4016;
constexpr qint32 kConnectionVersion = 0;

// A key is a password key when, after trimming, it equals "pwd" in any case or contains "password"
// anywhere. For example, " PWD " and "UserPassword" match, while "pw" does not.
bool isPasswordKey(QString key)
{
    key = key.trimmed();
    return key.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0 ||
           key.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

// The end of a value starting at i: quoted ('...', "...", doubled quotes
// inside) or braced ({...}, "}}" inside), else up to the next ';'.
qsizetype valueEnd(const QString &text, qsizetype i)
{
    const qsizetype n = text.size();
    // Leading spaces are skipped first, so that "Key= 'a;b'" is still seen as quoted.
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\'') ||
                  text[i] == QLatin1Char('{'))) {
        // A brace closes with '}', and a quote closes with the same character that opened it.
        const QChar close = text[i] == QLatin1Char('{') ? QLatin1Char('}') : text[i];
        for (++i; i < n; ++i) {
            if (text[i] != close)
                continue;
            // A doubled closing character stands for one literal character and does not end the
            // value. In 'a''b' the two quotes after a are skipped together.
            if (i + 1 < n && text[i + 1] == close) {
                ++i;
                continue;
            }
            ++i;
            break;
        }
    }
    // Text after the closing character still belongs to the value up to the next ';'. An unclosed
    // quote runs to the end, so the loop ends with i == n.
    while (i < n && text[i] != QLatin1Char(';'))
        ++i;
    return i;
}

} // namespace

namespace {

const char *const kConnectionTypeNames[] = {"dctAccess", "dctFile", "dctString"};

using C = TAuDBConnectionProps;
const PropertyInfo kConnection[] = {
    Prop<&C::DBConnectionName>("DBConnectionName", "Connection"),
    Prop<&C::DBConnectionString>("DBConnectionString", "Connection"),
    EnumProp<&C::DBConnectionType>("DBConnectionType", "Connection", Names(kConnectionTypeNames)),
    Prop<&C::ConnectionTimeout>("ConnectionTimeout", "Connection"),
    Prop<&C::LoginPrompt>("LoginPrompt", "Connection"),
    Prop<&C::DBConnected>("DBConnected", "Connection"),
};

const RecordInfo kConnectionRecord{"TAuDBConnection", kConnectionVersion, kConnectionSave,
                                   kConnectionLoad, kConnection};

} // namespace

const RecordInfo &ConnectionRecord()
{
    return kConnectionRecord;
}

QString MaskConnectionPasswords(const QString &text)
{
    QString masked;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        // The part has no '=' before its ';', or there is no '=' left at all. It is copied
        // unchanged, with its ';' if it has one.
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // A part without a value.
            const qsizetype end = semicolon < 0 ? n : semicolon + 1;
            masked += text.mid(i, end - i);
            i = end;
            continue;
        }
        // Example: in "Data Source=x;Password='a;b';User=u" the first part gives key "Data Source"
        // and end 13. The next part is quoted, so valueEnd steps over the inner ';' and stops at
        // the ';' after the closing quote. The result is "Data Source=x;Password=****;User=u".
        const qsizetype end = valueEnd(text, equals + 1);
        // The key is kept exactly as written, spaces included. Only the password test trims it.
        const QString key = text.mid(i, equals - i);
        masked += key + QLatin1Char('=');
        masked +=
            isPasswordKey(key) ? QStringLiteral("****") : text.mid(equals + 1, end - equals - 1);
        // A ';' is added back only when the value ended at one, so a final part without ';' stays
        // without one.
        if (end < n)
            masked += QLatin1Char(';');
        // This skips the ';'. When end == n, i becomes n + 1 and the loop stops.
        i = end + 1;
    }
    return masked;
}

bool SaveDBConnection(OutStream &s, const TAuDBConnectionProps &connection)
{
    return SaveRecord(s, kConnectionRecord, static_cast<const TObjectProps *>(&connection));
}

bool LoadDBConnection(InStream &s, TAuDBConnectionProps &connection)
{
    return LoadRecord(s, kConnectionRecord, static_cast<TObjectProps *>(&connection));
}

QJsonObject DescribeDBConnection(const TAuDBConnectionProps &connection)
{
    // The generic description is built first, and its DBConnectionString entry is then overwritten
    // by the masked form.
    QJsonObject o =
        DescribeRecord(kConnectionRecord, static_cast<const TObjectProps *>(&connection));
    // The JSON form is for reading and diffing; a password never goes into it.
    o.insert(QLatin1String("DBConnectionString"),
             MaskConnectionPasswords(connection.DBConnectionString));
    return o;
}

std::unique_ptr<TObjectProps> ConnectionPropsCodec::create() const
{
    return std::make_unique<TAuDBConnectionProps>();
}

bool ConnectionPropsCodec::save(OutStream &s, const TObjectProps &connection) const
{
    const auto *c = dynamic_cast<const TAuDBConnectionProps *>(&connection);
    // If the object is not a connection, nothing is saved and WriteFailed reports the save code.
    return c ? SaveDBConnection(s, *c) : WriteFailed(s, kConnectionSave);
}

bool ConnectionPropsCodec::load(InStream &s, TObjectProps &connection) const
{
    auto *c = dynamic_cast<TAuDBConnectionProps *>(&connection);
    if (!c) {
        // The stream is marked as holding invalid data before the load code is reported, so the
        // caller sees both.
        s.fail(platform::ErrorInvalidData());
        return ReadFailed(s, kConnectionLoad);
    }
    return LoadDBConnection(s, *c);
}

QJsonObject ConnectionPropsCodec::describe(const TObjectProps &connection) const
{
    const auto *c = dynamic_cast<const TAuDBConnectionProps *>(&connection);
    // Any other type is described as an empty JSON object.
    return c ? DescribeDBConnection(*c) : QJsonObject();
}

const ConnectionPropsCodec &ConnectionCodec()
{
    // A function-local static is built once, on the first call, and C++ makes that initialisation
    // thread-safe.
    static const ConnectionPropsCodec codec;
    return codec;
}

} // namespace pw
