/*
 * Tests how a project folder becomes a disc: layout building, ISO saving, burning to
 * pseudo-drives, the command-line tool, the burner hand-over and the autorun helpers. Each disc
 * test builds a Fixture folder and passes it to BuildLayout to get a DiscLayout. It then starts a
 * DiscWriter, which reports through the logLine, progress and finished signals, and waits with
 * waitForIdle or PW_WAIT_UNTIL. Finished images are checked from outside with xorriso and isoinfo,
 * and tests that need those tools skip when they are absent. PAGEWRIGHT_XORRISO and
 * PAGEWRIGHT_BURN_DRIVES are set for single tests and unset again.
 */
#include "distribution/autorunfile.h"
#include "distribution/burnerhandover.h"
#include "distribution/disclayout.h"
#include "distribution/discwriter.h"

#include "support/waitfor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pw::dist;

namespace {

struct ProgramRun
{
    // Stays -1 when the program crashed, so a crash cannot pass as exit code 0.
    int exitCode = -1;
    QString out;
};

ProgramRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    // Merged channels put stdout and stderr into one text, which the tests search for warnings and
    // error lines.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Waits up to 120000 ms, two minutes; a timeout fails the test but still returns whatever
    // output has arrived.
    EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates missing parent folders first, so nested paths such as media/clips/intro.bin can be
    // written directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_TRUE in a void helper returns from this helper only, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// 116 letters plus ".txt" make a 120-character name, far longer than plain ISO 9660 names allow.
const QString kLongName = QString(116, QLatin1Char('L')) + QStringLiteral(".txt");

// A project folder with the names that trouble disc file systems, and links
// that must not carry anything from outside onto the disc.
struct Fixture
{
    // The temporary directory is removed with the fixture, and it holds both the disc folder and
    // the file outside it.
    QTemporaryDir dir;
    QString folder;
    QString outside;
    QString project;

    Fixture()
    {
        // The folder name contains a blank, so every path handed to the tools must survive blanks.
        folder = dir.filePath(QStringLiteral("Menu Disc"));
        outside = dir.filePath(QStringLiteral("secret.txt"));
        project = folder + QStringLiteral("/Setup.pwp");
        writeFile(outside, "outside");
        writeFile(project, "project");
        writeFile(folder + QStringLiteral("/Setup"), "#!/bin/sh\necho menu\n");
        // Owner, group and others may execute Setup; the extracted image must keep it executable.
        QFile::setPermissions(folder + QStringLiteral("/Setup"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                  QFile::ExeOther);
        // The autorun label "CDRom" becomes the default volume label when the tool gets no
        // --label.
        writeFile(folder + QStringLiteral("/autorun.inf"),
                  AutorunInfText("setup", "CDRom").toUtf8());
        writeFile(folder + QStringLiteral("/read me.txt"), "blanks");
        writeFile(folder + QStringLiteral("/Grüße ÄÖÜ.txt"), "non-ASCII");
        writeFile(folder + QStringLiteral("/") + kLongName, "long");
        // The pairs a;1 / a_1 and Case.txt / case.txt must stay separate files on the image, which
        // is checked through the Joliet listing.
        writeFile(folder + QStringLiteral("/a;1"), "semicolon");
        writeFile(folder + QStringLiteral("/a_1"), "underscore");
        writeFile(folder + QStringLiteral("/Case.txt"), "upper");
        writeFile(folder + QStringLiteral("/case.txt"), "lower");
        // 70000 bytes span 35 sectors of 2048 bytes, so the file is not a single-sector case.
        writeFile(folder + QStringLiteral("/media/clips/intro.bin"), QByteArray(70000, 'x'));
        // The empty folder holds no files but must still appear on the image as a folder.
        QDir().mkpath(folder + QStringLiteral("/empty"));
        // The link points out of the folder; the layout skips it with a warning, so secret.txt
        // never reaches the disc.
        QFile::link(outside, folder + QStringLiteral("/outside-link"));
        // loop-a and loop-b point at each other, and each one gives its own "loop" warning.
        QFile::link(folder + QStringLiteral("/loop-b"), folder + QStringLiteral("/loop-a"));
        QFile::link(folder + QStringLiteral("/loop-a"), folder + QStringLiteral("/loop-b"));
        // A relative link to a folder inside the project; it is kept and stays a link on the
        // image.
        QFile::link(QStringLiteral("media"), folder + QStringLiteral("/media-link"));
    }

    // Every regular file that belongs on the disc, relative to the folder.
    QStringList expectedFiles() const
    {
        // The project file, the links, the empty folder and images that tests write into the
        // folder are all left out; ten files in all.
        return {QStringLiteral("Setup"),
                QStringLiteral("autorun.inf"),
                QStringLiteral("read me.txt"),
                QStringLiteral("Grüße ÄÖÜ.txt"),
                kLongName,
                QStringLiteral("a;1"),
                QStringLiteral("a_1"),
                QStringLiteral("Case.txt"),
                QStringLiteral("case.txt"),
                QStringLiteral("media/clips/intro.bin")};
    }
};

bool haveTools()
{
    // Both programs are required: xorriso to build and extract images, isoinfo to read Joliet
    // names and the volume id.
    return !QStandardPaths::findExecutable("xorriso").isEmpty() &&
           !QStandardPaths::findExecutable("isoinfo").isEmpty();
}

struct Outcome
{
    // False by default, so a run whose finished signal never arrives counts as failed.
    bool ok = false;
    QString message;
    QStringList log;
};

Outcome runToEnd(DiscWriter &writer, bool started)
{
    Outcome o;
    EXPECT_TRUE(started) << writer.error().toStdString();
    // When the start call failed there is nothing to wait for, so the failed outcome returns at
    // once.
    if (!started)
        return o;
    QObject::connect(&writer, &DiscWriter::logLine,
                     [&o](LogKind, const QString &text) { o.log << text; });
    QObject::connect(&writer, &DiscWriter::finished, [&o](bool ok, const QString &message) {
        o.ok = ok;
        o.message = message;
    });
    EXPECT_TRUE(writer.waitForIdle(120000));
    return o;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A failed open yields "<missing>" rather than an empty array, so a missing file cannot equal
    // an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Extracts the image without mounting and compares it with the folder.
void expectImageHoldsFolder(const Fixture &fx, const QString &iso, const QString &label)
{
    QTemporaryDir out;
    const QString target = out.filePath("x");
    // -osirrox on enables copying out of the image onto disk; target does not exist yet and is
    // created by the extraction.
    const ProgramRun extract =
        run("xorriso", {"-osirrox", "on", "-indev", iso, "-extract", "/", target});
    ASSERT_EQ(extract.exitCode, 0) << extract.out.toStdString();

    QStringList found;
    QDirIterator it(target, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(target).relativeFilePath(it.next());
    QStringList expected = fx.expectedFiles();
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected) << "every file, and nothing else (no project file, no outside file)";
    for (const QString &name : expected)
        EXPECT_EQ(fileBytes(target + "/" + name), fileBytes(fx.folder + "/" + name))
            << name.toStdString();
    EXPECT_TRUE(QFileInfo(target + "/Setup").isExecutable())
        << "the built program stays executable";
    EXPECT_TRUE(QFileInfo(target + "/empty").isDir());
    EXPECT_TRUE(QFileInfo(target + "/media-link").isSymLink()) << "a link inside stays a link";
    // symLinkTarget returns the resolved absolute path, so it is compared with target + "/media".
    EXPECT_EQ(QFileInfo(target + "/media-link").symLinkTarget(), target + "/media");

    const ProgramRun listing = run("xorriso", {"-indev", iso, "-find", "/", "-name", "*"});
    // Searches the whole listing text, so each name must be absent anywhere on the image, in any
    // folder.
    for (const char *gone : {"Setup.pwp", "outside-link", "loop-a", "loop-b", "secret.txt"})
        EXPECT_FALSE(listing.out.contains(gone)) << gone;

    // The Windows names: one per file, all distinct.
    const ProgramRun joliet = run("isoinfo", {"-J", "-f", "-i", iso});
    ASSERT_EQ(joliet.exitCode, 0);
    const QStringList names = joliet.out.split('\n', Qt::SkipEmptyParts);
    // isoinfo -J -f prints one path per line; the set has as many entries as the list only when no
    // name repeats.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size())
        << joliet.out.toStdString();
    EXPECT_TRUE(names.contains("/read me.txt"));
    EXPECT_TRUE(names.contains("/Case.txt") && names.contains("/case.txt"));

    const ProgramRun info = run("isoinfo", {"-d", "-i", iso});
    // isoinfo -d prints the primary volume descriptor, which includes the "Volume id: " line.
    EXPECT_TRUE(info.out.contains("Volume id: " + label)) << info.out.toStdString();
}

} // namespace

TEST(DiscLayout, LeavesOutTheProjectFileAndForeignLinks)
{
    Fixture fx;
    // The file is renamed to upper case while the old path is still passed in, so it is dropped
    // only because the match ignores case.
    QFile::rename(fx.project, fx.folder + "/SETUP.PWP"); // names compared without case
    DiscLayout layout;
    ASSERT_TRUE(BuildLayout(fx.folder, fx.project, {}, layout, nullptr));
    QStringList warnings, entries;
    for (const LogLine &l : layout.log)
        (l.kind == LogKind::Warning ? warnings : entries) << l.text;
    EXPECT_EQ(entries.first(), "========== ADD FILES TO CD/DVD LAYOUT ... ");
    // The line after the header is the empty folder, joined with the native separator, ahead of
    // every file.
    EXPECT_EQ(entries.at(1), QDir::separator() + QString("empty")) << "sub-folders come first";
    EXPECT_FALSE(entries.contains("SETUP.PWP"));
    // Three warnings: one for the outside link and one for each of the two loop links.
    EXPECT_EQ(warnings.size(), 3) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings.filter("outside-link -- the link leads out of the folder").size() == 1);
    EXPECT_EQ(warnings.filter("loop").size(), 2);
    EXPECT_EQ(layout.fileCount, fx.expectedFiles().size());
    // 3 * 1048576 + 262144 = 3407872 bytes, shown with two decimals as 3.25 MB.
    EXPECT_EQ(MegabytesText(3 * 1048576 + 1048576 / 4), "3.25 MB");
}

TEST(DiscImage, SaveIsoHoldsTheFolder)
{
    if (!haveTools())
        GTEST_SKIP() << "xorriso and isoinfo are needed";
    Fixture fx;
    // Saved inside the folder: the image is never part of itself.
    const QString iso = fx.folder + "/disc.iso";
    // An older file already sits at the target path, so the test covers replacing it and leaving
    // it out of the layout through the exclusion list.
    writeFile(iso, "an older image");
    DiscLayout layout;
    ASSERT_TRUE(BuildLayout(fx.folder, fx.project, {iso}, layout, nullptr));
    DiscWriter writer;
    const Outcome o = runToEnd(writer, writer.saveIso(layout, "Menu Disc 1", iso));
    EXPECT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(o.message, "Save ISO image completed!");
    EXPECT_TRUE(o.log.contains("Save ISO image file completed!"));
    // No file or folder matching *.part* may remain next to the image after the save completes.
    EXPECT_EQ(
        QDir(fx.folder)
            .entryList({"*.part*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)
            .size(),
        0);
    expectImageHoldsFolder(fx, iso, "Menu Disc 1");
}

TEST(DiscImage, ToolWritesTheImage)
{
    if (!haveTools())
        GTEST_SKIP() << "xorriso and isoinfo are needed";
    Fixture fx;
    const QString iso = fx.dir.filePath("tool.iso");
    // PW_TOOL is the command-line program; "iso" takes the project file, the output path and an
    // optional --label.
    const ProgramRun r = run(PW_TOOL, {"iso", fx.project, iso, "--label", "TOOLDISC"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("File Warning: ")) << "skipped links are named";
    expectImageHoldsFolder(fx, iso, "TOOLDISC");

    // The label of the folder's autorun file is the default.
    const ProgramRun d = run(PW_TOOL, {"iso", fx.project, iso});
    ASSERT_EQ(d.exitCode, 0) << d.out.toStdString();
    EXPECT_TRUE(run("isoinfo", {"-d", "-i", iso}).out.contains("Volume id: CDRom"));

    // A label with a line break is refused, and so is a project path that does not exist; both end
    // with a nonzero exit code.
    const ProgramRun bad = run(PW_TOOL, {"iso", fx.project, iso, "--label", "two\nlines"});
    EXPECT_NE(bad.exitCode, 0);
    const ProgramRun missing = run(PW_TOOL, {"iso", fx.dir.filePath("none.pwp"), iso});
    EXPECT_NE(missing.exitCode, 0);
}

TEST(DiscImage, MissingWriterNamesThePackage)
{
    Fixture fx;
    // Points the writer at a program that does not exist, so saveIso must fail at once without
    // starting any work.
    qputenv("PAGEWRIGHT_XORRISO", fx.dir.filePath("no-such-program").toUtf8());
    DiscLayout layout;
    ASSERT_TRUE(BuildLayout(fx.folder, fx.project, {}, layout, nullptr));
    DiscWriter writer;
    EXPECT_FALSE(writer.saveIso(layout, "X", fx.dir.filePath("x.iso")));
    EXPECT_TRUE(writer.error().contains("xorriso")) << writer.error().toStdString();
    // The failed start must leave neither the image nor a *.part* file behind.
    EXPECT_FALSE(QFileInfo::exists(fx.dir.filePath("x.iso")));
    EXPECT_TRUE(
        QDir(fx.dir.path())
            .entryList({"*.part*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)
            .isEmpty());
    qunsetenv("PAGEWRIGHT_XORRISO");
}

// A writer that reports some progress and then hangs, so that an abort falls
// mid-write on any machine.
TEST(DiscImage, AbortKeepsTheOldImage)
{
    Fixture fx;
    const QString fake = fx.dir.filePath("slow-writer");
    // The fake prints one xorriso UPDATE line with 10.0% and then exec replaces the shell with
    // sleep, so stopping the process stops the sleep as well.
    writeFile(fake, "#!/bin/sh\n"
                    "echo 'I:1: xorriso : UPDATE : Writing:        192s   10.0%   fifo   0%'\n"
                    "exec sleep 60\n");
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PAGEWRIGHT_XORRISO", fake.toUtf8());
    const QString iso = fx.dir.filePath("old.iso");
    writeFile(iso, "the old image");
    DiscLayout layout;
    ASSERT_TRUE(BuildLayout(fx.folder, fx.project, {}, layout, nullptr));
    DiscWriter writer;
    int percent = -1;
    QStringList log;
    bool ended = false, ok = true;
    QObject::connect(&writer, &DiscWriter::progress, [&](int p) { percent = p; });
    QObject::connect(&writer, &DiscWriter::logLine, [&](LogKind, const QString &t) { log << t; });
    QObject::connect(&writer, &DiscWriter::finished, [&](bool r, const QString &) {
        ended = true;
        ok = r;
    });
    ASSERT_TRUE(writer.saveIso(layout, "X", iso));
    // Waits until the 10.0% line has been read as 10, which proves the write is under way before
    // the abort.
    PW_WAIT_UNTIL(percent == 10);
    EXPECT_TRUE(writer.isBusy());
    writer.abort();
    PW_WAIT_UNTIL(ended);
    qunsetenv("PAGEWRIGHT_XORRISO");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains("Aborting write..."));
    EXPECT_EQ(log.last(), "Write cancelled!");
    // After the abort the earlier image must hold its old bytes unchanged.
    EXPECT_EQ(fileBytes(iso), "the old image");
    EXPECT_TRUE(
        QDir(fx.dir.path())
            .entryList({"*.part*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)
            .isEmpty());
}

// Pseudo-drives: no medium, a file, a full disk.
TEST(DiscBurn, PseudoDrives)
{
    if (!haveTools())
        GTEST_SKIP() << "xorriso and isoinfo are needed";
    Fixture fx;
    DiscLayout layout;
    ASSERT_TRUE(BuildLayout(fx.folder, fx.project, {}, layout, nullptr));
    const QString image = fx.dir.filePath("disc.img");
    // The estimate is the needed size given to WriteRefusal for each drive.
    const qint64 needed = EstimatedImageBytes(layout);

    struct Case
    {
        QString drive;
        QString writeRefusal;
        QString eraseRefusal;
    };
    // "stdio:" with no path has no medium; an image file is writable but cannot be erased;
    // /dev/full passes the checks but fails while writing.
    const Case cases[] = {
        {"stdio:", "Please insert writable media before continuing!", "No media loaded!"},
        {"stdio:" + image, "", "The current media is not re-writable!"},
        {"stdio:/dev/full", "", "The current media is not re-writable!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.drive.toStdString());
        DiscWriter writer;
        ASSERT_TRUE(writer.queryMedia(c.drive));
        writer.waitForIdle(60000);
        // An empty refusal text means the write or erase may go ahead.
        EXPECT_EQ(WriteRefusal(writer.media(), needed), c.writeRefusal);
        EXPECT_EQ(EraseRefusal(writer.media()), c.eraseRefusal);
        if (c.drive == "stdio:" + image) {
            // A file drive offers only the "MAX" speed.
            EXPECT_EQ(writer.media().speeds, QStringList{"MAX"});
        }
    }

    DiscWriter writer;
    // The same writer runs two jobs one after the other; the second starts only after waitForIdle
    // returned for the first.
    const Outcome good = runToEnd(writer, writer.write(layout, "BURNED", "stdio:" + image, "MAX"));
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.message, "Write and verify complete!");
    EXPECT_TRUE(good.log.contains("Write completed!"));
    expectImageHoldsFolder(fx, image, "BURNED");

    const Outcome full = runToEnd(writer, writer.write(layout, "X", "stdio:/dev/full", "MAX"));
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.log.last(), "Write error!");
    EXPECT_TRUE(full.message.startsWith("Write Error: ")) << full.message.toStdString();

    // The tool's "burn" command must also fail on /dev/full, report the error and never claim
    // completion.
    const ProgramRun tool = run(PW_TOOL, {"burn", fx.project, "--drive", "stdio:/dev/full"});
    EXPECT_NE(tool.exitCode, 0);
    EXPECT_TRUE(tool.out.contains("Write error!")) << tool.out.toStdString();
    EXPECT_FALSE(tool.out.contains("Write complete!"));
}

TEST(DiscBurn, ConfiguredDrivesAndFreeSpace)
{
    // Entries are split at ';'; the blank middle entry is dropped, so three pieces give two
    // drives.
    qputenv("PAGEWRIGHT_BURN_DRIVES", "stdio:/tmp/a.img; ;stdio:/dev/full");
    const std::vector<DriveInfo> drives = ConfiguredDrives();
    qunsetenv("PAGEWRIGHT_BURN_DRIVES");
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].address, "stdio:/tmp/a.img");
    EXPECT_EQ(drives[1].address, "stdio:/dev/full");

    MediaInfo small;
    small.present = small.writable = true;
    small.freeBytes = 1048576;
    // 1048576 free bytes show as 1.00 MB and 3670016 needed bytes as 3.50 MB; the two sentences
    // are joined with CRLF.
    EXPECT_EQ(WriteRefusal(small, 3 * 1048576 + 1048576 / 2),
              "Free space on the loaded disc is 1.00 MB\r\nThis data image requires 3.50 MB of "
              "free space!");
    MediaInfo rw = small;
    rw.rewritable = true;
    // A rewritable medium is still refused when the drive cannot erase it; setting canErase clears
    // the refusal.
    EXPECT_EQ(EraseRefusal(rw),
              "Selected drive does not support re-writable discs of this format.");
    rw.canErase = true;
    EXPECT_EQ(EraseRefusal(rw), "");
}

TEST(BurnerHandOver, ArgumentAndStartErrors)
{
    // The folder in native separators, project name, label and byte count are joined with '|' and
    // wrapped in double quotes.
    EXPECT_EQ(BurnerArgument("/discs/Menu One", "Setup.pwp", "MY DISC", 1234567),
              "\"" + QDir::toNativeSeparators("/discs/Menu One") + "|Setup.pwp|MY DISC|1234567\"");
    const struct
    {
        int code;
        const char *text;
    } cases[] = {
        {0, "The operating system is out of memory or resources."},
        {2, "The specified file was not found."},
        {5, "The operating system denied access to the specified file."},
        {31, "There is no application associated with the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {1155, "Operation Error"},
        {-1, "Operation Error"},
    };
    // Codes 1155 and -1 are absent from the known set and fall back to "Operation Error".
    for (const auto &c : cases)
        EXPECT_EQ(ShellStartErrorText(c.code), c.text) << c.code;
}

TEST(AutorunFiles, TextsAndNames)
{
    // Lines end with CRLF, in the order open, icon, label.
    EXPECT_EQ(AutorunInfText("setup.exe", "CDRom"),
              "[autorun]\r\nopen=setup.exe\r\nicon=autorun.ico\r\nlabel=CDRom\r\n");
    // Windows reads non-ASCII text of the file as UTF-16 with a byte order mark.
    EXPECT_EQ(AutorunInfBytes("label=CD"), QByteArray("label=CD"));
    // The explicit length 8 is needed because the literal holds NUL bytes, which would end a plain
    // C-string constructor early.
    EXPECT_EQ(AutorunInfBytes("l=\u00e9"), QByteArray("\xFF\xFEl\0=\0\xE9\0", 8));
    QTemporaryDir dir;
    writeFile(dir.filePath("autorun.inf"), AutorunInfBytes("[autorun]\r\nlabel=Grüße\r\n"));
    // The UTF-16 file written above is read back to the same non-ASCII label.
    EXPECT_EQ(ReadAutorunLabel(dir.path(), "CDROM"), "Grüße");
    // The existing label line is replaced in place, the open name with a blank is quoted, and the
    // icon line is added after it.
    ASSERT_TRUE(UpdateAutorunInf(dir.path(), "a b.exe", "Été", nullptr));
    EXPECT_EQ(
        fileBytes(dir.filePath("autorun.inf")),
        AutorunInfBytes("[autorun]\r\nlabel=Été\r\nopen=\"a b.exe\"\r\nicon=autorun.ico\r\n"));
    // The apostrophe is closed, escaped and reopened as '\'' inside the single-quoted name, and
    // "$@" passes the arguments on.
    EXPECT_TRUE(AutorunShText("it's here").contains("exec ./'it'\\''s here' \"$@\""));
    for (const char *bad :
         {"", " ", "..", "a/b", "a\\b", "..\\x", "c:x", "a*", "a\"b", "x.", "a\nb"})
        EXPECT_EQ(CheckExecutableName(bad), "Invalid file name!") << bad;
    for (const char *good : {"Setup", "my menu", "Grüße", "v1.2"})
        EXPECT_EQ(CheckExecutableName(QString::fromUtf8(good)), "") << good;
    // 32 characters are accepted and 33 refused; a carriage return is refused because it would
    // start a new line in autorun.inf.
    EXPECT_EQ(CheckDiscLabel(QString(32, 'x')), "");
    EXPECT_NE(CheckDiscLabel(QString(33, 'x')), "");
    EXPECT_NE(CheckDiscLabel("a\rlabel=x"), "");
}
