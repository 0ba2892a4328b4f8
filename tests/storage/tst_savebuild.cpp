// Saves and builds under hostile and unlucky conditions: names planted beside
// the project, links, private files, two saves at once, a full disk, and
// projects received from someone else that name where to build.
#include "fixture.h"

#include "objects/props/objectcodec.h"
#include "platform/system.h"
#include "platform/versionblock.h"
#include "storage/build.h"
#include "storage/pageblock.h"
#include "storage/projectfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include "support/messagecapture.h"

using namespace pw;
using namespace pw::testing;

namespace {

const StorageContext ctx = DefaultStorageContext();

class SaveAndBuild : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    MessageCapture messages;

    QString path(const QString &name) const { return dir.filePath(name); }

    bool open(AppState &state, const QString &file)
    {
        state.IsDesigner = true;
        if (!ReadProjectFile(file, state, ctx))
            return false;
        state.DataFileName = file;
        return true;
    }

    // The project and every one of its pages read back from the file.
    bool readsWhole(const QString &file, const QString &title = QString())
    {
        AppState state;
        if (!open(state, file) || (!title.isEmpty() && state.Project.AppTitle != title))
            return false;
        for (const TFormData &form : state.Project.Forms) {
            TPageData page;
            if (!LoadPage(form, page, state, ctx))
                return false;
        }
        return true;
    }

    bool saveNew(const QString &file, int pages = 2)
    {
        AppState state;
        fillProject(state, pages, 3);
        return SaveProjectFile(state, file, {}, ctx);
    }

    QStringList entries(const QString &folder = QString()) const
    {
        QStringList list =
            QDir(folder.isEmpty() ? dir.path() : folder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
        return list;
    }
};

// A stand-in for the run time: some bytes around the version block a build
// patches, as the designer's executable carries it.
QByteArray fakeRuntime()
{
    return QByteArray("\x7f"
                      "ELF stand-in run time ") +
           *platform::EncodeVersionBlock(platform::BuiltInVersionInfo()) + QByteArray(1000, 'r');
}

// A small tmpfs mounted for the lifetime of the object, when the test runs as root.
struct SmallDisk
{
    QString folder;
    bool mounted = false;

    static bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return false;
        if (out)
            *out = p.readAllStandardOutput().trimmed();
        return p.exitCode() == 0;
    }

    SmallDisk(const QString &where, const QString &size) : folder(where)
    {
        QByteArray uid;
        if (!run("id", {"-u"}, &uid) || uid != "0")
            return;
        QDir().mkpath(folder);
        mounted = run("mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", folder});
    }
    ~SmallDisk()
    {
        if (mounted)
            run("umount", {folder});
    }

    // Takes all of the space left.
    void fill() const
    {
        QFile filler(folder + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray chunk(4096, 'f');
        while (filler.write(chunk) == chunk.size() && filler.flush()) {
        }
    }
};

} // namespace

// Names around the project that a save must neither follow nor destroy. Each
// case saves a fresh project, opens it and saves it again (its pages then
// copied from the file), with the title changed.
TEST_F(SaveAndBuild, SavesKeepEverythingAroundTheProject)
{
    struct Case
    {
        const char *what;
        std::function<void()> prepare;
        QString target;
        QString source; // the file opened for the second save; the target when empty
        QStringList untouched;
        std::function<void()> check;
    };
    const QString real = path("real/real.pwp");
    const Case cases[] = {
        {"a link planted at the old temporary name",
         [&] {
             ASSERT_TRUE(writeFile(path("victim.txt"), "victim"));
             ASSERT_TRUE(QFile::link(path("victim.txt"), path("proj._")));
         },
         path("proj.pwp"),
         {},
         {"victim.txt"},
         [&] {
             EXPECT_TRUE(QFileInfo(path("proj._")).isSymLink());
             EXPECT_FALSE(QFileInfo(path("proj.pwp")).isSymLink());
         }},
        {"a project whose name ends in ._", [] {}, path("p._"), {}, {}, [] {}},
        {"an unrelated file at the old temporary name",
         [&] { ASSERT_TRUE(writeFile(path("proj._"), "keep me")); },
         path("proj.pwp"),
         {},
         {"proj._"},
         [] {}},
        {"resaving a._ as a.pwp",
         [&] { ASSERT_TRUE(saveNew(path("a._"))); },
         path("a.pwp"),
         path("a._"),
         {"a._"},
         [] {}},
        {"a link to a project elsewhere",
         [&] {
             ASSERT_TRUE(QDir().mkpath(path("real")));
             ASSERT_TRUE(saveNew(real));
             ASSERT_TRUE(QFile::link(real, path("link.pwp")));
         },
         path("link.pwp"),
         {},
         {},
         [&] {
             EXPECT_EQ(QFileInfo(path("link.pwp")).symLinkTarget(), real);
             EXPECT_TRUE(readsWhole(real, "Changed"));
             EXPECT_EQ(entries(path("real")), QStringList{"real.pwp"});
         }},
        {"a private project",
         [&] {
             ASSERT_TRUE(saveNew(path("private.pwp")));
             ASSERT_TRUE(
                 QFile::setPermissions(path("private.pwp"), QFile::ReadOwner | QFile::WriteOwner));
         },
         path("private.pwp"),
         {},
         {},
         [&] { EXPECT_EQ(QFile::permissions(path("private.pwp")).toInt() & 0x7077, 0x6000); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &entry : entries())
            ASSERT_TRUE(QFileInfo(path(entry)).isDir() ? QDir(path(entry)).removeRecursively()
                                                       : QFile::remove(path(entry)));
        c.prepare();
        if (c.source.isEmpty() && !QFileInfo::exists(c.target)) {
            ASSERT_TRUE(saveNew(c.target));
        }
        std::map<QString, QByteArray> before;
        for (const QString &name : c.untouched)
            before[name] = readFile(path(name));
        const QStringList around = entries();

        AppState state;
        const QString source = c.source.isEmpty() ? c.target : c.source;
        ASSERT_TRUE(open(state, source));
        state.Project.AppTitle = "Changed";
        ASSERT_TRUE(SaveProjectFile(state, c.target, c.source, ctx)) << messages.all();
        EXPECT_TRUE(readsWhole(c.target, "Changed"));
        for (const auto &[name, bytes] : before)
            EXPECT_EQ(readFile(path(name)), bytes) << name.toStdString();
        QStringList expected = around;
        if (!expected.contains(QFileInfo(c.target).fileName()))
            expected << QFileInfo(c.target).fileName();
        expected.sort();
        EXPECT_EQ(entries(), expected) << "nothing left behind, nothing removed";
        c.check();
    }
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.all();
}

// While another program saves the project, a save waits; when that takes too
// long it gives up with a message and leaves the project as it was.
TEST_F(SaveAndBuild, ASaveWaitsForAnotherOneAndThenGivesUp)
{
    const QString file = path("p.pwp");
    ASSERT_TRUE(saveNew(file));
    const QByteArray saved = readFile(file);
    platform::FileLock other;
    ASSERT_TRUE(other.lock(SaveLockName(file), 0));

    SetSaveLockWaitForTesting(20);
    AppState state;
    fillProject(state, 1);
    EXPECT_FALSE(SaveProjectFile(state, file, {}, ctx));
    SetSaveLockWaitForTesting(10000);
    ASSERT_EQ(messages.lines.size(), 1);
    EXPECT_TRUE(messages.lines[0].contains("is being saved by another program")) << messages.all();
    EXPECT_EQ(readFile(file), saved);
    EXPECT_EQ(entries(), (QStringList{".p.pwp.lock", "p.pwp"}));

    other.unlock();
    EXPECT_TRUE(SaveProjectFile(state, file, {}, ctx));
    EXPECT_EQ(entries(), QStringList{"p.pwp"});
}

// Two programs saving one project over and over: every save either completes
// or says why not, and the file reads after every one of them.
TEST_F(SaveAndBuild, TwoProgramsSavingAtOnce)
{
    const QString file = path("p.pwp");
    ASSERT_TRUE(saveNew(file));
    QProcess first, second;
    first.start(SAVE_HELPER, {"loop", file, "First", "200"});
    second.start(SAVE_HELPER, {"loop", file, "The second saver", "200"});
    for (QProcess *p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(600000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_TRUE(readsWhole(file));
    EXPECT_EQ(entries(), QStringList{"p.pwp"});
}

// A project file replaced by another program while it is open: its pages can
// no longer be copied from it, and the save says so instead of writing pages
// from the other file's places.
TEST_F(SaveAndBuild, ASaveRefusesAProjectFileChangedUnderIt)
{
    const QString file = path("p.pwp");
    ASSERT_TRUE(saveNew(file));
    QProcess holder;
    holder.start(SAVE_HELPER, {"hold", file});
    ASSERT_TRUE(holder.waitForReadyRead(60000));
    ASSERT_EQ(holder.readLine().trimmed(), "ready");

    AppState state;
    ASSERT_TRUE(open(state, file));
    state.Project.AppTitle = "A much longer title that moves every page further on";
    ASSERT_TRUE(SaveProjectFile(state, file, {}, ctx));
    const QByteArray saved = readFile(file);

    holder.write("save\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(60000));
    EXPECT_EQ(holder.exitCode(), 1);
    EXPECT_TRUE(holder.readAllStandardError().contains("was changed by another program"));
    EXPECT_EQ(readFile(file), saved);
    EXPECT_TRUE(readsWhole(file));
    EXPECT_EQ(entries(), QStringList{"p.pwp"});

    // The same within one program: the file rewritten in place.
    AppState stale;
    ASSERT_TRUE(open(stale, file));
    ASSERT_TRUE(saveNew(path("other.pwp"), 3));
    ASSERT_TRUE(writeFile(file, readFile(path("other.pwp"))));
    EXPECT_FALSE(SaveProjectFile(stale, file, {}, ctx));
    EXPECT_TRUE(messages.lines.last().contains("was changed by another program"));
    EXPECT_TRUE(readsWhole(file));
}

// A full disk (a small tmpfs, as root): a failed save leaves the project and
// nothing else; a failed build leaves the earlier program whole.
TEST_F(SaveAndBuild, AFullDiskLosesNothing)
{
    SmallDisk disk(path("disk"), "1m");
    if (!disk.mounted)
        GTEST_SKIP() << "mounting a small tmpfs needs root; the full disk is not tried";
    const QString file = disk.folder + "/p.pwp";
    ASSERT_TRUE(saveNew(file, 1));
    const QByteArray saved = readFile(file);

    const QString runtime = path("runtime");
    ASSERT_TRUE(writeFile(runtime, fakeRuntime()));
    AppState state;
    ASSERT_TRUE(open(state, file));
    state.Project.AppFileName.clear();
    state.Project.AppOutputDir.clear();
    const QString program = GetOutputFileName(state);
    ASSERT_TRUE(BuildApplication(state, program, runtime, ctx)) << messages.all();
    const QByteArray built = readFile(program);
    const QStringList around = entries(disk.folder);

    disk.fill();
    AppState bigger;
    fillProject(bigger, 8, 20);
    EXPECT_FALSE(SaveProjectFile(bigger, file, {}, ctx));
    EXPECT_EQ(readFile(file), saved);
    EXPECT_FALSE(BuildApplication(state, program, runtime, ctx));
    EXPECT_EQ(readFile(program), built);
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    QStringList expected = around;
    expected << "filler";
    expected.sort();
    EXPECT_EQ(entries(disk.folder), expected) << "no partial file left behind";
    EXPECT_TRUE(readsWhole(file));
}

// A build that fails after the run time was copied (here: an icon too large)
// leaves the earlier program as it was.
TEST_F(SaveAndBuild, AFailedBuildKeepsTheEarlierProgram)
{
    const QString runtime = path("runtime");
    ASSERT_TRUE(writeFile(runtime, fakeRuntime()));
    ASSERT_TRUE(saveNew(path("demo.pwp")));
    AppState state;
    ASSERT_TRUE(open(state, path("demo.pwp")));
    state.Project.AppOutputDir.clear();
    const QString program = GetOutputFileName(state);
    ASSERT_TRUE(BuildApplication(state, program, runtime, ctx)) << messages.all();
    const QByteArray built = readFile(program);
    const QStringList around = entries();

    state.Project.AppIconFileStream = QByteArray(300 * 1024, 'i');
    EXPECT_FALSE(BuildApplication(state, program, runtime, ctx));
    EXPECT_EQ(readFile(program), built);
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_EQ(entries(), around);
}

// Where a build writes when the project came from someone else.
TEST_F(SaveAndBuild, UntrustedBuildTargets)
{
    const QString runtime = path("runtime");
    ASSERT_TRUE(writeFile(runtime, fakeRuntime()));
    ASSERT_TRUE(QDir().mkpath(path("proj")));
    ASSERT_TRUE(saveNew(path("proj/demo.pwp")));
    AppState state;
    ASSERT_TRUE(open(state, path("proj/demo.pwp")));
    state.Project.AppFileName.clear();
    state.Project.AppOutputDir.clear();

    // The stored file name is a name, never a path.
    for (const char *name : {"../victim", "..", ".", "a/b", "a\\b", "/etc/passwd"}) {
        state.Project.AppFileName = name;
        messages.lines.clear();
        EXPECT_FALSE(CheckOutputFileName(state)) << name;
        EXPECT_EQ(messages.lines, QStringList{"File Name: Invalid file name!"}) << name;
    }
    for (const char *name : {"", "demo", "my app", "a..b"}) {
        state.Project.AppFileName = name;
        EXPECT_TRUE(CheckOutputFileName(state)) << name;
    }
    state.Project.AppFileName.clear();

    // A relative output folder is the project's, not the working folder's.
    state.Project.AppOutputDir = "out\\bin";
    EXPECT_EQ(GetOutputFolder(state), path("proj/out/bin"));
    EXPECT_TRUE(IsInsideFolder(GetOutputFolder(state), path("proj")));
    state.Project.AppOutputDir = "..\\elsewhere";
    EXPECT_FALSE(IsInsideFolder(GetOutputFolder(state), path("proj")));
    state.Project.AppOutputDir.clear();

    struct Case
    {
        const char *what;
        QByteArray existing; // empty: nothing at the target
        bool built;
    };
    const QByteArray designer = fakeRuntime();
    const Case cases[] = {
        {"nothing there yet", {}, true},
        {"a file of the user's", "# shell start-up\n", false},
        {"the designer itself", designer, false},
    };
    const QString program = path("proj/demo");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(program);
        if (!c.existing.isEmpty()) {
            ASSERT_TRUE(writeFile(program, c.existing));
        }
        messages.lines.clear();
        EXPECT_EQ(BuildApplication(state, program, runtime, ctx), c.built);
        if (c.built) {
            EXPECT_TRUE(IsBuiltProgram(program));
        } else {
            EXPECT_EQ(readFile(program), c.existing);
            ASSERT_EQ(messages.lines.size(), 1);
            EXPECT_TRUE(messages.lines[0].contains("not a program built by Pagewright"));
            EXPECT_TRUE(messages.lines[0].contains(program)) << messages.all();
        }
    }
    // An earlier build is replaced, keeping its permissions.
    ASSERT_TRUE(QFile::remove(program));
    ASSERT_TRUE(BuildApplication(state, program, runtime, ctx)) << messages.all();
    EXPECT_EQ(QFile::permissions(program).toInt() & 0x0111, 0x0111) << "runnable by all";
    ASSERT_TRUE(
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    state.Project.AppTitle = "Rebuilt";
    ASSERT_TRUE(BuildApplication(state, program, runtime, ctx)) << messages.all();
    EXPECT_EQ(QFile::permissions(program).toInt() & 0x7077, 0x7000);
    AppState image;
    ASSERT_TRUE(ReadProjectImage(program, image, ctx));
    EXPECT_EQ(image.Project.AppTitle, "Rebuilt");

    // A link planted at the desktop entry's name is replaced, never followed.
    ASSERT_TRUE(writeFile(path("victim"), "victim"));
    QFile::remove(program + ".desktop");
    ASSERT_TRUE(QFile::link(path("victim"), program + ".desktop"));
    ASSERT_TRUE(BuildApplication(state, program, runtime, ctx)) << messages.all();
    EXPECT_EQ(readFile(path("victim")), "victim");
    EXPECT_FALSE(QFileInfo(program + ".desktop").isSymLink());

    // Never an entry in the folder the desktop starts programs from at login.
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    const QString autostart = path("config/autostart");
    ASSERT_TRUE(QDir().mkpath(autostart));
    EXPECT_TRUE(IsAutostartFolder(autostart));
    state.Project.AppOutputDir = autostart;
    messages.lines.clear();
    EXPECT_TRUE(BuildApplication(state, GetOutputFileName(state), runtime, ctx));
    EXPECT_EQ(entries(autostart), QStringList{"demo"});
    EXPECT_TRUE(messages.lines.join('\n').contains("autostart")) << messages.all();
    if (configHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configHome);
}

// A backslash is an ordinary character in a folder name here; a folder that is
// not there is named as the reason.
TEST_F(SaveAndBuild, BackslashesInFolderNames)
{
    const QString runtime = path("runtime");
    ASSERT_TRUE(writeFile(runtime, fakeRuntime()));
    const QString folder = path("with\\backslash");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(saveNew(folder + "/demo.pwp"));
    AppState state;
    ASSERT_TRUE(open(state, folder + "/demo.pwp"));
    state.Project.AppFileName.clear();
    for (const QString &stored : {QString(), folder, folder + "/"}) {
        state.Project.AppOutputDir = stored;
        EXPECT_EQ(GetOutputFileName(state), folder + "/demo") << stored.toStdString();
    }
    ASSERT_TRUE(BuildApplication(state, GetOutputFileName(state), runtime, ctx)) << messages.all();
    EXPECT_TRUE(IsBuiltProgram(folder + "/demo"));

    messages.lines.clear();
    EXPECT_FALSE(BuildApplication(state, path("missing/demo"), runtime, ctx));
    ASSERT_EQ(messages.lines.size(), 1);
    EXPECT_TRUE(messages.lines[0].contains("The output folder can not be found."))
        << messages.all();
    EXPECT_FALSE(messages.lines[0].contains("running"));
}

// A built program finds the viewer modules and the Flash player's files
// beside it: a build copies those its project's objects need.
TEST(ViewerFiles, ABuildCopiesWhatTheObjectsNeed)
{
    QTemporaryDir dir;
    const QString runtime = dir.filePath("designer");
    QDir().mkpath(runtime + "/ruffle/core");
    for (const char *name :
         {"pwviewer_media.so", "pwviewer_pdf.so", "pwviewer_web.so", "Pagewright"})
        ASSERT_TRUE(pw::testing::writeFile(runtime + "/" + name, name));
    ASSERT_TRUE(pw::testing::writeFile(runtime + "/ruffle/ruffle.js", "player"));
    ASSERT_TRUE(pw::testing::writeFile(runtime + "/ruffle/core/core.wasm", "wasm"));

    struct Case
    {
        std::vector<TObjectType> types;
        QStringList copied; // sorted, with the ruffle folder's files
    };
    const Case cases[] = {
        {{otStandardButton}, {}},
        {{otMediaPlayer}, {"pwviewer_media.so"}},
        {{otPanel, otPDFReader}, {"pwviewer_pdf.so"}},
        {{otWebBrowser}, {"pwviewer_web.so"}},
        {{otFlashPlayer, otMediaPlayer},
         {"pwviewer_media.so", "pwviewer_web.so", "ruffle/core/core.wasm", "ruffle/ruffle.js"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        AppState state;
        TFormData &form = state.Project.Forms.append();
        // Nested below a container, as the page's summary holds them.
        TObjectInfo &panel = form.ObjectInfo->Objects.append();
        panel.ObjectType = otPanel;
        for (TObjectType type : c.types)
            panel.Objects.append().ObjectType = type;
        const QString out = dir.filePath(QString("out%1").arg(n++));
        QDir().mkpath(out);
        QString error;
        EXPECT_TRUE(CopyViewerFiles(state, runtime + "/Pagewright", out, &error))
            << error.toStdString();
        QStringList copied;
        QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            copied << QDir(out).relativeFilePath(it.next());
        copied.sort();
        EXPECT_EQ(copied, c.copied) << n;
        for (const QString &f : copied)
            EXPECT_EQ(pw::testing::readFile(out + "/" + f),
                      pw::testing::readFile(runtime + "/" + f));
    }

    // Built beside the runtime: nothing to copy; a folder that cannot take
    // the files says which one failed.
    AppState state;
    state.Project.Forms.append().ObjectInfo->Objects.append().ObjectType = otMediaPlayer;
    QString error;
    EXPECT_TRUE(CopyViewerFiles(state, runtime + "/Pagewright", runtime, &error));
    EXPECT_FALSE(CopyViewerFiles(state, runtime + "/Pagewright", dir.filePath("missing"), &error));
    EXPECT_TRUE(error.contains("pwviewer_media.so")) << error.toStdString();
}
