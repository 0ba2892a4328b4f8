// Connection strings to drivers: the one table of the README, case by case.

#include "database/connectionstring.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pw;

namespace {

// ASSERT_TRUE in a void helper only returns from it; the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ConnectionString, ParsesKeysQuotesAndRefusesMalformedText)
{
    // Double quotes keep the ; in a;b, single quotes turn '' into ', the empty segment between ;;
    // is dropped, and spaces around keys and values are trimmed, leaving four pairs.
    const auto parts =
        ParseConnectionString("Provider=X; Data Source=\"a;b\" ;Password='it''s';;User ID = u");
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 4);
    EXPECT_EQ((*parts)[1].second, "a;b");
    EXPECT_EQ((*parts)[2].second, "it's");
    EXPECT_EQ((*parts)[3].first, "User ID");
    EXPECT_EQ((*parts)[3].second, "u");
    // Refused: a key without =, a trailing segment without =, an empty key, and an unclosed quote.
    for (const char *bad : {"Provider", "Provider=X;garbage", "=x", "Password=\"open"})
        EXPECT_FALSE(ParseConnectionString(bad)) << bad;
}

TEST(ConnectionString, MapsProvidersToDrivers)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    // The mapping probes these files by content: an SQLite header padded with zeros, a zeroed
    // block with the Jet signature text at byte 4, and plain text.
    writeFile(base + "/data.db", QByteArray("SQLite format 3\0", 16) + QByteArray(100, 0));
    QByteArray jet(64, 0);
    jet.replace(4, 15, "Standard Jet DB");
    writeFile(base + "/old.mdb", jet);
    writeFile(base + "/notes.txt", "just text, not a database");

    struct Row
    {
        const char *text;
        // When empty, only errorPart is checked.
        const char *driver; // "" = refused
        const char *database;
        const char *host;
        int port;
        const char *user;
        bool readOnly;
        const char *errorPart;
    };
    // Worked cases: Jet naming a file with an SQLite header still gives QSQLITE, so the content
    // decides; ACE with a Jet file goes to QODBC through MDBTools, read-only; a not yet existing
    // new.db is accepted; Server=h:6000 splits into host h and port 6000; port -1 means none
    // given.
    const Row rows[] = {
        {"Provider=SQLite;Data Source=data.db", "QSQLITE", "/data.db", "", -1, "", false, ""},
        {"Provider=SQLite;Data Source=new.db;Mode=Read", "QSQLITE", "/new.db", "", -1, "", true,
         ""},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=data.db", "QSQLITE", "/data.db", "", -1, "",
         false, ""},
        {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=old.mdb", "QODBC",
         "DRIVER={MDBTools};DBQ=", "", -1, "", true, ""},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=notes.txt", "", "", "", -1, "", false,
         "not a database file"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=gone.mdb", "", "", "", -1, "", false,
         "can not be found"},
        {"Provider=PostgreSQL;Data Source=db.example;Initial Catalog=sales;User ID=ann;"
         "Password=s3cret;Port=5433",
         "QPSQL", "sales", "db.example", 5433, "ann", false, ""},
        {"Provider=PostgreSQL OLE DB Provider;Server=h:6000;Database=d;UID=u;PWD=p", "QPSQL", "d",
         "h", 6000, "u", false, ""},
        {"Provider=MySQLProv;Host=m;Database=shop;User=root;Password=x", "QMYSQL", "shop", "m", -1,
         "root", false, ""},
        {"Provider=MSDASQL;DSN=inventory;UID=u", "QODBC", "DSN=inventory;UID=u", "", -1, "", false,
         ""},
        {"Driver={MDBTools};DBQ=/x.mdb", "QODBC", "Driver={MDBTools};DBQ=/x.mdb", "", -1, "", false,
         ""},
        {"Provider=SQLOLEDB.1;Data Source=srv;Password=hidden", "", "", "", -1, "", false,
         "\"SQLOLEDB.1\" is not available"},
        {"Provider=PostgreSQL;Server=h;Port=abc", "", "", "", -1, "", false, "not a port"},
        {"Data Source=x", "", "", "", -1, "", false, "no provider"},
        {"Provider=PostgreSQL;Password=hidden;oops", "", "", "", -1, "", false, "malformed"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        const ConnectionSpec s = MapConnectionString(QString::fromUtf8(r.text), base);
        EXPECT_EQ(s.driver, r.driver);
        // An expected driver requires an empty error and every field to match.
        if (*r.driver) {
            EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
            // A leading / means a path under base, compared exactly; otherwise a prefix, since for
            // ODBC a path follows DBQ=.
            if (QString(r.database).startsWith('/'))
                EXPECT_EQ(s.databaseName, base + r.database);
            else
                EXPECT_TRUE(s.databaseName.startsWith(r.database)) << s.databaseName.toStdString();
            EXPECT_EQ(s.host, r.host);
            EXPECT_EQ(s.port, r.port);
            EXPECT_EQ(s.userName, r.user);
            EXPECT_EQ(s.readOnly, r.readOnly);
        } else {
            // Every refused row that has a password uses the word hidden, which the next check
            // looks for.
            EXPECT_TRUE(s.error.contains(r.errorPart)) << s.error.toStdString();
            // A refusal never repeats a password.
            EXPECT_FALSE(s.error.contains("hidden"));
        }
    }
}

TEST(ConnectionString, DataLinkFileGivesItsString)
{
    QTemporaryDir dir;
    const QString udl = dir.path() + "/sales.udl";
    const QString content = "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                            "Provider=SQLite;Data Source=sales.db\r\n";
    // UTF-16 with the FF FE byte-order mark, followed by the code units of content.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char *>(content.utf16()), content.size() * 2);
    writeFile(udl, utf16);
    // The key matches without regard to case; Data Source resolves against the data-link file's
    // folder, not the base /elsewhere.
    const ConnectionSpec s = MapConnectionString("FILE NAME=" + udl, "/elsewhere");
    EXPECT_EQ(s.driver, "QSQLITE");
    EXPECT_EQ(s.databaseName, dir.path() + "/sales.db");

    // Only comment lines after the section header: the file holds no connection string.
    writeFile(udl, "[oledb]\n; only a comment\n");
    EXPECT_TRUE(MapConnectionString("File Name=" + udl, {}).error.contains("no connection string"));
    EXPECT_TRUE(MapConnectionString("File Name=" + dir.path() + "/none.udl", {})
                    .error.contains("can not be read"));
    // A pipe named as the data-link file is refused, not waited on.
    const QString fifo = dir.path() + "/pipe.udl";
    // mkfifo makes a named pipe; opening it for reading would block until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(MapConnectionString("File Name=" + fifo, {}).error.contains("can not be read"));
}
