// The life cycle of a page without a window: show list, work after show,
// deferred page change, close query, close and exit lists, in that order, on
// a scheduler whose timers the test fires.

#include "engine/executor.h"
#include "engine/pageruntime.h"

#include <QStringList>

#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

using namespace pw;

namespace {

const char *timerName(PageTimer t)
{
    switch (t) {
    case PageTimer::GoTo:
        return "go-to";
    case PageTimer::AfterShow:
        return "after-show";
    case PageTimer::Close:
        return "close";
    case PageTimer::Refresh:
        return "refresh";
    }
    return "?";
}

// Timers that run out only when the test says so, in the order they were
// started (as an event loop would run them).
class ManualScheduler : public PageScheduler
{
public:
    void start(PageTimer timer, int milliseconds) override
    {
        stop(timer);
        pending.push_back({timer, milliseconds});
        log << QStringLiteral("start %1 %2").arg(timerName(timer)).arg(milliseconds);
    }
    void stop(PageTimer timer) override
    {
        std::erase_if(pending, [timer](const auto &p) { return p.first == timer; });
    }
    bool isPending(PageTimer timer) const
    {
        return std::any_of(pending.begin(), pending.end(),
                           [timer](const auto &p) { return p.first == timer; });
    }
    // Fires the oldest pending timer; false when none is left.
    bool fireNext()
    {
        if (pending.empty() || !runtime)
            return false;
        const PageTimer t = pending.front().first;
        pending.erase(pending.begin());
        runtime->timerFired(t);
        return true;
    }
    void fireAll()
    {
        for (int guard = 0; guard < 50 && fireNext(); ++guard) {
        }
    }

    PageRuntime *runtime = nullptr;
    std::vector<std::pair<PageTimer, int>> pending;
    QStringList &log;
    explicit ManualScheduler(QStringList &l) : log(l) {}
};

TAuAction &act(TAuActions &list, TCommandType command, const QString &p1 = {})
{
    TAuAction &a = list.Actions.append();
    a.Command = command;
    a.Param1 = p1;
    a.Param2 = QStringLiteral("T");
    a.OptionInt = 1;
    return a;
}

// What the effects of a host without a page would be: the project's start and
// exit lists run on it.
class ApplicationSide : public ActionHost
{
public:
    ApplicationSide(RunSession &session, QStringList &log) : m_session(session), m_log(log) {}
    RunMode runMode() const override { return RunMode::Desktop; }
    TAppScriptType scriptType() const override { return apstNone; }
    OwnedList<TVariable> *pageVariables() override { return nullptr; }
    OwnedList<TVariable> *projectVariables() override { return &m_session.Variables; }
    void showActionError(const QString &message) override { m_log << "error " + message; }
    bool hasPage() const override { return false; }
    void setFormResult(qint32) override {}
    ActionHost *openPage(int, PageOpenMode, bool, int) override { return nullptr; }
    void releasePage(ActionHost *) override {}
    void goToPage(int) override {}
    void closePage() override {}
    bool closeMainPage() override { return false; }
    void setWindowState(WindowState) override {}
    void minimizeApplication() override {}
    void restoreApplication() override {}
    MessageAnswer showMessage(const QString &text, const QString &, MessageKind) override
    {
        m_log << "application: " + text;
        return MessageAnswer::Ok;
    }
    void shellExecute(const ShellRequest &) override {}
    void setObject(TAuObject &, ObjectSetting, const SettingValue &) override {}
    void setMenuItem(TMenuItemData &, ObjectSetting, const SettingValue &) override {}
    void setStatusPanelText(int, const QString &) override {}
    std::optional<SelectionState> selection(TAuObject &) override { return std::nullopt; }

private:
    RunSession &m_session;
    QStringList &m_log;
};

// A page with no window: it logs what the window would do, and takes its
// pages from `pages` in place of the project's stored blocks.
class FakePage : public PageRuntime
{
public:
    FakePage(AppState &state, Executor &executor, ManualScheduler &scheduler, QStringList &log)
        : PageRuntime(state, executor, scheduler), m_log(log)
    {
        scheduler.runtime = this;
    }

    // A normal load: the whole page.
    void open(int index)
    {
        m_page = pages.at(index)();
        m_hasPage = true;
        FormIndex = index;
        scopesChanged();
        objectsChanged();
    }

    std::map<int, std::function<TPageData()>> pages;
    // What the "OnCloseQuery" list answers, one per ask (a page method sets it).
    std::vector<bool> closeAnswers;
    // Called when a message box shows: its nested message loop may run timers.
    std::function<void()> duringMessage;
    ActionHost *application = nullptr;
    bool main = false;

    // ActionHost: the window's effects
    void showActionError(const QString &message) override { m_log << "error " + message; }
    ActionHost *openPage(int, PageOpenMode, bool, int) override { return nullptr; }
    void releasePage(ActionHost *) override {}
    bool closeMainPage() override { return false; }
    void setWindowState(WindowState) override {}
    void minimizeApplication() override {}
    void restoreApplication() override {}
    MessageAnswer showMessage(const QString &text, const QString &, MessageKind) override
    {
        m_log << "page: " + text;
        if (text == QLatin1String("may I close?") && !closeAnswers.empty()) {
            OnCloseQuery_CanClose = closeAnswers.front();
            closeAnswers.erase(closeAnswers.begin());
        }
        if (duringMessage)
            duringMessage();
        return MessageAnswer::Ok;
    }
    void shellExecute(const ShellRequest &) override {}
    void setObject(TAuObject &, ObjectSetting, const SettingValue &) override {}
    void setMenuItem(TMenuItemData &, ObjectSetting, const SettingValue &) override {}
    void setStatusPanelText(int, const QString &) override {}
    std::optional<SelectionState> selection(TAuObject &) override { return std::nullopt; }

protected:
    bool loadPage(int index) override
    {
        m_log << QStringLiteral("load %1 in go-to manner").arg(index);
        // The window keeps its close list; the rest is the new page's.
        TPageData next = pages.at(index)();
        m_page.Caption = next.Caption;
        m_page.OnShowActions = std::move(next.OnShowActions);
        m_page.CustomEvents = std::move(next.CustomEvents);
        m_page.PanelObject = std::move(next.PanelObject);
        FormIndex = index;
        scopesChanged();
        objectsChanged();
        return true;
    }
    bool closeWindow() override
    {
        m_log << "window close";
        if (!closeQuery())
            return false;
        closing();
        return true;
    }
    void afterLoadObjects(bool beforeFade) override
    {
        m_log << (beforeFade ? "objects before fade" : "objects after fade");
    }
    void fadeIn() override { m_log << "fade in"; }
    void fadeOut() override { m_log << "fade out"; }
    void refreshListViews() override { m_log << "refresh list views"; }
    void releaseObjects() override { m_log << "objects freed"; }
    void pageClosed() override { m_log << "closed"; }
    ActionHost *exitListHost() override { return main ? application : nullptr; }
    TAuActionsGroup *objectCustomEvents(TAuObject &) override { return nullptr; }

private:
    QStringList &m_log;
};

class PageLifeCycle : public ::testing::Test
{
protected:
    PageLifeCycle()
    {
        state.Project.AppScriptType = apstNone;
        for (const char *name : {"First", "Second"})
            state.Project.Forms.append().FormName = QString::fromLatin1(name);
        act(state.Project.OnExitActions, ctMessage, "exit list");
        page.application = &application;
        page.pages[0] = [] {
            TPageData p;
            act(p.OnShowActions, ctMessage, "first shown");
            act(p.OnShowActions, ctGoToPage, "Second");
            act(p.OnShowActions, ctMessage, "still on first");
            act(p.OnCloseActions, ctMessage, "close list");
            return p;
        };
        page.pages[1] = [] {
            TPageData p;
            act(p.OnShowActions, ctMessage, "second shown");
            TAuActions &query = p.CustomEvents.ActionsGroup.append();
            query.StringParam = QStringLiteral("OnCloseQuery");
            act(query, ctMessage, "may I close?");
            return p;
        };
    }

    QStringList log;
    AppState state;
    RunSession session{state};
    Executor executor{session};
    ManualScheduler scheduler{log};
    ApplicationSide application{session, log};
    FakePage page{state, executor, scheduler, log};
};

TEST_F(PageLifeCycle, ShowGoToRefusedCloseThenCloseAndExitInOrder)
{
    page.main = true;
    page.closeAnswers = {false, true};
    page.open(0);
    page.pageShown();
    // The page change waits for the show list to end; the work after show is
    // queued behind it.
    EXPECT_EQ(page.FormIndex, 0);
    EXPECT_FALSE(page.CancelTreeViewEvent);
    scheduler.fireAll();
    EXPECT_EQ(page.FormIndex, 1);

    page.closePage();
    scheduler.fireAll();
    EXPECT_TRUE(page.hasPage()) << "the close query said no";
    EXPECT_FALSE(page.Closed);

    page.closePage();
    scheduler.fireAll();
    EXPECT_FALSE(page.hasPage());
    EXPECT_TRUE(page.Closed);

    const QStringList expected{
        "page: first shown",
        "start go-to 10",
        "page: still on first",
        "start after-show 10",
        // the deferred page change: the new page's show list does not run
        "load 1 in go-to manner",
        "objects before fade",
        "objects after fade",
        "refresh list views",
        // the work after show
        "objects before fade",
        "fade in",
        "objects after fade",
        // the first close is refused by the page's close query
        "start close 10",
        "window close",
        "page: may I close?",
        // the second goes through: fade, the kept close list, the project's
        // exit list on the application's side, then the objects go
        "start close 10",
        "window close",
        "page: may I close?",
        "fade out",
        "page: close list",
        "application: exit list",
        "objects freed",
        "closed",
    };
    EXPECT_EQ(log, expected) << log.join('\n').toStdString();
}

TEST_F(PageLifeCycle, PageCloseAnswersAndExitListOnlyForTheMainPage)
{
    page.closeAnswers = {false, true};
    // Not the main page: no exit list.
    page.open(1);
    page.closePage();
    scheduler.fireAll();
    EXPECT_TRUE(page.hasPage());
    page.closePage();
    scheduler.fireAll();
    EXPECT_FALSE(page.hasPage());
    EXPECT_FALSE(log.contains("application: exit list"));
    // Closing runs once.
    log.clear();
    page.closing();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PageLifeCycle, CloseAfterMsActsAbove100Only)
{
    for (const int delay : {0, 100, 101}) {
        log.clear();
        page.open(1);
        page.CloseAfterMs = delay;
        page.CloseEvented = false;
        page.Closed = false;
        page.pageShown();
        ASSERT_TRUE(scheduler.fireNext()); // the work after show
        EXPECT_EQ(scheduler.isPending(PageTimer::Close), delay == 101) << delay;
        EXPECT_EQ(log.contains("start close 101"), delay == 101) << delay;
        scheduler.pending.clear();
    }
}

// A close that comes due while one of the page's lists waits in a nested
// message loop is put off until the list has returned.
TEST_F(PageLifeCycle, NoCloseWhileAListRuns)
{
    page.pages[2] = [] {
        TPageData p;
        act(p.OnShowActions, ctClosePage);
        act(p.OnShowActions, ctMessage, "box");
        act(p.OnShowActions, ctMessage, "after box");
        return p;
    };
    state.Project.Forms.append().FormName = QStringLiteral("Third");
    page.open(2);
    page.duringMessage = [&] {
        page.duringMessage = nullptr;
        scheduler.fireNext();
    };
    page.pageShown();
    EXPECT_TRUE(page.hasPage());
    EXPECT_TRUE(log.contains("page: after box"));
    EXPECT_FALSE(log.contains("window close"));
    scheduler.fireAll();
    EXPECT_FALSE(page.hasPage());
    EXPECT_LT(log.indexOf("page: after box"), log.indexOf("window close"));
}

// A key release or a click closes a page opened with the any-key switch; a
// page without it stays.
TEST_F(PageLifeCycle, AnyKeyCloseRule)
{
    page.open(1);
    page.keyReleased();
    page.objectClicked(*page.page().PanelObject);
    EXPECT_FALSE(scheduler.isPending(PageTimer::Close));
    page.AnyKeyClose = true;
    page.keyReleased();
    EXPECT_TRUE(scheduler.isPending(PageTimer::Close));
    scheduler.pending.clear();
    page.objectClicked(*page.page().PanelObject);
    EXPECT_TRUE(scheduler.isPending(PageTimer::Close));
}

// Behind the design surface a page runs none of its lists.
TEST_F(PageLifeCycle, DesignerRunsNoLists)
{
    state.IsDesigner = true;
    page.open(0);
    page.pageShown();
    page.closePage();
    scheduler.fireAll();
    EXPECT_FALSE(log.filter("page:").size());
    EXPECT_TRUE(page.hasPage()) << "the designer's page stays";
}

} // namespace
