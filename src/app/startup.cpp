/*
 * Starts the program in one of two modes, chosen from the executable's file name and version
 * block. The designer opens an optional project file named on the command line in a maximized main
 * window. A built application reads its project from its own executable and then either serves it
 * as a web application or shows its main page. RunProgram creates the application object, checks
 * the operating system and fills the shared AppState before either mode runs. Once the message
 * loop or the server has ended, the project is reset and the general form's connections are
 * released. Environment variables can request a JSON report of the start-up decisions, followed by
 * an immediate exit, or a delayed click on a named object for tests.
 */
#include "app/startup.h"

#include "common/errorbox.h"
#include "common/specialfolders.h"
#include "database/generalform.h"
#include "designer/editform.h"
#include "designer/mainform.h"
#include "designer/progressform.h"
#include "editors/richeditorform.h"
#include "engine/executor.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "objects/props/objectcodec.h"
#include "platform/messagebox.h"
#include "platform/messageboxui.h"
#include "platform/system.h"
#include "storage/projectfile.h"
#include "storage/projectimage.h"
#include "web/webapp.h"
#include "webserver/runwebserver.h"
#include "webserver/serveroptions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace pw {

namespace {

// Trailing slashes and backslashes are dropped, but at least one character is kept, so "/" stays
// "/" and "/home/u//" becomes "/home/u".
QString withoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// Diagnostics for scripts and tests: when PAGEWRIGHT_STARTUP_REPORT names a
// file, start-up writes what it decided there and leaves the message loop at once.
bool startupReportRequested()
{
    return !qEnvironmentVariableIsEmpty("PAGEWRIGHT_STARTUP_REPORT");
}

// A file that cannot be opened is skipped without notice. An opened one is truncated, so each run
// replaces the previous report.
void writeStartupReport(const AppState &state, const QList<QWidget *> &windows)
{
    QJsonObject report;
    report[QStringLiteral("isDesigner")] = state.IsDesigner;
    report[QStringLiteral("dataFileName")] = state.DataFileName;
    report[QStringLiteral("openedFromCommandLine")] = state.OpenedFromCommandLine;
    report[QStringLiteral("newProjectAtStart")] = state.NewProjectAtStart;
    report[QStringLiteral("settingsFile")] = state.SettingsFile;
    report[QStringLiteral("localSettingsFile")] = state.LocalSettingsFile;
    report[QStringLiteral("documentsFolder")] = state.DocumentsFolder;
    report[QStringLiteral("applicationTitle")] = QApplication::applicationDisplayName();
    report[QStringLiteral("appTitle")] = state.Project.AppTitle;
    report[QStringLiteral("appScriptType")] = state.Project.AppScriptType;
    report[QStringLiteral("pageCount")] = state.Project.Forms.count();
    QJsonArray list;
    for (QWidget *w : windows) {
        QJsonObject o;
        o[QStringLiteral("class")] = QString::fromLatin1(w->metaObject()->className());
        o[QStringLiteral("title")] = w->windowTitle();
        o[QStringLiteral("visible")] = w->isVisible();
        list.append(o);
    }
    report[QStringLiteral("windows")] = list;
    QFile file(qEnvironmentVariable("PAGEWRIGHT_STARTUP_REPORT"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(report).toJson());
}

// Test hook: PAGEWRIGHT_TEST_CLICK names an object of the first page; it is
// clicked once the page has appeared, as if by the user.
void scheduleTestClick(TAutoRunForm &page)
{
    const QString name = qEnvironmentVariable("PAGEWRIGHT_TEST_CLICK");
    if (name.isEmpty())
        return;
    // The page is the timer's context object, and the QPointer test also skips the click when the
    // page no longer exists.
    QPointer<TAutoRunForm> target = &page;
    QTimer::singleShot(200, &page, [target, name] {
        if (!target)
            return;
        // A name that matches no object leaves nothing to click.
        if (TAuObject *object = target->GetAuObjectFromName(name))
            target->objectEvent(*object, EventKind::Click, QPoint());
    });
}

int runDesigner(QApplication &app, AppState &state, const QStringList &args)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Veltrane Pagewright"));

    state.DocumentsFolder = withoutTrailingSeparator(SpecialFolderPath(sfPersonal));
    state.SettingsFile = DesignerSettingsFile(
        withoutTrailingSeparator(SpecialFolderPath(sfLocalAppData)), state.ProgramFolder);
    state.LocalSettingsFile = QDir(state.ProgramFolder).filePath(QStringLiteral("Pagewright.ini"));

    // Only an existing file as the first argument is taken. A folder or a missing path leaves
    // DataFileName empty, so startUp receives an empty name.
    if (args.size() > 1 && QFileInfo(args.at(1)).isFile()) {
        state.DataFileName = QFileInfo(args.at(1)).absoluteFilePath();
        state.OpenedFromCommandLine = true;
    }

    TGeneralForm generalForm;
    // The main window holds the page host; it is made first and released last.
    TAutoRunForm pageHost;
    // Locals are destroyed in reverse order: the rich editor and the progress form go first, then
    // mainForm, which was given both as their parent argument, and then pageHost.
    auto mainForm = std::make_unique<TMainForm>(state, pageHost);
    TProgressForm progressForm(mainForm.get());
    TRichEditorForm richEditor(mainForm.get());
    mainForm->setProgressForm(&progressForm);
    // The lambda captures generalForm by reference; generalForm is declared first, so it outlives
    // mainForm.
    mainForm->setReleaseConnections([&] { generalForm.releaseConnections(); });

    // A project that cannot be read leaves a new project and no file.
    mainForm->startUp(state.DataFileName);
    // This is read after startUp, so a project that failed to read is reported as a new project.
    state.NewProjectAtStart = mainForm->IsNewProject();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        mainForm->setGeometry(screen->availableGeometry());
    mainForm->showMaximized();
    // The quit is queued with zero delay, so exec starts, the windows have been shown and the
    // report written, and the loop then returns at once.
    if (startupReportRequested()) {
        writeStartupReport(
            state, {mainForm.get(), &pageHost, mainForm->editForm(), &progressForm, &richEditor});
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
    const int status = app.exec();

    // The reset runs after the loop and before the forms are destroyed when this function returns.
    ResetProject(state, false, atNormal, apstNone, 0,
                 {[&] { generalForm.releaseConnections(); }, {}});
    return status;
}

int runBuiltApplication(QApplication &app, AppState &state, bool hasDisplay)
{
    // A built application carries its project inside its own executable file.
    state.DataFileName = platform::ExecutablePath();
    TGeneralForm generalForm;

    // On a read failure, only the error is shown; the project is not reset.
    if (!ReadProjectImage(state.DataFileName, state, DefaultStorageContext())) {
        ShowError(QStringLiteral("Failed to load data. The application terminated."),
                  QStringLiteral("Error"));
        return EXIT_FAILURE;
    }
    QApplication::setApplicationDisplayName(state.Project.AppTitle);
    // The report lists no windows here, and the program returns before any page or server starts.
    if (startupReportRequested()) {
        writeStartupReport(state, {});
        return EXIT_SUCCESS;
    }
    // Shared by every exit below, all of which follow a successful read.
    const auto release = [&] {
        ResetProject(state, false, atNormal, apstNone, 0,
                     {[&] { generalForm.releaseConnections(); }, {}});
    };
    if (state.Project.ApplicationType == atWebStandAlone) {
        webserver::ServerConfig options;
        webserver::ParseServerOptions(QCoreApplication::arguments(), options, nullptr);
        web::WebOptions webOptions;
        // The server option is given in seconds and the web option in milliseconds, so 30 becomes
        // 30000.
        webOptions.timeBudgetMs = qint64(options.timeBudgetSeconds) * 1000;
        webOptions.log = [](const QString &line) {
            std::fprintf(stderr, "%s\n", qPrintable(line));
        };
        QString error;
        std::unique_ptr<web::WebApplication> application =
            web::CreateWebApplication(state, webOptions, &error);
        int status = EXIT_FAILURE;
        if (application)
            status = webserver::RunWebServer(*application, QCoreApplication::arguments());
        else
            ShowError(error, QStringLiteral("Error"));
        // The web application is destroyed before the project it was built from is reset.
        application.reset();
        release();
        return status;
    }
    // Only the web path runs without a display; a desktop application stops here.
    if (!hasDisplay) {
        ShowError(QStringLiteral("This application needs a display."), QStringLiteral("Error"));
        release();
        return EXIT_FAILURE;
    }

    // The main page's close ends the loop; other pages do not keep it running.
    app.setQuitOnLastWindowClosed(false);
    Executor &executor = PageExecutor();
    std::unique_ptr<TAutoRunForm> mainPage = StartDesktopApplication(state, executor);
    // No main page while nothing asked the program to stop: the page did not
    // load, and the program ends on that failure.
    int status = executor.session().StopRequested || state.Project.Forms.isEmpty() ? EXIT_SUCCESS
                                                                                   : EXIT_FAILURE;
    // When a main page exists, exec's result replaces the status chosen above, and any test click
    // is queued first.
    if (mainPage) {
        scheduleTestClick(*mainPage);
        status = app.exec();
    }
    // The stored main-page pointer is cleared before the page is destroyed, so it never points at
    // a deleted page.
    TAutoRunForm::setMainPage(nullptr);
    mainPage.reset();
    release();
    return status;
}

} // namespace

bool DecideIsDesigner(const QString &programFileName,
                      const std::function<std::optional<platform::VersionInfo>()> &readVersion)
{
    if (!platform::IsDesignerFileName(programFileName))
        return false;
    const std::optional<platform::VersionInfo> info = readVersion();
    // A missing version block gives an empty name, which never matches, so the program then runs
    // as a built application.
    const QString original = info ? info->OriginalFilename : QString();
    return original.compare(QStringLiteral("Pagewright.exe"), Qt::CaseInsensitive) == 0;
}

QString DesignerSettingsFile(const QString &localAppDataFolder, const QString &programFolder)
{
    // An empty application-data folder skips straight to the program folder. Both results use the
    // platform's native separators.
    if (!localAppDataFolder.isEmpty()) {
        const QString folder =
            QDir(localAppDataFolder).filePath(QStringLiteral("Veltrane/Pagewright"));
        if (QDir(folder).exists() || QDir().mkpath(folder))
            return QDir::toNativeSeparators(
                QDir(folder).filePath(QStringLiteral("Pagewright.ini")));
    }
    return QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral("Pagewright.ini")));
}

int RunProgram(int argc, char **argv)
{
    // The web module's view shares its GL contexts with the widgets; this
    // costs nothing for pages without one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A built web application also runs as a service on a machine without a
    // display: it then draws nothing, and its messages go to the error output.
    const bool hasDisplay = platform::DisplayAvailable();
    // The platform plugin must be chosen before QApplication is constructed, so the offscreen
    // choice comes first.
    if (!hasDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Graphical message boxes are installed only when a display exists.
    if (hasDisplay)
        platform::InstallMessageBoxes();
    // Seeds the C random generator from the clock, so rand() sequences differ between runs.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    const platform::OsVersion os = platform::QueryOsVersion();
    // A failed operating-system query ends the program without a message.
    if (!os.queried)
        return EXIT_FAILURE;
    const QString unsupported = platform::UnsupportedSystemMessage(os);
    if (!unsupported.isEmpty()) {
        platform::ShowMessage(unsupported, QStringLiteral("Platform"),
                              platform::MessageIcon::Error);
        return EXIT_FAILURE;
    }

    // App() returns the shared state. Its start-up fields are reset before the mode is decided,
    // because both modes read them.
    AppState &state = App();
    state.DataFileName.clear();
    state.IsDesigner = false;
    state.ProjectChanged = false;
    state.OpenedFromCommandLine = false;
    state.NewProjectAtStart = false;
    state.IsWindows8OrLater = os.windows8OrLater;

    const QString executable = platform::ExecutablePath();
    const QFileInfo exeInfo(executable);
    state.ProgramFolder = QDir::toNativeSeparators(exeInfo.absolutePath());
    state.ProgramFileName = exeInfo.fileName();

    state.IsDesigner = DecideIsDesigner(state.ProgramFileName,
                                        [&] { return platform::ReadVersionInfo(executable); });
    // The designer has no headless mode, while a built application checks for a display itself.
    if (state.IsDesigner && !hasDisplay) {
        ShowError(QStringLiteral("The designer needs a display."), QStringLiteral("Error"));
        return EXIT_FAILURE;
    }
    if (state.IsDesigner)
        return runDesigner(app, state, QCoreApplication::arguments());
    // Only a built application reaches this point, because the designer returns above, so the
    // window passed on the command line is brought forward only after a built application ends.
    const int status = runBuiltApplication(app, state, hasDisplay);
    // The designer's Run passes its window: it comes back to the front.
    if (const auto handle = platform::WindowHandleArgument(QCoreApplication::arguments()))
        platform::BringWindowToFront(*handle);
    return status;
}

} // namespace pw
