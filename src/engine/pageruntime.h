#pragma once

#include "engine/actionhost.h"
#include "model/pagedata.h"

#include <memory>

namespace pw {

struct AppState;
class Executor;

// The deferred work of a page: the page change, the work after the page has
// appeared, the delayed close and the refresh of list views. Each is one
// timer that a later start restarts.
enum class PageTimer
{
    GoTo,
    AfterShow,
    Close,
    Refresh
};

// Starts and stops a page's timers. The host's event loop calls
// PageRuntime::timerFired when one runs out; a desktop window uses QTimers,
// a test fires them by hand.
class PageScheduler
{
public:
    virtual ~PageScheduler();
    virtual void start(PageTimer timer, int milliseconds) = 0;
    virtual void stop(PageTimer timer) = 0;
};

// One page as it runs, without a window: the page's content, the life cycle
// (show, work after show, deferred page change, close query, close and exit
// lists), the timer rules, the lookups and the naming on the page. A host
// (the desktop window, the designer's preview, a web page) derives from it,
// draws the page and implements the window's part below: building objects,
// fades, the platform's close, and the effects of ActionHost. The page runs in
// its executor's session: the project variables, the stop flag and whether it
// is a preview are that session's.
//
// Every programmatic close and page change is deferred through the scheduler
// so that it happens after the running event; neither happens while one of
// the page's lists is running (runDepth() above 0): it is tried again 10 ms
// later.
class PageRuntime : public ActionHost
{
public:
    PageRuntime(AppState &state, Executor &executor, PageScheduler &scheduler);
    ~PageRuntime() override;

    // The page's stored content and window settings.
    TPageData &page() { return m_page; }
    const TPageData &page() const { return m_page; }

    // The page runs as at run time: a built application or a preview.
    bool running() const;

    // --- The life cycle, driven by the host --------------------------------------
    // The window has been shown (not by the platform's own re-show).
    void pageShown();
    // One of the scheduler's timers ran out.
    void timerFired(PageTimer timer);
    // The platform asks to close the window: false keeps it open (the page's
    // "OnCloseQuery" said no, or one of its lists is still running).
    bool closeQuery();
    // The window closes: close list, exit list of the main page, objects and
    // lists freed. Runs once.
    void closing();
    // A key was released inside the window.
    void keyReleased();
    // An object's click list has run: the any-key rule closes the page.
    void objectClicked(const TAuObject &object);

    bool CallCustomMethod(const QString &name);
    // Runs the first named list of the sender's CustomEvents (the page's when
    // sender is null).
    void FireCustomEvent(TAuObject *sender, const QString &eventName);

    TAuObject *GetAuObjectFromName(const QString &name);
    TMenuItemData *GetMenuItemFromName(const QString &name);

    // Naming on the page, by the whole-page rule (any depth, letter case
    // ignored): a name no object of the page has; the type's stem with the
    // first number that gives one; and for pasted objects, with `clear` the
    // names in use are emptied, without it the empty names filled.
    bool IsNewObjectName(const QString &objectName) const;
    QString GetNewObjectName(TObjectType type) const;
    void SetPasteObjectName(TAuObject &object, bool clear);

    // The fields of the page.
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
    // The page a deferred page change goes to.
    int GoToTarget = -1;

    // Host
    RunMode runMode() const override;
    TAppScriptType scriptType() const override;
    OwnedList<TVariable> *pageVariables() override;
    OwnedList<TVariable> *projectVariables() override;

    // ActionHost: the page part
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
    void goToPage(int index) override;
    void closePage() override;
    QString pageCaption() const override { return m_page.Caption; }
    void setPageCaption(const QString &caption) override { m_page.Caption = caption; }
    void setCloseQueryAnswer(bool canClose) override { OnCloseQuery_CanClose = canClose; }
    bool callCustomMethod(const QString &name) override;
    void clickMenuItem(TMenuItemData &item) override;

protected:
    // --- The window's part -------------------------------------------------------
    // Loads page index of the project in go-to-page manner.
    virtual bool loadPage(int index) = 0;
    // Asks the platform to close the window; it calls closeQuery and closing.
    // False when the window stays open.
    virtual bool closeWindow() = 0;
    virtual void afterLoadObjects(bool beforeFade) = 0;
    virtual void fadeIn() = 0;
    virtual void fadeOut() = 0;
    virtual void repaintPagePanel() {}
    virtual void hidePagePanel() {}
    virtual void refreshListViews() {}
    // Frees the objects of the page (their widgets with them).
    virtual void releaseObjects() = 0;
    // After the close handling: whatever the host keeps about the page.
    virtual void pageClosed() {}
    // The host that the project's exit list runs on when this page closes:
    // the application's, for its main page; null for every other page.
    virtual ActionHost *exitListHost() { return nullptr; }
    // The named lists of an object ("OnChange", "OnTimer", ...); null for
    // types that have none.
    virtual TAuActionsGroup *objectCustomEvents(TAuObject &object) = 0;

    void runList(TAuActions &list);
    // Whether this object still exists after running a list (a nested
    // message loop may have freed it).
    std::weak_ptr<int> lifeToken() const { return m_life; }

    AppState &m_state;
    Executor &m_executor;
    PageScheduler &m_scheduler;
    TPageData m_page;
    bool m_hasPage = false;
    qint32 m_formResult = 0;

private:
    void afterShowTimer();
    void goToTimer();
    void closeTimer();
    void refreshTimer();

    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace pw
