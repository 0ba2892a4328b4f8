#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace pw {

// What a connection string asks for, in the terms of a Qt SQL driver.
struct ConnectionSpec
{
    QString driver;       // QSQLITE, QPSQL, QMYSQL, QODBC; empty when error is set
    QString databaseName; // a file, a database on a server, or an ODBC string
    QString host;
    int port = -1;
    QString userName;
    QString password; // never logged or shown
    QString options;  // the driver's connect options
    bool readOnly = false;
    QString error; // why the string cannot be served, without any password
};

// The key=value parts of a connection string in order; keys keep their
// spelling. Values may be quoted with " or ' (a doubled quote stands for
// itself). Null for a malformed string (a part without "=").
std::optional<QList<QPair<QString, QString>>> ParseConnectionString(const QString &text);

// Maps a connection string to a driver. Relative file paths are taken from
// baseFolder. A "File Name" key reads the data-link file it names and maps
// the string found there. timeoutSeconds is the connection's time-out
// (0 = the driver's default).
ConnectionSpec MapConnectionString(const QString &text, const QString &baseFolder,
                                   int timeoutSeconds = 0);

// What a database file is, by its first bytes.
enum class DatabaseFileKind
{
    Missing,
    SQLite, // also an empty file: a new SQLite database
    Access,
    Other
};
DatabaseFileKind DetectDatabaseFile(const QString &path);

// The connection string of a data-link file: UTF-16 (with a byte-order mark)
// or 8-bit text, an "[oledb]" section, comment lines starting with ";", and
// the string on the first other line. Null with error set when it has none.
std::optional<QString> ReadDataLinkFile(const QString &path, QString *error);

} // namespace pw
