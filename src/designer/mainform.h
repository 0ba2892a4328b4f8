#pragma once

#include "designer/designerdialogs.h"
#include "designer/designersettings.h"
#include "model/pagedata.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProcess;
class QScrollArea;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace pw {

struct AppState;
class RunSession;
class TAutoRunForm;
class TEditForm;
class TPaletteStrip;
class TAuPanelProps;
class TCDFolderTree;
class TProgressForm;
class TPropertyGrid;
struct CDMenuProjectSettings;

// What an editor opened from a grid row works on: the project's state, the
// page being edited (null for the project's rows) with its index, and
// whether the list runs in the project's scope.
struct DesignerEditContext
{
    AppState *state = nullptr;
    TPageData *page = nullptr;
    int pageIndex = -1;
    bool projectList = false;
};

// The questions the designer puts to the user through dialogs of its own
// (files, colours, kinds). Tests replace them; message boxes go through the
// platform's message handler instead.
class DesignerDialogs
{
public:
    virtual ~DesignerDialogs() = default;
    virtual std::optional<NewProjectKind> chooseProjectKind(QWidget *parent);
    // Empty when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &folder);
    virtual QString saveFileName(QWidget *parent, const QString &folder, const QString &name);
    virtual std::optional<QSize> gridSize(QWidget *parent, QSize current);
    virtual std::optional<QColor> color(QWidget *parent, const QColor &current);
    // Runs a modal window until it closes (the preview windows).
    virtual void runModal(QWidget *window);

    // Editors of the property grid. Each returns whether the user confirmed.
    virtual bool editText(QWidget *parent, const QString &rowName, QStringList &lines);
    virtual std::optional<TFont> font(QWidget *parent, const TFont &current);
    // Empty when cancelled. filter: "Icons (*.ico)".
    virtual QString openFile(QWidget *parent, const QString &filter);
    virtual QString folder(QWidget *parent, const QString &current);
    // Loads a picture file (bytes and class kept as stored); false when cancelled.
    virtual bool editPicture(QWidget *parent, TPicture &picture);
    virtual std::optional<double> dateTime(QWidget *parent, double current, bool withTime);
    // The tables of a connection of the project; false (after a message) when
    // they cannot be listed.
    virtual bool tableNames(QWidget *parent, const QString &connection, QStringList &names);
    // The editors of other parts of the designer. Until each one is there the
    // row's summary and a notice are shown and nothing changes.
    virtual bool editActions(QWidget *parent, TAuActions &actions, const QString &caption,
                             const QString &summary, const DesignerEditContext &context);
    virtual bool editVariables(QWidget *parent, OwnedList<TVariable> &variables,
                               const QString &summary, const DesignerEditContext &context);
    virtual bool editCustomMethods(QWidget *parent, TAuActionsGroup &methods,
                                   const QString &summary, const DesignerEditContext &context);
    virtual bool editMenu(QWidget *parent, OwnedList<TMenuItemData> &items, const QString &summary);
    virtual bool editStatusBar(QWidget *parent, TPageData &page, const QString &summary);
    virtual bool editDatabase(QWidget *parent, const QString &summary);
    // Report rows (frames, pens, brushes, columns), chart rows (series,
    // titles, walls, axes, legend, 3D) and the item, column, mask, field and
    // data set dialogs of the other rows.
    virtual bool editReport(QWidget *parent, TAuObject &object, const QString &rowName,
                            const QString &summary);
    virtual bool editChart(QWidget *parent, TAuObject &object, const QString &rowName,
                           const QString &summary);
    virtual bool editItems(QWidget *parent, TAuObject &object, const QString &rowName,
                           const QString &summary);
};

// The designer's main window: the project tree above the property grid, the
// work area with the page being edited, the tool bar and every project-level
// command. The page being edited lives in a page host that is never shown;
// the work area shows a picture of it.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // The page host holds the edited page; the progress window is optional.
    TMainForm(AppState &state, TAutoRunForm &host, TProgressForm *progress = nullptr,
              QWidget *parent = nullptr);
    ~TMainForm() override;

    void setDialogs(std::unique_ptr<DesignerDialogs> dialogs);
    DesignerDialogs &dialogs() const { return *m_dialogs; }
    TPropertyGrid *propertyGrid() const { return m_grid; }
    void setProgressForm(TProgressForm *progress) { m_progress = progress; }
    // The program a build copies (this program; tests name the real designer).
    void setRuntimeExecutable(const QString &fileName) { m_runtimeExecutable = fileName; }
    void setTemplateFolder(const QString &folder) { m_templateFolder = folder; }
    // The session of the preview that runs now; null when none does.
    RunSession *previewSession() const { return m_preview; }
    QString templateFolder() const { return m_templateFolder; }
    // Frees the live database connections when the project is replaced.
    void setReleaseConnections(std::function<void()> release)
    {
        m_releaseConnections = std::move(release);
    }

    // Start-up: the project named on the command line or a new one, then the
    // window; 100 ms after it shows, the "What's New?" and recent projects
    // dialogs (the latter only when no project was named).
    void startUp(const QString &fileName);

    // Commits a pending property-grid edit; false when the grid refused it.
    bool UpdateValueEdit();
    // The property grid sets this when its validation fails.
    bool UpDateValueEditOk = true;
    // Raised while a report is being constructed: the tree keeps its selection.
    int ReportConstructing = 0;

    bool EditChanged() const;
    void SetEditChanged(bool changed);
    bool ProjectChanged() const;
    void SetProjectChanged(bool changed);
    bool ProjectEditChanged() const;
    bool IsNewProject() const { return m_isNewProject; }

    void ShowTree();
    void UpdateTreeNodeImages();
    void UpdateTreeNodeTexts();
    void AddObjectTreeNode(QTreeWidgetItem *parentNode, TAuObject &object);
    void ShowAuObjectSubTreeNode(QTreeWidgetItem *node, TAuObject &object);
    void ReRangeTreeNode(QTreeWidgetItem *node);
    static int GetObjectImageIndex(TObjectType type);
    void DoPalette();
    void RangeForm();

    void OpenProject(const QString &fileName);
    bool SaveProjectFile(const QString &orgName);
    bool SaveProjectAs();
    // Builds the application; logs its steps. True on success.
    bool Compile();

    // The menu item with that caption under the top-level menu (tests and the tool bar).
    QAction *menuAction(const QString &menu, const QString &item) const;
    QTreeWidget *projectTree() const { return m_tree; }
    QListWidget *templateList() const { return m_templateList; }
    QListWidget *messageList() const { return m_messages; }
    // The "Reopen" sub-menu, rebuilt as when the File menu opens.
    QMenu *reopenMenu();
    const DesignerSettings &settings() const { return m_settings; }
    const TRecentList &recentList() const { return m_recent; }
    // The page loaded in the host, -1 for none.
    int loadedPage() const { return m_loadedPage; }
    // The picture of the loaded page as the work area shows it.
    QImage pagePicture(bool withGrid) const;
    TEditForm *editForm() const { return m_editForm; }
    TPaletteStrip *palette() const { return m_palette; }
    // Edit menu enabling, as when the menu or the surface's pop-up opens.
    void updateEditActions();
    void logMessage(const QString &text);

    // Handlers of the menu items (the tool bar calls the same).
    void NewProject1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Build1Click();
    void Run1Click();
    void AddForm1Click();
    void DuplicateForm1Click();
    void DeleteForm1Click();
    void PreviewForm1Click();
    void MoveUp1Click();
    void MoveDown1Click();
    void DisplayGrid1Click();
    void SnapToGrid1Click();
    void GridSize1Click();
    void BackgroundColor1Click();
    void LoadTemplate1Click();
    void PreviewTemplate1Click();
    void AddTemplate1Click();
    void ReplaceTemplate1Click();
    void DeleteTemplate1Click();
    void HelpDocument1Click();
    void WhatsNew1Click(bool atStartup);
    void About1Click();
    void ShowRightSideBar(bool visible);
    void CutClick();
    void CopyClick();
    void PasteClick();
    void DeleteClick();
    // The connections dialog; a change is one step of the project's history.
    void Database1Click();
    bool EditDatabase(QWidget *parent, const QString &summary);
    // CD menu projects: the options dialog, then the burn window.
    void BurnCD1Click();
    TCDFolderTree *cdFolderTree() const { return m_cdFolder; }

signals:
    // A program started by Run has ended.
    void runFinished(int exitCode);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TEditForm;
    friend class TPropertyGrid;

    void createMenus();
    void createEditMenu(QMenu *edit);
    void createPalette();
    void createToolBar();
    void createLayout();
    void updateCaption();
    void updateMenuStates();
    void rebuildReopenMenu();
    void showProjectFile();
    void loadSettings();
    void saveSettings();
    void saveRecentList();
    void refreshDesignImage();
    void applyWorkAreaColor();

    // The tree.
    QTreeWidgetItem *rootNode() const;
    QTreeWidgetItem *pageNode(int index) const;
    int pageIndexOf(QTreeWidgetItem *node) const; // -1 for the root or none
    TAuObject *objectOf(QTreeWidgetItem *node) const;
    void fillPageNode(int index);
    void onCurrentNodeChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void selectNode(QTreeWidgetItem *node);
    void showTabSheetsOf(TAuObject &object);

    // Pages.
    bool storeLoadedPage();
    bool loadPage(int index);
    QString newPageName() const;
    void resetHost();
    void initNewPage(const QString &caption);
    void moveSelectedPage(int delta);

    // Projects.
    bool askSaveChanges();
    void newProject(const NewProjectKind &kind);
    void newCDMenuProject(const NewProjectKind &kind, const CDMenuProjectSettings &settings);
    bool appendCDMenuPage(const QString &name,
                          const std::function<void(TPageData &, TAuPanelProps &)> &setUp);
    void refreshCDFolder();
    void addToRecent();
    QString defaultFolder() const;
    bool saveForCommand();
    bool buildForCommand();
    void startBuiltProgram(const QString &program);
    void onStartupTimer();

    // Templates.
    void refreshTemplateList();
    QString selectedTemplate() const;
    bool writeTemplate(const QString &fileName);
    void previewPage(TPageData &&page, const QString &caption);

    AppState &m_state;
    TAutoRunForm &m_host;
    TProgressForm *m_progress = nullptr;
    std::unique_ptr<DesignerDialogs> m_dialogs;
    std::unique_ptr<SettingsIniFile> m_settingsFile;
    DesignerSettings m_settings;
    TRecentList m_recent;
    TRecentList m_demos;
    std::function<void()> m_releaseConnections;
    QString m_runtimeExecutable;
    QString m_templateFolder;
    int m_loadedPage = -1;
    bool m_isNewProject = false;
    bool m_firstShown = false;
    bool m_projectNamedAtStart = false;
    bool m_changingSelection = false;

    QToolBar *m_toolBar = nullptr;
    QTreeWidget *m_tree = nullptr;
    TPropertyGrid *m_grid = nullptr;
    QDockWidget *m_leftBar = nullptr;
    QDockWidget *m_rightBar = nullptr;
    QTabWidget *m_rightTabs = nullptr;
    QListWidget *m_templateList = nullptr;
    TCDFolderTree *m_cdFolder = nullptr;
    QAction *m_databaseTool = nullptr; // the tool bar's button for "Database..."
    QAction *m_burnTool = nullptr;     // its place in CD menu projects
    QScrollArea *m_workArea = nullptr;
    QWidget *m_workSurface = nullptr;
    TEditForm *m_editForm = nullptr;
    TPaletteStrip *m_palette = nullptr;
    QMenu *m_editMenu = nullptr;
    QLineEdit *m_focusSink = nullptr;
    QListWidget *m_messages = nullptr;
    QLabel *m_fileLabel = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_reopenMenu = nullptr;
    QMenu *m_formMenu = nullptr;
    QMenu *m_toolsMenu = nullptr;
    QList<QAction *> m_templateActions;
    QAction *m_burnAction = nullptr;
    QAction *m_debugAction = nullptr;
    QPointer<QProcess> m_runProcess;
    RunSession *m_preview = nullptr; // while a preview runs
};

} // namespace pw
