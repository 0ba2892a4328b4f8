/*
 * Runs the command-line tool as a separate process on projects saved through the storage library.
 * The tests check its check, dump, resave, set and build commands by exit code, standard output
 * and standard error, the file bytes left behind, and the startup report a built program writes.
 * makeProject saves a filled project in a temporary folder, and runTool runs one command to
 * completion and collects its results. The process tests also cover saves that are killed,
 * concurrent sets, and the paths the build command refuses.
 */
#include "fixture.h"

#include "objects/props/inputprops.h"
#include "objects/props/objectcodec.h"
#include "platform/versionblock.h"
#include "storage/projectfile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::testing;

namespace {

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits up to two minutes. A tool that did not exit normally reports -1, so a crash never passes
// as a status.
ToolRun runTool(const QStringList &args)
{
    QProcess p;
    p.start(PW_TOOL, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QString makeProject(const QTemporaryDir &dir, const QString &name, int pages, int objects)
{
    AppState state;
    fillProject(state, pages, objects);
    const QString file = dir.filePath(name);
    EXPECT_TRUE(SaveProjectFile(state, file, {}, DefaultStorageContext()));
    return file;
}

} // namespace

TEST(PwTool, CheckDumpAndResave)
{
    QTemporaryDir dir;
    const QString file = makeProject(dir, "p.pwp", 3, 6);

    // A freshly saved project passes the check with status 0.
    EXPECT_EQ(runTool({"check", file}).exitCode, 0);

    const ToolRun dump = runTool({"dump", file});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    // Two dumps of the same file must match byte for byte, so dumps can be diffed.
    EXPECT_EQ(runTool({"dump", file}).out, dump.out) << "the dump is deterministic";
    const QJsonObject json = QJsonDocument::fromJson(dump.out).object();
    const QJsonObject project = json["project"].toObject();
    EXPECT_EQ(project["AppTitle"].toString(), "Sample");
    EXPECT_TRUE(project["PasswordSet"].toBool());
    // PasswordSet reports that a password exists, but the text "secret" must not appear anywhere
    // in the dump.
    EXPECT_FALSE(dump.out.contains("secret")) << "the password is never printed";
    const QJsonArray pages = json["pages"].toArray();
    ASSERT_EQ(pages.size(), 3);
    const QJsonObject page = pages[1].toObject()["Page"].toObject();
    EXPECT_EQ(page["Caption"].toString(), "Page 1");
    EXPECT_EQ(page["Icon"].toObject()["class"].toString(), "TIcon");
    // The icon is shown as its class and a SHA-256 digest of 64 hex characters, not as raw bytes.
    EXPECT_EQ(page["Icon"].toObject()["sha256"].toString().size(), 64);
    const QJsonObject root = page["PanelObject"].toObject();
    EXPECT_EQ(root["ObjectName"].toString(), "PagePanel");
    EXPECT_EQ(root["Objects"]
                  .toArray()[0]
                  .toObject()["Properties"]
                  .toObject()["Back"]
                  .toObject()["Caption"],
              "Panel1");
    // Action lists nest five deep in the project's start actions.
    QJsonObject list = project["OnStartActions"].toObject();
    // Follows the first action's Actions1 list down the chain. Each level that has Actions adds
    // one to the depth.
    int depth = 0;
    while (list.contains("Actions")) {
        ++depth;
        const QJsonObject first = list["Actions"].toArray()[0].toObject();
        if (!first.contains("Actions1"))
            break;
        list = first["Actions1"].toObject();
    }
    EXPECT_EQ(depth, 5);
    const QJsonObject open =
        page["MainMenu"].toArray()[0].toObject()["Items"].toArray()[0].toObject();
    EXPECT_EQ(open["Name"].toString(), "OpenItem");
    EXPECT_EQ(open["Actions"].toObject()["Actions"].toArray().size(), 2);

    const QString copy = dir.filePath("copy.pwp");
    ASSERT_EQ(runTool({"resave", file, copy}).exitCode, 0);
    // Resaving must reproduce the saved file byte for byte.
    EXPECT_EQ(readFile(copy), readFile(file));

    // The changed value must show in the next dump.
    ASSERT_EQ(runTool({"set", copy, "AppFileVersionBuild", "42"}).exitCode, 0);
    EXPECT_TRUE(runTool({"dump", copy}).out.contains("\"AppFileVersionBuild\": 42"));
}

TEST(PwTool, ErrorsGoToStandardErrorWithAStatus)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath("bad.pwp"), "not a project"));
    const ToolRun bad = runTool({"check", dir.filePath("bad.pwp")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains("Invalid file format.")) << bad.err.toStdString();
    EXPECT_NE(runTool({"dump", dir.filePath("missing.pwp")}).exitCode, 0);
    // An unknown command, an unknown property and a port above 65535 all give status 2. A bad or
    // missing file gives some other nonzero status.
    EXPECT_EQ(runTool({"frobnicate", "x"}).exitCode, 2);
    const QString file = makeProject(dir, "p.pwp", 1, 1);
    EXPECT_EQ(runTool({"set", file, "Nope", "1"}).exitCode, 2);
    EXPECT_EQ(runTool({"set", file, "WebPort", "70000"}).exitCode, 2);
}

// A save killed at any moment leaves the project file present and readable as
// either the old or the new project.
TEST(PwTool, KilledSavesNeverLoseTheProject)
{
    QTemporaryDir dir;
    const QString file = makeProject(dir, "big.pwp", 60, 40);
    const QByteArray oldBytes = readFile(file);

    // A timed run on a copy gives the full save time and the bytes the finished save leaves.
    const QString probe = dir.filePath("probe.pwp");
    ASSERT_TRUE(writeFile(probe, oldBytes));
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(runTool({"set", probe, "AppTitle", "Renamed"}).exitCode, 0);
    const qint64 full = timer.elapsed();
    const QByteArray newBytes = readFile(probe);
    ASSERT_NE(newBytes, oldBytes);

    int sawOld = 0, sawNew = 0;
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(writeFile(file, oldBytes));
        QProcess p;
        p.start(PW_TOOL, {"set", file, "AppTitle", "Renamed"});
        ASSERT_TRUE(p.waitForStarted());
        // The kills are spread from 1/21 to 20/21 of the measured save time, so they land at
        // different stages of the save.
        QThread::msleep(static_cast<unsigned long>(full * i / 21));
        p.kill();
        p.waitForFinished();
        const QByteArray now = readFile(file);
        // A killed save may leave only the old or the new bytes, and the result must still pass
        // the check.
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "moment " << i;
        (now == oldBytes ? sawOld : sawNew)++;
        ASSERT_EQ(runTool({"check", file}).exitCode, 0) << "moment " << i;
    }
    // At least one kill must land before the new file replaces the old one, or the test would not
    // test an interrupted save.
    EXPECT_GT(sawOld, 0);
    // The counts are recorded in the test report to show where the kills landed.
    RecordProperty("killedBeforeRename", sawOld);
    RecordProperty("finishedBeforeKill", sawNew);
}

TEST(PwTool, BuildsAStandAloneApplication)
{
    QTemporaryDir dir;
    const QString file = makeProject(dir, "demo.pwp", 2, 2);
    const QByteArray projectBefore = readFile(file);
    const QString output = dir.filePath("out/demo");
    QDir().mkpath(dir.filePath("out"));
    const ToolRun build = runTool({"build", file, "--output", output, "--runtime", PW_BINARY});
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    EXPECT_TRUE(build.out.contains("Built:"));
    EXPECT_TRUE(QFileInfo(output).isExecutable());
    // Building must leave the project file's bytes untouched.
    EXPECT_EQ(readFile(file), projectBefore) << "a build leaves the project file alone";

    const auto info = platform::ReadVersionInfo(output);
    ASSERT_TRUE(info.has_value());
    // The version resource carries the project's texts in their padded form, with the version and
    // icon bytes given by the project.
    EXPECT_EQ(info->OriginalFilename, QString(14, ' '));
    EXPECT_EQ(info->CompanyName, "Acme" + QString(96, ' '));
    EXPECT_EQ(info->fileVersionText(), "2.0.0.77");
    EXPECT_EQ(info->Icon, QByteArray("\0\0\1\0icon-bytes", 14));

    // Started, it reads its own image; renamed like the designer it still does.
    const QString renamed = dir.filePath("out/Pagewright");
    ASSERT_TRUE(QFile::copy(output, renamed));
    for (const QString &program : {output, renamed}) {
        const QString report = dir.filePath("report.json");
        QFile::remove(report);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Runs without a display. The two variables tell the built program where to write its
        // startup report and its message log.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("PAGEWRIGHT_STARTUP_REPORT", report);
        env.insert("PAGEWRIGHT_MESSAGE_LOG", dir.filePath("messages.txt"));
        p.setProcessEnvironment(env);
        p.start(program);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString();
        const QJsonObject r = QJsonDocument::fromJson(readFile(report)).object();
        EXPECT_FALSE(r["isDesigner"].toBool());
        EXPECT_EQ(r["appTitle"].toString(), "Sample");
        EXPECT_EQ(r["pageCount"].toInt(), 2);
    }
    // No message log was written, so neither program showed a message.
    EXPECT_FALSE(QFile::exists(dir.filePath("messages.txt")));

    // A runtime path that does not exist fails the build.
    EXPECT_NE(runTool({"build", file, "--runtime", dir.filePath("nothing")}).exitCode, 0);
}

// One object of every type, containers holding children, through resave and dump.
TEST(PwTool, PageWithEveryTypeResavesAndDumps)
{
    QTemporaryDir dir;
    const StorageContext ctx = DefaultStorageContext();
    AppState state;
    fillProject(state, 1, 0);
    TPageData page;
    state.DataFileName = dir.filePath("none");
    ASSERT_TRUE(LoadPage(state.Project.Forms[0], page, state, ctx));
    // Creates an object with a name of stem plus serial and the default properties for its type.
    auto make = [&](TObjectType type, int serial) {
        auto o = std::make_unique<TAuObject>();
        o->ObjectType = type;
        o->ObjectName = QStringLiteral("%1%2").arg(ObjectTypeStem(type)).arg(serial);
        o->Properties = ctx.props->create(type);
        return o;
    };
    int serial = 0;
    for (int t = 0; t < ObjectTypeCount; ++t) {
        const auto type = static_cast<TObjectType>(t);
        // Every type index must have a property factory, or the page could not be stored.
        ASSERT_NE(ctx.props->create(type), nullptr) << t;
        TAuObject &o = page.PanelObject->Objects.append(make(type, ++serial));
        // Containers hold children: a sheet with an edit, a band with a label, a button.
        auto nest = [&](TAuObject &parent, TObjectType child, TObjectType grandChild) {
            TAuObject &c = parent.Objects.append(make(child, ++serial));
            // When child and grandchild are the same type, only one child is added, so a panel
            // holds a single button.
            if (grandChild != child)
                c.Objects.append(make(grandChild, ++serial));
        };
        if (type == otTabNotebook)
            nest(o, otTabSheet, otEdit);
        else if (type == otPanel || type == otGroupBox || type == otScrollBox)
            nest(o, otStandardButton, otStandardButton);
        else if (type == otReport)
            nest(o, otRepBand, otRepLabel);
    }
    ASSERT_TRUE(StorePage(state.Project.Forms[0], page, 0xFFFFFF, ctx));
    const QString file = dir.filePath("all.pwp");
    ASSERT_TRUE(SaveProjectFile(state, file, {}, ctx));

    const QString copy = dir.filePath("copy.pwp");
    ASSERT_EQ(runTool({"resave", file, copy}).exitCode, 0);
    EXPECT_EQ(readFile(copy), readFile(file));

    const ToolRun dump = runTool({"dump", file});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const QJsonArray objects = QJsonDocument::fromJson(dump.out)
                                   .object()["pages"]
                                   .toArray()[0]
                                   .toObject()["Page"]
                                   .toObject()["PanelObject"]
                                   .toObject()["Objects"]
                                   .toArray();
    // Only direct children of the root are listed, one per type in type order. Nested children do
    // not change the count.
    ASSERT_EQ(objects.size(), ObjectTypeCount);
    for (int t = 0; t < ObjectTypeCount; ++t) {
        const QJsonObject o = objects[t].toObject();
        EXPECT_EQ(o["ObjectType"].toString(),
                  QString::fromLatin1(objectTypeInfo(static_cast<TObjectType>(t)).valueName));
        ASSERT_TRUE(o.contains("Properties")) << "type " << t;
        // A variable list stores nothing of its own.
        EXPECT_EQ(o["Properties"].toObject().isEmpty(), t == otVariableList) << "type " << t;
    }
}

// A project received from someone else names where to build: the tool builds
// only inside the project's folder unless told the target.
TEST(PwTool, BuildsOnlyWhereTheProjectMayBuild)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("proj/bin"));
    QDir().mkpath(dir.filePath("elsewhere"));
    const QString file = makeProject(dir, "proj/demo.pwp", 1, 1);
    // A file outside the project folder, used to prove a build never writes it.
    ASSERT_TRUE(writeFile(dir.filePath("victim"), "keep"));
    auto set = [&](const char *name, const QString &value) {
        ASSERT_EQ(runTool({"set", file, name, value}).exitCode, 0);
    };
    auto build = [&](QStringList extra = {}) {
        return runTool(QStringList{"build", file, "--runtime", PW_BINARY} + extra);
    };

    set("AppOutputDir", "");
    set("AppFileName", "../victim");
    // A file name climbing out of the output folder is refused, and the file it names is left as
    // it was.
    ToolRun run = build();
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("Invalid file name!")) << run.err.toStdString();
    EXPECT_EQ(readFile(dir.filePath("victim")), "keep");

    set("AppFileName", "demo");
    set("AppOutputDir", dir.filePath("elsewhere"));
    // An output folder outside the project folder is refused unless --output names the target, and
    // nothing is written there.
    run = build();
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("--output")) << run.err.toStdString();
    EXPECT_TRUE(QDir(dir.filePath("elsewhere")).isEmpty());
    run = build({"--output", dir.filePath("elsewhere/demo")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("elsewhere/demo")).isExecutable());

    // Inside the project's folder, a relative folder is the project's own; the
    // tool names the full path it built.
    set("AppOutputDir", "bin");
    // "bin" is taken as relative to the project's folder, and the full built path is printed.
    run = build();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QFile::encodeName(dir.filePath("proj/bin/demo"))))
        << run.out.toStdString();

    // Only an earlier build is ever replaced.
    ASSERT_TRUE(writeFile(dir.filePath("elsewhere/demo"), "a file of the user's"));
    // An existing file that is not an earlier build is refused and kept.
    run = build({"--output", dir.filePath("elsewhere/demo")});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("not a program built by Pagewright")) << run.err.toStdString();
    EXPECT_EQ(readFile(dir.filePath("elsewhere/demo")), "a file of the user's");
}

// Scripts changing one project at once: each change is read, made and saved
// whole, so none is built on pages another one has moved.
TEST(PwTool, SettingsChangedAtOnceKeepTheProjectWhole)
{
    QTemporaryDir dir;
    const QString file = makeProject(dir, "p.pwp", 3, 4);
    // A symbolic link planted at the p._ name beside the project. The saves must not write through
    // it into the file it points at.
    const QString planted = dir.filePath("p._");
    ASSERT_TRUE(writeFile(dir.filePath("victim"), "victim"));
    ASSERT_TRUE(QFile::link(dir.filePath("victim"), planted));
    for (int round = 0; round < 8; ++round) {
        QProcess a, b;
        // Two sets run at once with titles of different lengths, so the two saves move the pages
        // differently. The project must pass the check after every round.
        a.start(PW_TOOL, {"set", file, "AppTitle", QString(round % 7 + 1, 'a')});
        b.start(PW_TOOL, {"set", file, "AppTitle", QString(40 + round, 'b')});
        for (QProcess *p : {&a, &b}) {
            ASSERT_TRUE(p->waitForFinished(120000));
            EXPECT_EQ(p->exitCode(), 0) << round << p->readAllStandardError().toStdString();
        }
        ASSERT_EQ(runTool({"check", file}).exitCode, 0) << "round " << round;
    }
    // The linked file keeps its content, and the link is still a link.
    EXPECT_EQ(readFile(dir.filePath("victim")), "victim");
    EXPECT_TRUE(QFileInfo(planted).isSymLink());
}

// The dump shows every action of an object's own event lists, so an edited
// action shows in a diff of two dumps.
TEST(PwTool, DumpShowsTheActionsOfEventListsInPropertyBlocks)
{
    QTemporaryDir dir;
    const StorageContext ctx = DefaultStorageContext();
    AppState state;
    fillProject(state, 1, 0);
    state.DataFileName = dir.filePath("none");
    TPageData page;
    ASSERT_TRUE(LoadPage(state.Project.Forms[0], page, state, ctx));
    auto edit = std::make_unique<TAuObject>();
    edit->ObjectType = otEdit;
    edit->ObjectName = QStringLiteral("Edit1");
    auto props = std::make_unique<TAuEditProps>();
    // The first custom event group is dumped under the name OnChange.
    TAuActions &onChange = props->CustomEvents.ActionsGroup[0];
    for (const char *text : {"first", "second"}) {
        TAuAction &a = onChange.Actions.append();
        a.Command = ctGoToPage;
        a.Param1 = QString::fromLatin1(text);
    }
    // A local variable on the list must show under Locals in the dump.
    onChange.Variables.ArrayValue.append().VarName = QStringLiteral("count");
    edit->Properties = std::move(props);
    page.PanelObject->Objects.append(std::move(edit));
    ASSERT_TRUE(StorePage(state.Project.Forms[0], page, 0xFFFFFF, ctx));
    const QString file = dir.filePath("edit.pwp");
    ASSERT_TRUE(SaveProjectFile(state, file, {}, ctx));

    const ToolRun dump = runTool({"dump", file});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(dump.out)
                                   .object()["pages"]
                                   .toArray()[0]
                                   .toObject()["Page"]
                                   .toObject()["PanelObject"]
                                   .toObject()["Objects"]
                                   .toArray()[0]
                                   .toObject();
    ASSERT_EQ(object["ObjectName"], "Edit1");
    const QJsonObject list =
        object["Properties"].toObject()["CustomEvents"].toArray()[0].toObject();
    EXPECT_EQ(list["Name"], "OnChange");
    const QJsonArray actions = list["Actions"].toArray();
    ASSERT_EQ(actions.size(), 2) << dump.out.toStdString();
    EXPECT_EQ(actions[0].toObject()["Command"], "ctGoToPage");
    EXPECT_EQ(actions[0].toObject()["Param1"], "first");
    EXPECT_EQ(actions[1].toObject()["Param1"], "second");
    // Locals are dumped as an array of variables by name.
    EXPECT_EQ(list["Locals"].toArray()[0].toObject()["VarName"], "count");
}
