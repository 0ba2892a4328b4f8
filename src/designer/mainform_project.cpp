// The project-level commands of the main window: new, open, save, reopen,
// build, run, preview, settings, help and closing.

#include "designer/mainform.h"

#include "common/errorbox.h"
#include "common/graphics.h"
#include "designer/cdmenudialogs.h"
#include "designer/progressform.h"
#include "editors/selectcolorform.h"
#include "engine/executor.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "objects/props/objectcodec.h"
#include "platform/messagebox.h"
#include "platform/versionblock.h"
#include "storage/build.h"
#include "storage/pageblock.h"
#include "storage/projectfile.h"
#include "storage/records.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace pw {

namespace {

// Drives the project-level work of the main window: creating, opening and saving project files,
// building and running the output, previewing pages, the grid and colour settings, and the startup
// dialogs. Commands that would replace the project go through UpdateValueEdit and askSaveChanges
// first. Saving or building stores the host's edited page with storeLoadedPage before the storage
// layer writes. File, colour, grid and project-kind dialogs are opened through m_dialogs. Long
// storage work reports to the progress window via ProgressWindowSink under a BusyCursor.
const QString ProjectFilter = QStringLiteral("Pagewright Projects (*.pwp)");

// The progress window as the storage layer sees it.
class ProgressWindowSink : public ProgressSink
{
public:
    // A null form is allowed; every call then does nothing, so storage can report progress whether
    // or not a progress window exists.
    explicit ProgressWindowSink(TProgressForm *form) : m_form(form) {}
    void start(const QString &caption, int range) override
    {
        if (m_form)
            m_form->start(caption, range);
    }
    void step(int position) override
    {
        if (m_form)
            m_form->setPosition(position);
    }
    void finish() override
    {
        if (m_form)
            m_form->finish();
    }

private:
    TProgressForm *m_form;
};

// Sets the wait cursor for its scope; the destructor restores it on every exit path.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Ends a local event loop when the window is hidden (closed).
class HideWatcher : public QObject
{
public:
    HideWatcher(QWidget *window, QEventLoop &loop) : m_window(window), m_loop(loop)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Hide and Close both arrive here, but the loop quits only once the window is really no
        // longer visible, so a refused close keeps the loop running.
        if (watched == m_window &&
            (event->type() == QEvent::Hide || event->type() == QEvent::Close) &&
            !m_window->isVisible())
            m_loop.quit();
        // Returns false so the window still handles the event itself.
        return false;
    }

private:
    QWidget *m_window;
    QEventLoop &m_loop;
};

// Wraps ShowMessage with a question icon by default and returns the button chosen.
platform::MessageResult ask(const QString &text, const QString &caption,
                            platform::MessageButtons buttons,
                            platform::MessageIcon icon = platform::MessageIcon::Question)
{
    return platform::ShowMessage({text, caption, icon, buttons});
}

} // namespace

// --- Dialogs -------------------------------------------------------------------

std::optional<NewProjectKind> DesignerDialogs::chooseProjectKind(QWidget *parent)
{
    TNewProjectForm form(parent);
    // Cancelling gives nullopt, so callers can tell it apart from a choice.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.chosenKind();
}

QString DesignerDialogs::openFileName(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), folder, ProjectFilter);
}

QString DesignerDialogs::saveFileName(QWidget *parent, const QString &folder, const QString &name)
{
    // Proposes the given file name inside the folder; an empty result means the user cancelled.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"),
                                        QDir(folder).filePath(name), ProjectFilter);
}

std::optional<QSize> DesignerDialogs::gridSize(QWidget *parent, QSize current)
{
    TGridSizeForm form(current.width(), current.height(), parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return QSize(form.gridX(), form.gridY());
}

std::optional<QColor> DesignerDialogs::color(QWidget *parent, const QColor &current)
{
    // The colour goes through TColor because SelectColor works on that type; cancelling gives
    // nullopt.
    TColor chosen = FromQColor(current);
    if (!SelectColor(parent, chosen))
        return std::nullopt;
    return ToQColor(chosen);
}

void DesignerDialogs::runModal(QWidget *window)
{
    QEventLoop loop;
    HideWatcher watcher(window, loop);
    window->show();
    // A window that hid itself while being shown would never quit the loop, so the loop only runs
    // while the window is visible; the watcher ends it when the window hides.
    if (window->isVisible())
        loop.exec();
}

// --- Start-up and settings -----------------------------------------------------

void TMainForm::loadSettings()
{
    // The settings file object is kept for saveSettings and saveRecentList, which write through
    // it; the demo list comes from the local settings file and is read once.
    m_settingsFile = std::make_unique<SettingsIniFile>(m_state.SettingsFile);
    m_settings = m_settingsFile->settings();
    m_recent = m_settingsFile->recentList(QStringLiteral("RECENT"));
    m_demos = SettingsIniFile(m_state.LocalSettingsFile).recentList(QStringLiteral("DEMOPROJECTS"));
    updateMenuStates();
}

void TMainForm::saveSettings()
{
    m_settingsFile->setSettings(m_settings);
    m_settingsFile->save();
}

void TMainForm::saveRecentList()
{
    m_settingsFile->setRecentList(QStringLiteral("RECENT"), m_recent);
    m_settingsFile->save();
}

QString TMainForm::defaultFolder() const
{
    const QString folder =
        QDir(m_state.DocumentsFolder).filePath(QStringLiteral("Veltrane Pagewright Projects"));
    // Returns an empty string when the projects folder doesn't exist, leaving the dialogs to
    // choose their own start.
    return QFileInfo(folder).isDir() ? folder : QString();
}

void TMainForm::startUp(const QString &fileName)
{
    // Remembered so the startup timer skips the recent-projects dialog when a file was named; with
    // no name a plain script project is created.
    m_projectNamedAtStart = !fileName.isEmpty();
    if (fileName.isEmpty())
        newProject({atNormal, apstScript, 0});
    else
        OpenProject(fileName);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Startup work runs on the first show only.
    if (m_firstShown)
        return;
    m_firstShown = true;
    applyWorkAreaColor();
    refreshDesignImage();
    // The delay lets the window finish appearing before the startup dialogs open over it.
    QTimer::singleShot(100, this, &TMainForm::onStartupTimer);
}

void TMainForm::onStartupTimer()
{
    refreshDesignImage();
    WhatsNew1Click(true);
    if (m_projectNamedAtStart)
        return;
    // An empty recent list shows nothing; cancelling or choosing no file keeps the project that
    // startUp created.
    TRecentProjectsForm form(m_recent, m_demos, defaultFolder(), this);
    if (form.isEmpty() || form.exec() != QDialog::Accepted || form.chosenFile().isEmpty())
        return;
    OpenProject(form.chosenFile());
}

void TMainForm::WhatsNew1Click(bool atStartup)
{
    const QString tips = QDir(m_state.ProgramFolder).filePath(QStringLiteral("Tips.rtf"));
    if (!QFileInfo(tips).isFile())
        return;
    const QString version = platform::BuiltInVersionInfo().fileVersionText();
    // Compares the stored version with this build. At startup the dialog opens only when they
    // differ; from the menu it always opens.
    const bool differs =
        m_settingsFile->value(QStringLiteral("SYSTEM"), QStringLiteral("Version")) != version;
    if (atStartup && !differs)
        return;
    TWhatsNewForm form(tips, differs, this);
    if (!form.loaded())
        return;
    form.exec();
    // The version is recorded only when the user unticks the startup option, so for a new version
    // the dialog reappears on each start until then.
    if (differs && !form.showOnStartup()) {
        m_settingsFile->setValue(QStringLiteral("SYSTEM"), QStringLiteral("Version"), version);
        m_settingsFile->save();
    }
}

void TMainForm::About1Click()
{
    platform::ShowMessage(QStringLiteral("Veltrane Pagewright\nVersion ") +
                              platform::BuiltInVersionInfo().fileVersionText(),
                          QStringLiteral("About"), platform::MessageIcon::Information);
}

void TMainForm::HelpDocument1Click()
{
    const QString help = QDir(m_state.ProgramFolder).filePath(QStringLiteral("Pagewright.chm"));
    // A missing help file is reported with its native path instead of silently opening nothing.
    if (!QFileInfo(help).isFile()) {
        platform::ShowMessage(QStringLiteral("The help document \"") +
                                  QDir::toNativeSeparators(help) +
                                  QStringLiteral("\" is not installed."),
                              QStringLiteral("Help"), platform::MessageIcon::Information);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

void TMainForm::DisplayGrid1Click()
{
    // Each toggle is written to the settings file at once.
    m_settings.DisplayGrid = !m_settings.DisplayGrid;
    saveSettings();
    updateMenuStates();
    refreshDesignImage();
}

void TMainForm::SnapToGrid1Click()
{
    m_settings.SnapToGrid = !m_settings.SnapToGrid;
    saveSettings();
    updateMenuStates();
}

void TMainForm::GridSize1Click()
{
    const std::optional<QSize> size =
        m_dialogs->gridSize(this, QSize(m_settings.GridSizeX, m_settings.GridSizeY));
    // Cancelling or keeping the same size leaves the settings untouched.
    if (!size || *size == QSize(m_settings.GridSizeX, m_settings.GridSizeY))
        return;
    // The dialog's values are held within MinGridSize..MaxGridSize before use.
    m_settings.GridSizeX = std::clamp(size->width(), MinGridSize, MaxGridSize);
    m_settings.GridSizeY = std::clamp(size->height(), MinGridSize, MaxGridSize);
    saveSettings();
    // The design image is redrawn only when the grid is shown, since a hidden grid looks the same
    // at any size.
    if (m_settings.DisplayGrid)
        refreshDesignImage();
}

void TMainForm::BackgroundColor1Click()
{
    const std::optional<QColor> c = m_dialogs->color(this, ToQColor(m_settings.BackgroundColor));
    if (!c)
        return;
    m_settings.BackgroundColor = FromQColor(*c);
    applyWorkAreaColor();
    saveSettings();
}

// --- New, open, save -----------------------------------------------------------

bool TMainForm::saveForCommand()
{
    // A project without a file name goes through Save As; the result is false when the user
    // cancels or the write fails.
    return m_state.DataFileName.isEmpty() ? SaveProjectAs() : SaveProjectFile(QString());
}

bool TMainForm::askSaveChanges()
{
    // A fresh project that was never saved is not asked about, and its changes are dropped; with
    // nothing changed the command also proceeds.
    if (!ProjectEditChanged() || m_isNewProject)
        return true;
    switch (ask(QStringLiteral("Save changes to project?"), QStringLiteral("Confirm"),
                platform::MessageButtons::YesNoCancel)) {
    case platform::MessageResult::Yes:
        return saveForCommand();
    case platform::MessageResult::No:
        return true;
    default:
        // Cancel, or closing the box, stops the command.
        return false;
    }
}

void TMainForm::newProject(const NewProjectKind &kind)
{
    // Clearing the tree is flagged so the selection handling sees it as internal.
    m_changingSelection = true;
    m_tree->clear();
    m_changingSelection = false;
    resetHost();
    ResetHooks hooks;
    hooks.releaseConnections = m_releaseConnections;
    // Given to ResetProject to prepare the first page: the host gets a new page, and the loaded
    // index and FormIndex point at slot 0 before the page is stored there.
    hooks.prepareFirstPage = [this](TFormData &page) {
        initNewPage(page.FormName);
        m_loadedPage = 0;
        m_host.FormIndex = 0;
        storeLoadedPage();
    };
    ResetProject(m_state, true, kind.type, kind.scriptType, kind.detail, hooks);
    m_state.DataFileName.clear();
    DoPalette();
    // Marked changed so a save writes everything, while m_isNewProject keeps askSaveChanges from
    // prompting for it.
    SetEditChanged(true);
    SetProjectChanged(true);
    m_isNewProject = true;
    showProjectFile();
    ShowTree();
}

void TMainForm::NewProject1Click()
{
    if (!UpdateValueEdit() || !askSaveChanges())
        return;
    const std::optional<NewProjectKind> kind = m_dialogs->chooseProjectKind(this);
    if (!kind)
        return;
    // Detail 2 outside web projects goes through the CD menu settings dialog shown by runModal;
    // cancelling it creates nothing.
    if (kind->detail == 2 && kind->type != atWebStandAlone) {
        const std::optional<CDMenuProjectSettings> cd =
            GetCDMenuProjectSettings(this, m_state, [this](QDialog *d) { m_dialogs->runModal(d); });
        if (cd)
            newCDMenuProject(*kind, *cd);
        return;
    }
    newProject(*kind);
}

void TMainForm::OpenProject(const QString &fileName)
{
    // The name is set before reading so the storage layer and later saves use it. A failed read
    // replaces everything with a plain new project, which clears the name again.
    m_state.DataFileName = fileName;
    m_changingSelection = true;
    m_tree->clear();
    m_changingSelection = false;
    resetHost();
    m_isNewProject = false;
    const bool loaded = ReadProjectFile(fileName, m_state, DefaultStorageContext());
    if (!loaded) {
        newProject({atNormal, apstScript, 0});
        return;
    }
    DoPalette();
    showProjectFile();
    ShowTree();
    // Pages written by an older version are rewritten on the next save.
    for (int i = 0; i < m_state.Project.Forms.count(); ++i) {
        // A WebFormObjectsPosition of 0 marks such a page; the notice appears only when page 0 is
        // one of them.
        if (m_state.Project.Forms[std::size_t(i)].WebFormObjectsPosition != 0)
            continue;
        if (i == 0)
            platform::ShowMessage(QStringLiteral("Convert old version project."),
                                  QStringLiteral("Convert"), platform::MessageIcon::Information);
        // Selecting the node loads the page; the page is marked edited only if that load happened,
        // so the next save rewrites it.
        m_tree->setCurrentItem(pageNode(i));
        if (m_loadedPage == i)
            SetEditChanged(true);
    }
}

void TMainForm::Open1Click()
{
    if (!UpdateValueEdit() || !askSaveChanges())
        return;
    // The dialog opens next to the current project, or in the default folder for an unsaved one.
    const QString folder = m_state.DataFileName.isEmpty()
                               ? defaultFolder()
                               : QFileInfo(m_state.DataFileName).absolutePath();
    const QString file = m_dialogs->openFileName(this, folder);
    if (file.isEmpty())
        return;
    // A typed name of a file that doesn't exist is reported instead of opening nothing.
    if (!QFileInfo(file).isFile()) {
        platform::ShowMessage(QStringLiteral("File can not be found."), QStringLiteral("Open"),
                              platform::MessageIcon::Information);
        return;
    }
    OpenProject(QFileInfo(file).absoluteFilePath());
}

void TMainForm::rebuildReopenMenu()
{
    m_reopenMenu->clear();
    const QList<ReopenItem> items = ReopenItems(m_recent);
    // A disabled placeholder keeps the submenu from being empty.
    if (items.isEmpty()) {
        m_reopenMenu->addAction(QStringLiteral("(Empty)"))->setEnabled(false);
        return;
    }
    for (const ReopenItem &item : items) {
        // item.index points into m_recent, so the action carries that entry's file name.
        const QString file = m_recent[std::size_t(item.index)].ProjectFileName;
        QAction *a = m_reopenMenu->addAction(item.caption);
        a->setData(file);
        connect(a, &QAction::triggered, this, [this, file] {
            // Existence is checked again at click time, so an entry for a removed project does
            // nothing.
            if (!UpdateValueEdit() || !QFileInfo(file).isFile() || !askSaveChanges())
                return;
            OpenProject(file);
        });
    }
}

QMenu *TMainForm::reopenMenu()
{
    rebuildReopenMenu();
    return m_reopenMenu;
}

void TMainForm::addToRecent()
{
    const TAutoRunProject &p = m_state.Project;
    AddRecentProject(
        m_recent, {p.AppTitle, m_state.DataFileName,
                   ProjectKindIcon(p.ApplicationType, p.AppScriptType, p.ApplicationTypeDetail)});
}

bool TMainForm::SaveProjectFile(const QString &orgName)
{
    // Writes only when something changed or Save As passed the old name in orgName. Save on an
    // untouched project skips the write but still refreshes the default file, recent list and
    // caption.
    if (ProjectEditChanged() || !orgName.isEmpty()) {
        if (EditChanged() && !storeLoadedPage())
            return false;
        BusyCursor busy;
        ProgressWindowSink progress(m_progress);
        // orgName is handed to the storage layer as the previous file, and progress goes to the
        // progress window.
        if (!pw::SaveProjectFile(m_state, m_state.DataFileName, orgName,
                                 DefaultStorageContext(&progress)))
            return false;
        m_host.setChanged(false);
        m_isNewProject = false;
        UpdateTreeNodeImages();
    }
    m_settingsFile->setValue(QStringLiteral("START"), QStringLiteral("DEFAULTFILE"),
                             m_state.DataFileName);
    addToRecent();
    // Written at once as well as on close, so a crash keeps the list.
    saveRecentList();
    updateCaption();
    refreshCDFolder();
    return true;
}

bool TMainForm::SaveProjectAs()
{
    const QString previous = m_state.DataFileName;
    const QString folder =
        previous.isEmpty() ? defaultFolder() : QFileInfo(previous).absolutePath();
    const QString name =
        previous.isEmpty() ? QStringLiteral("Project1.pwp") : QFileInfo(previous).fileName();
    QString file = m_dialogs->saveFileName(this, folder, name);
    if (file.isEmpty())
        return false;
    // A name without an extension gets .pwp: MyApp becomes MyApp.pwp, while notes.txt is kept as
    // typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pwp");
    m_state.DataFileName = QFileInfo(file).absoluteFilePath();
    // Passing the old name as orgName forces the write. On failure the old name is restored, so
    // the project doesn't point at a file never written.
    if (!SaveProjectFile(previous)) {
        m_state.DataFileName = previous;
        showProjectFile();
        return false;
    }
    showProjectFile();
    statusBar()->showMessage(m_state.DataFileName, 5000);
    return true;
}

void TMainForm::Save1Click()
{
    if (UpdateValueEdit())
        saveForCommand();
}

void TMainForm::SaveAs1Click()
{
    if (UpdateValueEdit())
        SaveProjectAs();
}

// --- Build and run -------------------------------------------------------------

bool TMainForm::Compile()
{
    logMessage(QStringLiteral("Building..."));
    const QString output = GetOutputFileName(m_state);
    bool ok = false;
    // Canonical paths catch the same file reached through different spellings or links.
    if (QFileInfo(output).canonicalFilePath() ==
        QFileInfo(m_runtimeExecutable).canonicalFilePath()) {
        // Building over the designer would delete the program that is running.
        platform::ShowMessage(QStringLiteral("The application can not be built over the designer "
                                             "itself. File name: \"") +
                                  output + QStringLiteral("\"."),
                              QStringLiteral("Build Application"),
                              platform::MessageIcon::Information);
    } else if (CheckOutputFileName(m_state) && (!EditChanged() || storeLoadedPage())) {
        // Reached only when the output name checks out and the host's page has been stored;
        // otherwise ok stays false and Error! is logged.
        BusyCursor busy;
        ProgressWindowSink progress(m_progress);
        if (m_progress)
            m_progress->setMessage(QStringLiteral("Building..."));
        ok = BuildApplication(m_state, output, m_runtimeExecutable,
                              DefaultStorageContext(&progress));
    }
    logMessage(ok ? QStringLiteral("Built: \"") + QDir::toNativeSeparators(output) + u'"'
                  : QStringLiteral("Error!"));
    refreshCDFolder();
    return ok;
}

bool TMainForm::buildForCommand()
{
    if (!UpdateValueEdit())
        return false;
    // An unnamed project must be saved first; declining, or cancelling Save As, stops the build.
    if (m_state.DataFileName.isEmpty()) {
        if (ask(QStringLiteral("Save project?"), QStringLiteral("Save Project"),
                platform::MessageButtons::YesNo) != platform::MessageResult::Yes ||
            !SaveProjectAs())
            return false;
    }
    return Compile();
}

void TMainForm::Build1Click()
{
    buildForCommand();
}

void TMainForm::Run1Click()
{
    if (!buildForCommand())
        return;
    // Only a successful build is started.
    startBuiltProgram(GetOutputFileName(m_state));
    const TAutoRunProject &p = m_state.Project;
    // Desktop projects end here; web projects also get the address of the local server.
    if (p.ApplicationType != atWebStandAlone)
        return;
    const QString port = QString::number(p.WebPort);
    const QString url = QStringLiteral("http://127.0.0.1:") + port + u'/';
    const QString text =
        QStringLiteral("The application server started, listening on port: ") + port +
        QStringLiteral(". You can find the application icon from the tray on system taskbar.\r\n"
                       "If you want to shut down it, you can right click the icon and click the "
                       "\"Shut Down\" popup menu item.\r\n"
                       "Don't forget to shut down it before it run next time!\r\n"
                       "You can visit it with URL \"") +
        url + QStringLiteral("\" to browse the web pages.\r\nRun browser?");
    if (ask(text, QStringLiteral("Application Run"), platform::MessageButtons::YesNo) ==
        platform::MessageResult::Yes)
        QDesktopServices::openUrl(QUrl(url));
}

void TMainForm::startBuiltProgram(const QString &program)
{
    // Parented to the window, so it is freed with the window at the latest; each run creates a new
    // process object, and m_runProcess points at the latest one.
    auto *process = new QProcess(this);
    m_runProcess = process;
    process->setProgram(program);
    // The built program brings the window named by the second argument back
    // when it ends; the first is a fixed token.
    process->setArguments({QStringLiteral("-designer"), QString::number(quintptr(winId()))});
    // When the program ends, the process object is released and the designer window is restored
    // and brought forward, then runFinished reports the exit code.
    connect(process, &QProcess::finished, this, [this, process](int exitCode) {
        process->deleteLater();
        logMessage(QStringLiteral("The application ended (exit code %1).").arg(exitCode));
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        emit runFinished(exitCode);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        // Only a failed start is handled here; Qt emits no finished signal for it, so this branch
        // does the clean-up and reports -1.
        if (e != QProcess::FailedToStart)
            return;
        process->deleteLater();
        platform::ShowMessage(process->errorString() + QStringLiteral(" \"") + process->program() +
                                  u'"',
                              QStringLiteral("Application Run"), platform::MessageIcon::Error);
        emit runFinished(-1);
    });
    logMessage(QStringLiteral("Running \"") + QDir::toNativeSeparators(program) + u'"');
    process->start();
}

// --- Preview -------------------------------------------------------------------

void TMainForm::previewPage(TPageData &&page, const QString &caption)
{
    // The preview is a run of its own: it works on a copy of the project's
    // variables, so the design never changes, and its ctExit ends the preview
    // only.
    MessageBoxSink boxes;
    // The session, executor and message sink live on this stack frame; m_preview points at the
    // session only while the preview runs.
    RunSession session(m_state, &boxes);
    session.Preview = true;
    Executor executor(session, PageExecutor().methodInvoker());
    m_preview = &session;
    {
        // The form sits in its own block so it is destroyed before m_preview is cleared and the
        // design image redrawn.
        TAutoRunForm form(m_state, executor);
        form.setObjectName(QStringLiteral("PreviewForm"));
        form.IsPreview = true;
        form.CloseFree = false;
        // Gives the preview the index of the page being designed.
        form.FormIndex = m_loadedPage;
        form.LoadPageData(std::move(page), false);
        if (!caption.isEmpty())
            form.setWindowTitle(caption);
        form.setWindowModality(Qt::ApplicationModal);
        // Blocks until the preview window is hidden or closed.
        m_dialogs->runModal(&form);
    }
    m_preview = nullptr;
    refreshDesignImage();
}

void TMainForm::PreviewForm1Click()
{
    // Needs a non-root node selected and a page loaded.
    if (!UpdateValueEdit() || !m_tree->currentItem() || m_tree->currentItem() == rootNode() ||
        m_loadedPage < 0)
        return;
    // Web projects are asked first, since the preview shows a desktop window.
    if (m_state.Project.ApplicationType == atWebStandAlone &&
        ask(QStringLiteral("The project is for Web Application. Can not preview form as a web "
                           "page. Preview form as a Windows form?"),
            QStringLiteral("Preview Form"),
            platform::MessageButtons::YesNo) != platform::MessageResult::Yes)
        return;
    // The host's page is copied through a page block, so the preview can't alter the page being
    // edited.
    QByteArray block;
    OutStream out(&block);
    const StorageContext ctx = DefaultStorageContext();
    if (!WritePageBlock(out, m_host.page(), ctx))
        return;
    TPageData copy;
    InStream in(block);
    if (!ReadPageBlock(in, copy, ctx))
        return;
    previewPage(std::move(copy), QString());
}

// --- Closing -------------------------------------------------------------------

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A value that can't be committed keeps the window open.
    if (!UpdateValueEdit()) {
        event->ignore();
        return;
    }
    // Same rules as askSaveChanges: a never-saved new project closes without asking, and a failed
    // save or Cancel keeps the window open.
    if (ProjectEditChanged() && !m_isNewProject) {
        switch (ask(QStringLiteral("Save changes to project?"), QStringLiteral("Confirm"),
                    platform::MessageButtons::YesNoCancel)) {
        case platform::MessageResult::Yes:
            if (!saveForCommand()) {
                event->ignore();
                return;
            }
            break;
        case platform::MessageResult::No:
            break;
        default:
            event->ignore();
            return;
        }
    }
    // The recent list is written on every accepted close.
    saveRecentList();
    event->accept();
    QMainWindow::closeEvent(event);
}

} // namespace pw
