/*
 * Builds and drives the designer's main window. The constructor makes the menus first, then a
 * toolbar whose buttons are those same menu actions, found by caption through menuAction. It then
 * lays out the docked project tree and property grid, the right-hand CD menu tabs, the message log
 * and a scrolled work area that holds the edit form's page picture. Change state is kept in two
 * places, the shared AppState and the host page's changed flag; the setters clear the new-project
 * flag and refresh the tree images, and updateCaption shows the combined result in the title. Menu
 * enablement is recomputed in updateMenuStates, and the project type decides through DoPalette and
 * ShowRightSideBar whether the template and burn commands appear.
 */
#include "designer/mainform.h"

#include "designer/cdfoldertab.h"
#include "designer/mainform_p.h"

#include "designer/editform.h"
#include "designer/palette.h"

#include "common/graphics.h"
#include "designer/pagetemplate.h"
#include "designer/progressform.h"
#include "designer/propertygrid.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "platform/messagebox.h"
#include "storage/projectfile.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace pw {

namespace {

// Strips every ampersand so captions compare by their visible text, for example "&File" becomes
// "File".
QString plainText(QString text)
{
    return text.remove(u'&');
}

} // namespace

// Call order matters here. createMenus must run first, because createToolBar and createLayout look
// actions up by caption and dereference the result. createMenus also creates m_editForm, which
// createLayout reparents into the work surface. applyWorkAreaColor needs both the surface from
// createLayout and the colour read by loadSettings.
TMainForm::TMainForm(AppState &state, TAutoRunForm &host, TProgressForm *progress, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_host(host), m_progress(progress),
      m_dialogs(std::make_unique<DesignerDialogs>())
{
    setObjectName(QStringLiteral("MainForm"));
    m_runtimeExecutable = QCoreApplication::applicationFilePath();
    // The template folder is "Templates" under AppState's program folder, or under the
    // executable's directory when that folder is empty.
    m_templateFolder = QDir(m_state.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                            : m_state.ProgramFolder)
                           .filePath(QStringLiteral("Templates"));
    // The edited page is never on screen; the work area shows its picture.
    m_host.setAttribute(Qt::WA_DontShowOnScreen, true);
    createMenus();
    createToolBar();
    createLayout();
    loadSettings();
    applyWorkAreaColor();
    resize(1200, 780);
    updateCaption();
}

TMainForm::~TMainForm() = default;

void TMainForm::setDialogs(std::unique_ptr<DesignerDialogs> dialogs)
{
    // A null argument installs a default DesignerDialogs, so m_dialogs is never left empty.
    m_dialogs = dialogs ? std::move(dialogs) : std::make_unique<DesignerDialogs>();
}

// Only the first top-level menu whose plain caption matches and that has a submenu is searched,
// depth first, including nested submenus. The item argument is compared as given, without
// stripping its ampersands, so callers pass it in plain form. Returns null when either the menu or
// the item is not found.
QAction *TMainForm::menuAction(const QString &menu, const QString &item) const
{
    for (QAction *top : menuBar()->actions()) {
        if (plainText(top->text()) != plainText(menu) || !top->menu())
            continue;
        // Held in a std::function so the lambda can call itself for nested submenus.
        const std::function<QAction *(QMenu *)> find = [&](QMenu *m) -> QAction * {
            for (QAction *a : m->actions()) {
                if (plainText(a->text()) == item)
                    return a;
                if (a->menu())
                    if (QAction *inner = find(a->menu()))
                        return inner;
            }
            return nullptr;
        };
        return find(top->menu());
    }
    return nullptr;
}

void TMainForm::createMenus()
{
    // Keeps the menu bar inside the window instead of handing it to a platform-wide menu bar, so
    // every platform shows the same layout.
    menuBar()->setNativeMenuBar(false);
    // Adds a captioned item with an optional shortcut. A null handler leaves the item disabled
    // instead of connecting it.
    auto add = [this](QMenu *menu, const QString &text, void (TMainForm::*handler)(),
                      const QKeySequence &key = {}) {
        QAction *a = menu->addAction(text);
        if (!key.isEmpty())
            a->setShortcut(key);
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        else
            a->setEnabled(false); // comes with the design surface and its editors
        return a;
    };

    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    add(m_fileMenu, QStringLiteral("New Project"), &TMainForm::NewProject1Click);
    add(m_fileMenu, QStringLiteral("Open..."), &TMainForm::Open1Click,
        QKeySequence(QStringLiteral("Ctrl+O")));
    // Left empty here; rebuildReopenMenu fills it each time the File menu is about to open.
    m_reopenMenu = m_fileMenu->addMenu(QStringLiteral("Reopen"));
    m_fileMenu->addSeparator();
    add(m_fileMenu, QStringLiteral("Save"), &TMainForm::Save1Click,
        QKeySequence(QStringLiteral("Ctrl+S")));
    add(m_fileMenu, QStringLiteral("Save As..."), &TMainForm::SaveAs1Click);
    m_fileMenu->addSeparator();
    add(m_fileMenu, QStringLiteral("Build"), &TMainForm::Build1Click,
        QKeySequence(QStringLiteral("Ctrl+F9")));
    add(m_fileMenu, QStringLiteral("Run..."), &TMainForm::Run1Click,
        QKeySequence(QStringLiteral("F9")));
    m_fileMenu->addSeparator();
    QAction *exit = m_fileMenu->addAction(QStringLiteral("Exit"));
    exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(m_fileMenu, &QMenu::aboutToShow, this, &TMainForm::rebuildReopenMenu);

    // Moving the focus here makes the property grid validate its editor.
    m_focusSink = new QLineEdit(this);
    m_focusSink->setObjectName(QStringLiteral("HiddenEdit"));
    // One character and a geometry off the visible area: the edit exists only to take focus, and
    // the user never sees it.
    m_focusSink->setMaxLength(1);
    m_focusSink->setGeometry(-200, -200, 10, 10);
    // The design surface goes into the work area when that is made.
    m_editForm = new TEditForm(*this, m_host);
    // Created in this position so the menu bar reads File, Edit, Form, View, Tools, Help.
    createEditMenu(menuBar()->addMenu(QStringLiteral("&Edit")));

    m_formMenu = menuBar()->addMenu(QStringLiteral("F&orm"));
    add(m_formMenu, QStringLiteral("Add Form"), &TMainForm::AddForm1Click,
        QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    add(m_formMenu, QStringLiteral("Duplicate Form"), &TMainForm::DuplicateForm1Click);
    add(m_formMenu, QStringLiteral("Delete Form"), &TMainForm::DeleteForm1Click);
    m_formMenu->addSeparator();
    add(m_formMenu, QStringLiteral("Preview Form..."), &TMainForm::PreviewForm1Click);
    m_formMenu->addSeparator();
    add(m_formMenu, QStringLiteral("Move Up"), &TMainForm::MoveUp1Click);
    add(m_formMenu, QStringLiteral("Move Down"), &TMainForm::MoveDown1Click);
    connect(m_formMenu, &QMenu::aboutToShow, this, &TMainForm::updateMenuStates);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    // These items are only made checkable here; their toggled handlers are connected later in
    // createToolBar and createLayout, which look them up by caption.
    for (const char *text : {"Toolbar", "Status Bar", "Left Sidebar", "Right Sidebar"}) {
        QAction *a = view->addAction(QString::fromLatin1(text));
        a->setCheckable(true);
    }

    m_toolsMenu = menuBar()->addMenu(QStringLiteral("&Tools"));
    QAction *grid = add(m_toolsMenu, QStringLiteral("Display Grid"), &TMainForm::DisplayGrid1Click);
    grid->setCheckable(true);
    QAction *snap = add(m_toolsMenu, QStringLiteral("Snap to Grid"), &TMainForm::SnapToGrid1Click);
    snap->setCheckable(true);
    add(m_toolsMenu, QStringLiteral("Grid Size..."), &TMainForm::GridSize1Click);
    add(m_toolsMenu, QStringLiteral("Background Color..."), &TMainForm::BackgroundColor1Click);
    // The separator and the five template commands are collected so ShowRightSideBar can show or
    // hide them as one group. They start hidden, together with the burn command.
    m_templateActions << m_toolsMenu->addSeparator();
    m_templateActions
        << add(m_toolsMenu, QStringLiteral("Load Template..."), &TMainForm::LoadTemplate1Click)
        << add(m_toolsMenu, QStringLiteral("Preview Template..."),
               &TMainForm::PreviewTemplate1Click)
        << add(m_toolsMenu, QStringLiteral("Add Template..."), &TMainForm::AddTemplate1Click)
        << add(m_toolsMenu, QStringLiteral("Replace Template..."),
               &TMainForm::ReplaceTemplate1Click)
        << add(m_toolsMenu, QStringLiteral("Delete Template..."), &TMainForm::DeleteTemplate1Click);
    // Kept in m_burnAction so that its visibility can follow the right sidebar.
    m_burnAction = m_toolsMenu->addAction(QStringLiteral("Burn CD/DVD..."));
    connect(m_burnAction, &QAction::triggered, this, &TMainForm::BurnCD1Click);
    for (QAction *a : std::as_const(m_templateActions))
        a->setVisible(false);
    m_burnAction->setVisible(false);
    connect(m_toolsMenu, &QMenu::aboutToShow, this, &TMainForm::updateMenuStates);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, QStringLiteral("Help Document..."), &TMainForm::HelpDocument1Click,
        QKeySequence(QStringLiteral("F1")));
    QAction *support = help->addAction(QStringLiteral("Technical Support..."));
    connect(support, &QAction::triggered, this, [] {
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://pagewright.example/support")));
    });
    QAction *site = help->addAction(QStringLiteral("Visit Website..."));
    connect(site, &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl(QStringLiteral("https://pagewright.example/"))); });
    help->addSeparator();
    QAction *whatsNew = help->addAction(QStringLiteral("What's New..."));
    connect(whatsNew, &QAction::triggered, this, [this] { WhatsNew1Click(false); });
    add(help, QStringLiteral("About..."), &TMainForm::About1Click);
    // Starts hidden; the toolbar's event filter toggles it. Triggering it shows a notice and then
    // disables the item, so it answers once per session.
    m_debugAction = help->addAction(QStringLiteral("Debug..."));
    m_debugAction->setVisible(false);
    connect(m_debugAction, &QAction::triggered, this, [this] {
        platform::ShowMessage(QStringLiteral("The web server window is not available yet."),
                              QStringLiteral("Debug"), platform::MessageIcon::Information);
        m_debugAction->setEnabled(false);
    });
}

void TMainForm::createToolBar()
{
    // The toolbar is fixed in place and shows text under icons. The event filter is installed so
    // its mouse presses can toggle the hidden debug item.
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->installEventFilter(this);
    QStyle *s = style();
    struct Button
    {
        const char *menu;
        const char *item;
        QStyle::StandardPixmap icon;
        const char *text;
    };
    // Each entry names a menu action by menu and item caption, then gives it an icon and a short
    // toolbar label. Entries whose action is not found are skipped.
    const Button buttons[] = {
        {"File", "New Project", QStyle::SP_FileIcon, "New"},
        {"File", "Open...", QStyle::SP_DialogOpenButton, "Open"},
        {"File", "Save", QStyle::SP_DialogSaveButton, "Save"},
        {"File", "Build", QStyle::SP_BrowserReload, "Build"},
        {"File", "Run...", QStyle::SP_MediaPlay, "Run"},
        {"Edit", "Database...", QStyle::SP_DriveHDIcon, "Database"},
        {"Edit", "Copy", QStyle::SP_FileDialogDetailedView, "Copy"},
        {"Edit", "Paste", QStyle::SP_FileDialogListView, "Paste"},
        {"Form", "Add Form", QStyle::SP_FileDialogNewFolder, "Add Form"},
        {"Form", "Preview Form...", QStyle::SP_FileDialogContentsView, "Preview"},
    };
    for (const Button &b : buttons) {
        QAction *a = menuAction(QString::fromLatin1(b.menu), QString::fromLatin1(b.item));
        if (!a)
            continue;
        a->setIcon(s->standardIcon(b.icon));
        a->setIconText(QString::fromLatin1(b.text));
        // The Database button is a separate proxy that forwards its trigger to the menu item, so
        // it can be hidden without hiding the menu item. The burn button sits beside it, hidden
        // until ShowRightSideBar swaps the two.
        if (a == menuAction(QStringLiteral("Edit"), QStringLiteral("Database..."))) {
            // The button gives its place to "Burn CD/DVD" in CD menu projects;
            // the menu item stays.
            m_databaseTool = new QAction(a->icon(), a->iconText(), this);
            connect(m_databaseTool, &QAction::triggered, a, &QAction::trigger);
            m_burnTool = new QAction(s->standardIcon(QStyle::SP_DriveCDIcon),
                                     QStringLiteral("Burn CD/DVD"), this);
            m_burnTool->setObjectName(QStringLiteral("BurnToolButton"));
            m_burnTool->setVisible(false);
            connect(m_burnTool, &QAction::triggered, this, &TMainForm::BurnCD1Click);
            m_toolBar->addAction(m_databaseTool);
            m_toolBar->addAction(m_burnTool);
            continue;
        }
        m_toolBar->addAction(a);
        // Separators after Run and after Paste split the buttons into file, edit and form groups.
        if (qstrcmp(b.item, "Run...") == 0 || qstrcmp(b.item, "Paste") == 0)
            m_toolBar->addSeparator();
    }

    createPalette();

    // createMenus must already have added this View item, because the result is used without a
    // null check.
    QAction *toolbar = menuAction(QStringLiteral("View"), QStringLiteral("Toolbar"));
    toolbar->setChecked(true);
    connect(toolbar, &QAction::toggled, m_toolBar, &QWidget::setVisible);
}

void TMainForm::createLayout()
{
    // The docks have no features, so the user cannot move, float or close them; their visibility
    // goes only through the View menu.
    m_leftBar = new QDockWidget(QStringLiteral("Project"), this);
    m_leftBar->setObjectName(QStringLiteral("LeftSideBar"));
    m_leftBar->setFeatures(QDockWidget::NoDockWidgetFeatures);
    auto *splitter = new QSplitter(Qt::Vertical, m_leftBar);
    m_tree = new QTreeWidget(splitter);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TMainForm::onCurrentNodeChanged);
    m_grid = new TPropertyGrid(*this, splitter);
    m_grid->setMinimumHeight(120);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_grid);
    // Initial heights for the tree above the property grid.
    splitter->setSizes({360, 300});
    m_leftBar->setWidget(splitter);
    m_leftBar->setMinimumWidth(240);
    addDockWidget(Qt::LeftDockWidgetArea, m_leftBar);

    m_rightBar = new QDockWidget(QStringLiteral("CD Menu"), this);
    m_rightBar->setObjectName(QStringLiteral("RightSideBar"));
    m_rightBar->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_rightTabs = new QTabWidget(m_rightBar);
    m_cdFolder = new TCDFolderTree(m_rightTabs);
    m_rightTabs->addTab(m_cdFolder, QStringLiteral("CD Folder"));
    m_templateList = new QListWidget(m_rightTabs);
    m_templateList->setObjectName(QStringLiteral("TemplateList"));
    m_templateList->setViewMode(QListView::IconMode);
    m_templateList->setIconSize(QSize(TemplateIconWidth, TemplateIconHeight));
    m_templateList->setResizeMode(QListView::Adjust);
    m_rightTabs->addTab(m_templateList, QStringLiteral("Templates"));
    m_rightBar->setWidget(m_rightTabs);
    m_rightBar->setMinimumWidth(170);
    addDockWidget(Qt::RightDockWidgetArea, m_rightBar);
    // Starts hidden; DoPalette shows it through ShowRightSideBar when the project type calls for
    // it.
    m_rightBar->hide();
    // Switching tabs or changing the template selection re-evaluates which template commands are
    // enabled.
    connect(m_rightTabs, &QTabWidget::currentChanged, this, &TMainForm::updateMenuStates);
    connect(m_templateList, &QListWidget::itemSelectionChanged, this, &TMainForm::updateMenuStates);

    auto *log = new QDockWidget(QStringLiteral("Messages"), this);
    log->setObjectName(QStringLiteral("MessageBar"));
    log->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_messages = new QListWidget(log);
    m_messages->setObjectName(QStringLiteral("MessageList"));
    log->setWidget(m_messages);
    addDockWidget(Qt::BottomDockWidgetArea, log);
    // Sets the message dock's initial height to 90 pixels.
    resizeDocks({log}, {90}, Qt::Vertical);

    m_workArea = new QScrollArea(this);
    m_workArea->setObjectName(QStringLiteral("WorkArea"));
    // A resizable widget lets the surface fill the viewport. The event filter on the surface calls
    // RangeForm on each resize, so the page stays centred.
    m_workArea->setWidgetResizable(true);
    m_workSurface = new QWidget;
    m_workSurface->setAutoFillBackground(true);
    m_workSurface->installEventFilter(this);
    // The edit form is a child of the surface and placed by hand in RangeForm. It stays hidden
    // until a page is loaded.
    m_editForm->setParent(m_workSurface);
    m_editForm->hide();
    m_workArea->setWidget(m_workSurface);
    setCentralWidget(m_workArea);

    m_fileLabel = new QLabel(statusBar());
    statusBar()->addWidget(m_fileLabel, 1);
    QAction *status = menuAction(QStringLiteral("View"), QStringLiteral("Status Bar"));
    status->setChecked(true);
    connect(status, &QAction::toggled, statusBar(), &QWidget::setVisible);
    QAction *left = menuAction(QStringLiteral("View"), QStringLiteral("Left Sidebar"));
    left->setChecked(true);
    connect(left, &QAction::toggled, m_leftBar, &QWidget::setVisible);
    QAction *right = menuAction(QStringLiteral("View"), QStringLiteral("Right Sidebar"));
    // The Right Sidebar item is never shown. ShowRightSideBar sets its checked state with signals
    // blocked.
    right->setVisible(false);
    connect(right, &QAction::toggled, this, &TMainForm::ShowRightSideBar);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Re-centres the page picture whenever the work surface changes size.
    if (watched == m_workSurface && event->type() == QEvent::Resize)
        RangeForm();
    if (watched == m_toolBar && event->type() == QEvent::MouseButtonPress) {
        // The hidden debug item: Shift, Ctrl and Alt with both buttons down.
        const auto *e = static_cast<QMouseEvent *>(event);
        const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // Shift, Ctrl and Alt must all be held, with left and right buttons both down. Each such
        // press flips the item's visibility.
        if ((e->modifiers() & all) == all && (e->buttons() & Qt::LeftButton) &&
            (e->buttons() & Qt::RightButton))
            m_debugAction->setVisible(!m_debugAction->isVisible());
    }
    // The event is always passed on to the base class and never consumed.
    return QMainWindow::eventFilter(watched, event);
}

// --- State ---------------------------------------------------------------------

bool TMainForm::EditChanged() const
{
    // Reports the host page's own changed flag, meaning the page loaded for editing.
    return m_host.isChanged();
}

void TMainForm::SetEditChanged(bool changed)
{
    m_host.setChanged(changed);
    // Any change means the project is no longer treated as new, so updateCaption can show the
    // modified mark. Clearing the flag does not make the project new again.
    if (changed)
        m_isNewProject = false;
    UpdateTreeNodeImages();
}

bool TMainForm::ProjectChanged() const
{
    return m_state.ProjectChanged;
}

void TMainForm::SetProjectChanged(bool changed)
{
    m_state.ProjectChanged = changed;
    if (changed)
        m_isNewProject = false;
    UpdateTreeNodeImages();
}

bool TMainForm::ProjectEditChanged() const
{
    // Unsaved work means the project flag is set, or any page has FormInfoData set, or the loaded
    // page has a tree node and the host reports changes.
    if (m_state.ProjectChanged)
        return true;
    for (const TFormData &page : m_state.Project.Forms)
        if (page.FormInfoData)
            return true;
    return pageNode(m_loadedPage) && EditChanged();
}

bool TMainForm::UpdateValueEdit()
{
    // The grid's open editor commits first; a refused value cancels the
    // command that asked, and only that one.
    if (m_grid && !m_grid->commitPending()) {
        // Resetting the flag means a refused value cancels only this command; the next call starts
        // from success.
        UpDateValueEditOk = true;
        return false;
    }
    // Moving focus to the hidden edit makes the grid's editor lose focus and validate. The result
    // is whatever UpDateValueEditOk holds afterwards. Focus left on the tree is not moved, so tree
    // navigation keeps working.
    QWidget *focus = QApplication::focusWidget();
    if (focus != m_focusSink && focus != m_tree)
        m_focusSink->setFocus(Qt::OtherFocusReason);
    return UpDateValueEditOk;
}

void TMainForm::updateCaption()
{
    const QString file = m_state.DataFileName.isEmpty()
                             ? QStringLiteral("not saved")
                             : QFileInfo(m_state.DataFileName).fileName();
    // The "[*]" placeholder becomes an asterisk while the window is marked modified. Example:
    // title "Demo" with file "c:/x/demo.prj" gives "Demo (demo.prj)*" plus the fixed suffix.
    setWindowTitle(m_state.Project.AppTitle + QStringLiteral(" (") + file +
                   QStringLiteral(")[*] - Veltrane Pagewright"));
    // A new project never shows the modified mark, even when ProjectEditChanged is true.
    setWindowModified(ProjectEditChanged() && !m_isNewProject);
    // Nothing unsaved: every page's history is at its saved state.
    if (m_editForm && !ProjectEditChanged())
        m_editForm->markSaved();
}

void TMainForm::showProjectFile()
{
    m_fileLabel->setText(m_state.DataFileName);
    updateCaption();
}

void TMainForm::logMessage(const QString &text)
{
    m_messages->addItem(text);
    m_messages->scrollToBottom();
    // The status bar shows the text for 5000 ms, while the list keeps every message.
    statusBar()->showMessage(text, 5000);
}

// --- Work area -----------------------------------------------------------------

QImage TMainForm::pagePicture(bool withGrid) const
{
    // With no page loaded this returns a null image, without calling into the edit form.
    if (m_loadedPage < 0)
        return {};
    return m_editForm->pagePicture(withGrid, false);
}

void TMainForm::refreshDesignImage()
{
    // With no page loaded the picture is hidden; otherwise it is re-rendered, shown and
    // re-centred.
    if (m_loadedPage < 0) {
        m_editForm->hide();
        return;
    }
    m_editForm->UpdateForm();
    m_editForm->show();
    RangeForm();
}

void TMainForm::RangeForm()
{
    const QSize size = m_editForm->size();
    // The extra 16 pixels keep an 8-pixel margin on each side, and scroll bars appear once the
    // form is larger than the viewport. Example: surface width 1000 and form width 800 give x =
    // 100. A form width of 1200 forces the surface to at least 1216, so x = max(8, 8) = 8.
    m_workSurface->setMinimumSize(size + QSize(16, 16));
    const int x = std::max(8, (m_workSurface->width() - size.width()) / 2);
    const int y = std::max(8, (m_workSurface->height() - size.height()) / 2);
    m_editForm->move(x, y);
}

void TMainForm::applyWorkAreaColor()
{
    QPalette palette = m_workSurface->palette();
    // The stored background colour is converted with ToQColor and painted as the surface's window
    // colour.
    palette.setColor(QPalette::Window, ToQColor(m_settings.BackgroundColor));
    m_workSurface->setPalette(palette);
}

void TMainForm::DoPalette()
{
    const TAutoRunProject &p = m_state.Project;
    // The palette is configured by whether the project is web stand-alone. The right sidebar is
    // shown only when ApplicationTypeDetail equals 2 and the type is not web stand-alone.
    if (m_palette)
        m_palette->configure(p.ApplicationType == atWebStandAlone);
    ShowRightSideBar(p.ApplicationTypeDetail == 2 && p.ApplicationType != atWebStandAlone);
}

void TMainForm::ShowRightSideBar(bool visible)
{
    m_rightBar->setVisible(visible);
    QAction *right = menuAction(QStringLiteral("View"), QStringLiteral("Right Sidebar"));
    // Signals are blocked so that updating the check mark cannot fire toggled and call this method
    // again. The previous blocked state is then restored.
    const bool blocked = right->blockSignals(true);
    right->setChecked(visible);
    right->blockSignals(blocked);
    for (QAction *a : std::as_const(m_templateActions))
        a->setVisible(visible);
    m_burnAction->setVisible(visible);
    // The two tool buttons exist only when the Edit menu has a Database item. When they exist,
    // they swap places as the sidebar shows or hides.
    if (m_databaseTool) {
        m_databaseTool->setVisible(!visible);
        m_burnTool->setVisible(visible);
    }
    // On showing, the folder tree and template list are refreshed and the CD Folder tab is
    // selected.
    if (visible) {
        refreshCDFolder();
        refreshTemplateList();
        m_rightTabs->setCurrentIndex(0);
    }
    updateMenuStates();
}

void TMainForm::updateMenuStates()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    // pageOrObject means any node except the root; page means a direct child of the root. Only
    // pages can move up or down.
    const bool pageOrObject = node && node != rootNode();
    const bool page = node && node->parent() == rootNode();
    menuAction(QStringLiteral("Form"), QStringLiteral("Duplicate Form"))->setEnabled(pageOrObject);
    menuAction(QStringLiteral("Form"), QStringLiteral("Delete Form"))->setEnabled(pageOrObject);
    menuAction(QStringLiteral("Form"), QStringLiteral("Preview Form..."))->setEnabled(pageOrObject);
    menuAction(QStringLiteral("Form"), QStringLiteral("Move Up"))->setEnabled(page);
    menuAction(QStringLiteral("Form"), QStringLiteral("Move Down"))->setEnabled(page);
    menuAction(QStringLiteral("Tools"), QStringLiteral("Display Grid"))
        ->setChecked(m_settings.DisplayGrid);
    menuAction(QStringLiteral("Tools"), QStringLiteral("Snap to Grid"))
        ->setChecked(m_settings.SnapToGrid);
    // Template commands need the right bar not hidden and the Templates tab current. Load and Add
    // also need a page or object node. Replace needs a selected template and such a node. Preview
    // and Delete need only a selected template.
    const bool templates =
        !m_rightBar->isHidden() && m_rightTabs->currentWidget() == m_templateList;
    const bool chosen = templates && !selectedTemplate().isEmpty();
    menuAction(QStringLiteral("Tools"), QStringLiteral("Load Template..."))
        ->setEnabled(templates && pageOrObject);
    menuAction(QStringLiteral("Tools"), QStringLiteral("Replace Template..."))
        ->setEnabled(chosen && pageOrObject);
    menuAction(QStringLiteral("Tools"), QStringLiteral("Add Template..."))
        ->setEnabled(templates && pageOrObject);
    menuAction(QStringLiteral("Tools"), QStringLiteral("Preview Template..."))->setEnabled(chosen);
    menuAction(QStringLiteral("Tools"), QStringLiteral("Delete Template..."))->setEnabled(chosen);
}

} // namespace pw
