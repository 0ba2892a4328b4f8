/*
 * Tests how the program decides at start-up whether it is the designer or a built application,
 * where the designer keeps its settings file, and what whole runs of the program do. The process
 * tests copy or build the program into a temporary folder and run it on the offscreen platform.
 * Environment variables send its messages to a log file and its start-up state to a JSON report,
 * and each test compares both with what its case expects. Home and data folders point into the
 * temporary folder, so runs leave the user's own settings alone.
 */
#include "app/startup.h"
#include "fixture.h"
#include "objects/props/objectcodec.h"
#include "platform/versionblock.h"
#include "storage/build.h"
#include "storage/projectfile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pw;

// The program counts as the designer only when the file name matches, with or without the
// extension and ignoring case, and the version block's original file name matches too. A missing
// block or a different name means a built application.
TEST(ModeTest, NameAndVersionBlockMustBothNameTheDesigner)
{
    platform::VersionInfo designer;
    designer.OriginalFilename = "Pagewright.exe";
    platform::VersionInfo built;
    built.OriginalFilename = QString(14, ' ');
    platform::VersionInfo upper;
    upper.OriginalFilename = "PAGEWRIGHT.EXE";
    using Info = std::optional<platform::VersionInfo>;
    struct Case
    {
        const char *fileName;
        Info info;
        bool isDesigner;
    };
    const Case cases[] = {
        {"Pagewright.exe", designer, true}, {"pagewright", upper, true},
        {"Pagewright", built, false},       {"Pagewright", std::nullopt, false},
        {"app", designer, false},
    };
    for (const Case &c : cases) {
        // Counts calls of the version reader, so the test can check that the block is consulted
        // only after the file name passes.
        int reads = 0;
        const bool result = DecideIsDesigner(QString::fromUtf8(c.fileName), [&] {
            ++reads;
            return c.info;
        });
        EXPECT_EQ(result, c.isDesigner) << c.fileName;
        // The version block is not read when the file name already fails.
        if (QString::fromUtf8(c.fileName) == "app") {
            EXPECT_EQ(reads, 0);
        }
    }
}

TEST(Settings, FileUnderLocalApplicationDataElseBesideTheProgram)
{
    QTemporaryDir dir;
    const QString local = dir.filePath("local");
    QDir().mkpath(local);
    // With a local data folder the file goes under vendor and product subfolders, which are
    // created. With an empty folder, or one blocked by a plain file, the file goes beside the
    // program.
    EXPECT_EQ(DesignerSettingsFile(local, "/opt/pw"),
              QDir::toNativeSeparators(local + "/Veltrane/Pagewright/Pagewright.ini"));
    EXPECT_TRUE(QDir(local + "/Veltrane/Pagewright").exists());
    EXPECT_EQ(DesignerSettingsFile("", "/opt/pw"),
              QDir::toNativeSeparators("/opt/pw/Pagewright.ini"));
    // A local folder that cannot be made (a file is in the way).
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(DesignerSettingsFile(dir.filePath("blocked"), "/opt/pw"),
              QDir::toNativeSeparators("/opt/pw/Pagewright.ini"));
}

namespace {

// Runs a copy of the program unattended and collects what it reported.
struct ProgramRun
{
    int exitCode = -1;
    QStringList messages;
    QJsonObject report;
};

class StartupProcess : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    QString copyProgram(const QString &name)
    {
        // Each copy gets its own bin-NAME folder, so its file name is exactly NAME and copies do
        // not clash.
        const QString target = dir.filePath("bin-" + name + "/" + name);
        QDir().mkpath(QFileInfo(target).absolutePath());
        EXPECT_TRUE(QFile::copy(PW_BINARY, target));
        return target;
    }

    // Without the start-up report the program goes on to show its pages.
    ProgramRun run(const QString &program, const QStringList &args = {}, bool report = true)
    {
        const QString log = dir.filePath("messages.txt");
        const QString reportFile = dir.filePath("report.json");
        QFile::remove(log);
        QFile::remove(reportFile);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program create its windows without a screen.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("PAGEWRIGHT_MESSAGE_LOG", log);
        if (report)
            env.insert("PAGEWRIGHT_STARTUP_REPORT", reportFile);
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_DATA_HOME", dir.filePath("home/data"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("home/config"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, args);
        EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
        ProgramRun r;
        // A crash or a kill gives -1, so it never matches an expected 0.
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        QFile l(log);
        if (l.open(QIODevice::ReadOnly))
            r.messages = QString::fromUtf8(l.readAll()).split('\n', Qt::SkipEmptyParts);
        QFile j(reportFile);
        if (j.open(QIODevice::ReadOnly))
            r.report = QJsonDocument::fromJson(j.readAll()).object();
        return r;
    }

    // The two messages expected when the program runs as a built application but has no readable
    // project of its own.
    static const QStringList &failedToLoad()
    {
        static const QStringList m{"File Format\tInvalid file format.",
                                   "Error\tFailed to load data. The application terminated."};
        return m;
    }
};

} // namespace

TEST_F(StartupProcess, DesignerOpensItsWindowsWithANewProject)
{
    // The named file does not exist, yet the run succeeds with no message and opens a new one-page
    // project.
    const ProgramRun r = run(PW_BINARY, {dir.filePath("no-such-file.pwp")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join('|').toStdString();
    EXPECT_TRUE(r.report["isDesigner"].toBool());
    EXPECT_FALSE(r.report["openedFromCommandLine"].toBool());
    EXPECT_TRUE(r.report["newProjectAtStart"].toBool());
    EXPECT_EQ(r.report["dataFileName"].toString(), "");
    EXPECT_EQ(r.report["pageCount"].toInt(), 1);
    EXPECT_EQ(r.report["appTitle"].toString(), "Desktop Application");
    EXPECT_EQ(r.report["appScriptType"].toInt(), 1);
    EXPECT_EQ(r.report["applicationTitle"].toString(), "Veltrane Pagewright");
    EXPECT_EQ(
        r.report["settingsFile"].toString(),
        QDir::toNativeSeparators(dir.filePath("home/data/Veltrane/Pagewright/Pagewright.ini")));
    QStringList classes;
    for (const QJsonValue &w : r.report["windows"].toArray())
        classes << w.toObject()["class"].toString();
    EXPECT_EQ(classes, (QStringList{"pw::TMainForm", "pw::TAutoRunForm", "pw::TEditForm",
                                    "pw::TProgressForm", "pw::TRichEditorForm"}));
    const QJsonObject main = r.report["windows"].toArray()[0].toObject();
    // "[*]" is Qt's placeholder for the modified marker in a window title.
    EXPECT_EQ(main["title"].toString(), "Desktop Application (not saved)[*] - Veltrane Pagewright");
    EXPECT_TRUE(main["visible"].toBool());
}

TEST_F(StartupProcess, DesignerUnderAnotherNameIsABuiltApplicationWithoutProject)
{
    // The same binary under another name takes the built-application path, so it fails before
    // writing any report.
    const ProgramRun r = run(copyProgram("MyApp"));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.messages, failedToLoad());
    EXPECT_TRUE(r.report.isEmpty());
}

TEST_F(StartupProcess, DesignersNameButAnotherVersionBlockIsABuiltApplication)
{
    const QString program = copyProgram("Pagewright");
    platform::VersionInfo info = platform::BuiltInVersionInfo();
    // Only the original file name in the version block is changed, so the file name alone does not
    // make the copy the designer.
    info.OriginalFilename = QString(14, ' ');
    ASSERT_TRUE(platform::WriteVersionInfo(program, info));
    const ProgramRun r = run(program);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.messages, failedToLoad());
}

TEST_F(StartupProcess, TheDesignersWindowsNameUnderTheExeName)
{
    // An upper-case name with ".EXE" still counts as the designer, as in the name check above.
    const ProgramRun r = run(copyProgram("PAGEWRIGHT.EXE"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.report["isDesigner"].toBool());
}

TEST_F(StartupProcess, DesignerOpensTheProjectNamedOnItsCommandLine)
{
    AppState project;
    pw::testing::fillProject(project, 2, 1);
    const QString file = dir.filePath("demo.pwp");
    ASSERT_TRUE(SaveProjectFile(project, file, {}, DefaultStorageContext()));
    const ProgramRun r = run(PW_BINARY, {file});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join('|').toStdString();
    EXPECT_TRUE(r.report["openedFromCommandLine"].toBool());
    EXPECT_FALSE(r.report["newProjectAtStart"].toBool());
    EXPECT_EQ(r.report["dataFileName"].toString(), file);
    EXPECT_EQ(r.report["appTitle"].toString(), "Sample");
    EXPECT_EQ(r.report["pageCount"].toInt(), 2);

    // A file that is not a project: the reader's message, then a new project.
    ASSERT_TRUE(pw::testing::writeFile(dir.filePath("bad.pwp"), "not a project"));
    const ProgramRun bad = run(PW_BINARY, {dir.filePath("bad.pwp")});
    EXPECT_EQ(bad.messages, QStringList{"File Format\tInvalid file format."});
    EXPECT_TRUE(bad.report["newProjectAtStart"].toBool());
    EXPECT_EQ(bad.report["dataFileName"].toString(), "");
    EXPECT_EQ(bad.report["appTitle"].toString(), "Desktop Application");
}

// The project reads but its main page does not: the program ends with the
// page's message and a failure status.
TEST_F(StartupProcess, BuiltProgramWhoseMainPageCannotBeReadFails)
{
    AppState project;
    project.Project.Forms.clear();
    TFormData &page = project.Project.Forms.append();
    page.FormName = "Main";
    page.FormInfoData = std::make_unique<QByteArray>("\x09\0\0\0not a page", 14);
    const QString program = dir.filePath("broken");
    ASSERT_TRUE(BuildApplication(project, program, PW_BINARY, DefaultStorageContext()));
    // The run has no report, so the program goes on past start-up to read the main page, which is
    // where this failure shows.
    const ProgramRun r = run(program, {}, false);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.messages, QStringList{"Data Error\tInvalid data, maybe software version problem."});
}
