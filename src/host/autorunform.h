#pragma once

#include "engine/pageruntime.h"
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
class DesktopApplication;
class PageView;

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

// Runs out the page's timers on the event loop: the deferred page change,
// the work after the window has appeared, the delayed close, the refresh of
// list views.
class PageTimers : public PageScheduler
{
public:
    PageTimers(PageRuntime &page, QObject *context);
    void start(PageTimer timer, int milliseconds) override;
    void stop(PageTimer timer) override;

private:
    QTimer m_timers[4];
};

// The desktop page window: the page's life cycle (PageRuntime) drawn in a
// window, with the effects of ActionHost on the desktop. The designer keeps
// one to hold the page being edited (no show or close lists, no named
// events); a preview window and every page of a desktop application are one.
class TAutoRunForm : public QWidget, public PageRuntime, private ObjectEventSink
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

    // The run-time data set of a table or query object of the page, else null.
    DataSetObject *GetDataSourceFromName(const QString &objectName);
    // The props (images and tray settings) of an image list object, else null.
    TAuImageListProps *GetImageListFromName(const QString &objectName);

    // The page's name lists for the editors.
    PageNameSource names() const;

    QMenuBar *menuBar() const;
    QStatusBar *statusBar() const;
    PageView *view() const { return m_view; }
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

    // Host
    void showActionError(const QString &message) override;

    // ActionHost
    bool isModal() const override { return IsModal; }
    ActionHost *openPage(int index, PageOpenMode mode, bool anyKeyCloses,
                         int closeAfterMs) override;
    void releasePage(ActionHost *closedModalPage) override;
    bool closeMainPage() override;
    void setWindowState(WindowState state) override;
    void minimizeApplication() override;
    void restoreApplication() override;
    MessageAnswer showMessage(const QString &text, const QString &caption,
                              MessageKind kind) override;
    void shellExecute(const ShellRequest &request) override;
    int shellExecuteResult(const ShellRequest &request) override;
    qint32 findWindow(const QString &title) override;
    void setForegroundWindow(qint32 handle) override;
    ActionHost *mainPageHost() override;
    void setPageCaption(const QString &caption) override;
    void setPageVisible(bool visible) override;
    // An object's state is its control's.
    ObjectState *objectState(TAuObject &object) override;
    void setMenuItem(TMenuItemData &item, ObjectSetting setting,
                     const SettingValue &value) override;
    void setStatusPanelText(int index, const QString &text) override;
    // Databases and data sets (host/dbhost.cpp).
    void databaseCommand(TCommandType command, const QString &connection) override;
    void dataSetCommand(const DataSetRequest &request) override;
    std::optional<bool> dataSetState(TAuObject &dataSet, DataSetQuery query) override;
    std::optional<bool> databaseConnected(const QString &connection) override;
    // Reports (host/reporthost.cpp). Export by file name serves the report
    // methods: filter ids 0 and 2 to 6; false when nothing was written.
    void reportCommand(TCommandType command, TAuObject &report, qint32 output) override;
    bool exportReport(TAuObject &report, int filterId, const QString &file);
    void printChart(TAuObject &chart) override;

    // Pass an object event on as the widgets do (tests drive pages this way).
    void objectEvent(TAuObject &object, EventKind kind, const QPoint &pos) override;
    void objectCustomEvent(TAuObject &object, const QString &name) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // PageRuntime: the window's part
    bool loadPage(int index) override;
    bool closeWindow() override;
    void afterLoadObjects(bool beforeFade) override;
    void fadeIn() override { DoFadeIn(); }
    void fadeOut() override { DoFadeOut(); }
    void repaintPagePanel() override;
    void hidePagePanel() override;
    void refreshListViews() override;
    void releaseObjects() override;
    void pageClosed() override;
    ActionHost *exitListHost() override;
    TAuActionsGroup *objectCustomEvents(TAuObject &object) override;

private:
    friend class DesktopApplication;

    void createWindow();
    void buildPanel();
    void destroyObjects();
    void applyFrame();
    void applyMenu();
    void applyStatusBar();
    void applyIcon();
    void setAlpha(int value);
    void treeSelectionChanged(TAuObject &tree);

    DesktopApplication &m_app;
    PageTimers m_timers;
    int m_alpha = 255;
    bool m_alphaBlend = false;
    PageView *m_view = nullptr;
    QEventLoop *m_modalLoop = nullptr;
};

// The executor of the program's pages, with the method catalog: the
// application's (DesktopApplication).
Executor &PageExecutor();

// Runs the start of a built desktop application: login, start actions, the
// main page showing page 0. Null when the program is to end (login failed, an
// exit among the start actions, no page). The state and executor are the
// application's own (App(), PageExecutor()).
std::unique_ptr<TAutoRunForm> StartDesktopApplication(AppState &state, Executor &executor);

} // namespace pw
