/*
 * Tests platform helpers. They cover the version block embedded in the executable (built-in
 * values, encoding, decoding, search past decoys, in-place patching) and the designer file-name
 * check. They also cover the OS version gate, stored-path conversion, system error codes and the
 * window-handle argument. The registry store is checked for refusing hive files that are not
 * regular or are too large, and shell targets for being resolved and launched. Tests that change
 * process-wide state, such as the registry store folder and PATH, set it back at the end.
 */
#include "platform/registrystore.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/versionblock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <thread>

using namespace pw::platform;

TEST(VersionBlock, BuiltInBlockNamesTheDesigner)
{
    const VersionInfo &info = BuiltInVersionInfo();
    EXPECT_EQ(info.OriginalFilename, "Pagewright.exe");
    // Text fields are padded to TextLength, so their content is compared after trimming.
    EXPECT_EQ(info.CompanyName.size(), VersionInfo::TextLength);
    EXPECT_EQ(info.CompanyName.trimmed(), "Veltrane");
    EXPECT_EQ(info.FileDescription.trimmed(), "Veltrane Pagewright");
    EXPECT_EQ(info.fileVersionText(), "1.0.0.0");
}

TEST(VersionBlock, FoundInThisProgramsOwnFile)
{
    BuiltInVersionInfo(); // keeps the block linked in
    // The block is read from the executable file on disk, not from memory.
    const auto info = ReadVersionInfo(ExecutablePath());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->OriginalFilename, "Pagewright.exe");
}

TEST(VersionBlock, EncodeDecodeAndFindPastDecoys)
{
    VersionInfo info;
    info.CompanyName = "Acme";
    // 120 characters go into a 100-character field: the decoded text is cut to 100 and shorter
    // text is padded with spaces.
    info.FileDescription = QString(120, 'd'); // longer than the field: cut
    info.LegalCopyright = "(c)";
    info.OriginalFilename = QString(14, ' ');
    info.FileVersion = {2, 3, 4, 65535};
    info.Icon = QByteArray("\0\0\1\0icon", 8);
    const auto block = EncodeVersionBlock(info);
    ASSERT_TRUE(block.has_value());
    ASSERT_EQ(block->size(), VersionBlockSize);

    // A begin magic without its end magic is passed over.
    QByteArray data = QByteArray(100, 'x') + block->left(16) + QByteArray(50, 'y');
    const qint64 offset = data.size();
    data += *block + QByteArray(10, 'z');
    EXPECT_EQ(FindVersionBlock(data.constData(), data.size()), offset);
    // A length that ends 100 bytes into the real block gives -1, so a block is found only when it
    // is whole.
    EXPECT_EQ(FindVersionBlock(data.constData(), offset + 100), -1);

    const auto back = DecodeVersionBlock(*block);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->CompanyName, "Acme" + QString(96, ' '));
    EXPECT_EQ(back->FileDescription, QString(100, 'd'));
    EXPECT_EQ(back->OriginalFilename, QString(14, ' '));
    EXPECT_EQ(back->fileVersionText(), "2.3.4.65535");
    EXPECT_EQ(back->Icon, info.Icon);

    // An icon one byte over IconCapacity makes encoding fail rather than truncate.
    info.Icon = QByteArray(VersionInfo::IconCapacity + 1, 'i');
    EXPECT_FALSE(EncodeVersionBlock(info).has_value());
    // Decoding needs the full block; its first 100 bytes alone are refused.
    EXPECT_FALSE(DecodeVersionBlock(block->left(100)).has_value());
}

TEST(VersionBlock, PatchedInPlaceInACopy)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("app");
    // The patch goes into a copy, so the running executable is never written.
    ASSERT_TRUE(QFile::copy(ExecutablePath(), copy));
    const qint64 sizeBefore = QFileInfo(copy).size();
    VersionInfo info = BuiltInVersionInfo();
    info.OriginalFilename = QString(14, ' ');
    info.FileVersion = {9, 8, 7, 6};
    ASSERT_TRUE(WriteVersionInfo(copy, info));
    // Writing replaces the block in place, so the file size stays the same.
    EXPECT_EQ(QFileInfo(copy).size(), sizeBefore);
    const auto read = ReadVersionInfo(copy);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->OriginalFilename, QString(14, ' '));
    EXPECT_EQ(read->fileVersionText(), "9.8.7.6");

    const QString plain = dir.filePath("plain.bin");
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file with no block: reading finds nothing, and writing fails and sets the error text.
    f.write(QByteArray(VersionBlockSize * 2, 'a'));
    f.close();
    EXPECT_FALSE(ReadVersionInfo(plain).has_value());
    QString error;
    EXPECT_FALSE(WriteVersionInfo(plain, info, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ReadVersionInfo(dir.filePath("missing")).has_value());
}

TEST(System, DesignerFileNames)
{
    // The name match ignores case and an optional .exe but must be exact otherwise: a trailing
    // digit or another name fails, and so does the empty string.
    const std::pair<const char *, bool> cases[] = {
        {"Pagewright.exe", true},
        {"PAGEWRIGHT.EXE", true},
        {"Pagewright", true},
        {"pagewright", true},
        {"Pagewright2", false},
        {"app.exe", false},
        {"", false},
    };
    for (const auto &[name, designer] : cases)
        EXPECT_EQ(IsDesignerFileName(QString::fromUtf8(name)), designer) << name;
}

TEST(System, OperatingSystemGate)
{
    const OsVersion here = QueryOsVersion();
    EXPECT_TRUE(here.queried);
    // The host running the tests must be queried and supported, with no message; a forced
    // unsupported state yields the fixed text.
    EXPECT_TRUE(here.supported);
    EXPECT_TRUE(UnsupportedSystemMessage(here).isEmpty());
    OsVersion old;
    old.queried = true;
    old.supported = false;
    EXPECT_EQ(UnsupportedSystemMessage(old), "Can not run on Windows 9X or earlier.");
}

TEST(System, StoredPathsAndErrorTexts)
{
    // Stored paths use backslashes; they are converted to native separators and back.
    EXPECT_EQ(FromStoredPath("\\img\\a.png"), QDir::toNativeSeparators("/img/a.png"));
    EXPECT_EQ(ToStoredPath(QDir::toNativeSeparators("/img/a.png")), "\\img\\a.png");
    EXPECT_FALSE(SystemErrorText(2).isEmpty());
    SetLastSystemError(13);
    EXPECT_EQ(LastSystemError(), 13);
}

// The second argument names the window to bring back; the first is ignored.
TEST(System, WindowHandleArgument)
{
    struct Case
    {
        QStringList arguments;
        std::optional<quint64> handle;
    };
    // Surrounding spaces are trimmed, but any other non-digit, or an empty argument, gives no
    // handle.
    const Case cases[] = {
        {{"app"}, std::nullopt},
        {{"app", "12345"}, std::nullopt},
        {{"app", "x", "12345"}, 12345},
        {{"app", "x", " 77 "}, 77},
        {{"app", "x", "12ab"}, std::nullopt},
        {{"app", "x", ""}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowHandleArgument(c.arguments), c.handle)
            << c.arguments.join(' ').toStdString();
    // Nothing to raise under the offscreen platform; a window that does not
    // exist under X11 costs a warning, never a crash.
    const bool raised = BringWindowToFront(12345);
    // The result is checked only off X11, where there is no window to raise.
    if (QGuiApplication::platformName() != "xcb") {
        EXPECT_FALSE(raised);
    }
}

// A hive file that is a FIFO, a device or larger than the limit is neither
// read nor replaced, and no call waits on it.
TEST(RegistryStoreFiles, OnlyRegularHiveFilesWithinTheLimitAreRead)
{
    QTemporaryDir dir;
    RegistryStore::setFolder(dir.path());
    const QString hive = dir.filePath("HKEY_CURRENT_USER.json");
    // Each row replaces the hive file with a FIFO, a symlink to /dev/zero, or a sparse file one
    // byte over kMaxRegistryHiveBytes.
    const struct
    {
        const char *what;
        std::function<bool()> make;
    } rows[] = {
        {"fifo", [&] { return QProcess::execute("mkfifo", {hive}) == 0; }},
        {"device", [&] { return QFile::link("/dev/zero", hive); }},
        {"too large",
         [&] {
             QFile f(hive);
             return f.open(QIODevice::WriteOnly) && f.resize(kMaxRegistryHiveBytes + 1);
         }},
    };
    for (const auto &r : rows) {
        QFile::remove(hive);
        ASSERT_TRUE(r.make()) << r.what;
        const QFileInfo before(hive);
        // The promise is shared with the detached thread, so a store call that hangs fails the
        // test after 30 seconds instead of stalling it, and the late set_value still has a live
        // promise.
        auto done = std::make_shared<std::promise<std::pair<bool, bool>>>();
        std::thread([done] {
            RegistryStore store;
            const bool created = store.createKey(RegistryHive::CurrentUser, "Software\\A");
            done->set_value({created, store.keyExists(RegistryHive::CurrentUser, "Software")});
        }).detach();
        auto answer = done->get_future();
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready)
            << r.what << " blocks";
        // Both the key creation and the lookup of its parent must fail on such a file.
        EXPECT_EQ(answer.get(), std::make_pair(false, false)) << r.what;
        const QFileInfo after(hive);
        // Type, link status and size unchanged show the file was not replaced or rewritten.
        EXPECT_EQ(after.isFile(), before.isFile()) << r.what;
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << r.what;
        EXPECT_EQ(after.size(), before.size()) << r.what;
    }
    // A regular file takes the key again.
    QFile::remove(hive);
    RegistryStore store;
    EXPECT_TRUE(store.createKey(RegistryHive::CurrentUser, "Software\\A"));
    // The lowercase lookup succeeds, so key paths are matched without regard to case.
    EXPECT_TRUE(store.keyExists(RegistryHive::CurrentUser, "software\\a"));
    // Setting the folder back to empty keeps later tests off the temporary directory.
    RegistryStore::setFolder(QString());
}

// A bare program name is found on PATH, not taken for a web address; a file
// that is not there, or a program that cannot start, gives the shell's code.
TEST(Shell, BareNamesRunFromThePathOrOpenAsDocuments)
{
    QTemporaryDir bin;
    QTemporaryDir work;
    // The executable flag is added for the owner only when asked, so the document and the broken
    // program differ from the scripts as the rows below need.
    const auto write = [](const QString &path, const QByteArray &bytes, bool executable) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
    };
    write(bin.filePath("pwtouch"), "#!/bin/sh\ntouch \"$@\"\n", true);
    // This file is marked executable but cannot run, so launching it must give kShellCannotStart.
    write(bin.filePath("pwbroken"),
          QByteArray("\x7f"
                     "ELF not really",
                     15),
          true);
    write(work.filePath("notes.txt"), "notes", false);
    QDir(work.path()).mkdir("sub");
    write(work.filePath("sub/tool"), "#!/bin/sh\n", true);
    const QByteArray path = qgetenv("PATH");
    // bin goes first on PATH so bare names resolve there; PATH is restored at the end of the test.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);

    const struct
    {
        const char *file;
        ShellTargetFile::Kind kind;
        QString target;
    } rows[] = {
        {"pwtouch", ShellTargetFile::Program, bin.filePath("pwtouch")},
        {"notes.txt", ShellTargetFile::Document, work.filePath("notes.txt")},
        {"sub/tool", ShellTargetFile::Program, work.filePath("sub/tool")},
        {"sub\\tool", ShellTargetFile::Program, work.filePath("sub/tool")}, // a stored path
        {"sub", ShellTargetFile::Document, work.filePath("sub")},
        {"nosuchthing", ShellTargetFile::Missing, work.filePath("nosuchthing")},
        {"https://example.org/a b", ShellTargetFile::Address, "https://example.org/a b"},
        {"www.example.org", ShellTargetFile::Address, "http://www.example.org"},
    };
    for (const auto &r : rows) {
        const ShellTargetFile t = ResolveShellFile(r.file, work.path());
        EXPECT_EQ(t.kind, r.kind) << r.file;
        EXPECT_EQ(t.target, r.target) << r.file;
    }

    // The file "made" appearing in work shows the program ran with work as its working directory.
    EXPECT_EQ(ShellOpen("pwtouch", {"made"}, work.path(), true), kShellOk);
    EXPECT_TRUE(QFile::exists(work.filePath("made")));
    EXPECT_EQ(ShellOpen("nosuchthing", {}, work.path(), false), kShellFileNotFound);
    // A path inside a missing folder gives the path code rather than the file code.
    EXPECT_EQ(ShellOpen(work.filePath("gone/x"), {}, work.path(), false), kShellPathNotFound);
    // The broken program fails to start whichever value the last argument has.
    EXPECT_EQ(ShellOpen("pwbroken", {}, work.path(), true), kShellCannotStart);
    EXPECT_EQ(ShellOpen("pwbroken", {}, work.path(), false), kShellCannotStart);
    qputenv("PATH", path);
}
