#pragma once

#include "engine/actionhost.h"
#include "host/namelists.h"
#include "host/objectfactory.h"
#include "model/pagedata.h"

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <vector>

class QEventLoop;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class QLabel;

namespace pw {

class DataSetObject;
class TAuImageListProps;

struct AppState;
class Executor;

// The rectangles a page is placed in. The running program reads the primary
// screen; tests give a fixed screen.
class ScreenGeometry
{
public:
    virtual ~ScreenGeometry();
    virtual QRect screen() const = 0;
    virtual QRect workArea() const = 0;
    virtual QRect desktop() const = 0;
};
// Null restores the real screen. The geometry must outlive its use.
void SetScreenGeometry(const ScreenGeometry *geometry);
const ScreenGeometry &CurrentScreenGeometry();

// Where a window of that size goes inside area under a placement rule: the
// resulting left, top, width and height.
QRect PlaceWindow(TFormPosition rule, const QRect &area, QSize size, int margin, QPoint designed);

// The opacities (0 to 255) a fade sets, in order, one every 25 ms.
std::vector<int> FadeInValues(int alphaPercent, int stepPercent);
std::vector<int> FadeOutValues(int from, int stepPercent);
// Tests shorten the 25 ms between fade steps.
void SetFadeStepDelayForTesting(int milliseconds);

// A page host: one window that shows one page of the project, runs its event
// lists through the executor and carries out the page commands. The designer
// keeps one to hold the page being edited (no show or close lists, no named
// events); a preview window and every page of a desktop application are one.
// A host with no page loaded runs the project's start and exit lists.
class TAutoRunForm : public QWidget, public ActionHost, private ObjectEventSink
{
    Q_OBJECT

public:
    // The designer's page host: the process state and the shared executor.
    explicit TAutoRunForm(QWidget *parent = nullptr);
    TAutoRunForm(AppState &state, Executor &executor, QWidget *parent = nullptr);
    ~TAutoRunForm() override;

    bool isChanged() const { return DataChanged; }
    void setChanged(bool changed) { DataChanged = changed; }

    // Defaults of a new page, before a page is loaded.
    void InitForm(const QString &caption);
    // Loads page index of the project. goTo: into a window that already shows
    // a page (keeps the window's frame, size, opacity, close list and menu).
    bool LoadForm(int index, bool goTo);
    // Loads page data directly (the designer's path and tests).
    void LoadPageData(TPageData &&data, bool goTo);

    void DoPosition();
    void DoFadeIn();
    void DoFadeOut();
    void AfterLoadDoObjects(TAuObject &parent, bool beforeFade);
    // Data-set work after a load (host/dbhost.cpp).
    virtual void DoDBObjects();

    bool CallCustomMethod(const QString &name);
    // Runs the first named list of the sender's CustomEvents (the page's when
    // sender is null).
    void FireCustomEvent(TAuObject *sender, const QString &eventName);

    TAuObject *GetAuObjectFromName(const QString &name);
    TMenuItemData *GetMenuItemFromName(const QString &name);
    // The run-time data set of a table or query object of the page, else null.
    DataSetObject *GetDataSourceFromName(const QString &objectName);
    // The props (images and tray settings) of an image list object, else null.
    TAuImageListProps *GetImageListFromName(const QString &objectName);

    // Naming on the page, by the whole-page rule (any depth, letter case
    // ignored): a name no object of the page has; the type's stem with the
    // first number that gives one; and for pasted objects, with `clear` the
    // names in use are emptied, without it the empty names filled.
    bool IsNewObjectName(const QString &objectName) const;
    QString GetNewObjectName(TObjectType type) const;
    void SetPasteObjectName(TAuObject &object, bool clear);

    // The page's name lists for the editors.
    PageNameSource names() const;

    // The page's stored content and window settings.
    TPageData &page() { return m_page; }
    QMenuBar *menuBar() const { return m_menuBar; }
    QStatusBar *statusBar() const { return m_statusBar; }
    QWidget *pagePanel() const;
    // Opacity as set by the page (0 to 255); alpha blending on or off.
    int alpha() const { return m_alpha; }
    bool alphaBlend() const { return m_alphaBlend; }
    bool closed() const { return Closed; }

    // The application's main page (its close ends the program) and the
    // page shown as full-screen background.
    static void setMainPage(TAutoRunForm *page);
    static TAutoRunForm *mainPage();
    static TAutoRunForm *fullScreenBackgroundPage();

    // The fields of the window.
    int MoveX = 0;
    int MoveY = 0;
    bool Closed = false;
    bool CloseEvented = false;
    bool CancelTreeViewEvent = true;
    bool CloseFree = false;
    bool IsModal = false;
    bool IsFullScreenBackground = false;
    bool AnyKeyClose = false;
    int CloseAfterMs = 0;
    bool LogInResult = false;
    bool DataChanged = false;
    int FormIndex = -1;
    bool IsPreview = false;
    bool CancelOnShowEvent = false;
    bool OnCloseQuery_CanClose = true;

    // Host
    RunMode runMode() const override;
    TAppScriptType scriptType() const override;
    OwnedList<TVariable> *pageVariables() override;
    OwnedList<TVariable> *projectVariables() override;
    void showActionError(const QString &message) override;

    // ActionHost
    bool hasPage() const override { return m_hasPage; }
    int pageIndex() const override { return FormIndex; }
    bool isModal() const override { return IsModal; }
    TAuObject *pageRoot() override { return m_hasPage ? m_page.PanelObject.get() : nullptr; }
    OwnedList<TMenuItemData> *menuItems() override
    {
        return m_hasPage ? &m_page.MainMenu : nullptr;
    }
    OwnedList<TStatusPanelData> *statusPanels() override
    {
        return m_hasPage ? &m_page.StatusPanels : nullptr;
    }
    TAuActionsGroup *pageCustomMethods() override
    {
        return m_hasPage ? &m_page.CustomMethods : nullptr;
    }
    qint32 formResult() const override { return m_formResult; }
    void setFormResult(qint32 result) override { m_formResult = result; }
    ActionHost *openPage(int index, PageOpenMode mode, bool anyKeyCloses,
                         int closeAfterMs) override;
    void releasePage(ActionHost *closedModalPage) override;
    void goToPage(int index) override;
    void closePage() override;
    bool closeMainPage() override;
    void setWindowState(WindowState state) override;
    void minimizeApplication() override;
    void restoreApplication() override;
    MessageAnswer showMessage(const QString &text, const QString &caption,
                              MessageKind kind) override;
    void shellExecute(const ShellRequest &request) override;
    void setObject(TAuObject &object, ObjectSetting setting, const SettingValue &value) override;
    void setMenuItem(TMenuItemData &item, ObjectSetting setting,
                     const SettingValue &value) override;
    void setStatusPanelText(int index, const QString &text) override;
    std::optional<SelectionState> selection(TAuObject &object) override;
    // Databases and data sets (host/dbhost.cpp).
    void databaseCommand(TCommandType command, const QString &connection) override;
    void dataSetCommand(const DataSetRequest &request) override;
    std::optional<bool> dataSetState(TAuObject &dataSet, DataSetQuery query) override;
    std::optional<bool> databaseConnected(const QString &connection) override;

    // Pass an object event on as the widgets do (tests drive pages this way).
    void objectEvent(TAuObject &object, EventKind kind, const QPoint &pos) override;
    void objectCustomEvent(TAuObject &object, const QString &name) override;

    // The page runs as at run time: a built application or a preview.
    bool running() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createWindow();
    void buildPanel();
    void destroyObjects();
    void applyFrame();
    void applyMenu();
    void applyStatusBar();
    void applyIcon();
    void setAlpha(int value);
    void runList(TAuActions &list);
    void treeSelectionChanged(TAuObject &tree);
    void onTimer2();
    void onTimer3();
    void onTimer4();
    void onTimer5();
    void closeHandling();
    void runExitActions();

    AppState &m_state;
    Executor &m_executor;
    TPageData m_page;
    bool m_hasPage = false;
    qint32 m_formResult = 0;
    int m_alpha = 255;
    bool m_alphaBlend = false;
    ObjectFactory m_factory;
    QMenuBar *m_menuBar = nullptr;
    QScrollArea *m_scrollBox = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QList<QLabel *> m_panelLabels;
    QEventLoop *m_modalLoop = nullptr;

public:
    // Deferred page change (its target in the tag), work after the window
    // has appeared, delayed close, refresh of list views.
    QTimer Timer2;
    QTimer Timer3;
    QTimer Timer4;
    QTimer Timer5;
    int Timer2Tag = -1;
};

// The executor of the program's pages, with the method catalog.
Executor &PageExecutor();

// Runs the start of a built desktop application: login, start actions, the
// main page showing page 0. Null when the program is to end (login failed, an
// exit among the start actions, no page).
std::unique_ptr<TAutoRunForm> StartDesktopApplication(AppState &state, Executor &executor);

} // namespace pw
