/*
 * Turns an OLE DB or ODBC style connection string into a ConnectionSpec for a Qt SQL driver.
 * ParseConnectionString splits the text into ordered key/value pairs. MapConnectionString then
 * follows at most one data-link file named by "File Name", picks the driver from the Provider key
 * (or from ODBC keys when there is none), and fills host, port, database and credentials through
 * mapServer or mapFile. File-based providers resolve relative paths against the caller's base
 * folder and sniff the file's first bytes to tell SQLite from Access.
 */
#include "database/connectionstring.h"

#include "platform/fileaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace pw {

namespace {

// Returns the first part, in string order, whose key matches any of the given keys in any letter
// case; a part earlier in the string wins over a key listed first here. An absent key and an empty
// value both give an empty string, which is why hasKey exists.
QString valueOf(const QList<QPair<QString, QString>> &parts,
                std::initializer_list<const char *> keys)
{
    for (const auto &[key, value] : parts)
        for (const char *k : keys)
            if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
                return value;
    return {};
}

bool hasKey(const QList<QPair<QString, QString>> &parts, std::initializer_list<const char *> keys)
{
    for (const auto &part : parts)
        for (const char *k : keys)
            if (part.first.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// Backslashes become slashes on every platform; a relative path is then joined to baseFolder and
// normalised. Example: "..\\data\\a.db" with base "/srv/app" gives "/srv/data/a.db". An absolute
// path, an empty path or an empty base is returned as converted.
QString resolveFile(const QString &path, const QString &baseFolder)
{
    QString p = QDir::fromNativeSeparators(QString(path).replace(u'\\', u'/'));
    if (p.isEmpty() || QFileInfo(p).isAbsolute() || baseFolder.isEmpty())
        return p;
    return QDir::cleanPath(baseFolder + u'/' + p);
}

// A database file: SQLite with the SQLite driver, Access read-only through
// the MDB Tools ODBC driver.
ConnectionSpec mapFile(const QString &file, bool readOnly)
{
    ConnectionSpec mapping;
    // The file's own header picks the driver, not the provider named in the string, so a Jet
    // provider pointing at a SQLite file opens it with QSQLITE.
    switch (DetectDatabaseFile(file)) {
    case DatabaseFileKind::Missing:
        mapping.error = QStringLiteral("The database file \"%1\" can not be found.").arg(file);
        break;
    case DatabaseFileKind::SQLite:
        mapping.driver = QStringLiteral("QSQLITE");
        mapping.databaseName = file;
        mapping.readOnly = readOnly;
        if (readOnly)
            mapping.options = QStringLiteral("QSQLITE_OPEN_READONLY");
        break;
    case DatabaseFileKind::Access:
        mapping.driver = QStringLiteral("QODBC");
        mapping.databaseName = QStringLiteral("DRIVER={MDBTools};DBQ=%1;").arg(file);
        // Access files are read-only whatever Mode asked for; only the SQLite case honours
        // readOnly.
        mapping.readOnly = true;
        break;
    case DatabaseFileKind::Other:
        mapping.error = QStringLiteral("The file \"%1\" is not a database file.").arg(file);
        break;
    }
    return mapping;
}

bool containsAny(const QString &provider, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (provider.contains(QLatin1String(n), Qt::CaseInsensitive))
            return true;
    return false;
}

void mapServer(ConnectionSpec &mapping, const QList<QPair<QString, QString>> &parts)
{
    // Data Source counts as a host key here because server providers use it for the server name.
    QString host = valueOf(parts, {"Server", "Host", "Data Source", "Address", "Addr"});
    QString port = valueOf(parts, {"Port"});
    // "host:port" and "host,port" are common forms of the server key.
    const qsizetype sep = std::max(host.lastIndexOf(u':'), host.lastIndexOf(u','));
    // The port is split off only when there is no Port key and no ']' (a bracketed address).
    // Example: "db.local,5433" gives host "db.local" and port "5433". A separator at position 0 is
    // left alone.
    if (sep > 0 && port.isEmpty() && !host.contains(u']')) {
        port = host.mid(sep + 1);
        host = host.left(sep);
    }
    mapping.host = host.trimmed();
    bool ok = false;
    const int p = port.trimmed().toInt(&ok);
    // An absent port is accepted and leaves port at -1. A present port must be 1..65535; otherwise
    // the error returns early and the database and user fields stay empty.
    if (!port.isEmpty() && (!ok || p <= 0 || p > 65535)) {
        mapping.error = QStringLiteral("The port \"%1\" is not a port number.").arg(port);
        return;
    }
    mapping.port = ok ? p : -1;
    mapping.databaseName = valueOf(parts, {"Initial Catalog", "Database", "DBName"});
    mapping.userName = valueOf(parts, {"User ID", "UID", "User", "User Name", "Username"});
    mapping.password = valueOf(parts, {"Password", "PWD"});
}

} // namespace

// Walks the text part by part. Separators and whitespace are skipped, the key runs to the next
// '=', and the value runs either to its closing quote or to the next ';'. Duplicate keys are kept,
// in order.
std::optional<QList<QPair<QString, QString>>> ParseConnectionString(const QString &text)
{
    QList<QPair<QString, QString>> parts;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && (text[i] == u';' || text[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        // A ';' before the '=' means a part without '=', as in "abc;x=1", and that makes the whole
        // string malformed.
        if (eq < 0 || (semi >= 0 && semi < eq))
            return std::nullopt;
        const QString key = text.mid(i, eq - i).trimmed();
        if (key.isEmpty())
            return std::nullopt;
        i = eq + 1;
        // Only spaces are skipped before a value, not tabs, so a tab before a quote makes the
        // value unquoted.
        while (i < n && text[i] == u' ')
            ++i;
        QString value;
        if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
            const QChar quote = text[i++];
            bool closed = false;
            while (i < n) {
                if (text[i] == quote) {
                    // A doubled quote stands for one literal quote: Password='it''s' gives it's.
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed)
                return std::nullopt;
            // After the closing quote, only whitespace may come before the next ';'.
            while (i < n && text[i] != u';') {
                if (!text[i].isSpace())
                    return std::nullopt;
                ++i;
            }
        } else {
            // semi is the first ';' after the '=', since none lies before it. An unquoted value
            // may therefore contain '=': "a=b=c" gives key a and value "b=c".
            const qsizetype end = semi < 0 ? n : semi;
            value = text.mid(i, end - i).trimmed();
            i = end;
        }
        parts.append({key, value});
    }
    return parts;
}

// QFileInfo::isFile rejects directories before any open. A file that exists but cannot be opened
// counts as Other, not Missing.
DatabaseFileKind DetectDatabaseFile(const QString &path)
{
    QFile f;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return DatabaseFileKind::Missing;
    if (!platform::OpenFileForReading(f, path))
        return DatabaseFileKind::Other;
    const QByteArray head = f.read(32);
    // An empty file is taken as a new SQLite database. The SQLite header compared here is 16
    // bytes, including its terminating zero.
    if (head.isEmpty() || head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return DatabaseFileKind::SQLite;
    // The Jet and ACE names sit at offset 4 and are 15 bytes long, so at least 19 bytes are
    // needed.
    if (head.size() >= 19 &&
        (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB"))
        return DatabaseFileKind::Access;
    return DatabaseFileKind::Other;
}

std::optional<QString> ReadDataLinkFile(const QString &path, QString *error)
{
    // Only a plain file: a pipe or a device named here would block the read.
    QFile f;
    if (!platform::OpenFileForReading(f, path)) {
        if (error)
            *error = QStringLiteral("The data-link file \"%1\" can not be read.").arg(path);
        return std::nullopt;
    }
    // At most 1 MiB is read; a longer file is cut off before decoding.
    const QByteArray bytes = f.read(std::min<qint64>(f.size(), 1 << 20));
    QString text;
    // A UTF-16 byte-order mark in either byte order selects the UTF-16 decoder; anything else is
    // read as UTF-8.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        text = QStringDecoder(QStringDecoder::Utf16)(bytes);
    else
        text = QString::fromUtf8(bytes);
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        // A leading U+FEFF left on a line (as from a UTF-8 byte-order mark) is dropped so it does
        // not become part of the string.
        if (line.startsWith(u'\uFEFF'))
            line.remove(0, 1);
        // Section headers such as "[oledb]" and ';' comment lines are skipped; the first other
        // line is returned whole.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'['))
            continue;
        return line;
    }
    if (error)
        *error = QStringLiteral("The data-link file \"%1\" holds no connection string.").arg(path);
    return std::nullopt;
}

ConnectionSpec MapConnectionString(const QString &text, const QString &baseFolder,
                                   int timeoutSeconds)
{
    ConnectionSpec mapping;
    const auto parsed = ParseConnectionString(text);
    // An empty string parses to zero parts and is reported as malformed as well.
    if (!parsed || parsed->isEmpty()) {
        mapping.error = QStringLiteral("The connection string is malformed: every part must be "
                                       "a key, \"=\" and a value, separated by \";\".");
        return mapping;
    }
    const auto &parts = *parsed;

    if (hasKey(parts, {"File Name"})) {
        const QString file = resolveFile(valueOf(parts, {"File Name"}), baseFolder);
        QString error;
        const auto linked = ReadDataLinkFile(file, &error);
        if (!linked) {
            mapping.error = error;
            return mapping;
        }
        // Only one level of indirection is allowed: a linked string that itself has a File Name
        // key is refused, not followed. A linked string that fails to parse passes this test and
        // is reported as malformed by the recursive call.
        if (ParseConnectionString(*linked) &&
            hasKey(*ParseConnectionString(*linked), {"File Name"})) {
            mapping.error =
                QStringLiteral("The data-link file \"%1\" names another data-link file.").arg(file);
            return mapping;
        }
        // Relative paths inside the linked string resolve against the data-link file's own folder.
        return MapConnectionString(*linked, QFileInfo(file).absolutePath(), timeoutSeconds);
    }

    const QString provider = valueOf(parts, {"Provider"}).trimmed();
    // Only Mode=Read, trimmed and in any letter case, is read-only; "ReadWrite" is not.
    const bool readOnly =
        valueOf(parts, {"Mode"}).trimmed().compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0;

    // Providers are matched by substring in this order, and the first matching branch wins.
    if (containsAny(provider, {"Jet.OLEDB", "ACE.OLEDB"})) {
        mapping = mapFile(resolveFile(valueOf(parts, {"Data Source"}), baseFolder), readOnly);
    } else if (containsAny(provider, {"SQLite"})) {
        // Unlike the Jet branch, this one does not check whether the file exists or what kind it
        // is.
        const QString file = resolveFile(valueOf(parts, {"Data Source", "Database"}), baseFolder);
        if (file.isEmpty()) {
            mapping.error = QStringLiteral("The connection string names no database file.");
            return mapping;
        }
        mapping.driver = QStringLiteral("QSQLITE");
        mapping.databaseName = file;
        mapping.readOnly = readOnly;
        if (readOnly)
            mapping.options = QStringLiteral("QSQLITE_OPEN_READONLY");
    } else if (containsAny(provider, {"PostgreSQL", "PGNP", "Npgsql"})) {
        mapping.driver = QStringLiteral("QPSQL");
        mapServer(mapping, parts);
        // A time-out of 0 or less leaves the driver's default.
        if (timeoutSeconds > 0)
            mapping.options = QStringLiteral("connect_timeout=%1").arg(timeoutSeconds);
    } else if (containsAny(provider, {"MySQL", "MariaDB"})) {
        mapping.driver = QStringLiteral("QMYSQL");
        mapServer(mapping, parts);
        if (timeoutSeconds > 0)
            mapping.options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(timeoutSeconds);
    } else if (provider.startsWith(QLatin1String("MSDASQL"), Qt::CaseInsensitive) ||
               (provider.isEmpty() && hasKey(parts, {"Driver", "DSN"}))) {
        // ODBC: the rest of the string is the driver's own.
        QStringList rest;
        // The ODBC string is rebuilt without Provider. A value containing ';' is wrapped in braces
        // so the driver reads it whole: PWD="a;b" becomes PWD={a;b}.
        for (const auto &[key, value] : parts)
            if (key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) != 0)
                rest << key + u'=' + (value.contains(u';') ? u'{' + value + u'}' : value);
        mapping.driver = QStringLiteral("QODBC");
        mapping.databaseName = rest.join(u';');
        mapping.readOnly = readOnly;
    } else if (provider.isEmpty()) {
        mapping.error = QStringLiteral("The connection string names no provider.");
    } else {
        mapping.error = QStringLiteral("The database provider \"%1\" is not available in this "
                                       "program (available: SQLite, PostgreSQL, MySQL, ODBC and "
                                       "Access files).")
                            .arg(provider);
    }
    // Server drivers need a host or a database name; SQLite and ODBC are exempt from this test.
    if (mapping.error.isEmpty() && mapping.driver != QLatin1String("QODBC") &&
        mapping.driver != QLatin1String("QSQLITE") && mapping.databaseName.isEmpty() &&
        mapping.host.isEmpty())
        mapping.error = QStringLiteral("The connection string names no server and no database.");
    // Clearing the driver on any error keeps driver empty whenever error is set, even for errors
    // raised inside mapServer.
    if (!mapping.error.isEmpty())
        mapping.driver.clear();
    return mapping;
}

} // namespace pw
