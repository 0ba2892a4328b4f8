#pragma once

#include "engine/actionhost.h"
#include "engine/methodcall.h"
#include "model/appstate.h"
#include "model/records.h"
#include "model/runsession.h"

#include <QDeadlineTimer>
#include <QString>

#include <optional>

namespace pw {

// Runs action lists. One executor serves every page of a program; what it
// reaches outside itself goes through the ActionHost it is given with each
// list. It runs for one session: the stop flag is the session's, the
// designer flag, the page table and the project's custom methods come from
// the session's project. An executor runs on one thread at a time: every
// session has its own.
class Executor
{
public:
    explicit Executor(RunSession &session, MethodInvoker *methods = nullptr);
    Executor(const Executor &) = delete;
    Executor &operator=(const Executor &) = delete;

    AppState &state() const { return m_state; }
    RunSession &session() const { return m_session; }
    // The method catalog; null makes method calls report that they are not available.
    void setMethodInvoker(MethodInvoker *methods) { m_methods = methods; }
    MethodInvoker *methodInvoker() const { return m_methods; }
    // The application custom methods this session calls; null: the project's.
    // A web session runs its own copies (their locals change while they run).
    void setCustomMethods(TAuActionsGroup *methods) { m_customMethods = methods; }
    // Stops an event's run once it has taken longer than this (0: never), so
    // that an endless loop cannot hold a web worker. timedOut() says whether
    // the last event was stopped so.
    void setTimeBudget(qint64 milliseconds) { m_budgetMs = milliseconds; }
    bool timedOut() const { return m_timedOut; }

    // Runs the list's actions in order while the session's stop flag is clear and the
    // event has not been abandoned (RaiseActionError). A list that starts
    // while nothing else runs on the host starts a new event. Each action goes
    // to DoAction when the host has a page, else to ExecuteApplicationAction.
    void RunActions(TAuActions &list, ActionHost &host, ActionHost *modal, TVariable *locals);
    // An event's list with its own locals: what the event entry points call.
    void RunEvent(TAuActions &list, ActionHost &host)
    {
        RunActions(list, host, nullptr, &list.Variables);
    }

    // One action on behalf of the host's page: the page commands here, the
    // others through ExecuteApplicationAction, followed by the stop rule.
    bool DoAction(TAuAction &action, ActionHost &page, ActionHost *modal, TVariable *locals);
    // The commands that need no page; page commands do nothing here.
    void ExecuteApplicationAction(TAuAction &action, ActionHost &host, ActionHost *modal,
                                  TVariable *locals);

    // The conditions of ctIfThenElse 0 to 6: true, false or no answer.
    std::optional<bool> EvaluateCondition(TAuAction &action, ActionHost &host, ActionHost *modal);
    // Runs the first custom method of that name (the page's, then the
    // project's); false when there is none.
    bool CallCustomMethod(const QString &name, ActionHost &host);

    // Nested lists beyond this depth (a custom method calling itself without
    // end) abandon the event instead of exhausting the stack.
    static constexpr int kMaxNesting = 1000;

private:
    struct Target;
    // What a list run takes from its host once, not per action.
    struct Run
    {
        ActionHost &host;
        ActionHost *modal;
        TVariable *locals;
        bool page;
        bool cache;
        TAppScriptType syntax;
    };
    Run runOf(ActionHost &host, ActionHost *modal, TVariable *locals) const;
    void runList(TAuActions &list, const Run &run);
    // A loop body of variable commands only: nothing in it can stop the run
    // or open a message loop, so it runs without the list bookkeeping.
    static bool isPlainBody(const TAuActions &list, const Run &run);
    static void runPlainBody(TAuActions &list, const Run &run);
    // Reports a failed allocation ("Out of memory.") and ends the event's run.
    static void outOfMemory(ActionHost &host);
    void runBody(TAuActions &list, const Run &run, bool plain)
    {
        if (plain)
            runPlainBody(list, run);
        else
            runList(list, run);
    }

    void variableOperation(TAuAction &action, ActionHost &host, TVariable *locals);
    void navigate(TAuAction &action, ActionHost &page);
    void openPage(TAuAction &action, ActionHost &host, TVariable *locals);
    void message(TAuAction &action, ActionHost &host, TVariable *locals);
    void shellExecute(TAuAction &action, ActionHost &host);
    void dataSetCommand(TAuAction &action, ActionHost &page);
    void reportCommand(TAuAction &action, ActionHost &page);
    void setObject(TAuAction &action, ActionHost &page);
    void callObjectMethod(TAuAction &action, ActionHost &page, TVariable *locals);
    void callMethod(TAuAction &action, ActionHost &host, TVariable *locals);
    // The action's slot for the method catalog's plan of the call; null when
    // the host's actions may not keep one.
    std::shared_ptr<void> *methodCache(TAuAction &action, ActionHost &host);
    void ifThenElse(TAuAction &action, ActionHost &host, ActionHost *modal, TVariable *locals);
    void whileDo(TAuAction &action, ActionHost &host, TVariable *locals);
    void loop(TAuAction &action, ActionHost &host, TVariable *locals);
    void customMethod(TAuAction &action, ActionHost &host);
    void applyStopRule(ActionHost &page);

    int findPage(TAuAction &action, ActionHost &host);
    Target findTarget(TAuAction &action, const QString &name, ActionHost &host, bool methodCall);
    TAuObject *findObject(TAuAction &action, const QString &name, ActionHost &host);
    TAuActions *findCustomMethod(TAuAction *action, const QString &name, ActionHost &host);
    bool mayCache(ActionHost &host) const;
    bool stopped(ActionHost &host) const
    {
        return m_session.StopRequested || host.runAbandoned() || overBudget();
    }
    // Reads the clock every few hundred checks only: loops ask per turn.
    bool overBudget() const
    {
        if (m_budgetMs <= 0 || m_timedOut)
            return m_timedOut;
        if (++m_budgetTicks % 256 == 0 && m_budgetTimer.hasExpired())
            m_timedOut = true;
        return m_timedOut;
    }
    void gridPage(TAuAction &action, ActionHost &page);
    TAuActionsGroup &customMethodGroup() const
    {
        return m_customMethods ? *m_customMethods : m_state.Project.CustomMethods;
    }

    RunSession &m_session;
    AppState &m_state;
    MethodInvoker *m_methods = nullptr;
    int m_nesting = 0;
    TAuActionsGroup *m_customMethods = nullptr;
    qint64 m_budgetMs = 0;
    QDeadlineTimer m_budgetTimer;
    mutable quint32 m_budgetTicks = 0;
    mutable bool m_timedOut = false;
};

} // namespace pw
