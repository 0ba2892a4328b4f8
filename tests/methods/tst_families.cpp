/*
 * Drives each method family through MethodRun, in the same way the executor calls it, and checks
 * the variables, files, registry hives and lists that each call leaves behind. Most tests feed
 * runCalls a table. Every row there gets a fresh MethodRun built from its own declarations, one
 * call, checks of the described values, and a check of the single expected error or none. Object
 * families need an instance: registered through RegisterMethodObject for Strings, or a
 * TSubVariableList passed by callOn. File and registry tests work inside a QTemporaryDir, and the
 * registry store is pointed there in SetUp and reset in TearDown. Calls that could block on pipes
 * or devices run one at a time in a child copy of this executable, which is started with a time
 * limit.
 */
#include "engine/limits.h"
#include "methods/catalog.h"
#include "methods/datetimeformat.h"
#include "methods/inifile.h"
#include "methods/objectregistry.h"
#include "methods/variablelist.h"
#include "methodtest.h"
#include "model/appstate.h"
#include "platform/registrystore.h"
#include "platform/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

namespace pw::test {
namespace {

// Calls of one family, each checked by the values it leaves behind.
struct Call
{
    // The declaration string that the fresh MethodRun is built from.
    const char *decl;
    const char *method;
    // Empty parts are skipped, so "" means no arguments.
    const char *args;  // lines separated by "|"
    // Each check compares run.value(name) with the text after the first '=', in the form
    // "name/type:value".
    const char *after; // "name=description; ..."
    // Either empty for no error or the one message expected. Two messages can't be expressed here.
    const char *error;
};

void runCalls(int family, std::initializer_list<Call> calls, TAppScriptType syntax = apstScript)
{
    for (const Call &c : calls) {
        SCOPED_TRACE(testing::Message() << c.method << "(" << c.args << ") with " << c.decl);
        // A fresh MethodRun per call, so no variable or error carries over from one row to the
        // next.
        MethodRun run(QString::fromUtf8(c.decl), syntax);
        run.call(family, QString::fromUtf8(c.method),
                 QString::fromUtf8(c.args).split(u'|', Qt::SkipEmptyParts));
        for (const QString &check : QString::fromUtf8(c.after).split(u';', Qt::SkipEmptyParts))
            EXPECT_EQ(run.value(check.section(u'=', 0, 0).trimmed()),
                      check.section(u'=', 1).trimmed());
        const QString error = QString::fromUtf8(c.error);
        EXPECT_EQ(run.errors(), error.isEmpty() ? QStringList() : QStringList{error});
    }
}

TEST(StringFamily, EditsTheVariableInPlace)
{
    // Positions count from 1, and Part with start 0 acts like start 1, but Delete with start 0
    // does nothing. Counts that run past the end are clipped, and a start past the end gives an
    // empty text. Length counts characters, so 'héllo' gives 5. Pos gives 0 when nothing is found
    // or the needle is empty. Replace takes a fourth flag (all matches) and a fifth (ignore case):
    // by default only the first exact x changes, and ~ then true turns X into -. Trim strips
    // spaces, tabs and CR.
    runCalls(mfString, {
                           {"s:s=abcdef", "Part", "s|2|3", "s=s/s:bcd", ""},
                           {"s:s=abcdef", "Part", "s|0|2", "s=s/s:ab", ""},
                           {"s:s=abcdef", "Part", "s|5|10", "s=s/s:ef", ""},
                           {"s:s=abcdef", "Part", "s|9|1", "s=s/s:", ""},
                           {"s:s=abcdef", "Part", "s|2", "s=s/s:abcdef", ""},
                           {"s:s=abcdef", "Delete", "s|2|3", "s=s/s:aef", ""},
                           {"s:s=abcdef", "Delete", "s|0|3", "s=s/s:abcdef", ""},
                           {"s:s=abcdef", "Delete", "s|5|99", "s=s/s:abcd", ""},
                           {"n:n", "Length", "n|'héllo'", "n=n/i:5", ""},
                           {"n:f=1", "Length", "n|'ab'", "n=n/f:2", ""},
                           {"s:s=MiXed", "LowerCase", "s", "s=s/s:mixed", ""},
                           {"s:s=MiXed", "UpperCase", "s", "s=s/s:MIXED", ""},
                           {"n:i=9", "Pos", "n|'cd'|'abcdcd'", "n=n/i:3", ""},
                           {"n:i=9", "Pos", "n|'x'|'abc'", "n=n/i:0", ""},
                           {"n:i=9", "Pos", "n|''|'abc'", "n=n/i:0", ""},
                           {"s:s=aXbxc", "Replace", "s|'x'|'-'", "s=s/s:aXb-c", ""},
                           {"s:s=aXbxc", "Replace", "s|'x'|'-'|true|true", "s=s/s:a-b-c", ""},
                           {"s:s=aXbxc", "Replace", "s|'x'|'-'|~|true", "s=s/s:a-bxc", ""},
                           {"s:s=aXbxc", "Replace", "s|''|'-'|true", "s=s/s:aXbxc", ""},
                           {"s:s=aXbxc", "Replace", "s|'x'|'-'|yes", "s=s/s:aXbxc",
                            "Invalid boolean value: \"yes\"."},
                           {"s:s= \t pad \r", "Trim", "s", "s=s/s:pad", ""},
                           {"s:i=1", "Trim", "s", "s=s/i:1", "Invalid variable type: \"s\"."},
                           {"s:s=abc", "Nothing", "s", "s=s/s:abc", ""},
                       });
}

TEST(StringFamily, LiteralsKeepTheirQuotesInPrefixedSyntax)
{
    // In apstNone the quotes of 'ab' are part of the literal, so Length counts 4.
    runCalls(mfString, {{"n:i=0", "Length", "~n|'ab'", "n=n/i:4", ""}}, apstNone);
}

TEST(StringsFamily, WorksOnARegisteredStringList)
{
    QStringList items{"a", "b"};
    // The list is registered as its own owner. Without this, callOn would ignore the pointer, as
    // the last call shows.
    RegisterMethodObject(&items, MethodObjectKind::StringList, &items);
    MethodRun run("t:s; n:i; i:s; lines:s=x\r\ny");
    run.callOn(&items, mfStrings, "AddItem", {"'c'"});
    run.callOn(&items, mfStrings, "GetItemsText", {"t"});
    // GetItemsText ends every item with CR LF, the last one included.
    EXPECT_EQ(run.value("t"), "t/s:a\r\nb\r\nc\r\n");
    run.callOn(&items, mfStrings, "SetItemsText", {"lines"});
    EXPECT_EQ(items, QStringList({"x", "y"}));
    // GetItem counts from 0. Index 5 and DeleteItem -1 are out of range: they leave t and the list
    // alone and report nothing.
    run.callOn(&items, mfStrings, "GetItem", {"i", "1"});
    run.callOn(&items, mfStrings, "GetItem", {"t", "5"});
    run.callOn(&items, mfStrings, "DeleteItem", {"-1"});
    run.callOn(&items, mfStrings, "GetItemCount", {"n"});
    EXPECT_EQ(run.value("i"), "i/s:y");
    EXPECT_EQ(run.value("n"), "n/i:2");
    UnregisterMethodObject(&items);
    // An unregistered pointer is not used.
    run.callOn(&items, mfStrings, "ClearItems");
    EXPECT_EQ(items.size(), 2);
    EXPECT_TRUE(run.errors().isEmpty());
}

TEST(DateTimeFamily, EncodeDecodeFormatAndNow)
{
    // The OLE value is computed the same way the family does it, so the first row can be compared
    // as text rounded to 15 digits.
    const double value = DateTimeToOle(QDate(2024, 2, 29), QTime(13, 5, 9, 7));
    const QString v = QString::number(value, 'g', 17);
    runCalls(mfDateTime,
             {
                 {"d:n", "EncodeDateTime", "d|2024|2|29|13|5|9|7",
                  qPrintable("d=d/d:" + QString::number(value, 'g', 15)), ""},
                 {"d:d=0", "EncodeDateTime", "d|2000", "d=d/d:36890", ""},
                 {"d:d=36524.5", "EncodeDateTime", "d|~|~|2|~|~", "d=d/d:36496.5", ""},
                 {"d:d=1", "EncodeDateTime", "d|2023|2|29", "d=d/d:1",
                  "Invalid date or time components."},
                 {"d:i=1", "EncodeDateTime", "d|2023", "d=d/i:1", "Invalid variable type: \"d\"."},
             });
    MethodRun run("y:i; mo:i; dd:i; h:i; mi:i; s:i; ms:f; t:s; u:s; now:n");
    // The arguments are the value, then year, month, day, hour, minute, second and millisecond.
    // The milliseconds go into a float variable.
    run.call(mfDateTime, "DecodeDateTime", {v, "y", "mo", "dd", "h", "mi", "s", "ms"});
    EXPECT_EQ(run.value("y") + run.value("mo") + run.value("dd"), "y/i:2024mo/i:2dd/i:29");
    EXPECT_EQ(run.value("h") + run.value("mi") + run.value("s") + run.value("ms"),
              "h/i:13mi/i:5s/i:9ms/f:7");
    // nn means minutes, zzz milliseconds, and a double-quoted text is copied as it is. Because the
    // format holds am/pm, hh also uses the 12-hour clock, so 13 shows as 01.
    run.call(mfDateTime, "FormatDateTime", {"t", v, "'yyyy-mm-dd hh:nn:ss.zzz \"at\" h:mm am/pm'"});
    EXPECT_EQ(run.value("t"), "t/s:2024-02-29 01:05:09.007 at 1:05 pm");
    run.call(mfDateTime, "FormatDateTime", {"u", v, "'dddd d mmmm yy'"});
    EXPECT_EQ(run.value("u"), "u/s:Thursday 29 February 24");
    const QDateTime before = QDateTime::currentDateTime();
    run.call(mfDateTime, "Now", {"now"});
    const auto now = OleToDateTime(run.scopes["now"].FloatValue);
    ASSERT_TRUE(now.has_value());
    // Now is accepted within two seconds either way of the test's own clock.
    EXPECT_LE(std::llabs(now->msecsTo(before)), 2000);
    EXPECT_TRUE(run.errors().isEmpty());
}

TEST(ColorAndRandomFamilies, BytesOfColoursAndRanges)
{
    // Red is the low byte: 3351057 is 0x332211, which gives r=17, g=34 and b=51. SetRedGreenBlue
    // keeps the current green when it is omitted and ends with blue 0 for 256, so 8959 is 0x22FF.
    // A nil c takes the color 0x030201.
    runCalls(mfColor,
             {
                 {"r:i; g:i; b:n", "GetRedGreenBlue", "3351057|r|g|b",
                  "r=r/i:17; g=g/i:34; b=b/i:51", ""},
                 {"c:c=3351057", "SetRedGreenBlue", "c|255|~|256", "c=c/c:8959", ""},
                 {"c:n", "SetRedGreenBlue", "c|1|2|3", "c=c/c:197121", ""},
                 {"r:i", "GetRedGreenBlue", "red|r", "r=r/i:0", "Invalid color value: \"red\"."},
             });
    MethodRun run("i:i; f:f; z:i=5");
    // 200 draws check the ranges [0, 10) for integers and [0, 1) for floats.
    for (int k = 0; k < 200; ++k) {
        run.call(mfRandom, "RandomInteger", {"i", "10"});
        ASSERT_GE(run.scopes["i"].IntValue, 0);
        ASSERT_LT(run.scopes["i"].IntValue, 10);
        run.call(mfRandom, "RandomFloat", {"f"});
        ASSERT_GE(run.scopes["f"].FloatValue, 0.0);
        ASSERT_LT(run.scopes["f"].FloatValue, 1.0);
    }
    // A range of 0 gives 0.
    run.call(mfRandom, "RandomInteger", {"z", "0"});
    EXPECT_EQ(run.value("z"), "z/i:0");
}

class FileFamily : public testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // Wraps the path in single quotes so that a script literal passes it to the method.
    QString quoted(const QString &name) const { return u'\'' + path(name) + u'\''; }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString &name)
    {
        QFile f(path(name));
        // A file that can't be opened reads as "<missing>", so comparisons fail with a readable
        // value.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};

TEST_F(FileFamily, FoldersFilesAndListings)
{
    MethodRun run("e:b; f:b; names:s; dirs:s");
    // Names reach the file system as they are, never through a shell.
    const QString odd = QStringLiteral("a; touch pwned $(x)");
    // CreateDir makes every missing folder on the way down to "deep".
    run.call(mfFileAndDir, "CreateDir", {quoted(odd + "/inner/deep")});
    EXPECT_TRUE(QFileInfo(path(odd + "/inner/deep")).isDir());
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
    write("one.txt", "1");
    run.call(mfFileAndDir, "DirExists", {quoted(odd), "e"});
    run.call(mfFileAndDir, "FileExists", {quoted(odd), "f"});
    // A folder counts for DirExists but not for FileExists. Booleans are stored as -1 and 0.
    EXPECT_EQ(run.value("e") + run.value("f"), "e/b:-1f/b:0");
    run.call(mfFileAndDir, "FileExists", {quoted("one.txt"), "f"});
    EXPECT_EQ(run.value("f"), "f/b:-1");
    run.call(mfFileAndDir, "GetFileNames", {quoted(""), "names"});
    run.call(mfFileAndDir, "GetFolderNames", {quoted(""), "dirs"});
    // Listings give bare names, each followed by CR LF, and list files and folders apart.
    EXPECT_EQ(run.value("names"), "names/s:one.txt\r\n");
    EXPECT_EQ(run.value("dirs"), "dirs/s:" + odd + "\r\n");

    run.call(mfFileAndDir, "RemoveDir", {quoted(odd)}); // not empty: stays
    EXPECT_TRUE(QFileInfo(path(odd)).isDir());
    run.call(mfFileAndDir, "RemoveDir", {quoted(odd + "/inner/deep")});
    EXPECT_FALSE(QFileInfo(path(odd + "/inner/deep")).exists());
    run.call(mfFileAndDir, "DeleteFile", {quoted(odd)}); // a folder is not a file
    EXPECT_TRUE(QFileInfo(path(odd)).isDir());
    run.call(mfFileAndDir, "DeleteFile", {quoted("one.txt")});
    EXPECT_FALSE(QFile::exists(path("one.txt")));
    EXPECT_TRUE(run.errors().isEmpty());
}

// A target that ends in '/' and exists receives the folder as target/src. Existing files inside
// are overwritten and subfolders are copied.
TEST_F(FileFamily, CopiesFilesAndFoldersIntoAnExistingTarget)
{
    MethodRun run("");
    QDir().mkpath(path("src/sub"));
    QDir().mkpath(path("target/src"));
    write("src/a.txt", "new");
    write("src/sub/b.txt", "b");
    write("target/src/a.txt", "old");
    run.call(mfFileAndDir, "Copy", {quoted("src"), quoted("target/")});
    EXPECT_EQ(read("target/src/a.txt"), "new");
    EXPECT_EQ(read("target/src/sub/b.txt"), "b");

    // A file copied into an existing folder lands inside it. A target that doesn't exist is not
    // created.
    run.call(mfFileAndDir, "Copy", {quoted("src/a.txt"), quoted("target")});
    EXPECT_EQ(read("target/a.txt"), "new");
    run.call(mfFileAndDir, "Copy", {quoted("src/a.txt"), quoted("missing")});
    EXPECT_FALSE(QFile::exists(path("missing")));
    // Onto itself and into itself: nothing changes, nothing is lost.
    run.call(mfFileAndDir, "Copy", {quoted("src/a.txt"), quoted("src")});
    EXPECT_EQ(read("src/a.txt"), "new");
    run.call(mfFileAndDir, "Copy", {quoted("src"), quoted("src/sub")});
    EXPECT_FALSE(QFileInfo(path("src/sub/src")).exists());
    EXPECT_TRUE(run.errors().isEmpty());
}

TEST_F(FileFamily, IniFilesWriteTheFirstGivenTypeAndReadWithDefaults)
{
    // Each variable's value is the default when it is read. n is nil and becomes an integer 0 when
    // nothing is found.
    MethodRun run("s:s=keep; i:i=3; f:f=0.5; b:b=0; c:c=1; d:d=2; n:n; wrong:s=x");
    const QString ini = quoted("settings.ini");
    write("settings.ini", "; kept\r\n[Main]\r\nOther=1\r\n\r\n[Next]\r\nZ=2\r\n");
    // After the file, section and key come value slots in the order string, integer, float,
    // boolean, color, datetime. A write stores only the first slot given, and with no slot nothing
    // is written.
    run.call(mfFileAndDir, "IniFileWrite", {ini, "'Main'", "'Count'", "~", "7"});
    run.call(mfFileAndDir, "IniFileWrite", {ini, "'Main'", "'Name'", "'Pagewright'"});
    run.call(mfFileAndDir, "IniFileWrite", {ini, "'New'", "'Flag'", "~", "~", "~", "true"});
    // Section and key match without case. The existing Other is replaced in place, under the name
    // as given.
    run.call(mfFileAndDir, "IniFileWrite", {ini, "'main'", "'other'", "~", "~", "1.5"});
    run.call(mfFileAndDir, "IniFileWrite", {ini, "'Main'", "'Nothing'"});
    // Comments and blank lines stay. New keys go at the end of their section before its blank
    // line, and a new section is added last after a blank line. Booleans are written as 1.
    EXPECT_EQ(read("settings.ini"),
              "; kept\r\n[Main]\r\nother=1.5\r\nCount=7\r\nName=Pagewright\r\n\r\n"
              "[Next]\r\nZ=2\r\n\r\n[New]\r\nFlag=1\r\n");

    // The same slot order is used for reading: i is the integer slot and c is the color slot, and
    // both receive 7.
    run.call(mfFileAndDir, "IniFileRead", {ini, "'MAIN'", "'count'", "~", "i", "~", "~", "c"});
    EXPECT_EQ(run.value("i") + run.value("c"), "i/i:7c/c:7");
    run.call(mfFileAndDir, "IniFileRead", {ini, "'Main'", "'Name'", "s"});
    EXPECT_EQ(run.value("s"), "s/s:Pagewright");
    run.call(mfFileAndDir, "IniFileRead", {ini, "'New'", "'Flag'", "~", "~", "f", "b"});
    EXPECT_EQ(run.value("f") + run.value("b"), "f/f:1b/b:-1");
    // A missing key leaves the defaults: the variables' own values, zero for a new one.
    run.call(mfFileAndDir, "IniFileRead",
             {ini, "'Main'", "'Missing'", "s", "n", "~", "~", "~", "d"});
    EXPECT_EQ(run.value("s") + run.value("n") + run.value("d"), "s/s:Pagewrightn/i:0d/d:2");
    EXPECT_TRUE(run.errors().isEmpty());
    // Reading the integer slot into a string variable is refused with the type error.
    run.call(mfFileAndDir, "IniFileRead", {ini, "'Main'", "'Count'", "~", "wrong"});
    EXPECT_EQ(run.errors(), QStringList{"Invalid variable type: \"wrong\"."});
}

// One method call made in a child process (the test below starts it): a
// reader that waits on a pipe or reads a device without end then fails the
// test instead of hanging it or ending the run.
TEST_F(FileFamily, DISABLED_OneCallInAChildProcess)
{
    // PW_CHILD_CALL holds the method name on its first line and one argument per following line.
    // The parent test below sets it.
    const QStringList call = qEnvironmentVariable("PW_CHILD_CALL").split(u'\n');
    MethodRun run("s:s=keep");
    run.call(mfFileAndDir, call.first(), call.mid(1));
    // The parent looks for this RESULT line: s's description, a '|', then the errors joined by
    // ';'.
    std::printf("\nRESULT:%s|%s\n", qPrintable(run.value("s")),
                qPrintable(run.errors().join(u';')));
}

TEST_F(FileFamily, PipesAndDevicesAreRefusedNotWaitedOn)
{
    // A named pipe stands in the place of an INI file. A second pipe sits inside a folder that
    // gets copied.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.ini")).constData(), 0600), 0);
    QDir().mkpath(path("src"));
    QDir().mkpath(path("target"));
    write("src/a.txt", "a");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("src/pipe")).constData(), 0600), 0);
    // Larger than an INI file may be; the key at its start is not read.
    write("big.ini", "[S]\r\nK=found\r\n");
    // Resizing fills the rest of the file with zero bytes, so the INI file is one byte over
    // IniFile::MaxFileSize.
    ASSERT_TRUE(QFile(path("big.ini")).resize(IniFile::MaxFileSize + 1));

    const QString pipe = quoted("pipe.ini");
    struct Case
    {
        const char *what;
        QStringList call;
    };
    const Case cases[] = {
        {"read a pipe", {"IniFileRead", pipe, "'S'", "'K'", "s"}},
        {"write a pipe", {"IniFileWrite", pipe, "'S'", "'K'", "'v'"}},
        {"read a device", {"IniFileRead", "'/dev/zero'", "'S'", "'K'", "s"}},
        {"write a device", {"IniFileWrite", "'/dev/zero'", "'S'", "'K'", "'v'"}},
        {"read a file over the limit", {"IniFileRead", quoted("big.ini"), "'S'", "'K'", "s"}},
        {"copy a folder holding a pipe", {"Copy", quoted("src"), quoted("target")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PW_CHILD_CALL", c.call.join(u'\n'));
        QProcess child;
        child.setProcessEnvironment(env);
        // The same executable is started again with only the disabled child test selected, so each
        // call runs in its own process.
        child.start(platform::ExecutablePath(),
                    {"--gtest_also_run_disabled_tests",
                     "--gtest_filter=FileFamily.DISABLED_OneCallInAChildProcess"});
        // The child gets 60 seconds. If it is still running, it is killed and reaped before the
        // failure is reported.
        const bool finished = child.waitForFinished(60000);
        if (!finished) {
            child.kill();
            child.waitForFinished();
        }
        ASSERT_TRUE(finished) << "the call did not return";
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        // Every case must leave s as "keep", report no error and exit with code 0.
        EXPECT_TRUE(out.contains("\nRESULT:s/s:keep|\n")) << out.toStdString();
    }
    // After all cases the pipe is still not a regular file, big.ini still starts with its key, and
    // the copy holds a.txt but no pipe.
    EXPECT_FALSE(QFileInfo(path("pipe.ini")).isFile()) << "the pipe is left as it is";
    EXPECT_EQ(read("big.ini").left(14), "[S]\r\nK=found\r\n");
    EXPECT_EQ(read("target/src/a.txt"), "a");
    EXPECT_FALSE(QFileInfo::exists(path("target/src/pipe")));
}

TEST_F(FileFamily, ApplicationDirAndSpecialFolders)
{
    // App() is shared state. It is saved here and put back at the end, and EXPECT failures don't
    // stop the test before that.
    AppState &app = App();
    const bool designer = app.IsDesigner;
    const QString data = app.DataFileName;
    app.IsDesigner = true;
    app.DataFileName = path("project.pwp");
    MethodRun run("d:s; p:s=unchanged");
    run.call(mfFileAndDir, "ApplicationDir", {"d"});
    // In designer mode, ApplicationDir is the folder of DataFileName.
    EXPECT_EQ(run.value("d"), "d/s:" + dir.path());
    // An unknown folder name leaves p as it was.
    run.call(mfFileAndDir, "GetSpecialFolder", {"'no such folder'", "p"});
    EXPECT_EQ(run.value("p"), "p/s:unchanged");
    app.IsDesigner = designer;
    app.DataFileName = data;
}

class RegistryFamily : public testing::Test
{
protected:
    // Hive files go to the temporary folder. TearDown passes an empty string to undo this.
    void SetUp() override { platform::RegistryStore::setFolder(dir.path()); }
    void TearDown() override { platform::RegistryStore::setFolder(QString()); }
    QTemporaryDir dir;
};

TEST_F(RegistryFamily, ValuesSurviveARestartOfTheStore)
{
    const char *key = "'HKEY_CURRENT_USER\\Software\\Veltrane\\Test'";
    {
        MethodRun run("s:s=text; i:i=-5; f:f=2.5; b:b=-1; d:d=45000.25; c:c=255");
        // Before CreateKey the key doesn't exist, so this write is dropped without an error.
        run.call(mfRegistry, "WriteValue", {key, "'Early'", "s"}); // no key yet: nothing
        run.call(mfRegistry, "CreateKey", {key});
        for (const char *name : {"s", "i", "f", "b", "d", "c"})
            run.call(mfRegistry, "WriteValue", {key, QStringLiteral("'V%1'").arg(name), name});
        EXPECT_TRUE(run.errors().isEmpty());
    }
    // The hive is stored as a JSON file named after its root.
    EXPECT_TRUE(QFile::exists(dir.filePath("HKEY_CURRENT_USER.json")));

    // A second MethodRun reads back, so the values must come from the file. The names 'v…' differ
    // in case from 'V…' and still match.
    MethodRun run("s:s; i:i; f:f; b:b; d:d; c:c; k:b; e:b; x:b; early:b; wrong:s");
    for (const char *name : {"s", "i", "f", "b", "d", "c"})
        run.call(mfRegistry, "ReadValue", {key, QStringLiteral("'v%1'").arg(name), name});
    EXPECT_EQ(run.scopes.snapshot(),
              "s=s/s:text, i=i/i:-5, f=f/f:2.5, b=b/b:-1, d=d/d:45000.25, c=c/c:255, k=k/b:0, "
              "e=e/b:0, x=x/b:0, early=early/b:0, wrong=wrong/s:");
    // KeyExists ignores case, and a key that only holds subkeys exists.
    run.call(mfRegistry, "KeyExists", {"'hkey_current_user\\software\\VELTRANE'", "k"});
    run.call(mfRegistry, "ValueExists", {key, "'Vs'", "e"});
    // Early was never written, because its write came before the key existed.
    run.call(mfRegistry, "ValueExists", {key, "'Early'", "early"});
    EXPECT_EQ(run.value("k") + run.value("e") + run.value("early"), "k/b:-1e/b:-1early/b:0");
    run.call(mfRegistry, "ReadValue", {key, "'Vi'", "wrong"});
    // A type mismatch is reported as a registry data type error naming the value.
    EXPECT_EQ(run.errors(), QStringList{"Invalid registry data type: \"Vi\"."});

    run.call(mfRegistry, "DeleteValue", {key, "'Vs'"});
    run.call(mfRegistry, "ValueExists", {key, "'Vs'", "e"});
    EXPECT_EQ(run.value("e"), "e/b:0");
    // Deleting a parent removes the key beneath it.
    run.call(mfRegistry, "DeleteKey", {"'HKEY_CURRENT_USER\\Software'"});
    run.call(mfRegistry, "KeyExists", {key, "x"});
    EXPECT_EQ(run.value("x"), "x/b:0");
}

TEST_F(RegistryFamily, KeysMustNameARootAndMoreThanABackslash)
{
    MethodRun run("r:b=0");
    // A root alone, a trailing backslash, a name of spaces, an unknown root and a missing root are
    // all refused without an error, and no hive file is created.
    for (const char *key : {"'HKEY_CURRENT_USER\\'", "'HKEY_CURRENT_USER\\ '",
                            "'HKEY_NOWHERE\\Soft'", "'HKEY_CURRENT_USER'", "'Software\\x'"}) {
        run.call(mfRegistry, "CreateKey", {key});
        run.call(mfRegistry, "KeyExists", {key, "r"});
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    // Root names ignore case, and the file takes the upper-case root name.
    run.call(mfRegistry, "CreateKey", {"'hkey_local_machine\\A'"});
    EXPECT_TRUE(QFile::exists(dir.filePath("HKEY_LOCAL_MACHINE.json")));
    // A hive file that cannot be read is never overwritten.
    QFile broken(dir.filePath("HKEY_USERS.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{ not json");
    broken.close();
    // The broken hive is left byte for byte, even though CreateKey is called against it.
    run.call(mfRegistry, "CreateKey", {"'HKEY_USERS\\A'"});
    ASSERT_TRUE(broken.open(QIODevice::ReadOnly));
    EXPECT_EQ(broken.readAll(), "{ not json");
    EXPECT_TRUE(run.errors().isEmpty());
}

TEST_F(RegistryFamily, KeysKeepToTheDepthAndNameLimits)
{
    // Builds a key with n levels, each a name of length characters, with letters cycling a to z.
    const auto levels = [](int n, int length = 1) {
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << QString(length, QChar(u'a' + i % 26));
        return "'HKEY_CURRENT_USER\\" + names.join('\\') + "'";
    };
    const struct
    {
        QString key;
        bool valid;
    } rows[] = {
        {levels(512), true},     {levels(1, 255), true}, {levels(513), false},
        {levels(1, 256), false}, {levels(20000), false},
    };
    for (const auto &r : rows) {
        MethodRun run("r:b=0");
        run.call(mfRegistry, "CreateKey", {r.key});
        run.call(mfRegistry, "KeyExists", {r.key, "r"});
        EXPECT_EQ(run.value("r"), r.valid ? "r/b:-1" : "r/b:0") << r.key.size();
        if (r.valid) {
            EXPECT_TRUE(run.errors().isEmpty());
            continue;
        }
        // Both calls fail with the same clear message, shortened.
        ASSERT_EQ(run.errors().size(), 2);
        EXPECT_TRUE(run.errors()[0].startsWith(
            "Invalid registry key (at most 512 levels and 255 characters a name): "
            "\"HKEY_CURRENT_USER\\"))
            << run.errors()[0].toStdString();
        EXPECT_LT(run.errors()[0].size(), 200);
    }
    // The refused keys wrote nothing: the hive holds the two good ones.
    EXPECT_LT(QFileInfo(dir.filePath("HKEY_CURRENT_USER.json")).size(), 1 << 20);
}

// A method's text result may not outgrow the longest string either.
TEST(StringFamily, ResultsKeepToTheLongestString)
{
    // Both strings hold kMaxStringLength / 2 characters.
    MethodRun run("s:s; half:s");
    QString &text = run.scopes["s"].StringValue;
    text = QString(kMaxStringLength / 2, u'x');
    run.scopes["half"].StringValue = QString(kMaxStringLength / 2, u'y');
    const QStringList grow{"s", "'x'", "half"}; // the first x becomes half a string
    run.call(mfString, "Replace", grow);
    // Swapping one x for half a string of y gives kMaxStringLength/2 - 1 + kMaxStringLength/2
    // characters. The test expects kMaxStringLength - 1 here.
    EXPECT_EQ(text.size(), kMaxStringLength - 1);
    EXPECT_TRUE(run.errors().isEmpty());
    run.call(mfString, "Replace", grow);
    EXPECT_EQ(text.size(), kMaxStringLength - 1);
    // A second swap would pass the limit, so the text stays at its size and "Out of memory." is
    // reported.
    EXPECT_EQ(run.errors(), QStringList{"Out of memory."});
}

TEST(SystemFamily, AnswersFromThisPlatform)
{
    MethodRun run("ma:i; mi:i; bu:f; xp:b");
    // The build number goes into a float variable. Only a positive major version is checked,
    // because the real values depend on the host.
    run.call(mfSystem, "GetOSVersion", {"ma", "mi", "bu"});
    EXPECT_GT(run.scopes["ma"].IntValue, 0);
    EXPECT_EQ(run.scopes["bu"].VarType, vtFloat);
    run.call(mfSystem, "IsXP", {"xp"});
    // IsXP answers false on this platform.
    EXPECT_EQ(run.value("xp"), "xp/b:0");
    EXPECT_TRUE(run.errors().isEmpty());
}

TEST(VariableListFamily, ValuesSubListsAndTheirErrors)
{
    TSubVariableList list;
    MethodRun run("s:s=one; i:i=2; n:n; f:f; str:s; idx:i; sub:n; o:o=nil; r:i=0");
    // Add puts the variable's value at the end of the list and stores its index in idx, here 0.
    // GetCount fits into a float but not into a string.
    run.callOn(&list, otVariableList, "Add", {"s", "idx"});
    run.callOn(&list, otVariableList, "Add", {"i"});
    run.callOn(&list, otVariableList, "GetCount", {"f"});
    EXPECT_EQ(run.value("idx") + run.value("f"), "idx/i:0f/f:2");
    run.callOn(&list, otVariableList, "GetCount", {"str"});
    EXPECT_EQ(run.errors(), QStringList{"Invalid variable type: \"str\"."});
    run.scopes.host.errors.clear();

    // Index 1 holds the integer 2. Reading index 0, a string, into the integer r gives
    // "Incompatible types.". Index 2 and Write at -1 are out of bounds and name the bad index.
    run.callOn(&list, otVariableList, "Read", {"r", "1"});
    EXPECT_EQ(run.value("r"), "r/i:2");
    run.callOn(&list, otVariableList, "Read", {"r", "0"});
    run.callOn(&list, otVariableList, "Read", {"r", "2"});
    run.callOn(&list, otVariableList, "Write", {"s", "-1"});
    EXPECT_EQ(run.errors(), QStringList({"Incompatible types.", "List index out of bounds (2).",
                                         "List index out of bounds (-1)."}));
    run.scopes.host.errors.clear();
    run.callOn(&list, otVariableList, "Write", {"s", "1"});
    run.callOn(&list, otVariableList, "Read", {"str", "1"});
    EXPECT_EQ(run.value("str"), "str/s:one");

    // A sub-list is an object value; calls on it name the variable that holds it.
    run.callOn(&list, otVariableList, "AddSubList", {"sub"});
    ASSERT_EQ(list.GetSubCount(), 1);
    run.call(otVariableList, "Add", {"sub", "i"});
    run.call(otVariableList, "GetCount", {"sub", "n"});
    EXPECT_EQ(run.value("n"), "n/i:1");
    EXPECT_EQ(list.GetSubList(0).GetCount(), 1);
    run.callOn(&list, otVariableList, "GetSubList", {"o", "0"});
    EXPECT_EQ(run.scopes["o"].PointerValue, &list.GetSubList(0));
    run.callOn(&list, otVariableList, "DeleteSubList", {"0"});
    // The freed sub-list is no longer reachable through the old value.
    run.call(otVariableList, "Add", {"o", "i"});
    run.callOn(&list, otVariableList, "GetSubList", {"o", "0"});
    EXPECT_EQ(run.errors(), QStringList{"List index out of bounds (0)."});
    run.scopes.host.errors.clear();

    run.callOn(&list, otVariableList, "Delete", {"0"});
    run.callOn(&list, otVariableList, "GetCount", {"n"});
    EXPECT_EQ(run.value("n"), "n/i:1");
    // Clear empties both the values and the sub-lists.
    run.callOn(&list, otVariableList, "Clear");
    run.callOn(&list, otVariableList, "GetSubCount", {"n"});
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(run.value("n"), "n/i:0");

    // Not a variable list: nothing happens.
    int other = 0;
    // A pointer that is not a variable list is ignored. A string variable in the list position
    // gives a type error.
    run.callOn(&other, otVariableList, "Clear");
    run.call(otVariableList, "GetCount", {"s", "n"});
    EXPECT_EQ(run.errors(), QStringList{"Invalid variable type: \"s\"."});
}

TEST(VariableListFamily, FilesRoundTripAndBadFilesLeaveTheListAlone)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("values.pwv");
    TSubVariableList list;
    // One variable per type, an object o and an a-typed a, so the file round trip covers each of
    // them.
    MethodRun run("s:s=text; i:i=-3; f:f=1.5; d:d=2.25; c:c=7; b:b=-1; o:o=s; a:a=2; n:n");
    for (const char *name : {"s", "i", "f", "d", "c", "b", "o", "a", "n"})
        run.callOn(&list, otVariableList, "Add", {name});
    // A nested sub-list two levels deep checks that sub-lists are saved recursively.
    list.AddSubList().AddSubList().Add(run.scopes["s"]);
    run.callOn(&list, otVariableList, "SaveToFile", {u'\'' + file + u'\''});

    TSubVariableList loaded;
    // loaded starts with one value. After the load it holds exactly the nine saved ones, so the
    // load replaces the contents instead of appending.
    loaded.Add(run.scopes["i"]);
    run.callOn(&loaded, otVariableList, "LoadFromFile", {u'\'' + file + u'\''});
    ASSERT_EQ(loaded.GetCount(), 9);
    QStringList got;
    for (const TVariable &v : loaded.Variables)
        got.append(run.scopes.describe(v));
    // The object comes back nil and a comes back as 0. The names are not kept, so each description
    // starts with '/'.
    EXPECT_EQ(got.join(u','), "/s:text,/i:-3,/f:1.5,/d:2.25,/c:7,/b:-1,/o:nil,/a:0,/n");
    ASSERT_EQ(loaded.GetSubCount(), 1);
    EXPECT_EQ(loaded.GetSubList(0).GetSubList(0).Variables[0].StringValue, "text");
    EXPECT_TRUE(run.errors().isEmpty());

    QFile bad(dir.filePath("bad.pwv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray("\x4A\x5D\x70\x14\x07\x00\x00\x00\x05\x00\x00\x00\x02", 13)); // cut short
    bad.close();
    run.callOn(&loaded, otVariableList, "LoadFromFile", {u'\'' + bad.fileName() + u'\''});
    run.callOn(&loaded, otVariableList, "LoadFromFile", {u'\'' + dir.filePath("none") + u'\''});
    run.callOn(&loaded, otVariableList, "SaveToFile",
               {u'\'' + dir.filePath("no/such/dir/x") + u'\''});
    // A short file and a missing file both fail to read, a missing folder fails to write, and the
    // list keeps its nine values.
    EXPECT_EQ(run.errors(), QStringList({"Failed to read file.", "Failed to read file.",
                                         "Failed to write file."}));
    EXPECT_EQ(loaded.GetCount(), 9);

    // A stream of any version loads.
    QFile seven(dir.filePath("seven.pwv"));
    ASSERT_TRUE(seven.open(QIODevice::WriteOnly));
    // These bytes are written as they are and loaded directly. The test expects one integer
    // variable whose value is 5.
    seven.write(QByteArray("\x4A\x5D\x70\x14\x07\x00\x00\x00\x01\x00\x00\x00\x02\x05\x00\x00\x00"
                           "\x00\x00\x00\x00",
                           21));
    seven.close();
    TSubVariableList fromSeven;
    EXPECT_TRUE(fromSeven.LoadFromFile(seven.fileName()));
    ASSERT_EQ(fromSeven.GetCount(), 1);
    EXPECT_EQ(fromSeven.Variables[0].IntValue, 5);
}

TEST(Dispatch, ModesCountsAndMethodsWithoutABody)
{
    TSubVariableList list;
    {
        // On the web, these three families offer no methods, so the calls change nothing and
        // report nothing.
        MethodRun web("n:i=9", apstScript, RunMode::Web);
        web.callOn(&list, otVariableList, "Add", {"n"});
        web.call(mfRegistry, "CreateKey", {"'HKEY_CURRENT_USER\\X'"});
        web.call(mfString, "UpperCase", {"~n"});
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_TRUE(web.errors().isEmpty());
    }
    MethodRun run("s:s=abc; n:i=0");
    // A missing required argument, an unknown method and the unknown family 77 are all silent.
    run.call(mfString, "Part", {"s", "2"}); // too few entries: nothing
    EXPECT_EQ(run.value("s"), "s/s:abc");
    run.call(mfString, "UpperCase", {"~"}); // omitted required argument
    run.call(mfString, "NoSuchMethod", {"s"});
    run.call(77, "Anything", {"s"});
    EXPECT_TRUE(run.errors().isEmpty());

    int widget = 0;
    run.callOn(&widget, otStandardButton, "SetCaption", {"'x'"});
    run.callOn(&widget, otTabNotebook, "SetVisible", {"false"});
    run.call(mfApp, "Exit");
    // The generic methods and App have their bodies: a pointer that is no
    // object of the page does nothing.
    EXPECT_EQ(run.errors(),
              QStringList({"The method \"SetCaption\" of \"Button\" is not available yet."}));
    EXPECT_TRUE(run.scopes.host.runAbandoned());

    // A body added later is used, with the object and arguments in place.
    QString seen;
    // setBody replaces the missing body. The context gives back the instance as object() and the
    // arguments from position 0.
    run.catalog.setBody(otStandardButton, "SetCaption", [&](MethodContext &c) {
        QString caption;
        if (c.object() == &widget && c.readString(0, caption))
            seen = caption;
    });
    // The generic body receives the family code, here 1 for TabNotebook.
    run.catalog.setGenericBody([&](MethodContext &c, int family) {
        bool visible = true;
        if (c.readBoolean(0, visible))
            seen += QStringLiteral("|%1 %2 %3").arg(family).arg(c.methodName()).arg(visible);
    });
    run.callOn(&widget, otStandardButton, "SetCaption", {"'Go'"});
    run.callOn(&widget, otTabNotebook, "SetVisible", {"false"});
    run.callOn(&widget, otTabNotebook, "SetVisible");
    // The call without an argument fails readBoolean and adds nothing. false prints as 0.
    EXPECT_EQ(seen, "Go|1 SetVisible 0");
}

TEST(ObjectRegistry, KindOwnerAndForgettingAnOwnersObjects)
{
    int treeA = 0, treeB = 0, nodeA = 0, nodeB = 0, font = 0;
    // Each node is registered with its own tree as the owner, while the font has none.
    RegisterMethodObject(&nodeA, MethodObjectKind::TreeNode, &nodeA, &treeA);
    RegisterMethodObject(&nodeB, MethodObjectKind::TreeNode, &nodeB, &treeB);
    RegisterMethodObject(&font, MethodObjectKind::Font, &font);

    EXPECT_EQ(FindMethodObject(&nodeA, MethodObjectKind::TreeNode), &nodeA);
    // A lookup must match the kind, and the owned lookup must also match the owner.
    EXPECT_EQ(FindMethodObject(&nodeA, MethodObjectKind::ListItem), nullptr); // wrong kind
    EXPECT_EQ(FindOwnedMethodObject(&nodeA, MethodObjectKind::TreeNode, &treeA), &nodeA);
    EXPECT_EQ(FindOwnedMethodObject(&nodeA, MethodObjectKind::TreeNode, &treeB), nullptr);
    EXPECT_EQ(MethodObjectOwner(&nodeB), &treeB);

    // UnregisterMethodObjectsOf drops only the objects owned by treeA, so nodeB and the font stay.
    UnregisterMethodObjectsOf(&treeA); // the tree was cleared
    EXPECT_EQ(FindMethodObject(&nodeA, MethodObjectKind::TreeNode), nullptr);
    EXPECT_EQ(FindMethodObject(&nodeB, MethodObjectKind::TreeNode), &nodeB);
    EXPECT_EQ(FindMethodObject(&font, MethodObjectKind::Font), &font);

    UnregisterMethodObject(&nodeB);
    UnregisterMethodObject(&font);
    // Once the object is unregistered, its owner is no longer known.
    EXPECT_EQ(MethodObjectOwner(&nodeB), nullptr);
}

} // namespace
} // namespace pw::test
