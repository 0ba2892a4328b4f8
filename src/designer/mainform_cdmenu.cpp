// Autorun CD menu projects in the main window: the pages of a new project and
// "Burn CD/DVD...".

#include "designer/mainform.h"

#include "designer/burnform.h"
#include "designer/cdfoldertab.h"
#include "designer/cdmenudialogs.h"
#include "designer/waitform.h"
#include "distribution/burnerhandover.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "platform/messagebox.h"
#include "storage/build.h"
#include "storage/pageblock.h"
#include "storage/projectfile.h"

#include <QDir>
#include <QFileInfo>

namespace pw {

namespace {

// The end colour of the full-screen background page's gradient.
constexpr TColor clNavyBlue = 0x800000;

// Appends an action with the given command to the list and returns it so that the caller can fill
// in its parameters and options.
TAuAction &appendAction(TAuActions &list, TCommandType command)
{
    TAuAction &a = list.Actions.append();
    a.Command = command;
    return a;
}

} // namespace

// Adds a page named name to the project, built from the defaults a new page gets in the host and
// then changed by setUp. Returns false when the block cannot be written or read back, or when the
// page's panel object does not hold panel properties; no form is appended in those cases.
bool TMainForm::appendCDMenuPage(const QString &name,
                                 const std::function<void(TPageData &, TAuPanelProps &)> &setUp)
{
    initNewPage(name);
    // The host holds the new page's defaults; a copy of them is changed and
    // stored, and the host is loaded again afterwards.
    const StorageContext ctx = DefaultStorageContext();
    // The stream is flushed before the block is read, so that every written byte is in it.
    QByteArray block;
    OutStream out(&block);
    TPageData page;
    if (!WritePageBlock(out, m_host.page(), ctx) || !out.flush())
        return false;
    InStream in(block);
    if (!ReadPageBlock(in, page, ctx))
        return false;
    // setUp needs the panel's properties, so a panel of another kind stops here before the
    // project's form list changes.
    auto *panel = dynamic_cast<TAuPanelProps *>(page.PanelObject->Properties.get());
    if (!panel)
        return false;
    setUp(page, *panel);
    // The form record is appended only after every step that can fail. StorePage gets the panel
    // colour as setUp left it.
    TFormData &form = m_state.Project.Forms.append();
    form.FormName = name;
    return StorePage(form, page, panel->Color, ctx);
}

// Creates the project with newProject and names its file after the chosen executable in the chosen
// folder, for example folder C:/Menu and name Autorun give C:/Menu/Autorun.pwp. The first page
// becomes the menu, and the optional splash and background pages are added with start-up actions
// that show them.
void TMainForm::newCDMenuProject(const NewProjectKind &kind, const CDMenuProjectSettings &settings)
{
    newProject(kind);
    m_state.DataFileName =
        QDir(settings.folder).filePath(settings.executableName + QStringLiteral(".pwp"));
    // Script projects show the extra pages by calling a method by name; the others use the
    // matching built-in command.
    const bool scripts = kind.scriptType == apstScript;

    // The first page is the menu.
    m_state.Project.Forms[0].FormName = QStringLiteral("MainForm");
    initNewPage(QStringLiteral("MainForm"));
    // The menu page is marked as loaded in both the window and the host before storeLoadedPage, so
    // its data goes to form 0.
    m_loadedPage = 0;
    m_host.FormIndex = 0;
    storeLoadedPage();

    TAuActions &start = m_state.Project.OnStartActions;
    // The splash page is a 500 by 300 window with a single border and only the system menu.
    if (settings.splashScreen) {
        appendCDMenuPage(QStringLiteral("SplashScreen"), [](TPageData &page, TAuPanelProps &) {
            page.Width = 500;
            page.Height = 300;
            page.BorderStyle = 1; // single
            page.BorderIcons = TPageData::biSystemMenu;
        });
        if (scripts) {
            TAuAction &a = appendAction(start, ctCallMethod);
            a.Param2 = QStringLiteral("ShowSplashScreen");
            // The method gets the page name in quotes and 3000 on a second line; the non-script
            // branch puts the same 3000 in OptionInt.
            a.Param3 = QStringLiteral("\"SplashScreen\"\r\n3000");
            a.OptionBool = false;
            a.OptionInt = -1;
        } else {
            TAuAction &a = appendAction(start, ctShowPageModal);
            a.Param1 = QStringLiteral("SplashScreen");
            a.OptionBool = true;
            a.OptionInt = 3000;
        }
    }
    if (settings.fullScreenBackground) {
        appendCDMenuPage(QStringLiteral("FullScreenBackground"),
                         [](TPageData &, TAuPanelProps &panel) {
                             panel.Color = clWhite;
                             // A vertical gradient from white to navy blue.
                             panel.Back.GradientStyle = gsTopBottom;
                             panel.Back.GradientColor = clNavyBlue;
                         });
        if (scripts) {
            TAuAction &a = appendAction(start, ctCallMethod);
            a.Param2 = QStringLiteral("ShowBackground");
            a.Param3 = QStringLiteral("\"FullScreenBackground\"");
            a.OptionBool = false;
            a.OptionInt = -1;
        } else {
            TAuAction &a = appendAction(start, ctShowFullScreenBackground);
            a.Param1 = QStringLiteral("FullScreenBackground");
            a.OptionBool = false;
            a.OptionInt = 0;
        }
    }
    // The menu page goes back into the host, the tree shows every page, and
    // the project is saved at once.
    resetHost();
    showProjectFile();
    ShowTree();
    SetProjectChanged(true);
    // The folder tab is refreshed after the save, once the project file has been written into its
    // folder.
    SaveProjectFile(QString());
    refreshCDFolder();
}

// Points the CD folder tab at the project file's folder, or at no folder while the project has no
// file name. Does nothing while the tab is absent or not visible.
void TMainForm::refreshCDFolder()
{
    if (!m_cdFolder || !m_cdFolder->isVisibleTo(this))
        return;
    m_cdFolder->setFolder(m_state.DataFileName.isEmpty()
                              ? QString()
                              : QFileInfo(m_state.DataFileName).absolutePath());
}

void TMainForm::BurnCD1Click()
{
    if (!UpdateValueEdit())
        return;
    // A save and build are offered when the project has no file, has unsaved changes or has no
    // built output, or when its output was written before the project file's last save.
    if (m_state.DataFileName.isEmpty() || ProjectEditChanged() ||
        !QFileInfo(GetOutputFileName(m_state)).isFile() ||
        QFileInfo(GetOutputFileName(m_state)).lastModified() <
            QFileInfo(m_state.DataFileName).lastModified()) {
        // The disc would carry an older program than the project, or none.
        if (platform::ShowMessage(
                {QStringLiteral("The application has not been built from the current project. "
                                "Save and build it first?"),
                 QStringLiteral("Burn CD/DVD"), platform::MessageIcon::Question,
                 platform::MessageButtons::YesNo}) == platform::MessageResult::Yes) {
            // If the user declines, the command goes on with whatever output exists; a failed save
            // or build ends the command.
            if (!saveForCommand() || !Compile())
                return;
            refreshCDFolder();
        }
    }
    // A project that still has no file name cannot be burned.
    if (m_state.DataFileName.isEmpty())
        return;
    const RunModal run = [this](QDialog *d) { m_dialogs->runModal(d); };
    // SetCDInfo runs its dialogs through the dialogs object, so tests can replace them. No value
    // means the user cancelled; otherwise the label is handed to the burner.
    const std::optional<QString> label = SetCDInfo(this, m_state, run);
    if (!label)
        return;
    refreshCDFolder();
    const QFileInfo project(m_state.DataFileName);
    if (m_state.IsWindows8OrLater) {
        // Burning is the separate program's work there: it gets the folder,
        // project file, label and this window in one argument.
        TWaitForm wait(QDir(m_state.ProgramFolder).filePath(dist::BurnerProgramName()),
                       {dist::BurnerArgument(project.absolutePath(), project.fileName(), *label,
                                             quint64(winId()))},
                       project.absolutePath(), this);
        wait.run();
        refreshCDFolder();
        return;
    }
    // Otherwise the burn runs in this process, in an application-modal window given the project
    // folder, the label and the project file.
    TBurnForm form(QFileInfo(m_state.DataFileName).absolutePath(), *label, m_state.DataFileName,
                   this);
    form.setWindowModality(Qt::ApplicationModal);
    m_dialogs->runModal(&form);
    refreshCDFolder();
}

} // namespace pw
