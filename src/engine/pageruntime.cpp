/*
 * Runs one page of a desktop program or of the designer's preview, and serves as its host. Page
 * changes, the after-show work, closing and list refreshes go through one-shot scheduler timers.
 * Go-to and close requests are retried every 10 ms while runDepth shows an action list still
 * running. Event lists run through the executor with this runtime as host. Closing runs the close
 * and exit lists, frees the page's lists and variables, and calls scopesChanged.
 */
#include "engine/pageruntime.h"

#include "engine/executor.h"
#include "engine/targets.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "storage/records.h"

#include <QSet>

#include <vector>

namespace pw {

PageScheduler::~PageScheduler() = default;

PageRuntime::PageRuntime(AppState &state, Executor &executor, PageScheduler &scheduler)
    : m_state(state), m_executor(executor), m_scheduler(scheduler)
{}

PageRuntime::~PageRuntime() = default;

bool PageRuntime::running() const
{
    // Outside the designer pages always run; in the designer only a preview page of a preview
    // session runs.
    return !m_state.IsDesigner || (m_executor.session().Preview && IsPreview);
}

void PageRuntime::runList(TAuActions &list)
{
    m_executor.RunEvent(list, *this);
}

// --- Life cycle ---------------------------------------------------------------------

void PageRuntime::pageShown()
{
    if (CancelOnShowEvent)
        return;
    CancelTreeViewEvent = false;
    if (!running() || !m_hasPage)
        return;
    // If the OnShow actions destroy this runtime, the weak pointer expires and no timer is started
    // on a freed object.
    std::weak_ptr<int> self = m_life;
    runList(m_page.OnShowActions);
    if (!self.expired())
        m_scheduler.start(PageTimer::AfterShow, 10);
}

void PageRuntime::timerFired(PageTimer timer)
{
    switch (timer) {
    case PageTimer::GoTo:
        goToTimer();
        break;
    case PageTimer::AfterShow:
        afterShowTimer();
        break;
    case PageTimer::Close:
        closeTimer();
        break;
    case PageTimer::Refresh:
        refreshTimer();
        break;
    }
}

void PageRuntime::afterShowTimer()
{
    // Each handler stops its own timer first, so every timer fires once per start.
    m_scheduler.stop(PageTimer::AfterShow);
    if (!m_hasPage)
        return;
    repaintPagePanel();
    afterLoadObjects(true);
    fadeIn();
    // A close delay of 100 ms or less schedules no automatic close.
    if (CloseAfterMs > 100)
        m_scheduler.start(PageTimer::Close, CloseAfterMs);
    afterLoadObjects(false);
}

void PageRuntime::closeTimer()
{
    m_scheduler.stop(PageTimer::Close);
    if (Closed)
        return;
    // Never free the lists while one of them runs (a nested message loop).
    if (runDepth() > 0) {
        m_scheduler.start(PageTimer::Close, 10);
        return;
    }
    // Set before closeWindow so a re-entrant Close timer returns early; cleared again when the
    // window refuses to close.
    Closed = true;
    if (!closeWindow())
        Closed = false;
}

void PageRuntime::goToTimer()
{
    m_scheduler.stop(PageTimer::GoTo);
    // A target outside the project's forms is dropped without a retry.
    if (GoToTarget < 0 || GoToTarget >= m_state.Project.Forms.count())
        return;
    if (runDepth() > 0) {
        m_scheduler.start(PageTimer::GoTo, 10);
        return;
    }
    hidePagePanel();
    // When loading fails, the panel stays hidden and nothing is repainted.
    if (!loadPage(GoToTarget))
        return;
    repaintPagePanel();
    afterLoadObjects(true);
    afterLoadObjects(false);
    refreshTimer();
}

void PageRuntime::refreshTimer()
{
    m_scheduler.stop(PageTimer::Refresh);
    refreshListViews();
}

void PageRuntime::goToPage(int index)
{
    // Only the last index counts: two requests before the timer fires load the second page.
    GoToTarget = index;
    m_scheduler.start(PageTimer::GoTo, 10);
}

void PageRuntime::closePage()
{
    m_scheduler.start(PageTimer::Close, 10);
}

void PageRuntime::keyReleased()
{
    // Any key closes a page marked AnyKeyClose, and a running preview closes on any key.
    if (m_hasPage && (AnyKeyClose || (IsPreview && running())))
        m_scheduler.start(PageTimer::Close, 10);
}

void PageRuntime::objectClicked(const TAuObject &object)
{
    // A preview closes on a click on the page panel itself, not on its children.
    if (AnyKeyClose || (IsPreview && &object == m_page.PanelObject.get()))
        m_scheduler.start(PageTimer::Close, 10);
}

bool PageRuntime::closeQuery()
{
    if (running() && m_hasPage && !IsPreview) {
        // An OnCloseQuery handler refuses the close by setting this flag to false; previews skip
        // the event.
        OnCloseQuery_CanClose = true;
        FireCustomEvent(nullptr, QStringLiteral("OnCloseQuery"));
        if (!OnCloseQuery_CanClose) {
            Closed = false;
            return false;
        }
    }
    if (runDepth() > 0) {
        // The page's own list is still running: close when it has returned.
        Closed = false;
        m_scheduler.start(PageTimer::Close, 10);
        return false;
    }
    return true;
}

void PageRuntime::closing()
{
    // Runs once per page, however many close paths reach it.
    if (CloseEvented)
        return;
    CloseEvented = true;
    Closed = true;
    // The Refresh timer is left running.
    m_scheduler.stop(PageTimer::GoTo);
    m_scheduler.stop(PageTimer::AfterShow);
    m_scheduler.stop(PageTimer::Close);
    if (running() && m_hasPage) {
        fadeOut();
        runList(m_page.OnCloseActions);
        // The project's exit list runs only when exitListHost supplies a host for it.
        if (ActionHost *application = exitListHost())
            m_executor.RunEvent(m_state.Project.OnExitActions, *application);
        m_page.OnShowActions.clear();
        m_page.OnCloseActions.clear();
        releaseObjects();
        m_page.Variables.clear();
        m_page.CustomMethods.clear();
        m_page.CustomEvents.clear();
        m_hasPage = false;
        // The page variables are gone, so operands resolved under the old generation must be
        // resolved again.
        scopesChanged();
        objectsChanged();
    }
    pageClosed();
}

// --- Named lists and lookups ----------------------------------------------------------

bool PageRuntime::callCustomMethod(const QString &name)
{
    return running() && m_executor.CallCustomMethod(name, *this);
}

void PageRuntime::clickMenuItem(TMenuItemData &item)
{
    // A fresh list each time, as a click of the menu runs it.
    TAuActions list;
    // Unpacked from the item's Hint on each click; nothing runs when unpacking fails or the page
    // is not running.
    if (UnpackItemActions(item.Hint, list) && running())
        runList(list);
}

bool PageRuntime::CallCustomMethod(const QString &name)
{
    // Looks in the page's own group only; false when it has no list of that name.
    TAuActions *list = m_page.CustomMethods.find(name, scriptType());
    if (!list)
        return false;
    runList(*list);
    return true;
}

void PageRuntime::FireCustomEvent(TAuObject *sender, const QString &eventName)
{
    // A null sender means a page event; an object without an event group fires nothing.
    TAuActionsGroup *group = sender ? objectCustomEvents(*sender) : &m_page.CustomEvents;
    if (!group)
        return;
    if (TAuActions *list = group->find(eventName, scriptType()))
        runList(*list);
}

TAuObject *PageRuntime::GetAuObjectFromName(const QString &name)
{
    return FindPageObject(pageRoot(), name, scriptType());
}

TMenuItemData *PageRuntime::GetMenuItemFromName(const QString &name)
{
    return FindMenuItem(menuItems(), name, scriptType());
}

bool PageRuntime::IsNewObjectName(const QString &objectName) const
{
    // With no panel object there is nothing to clash with, so every name is new.
    return !m_page.PanelObject || !NameUsedOnPage(*m_page.PanelObject, objectName);
}

QString PageRuntime::GetNewObjectName(TObjectType type) const
{
    return NewObjectName(m_page.PanelObject.get(), nullptr, type, apstScript);
}

void PageRuntime::SetPasteObjectName(TAuObject &object, bool clear)
{
    // Breadth-first walk by index, because push_back would invalidate iterators over the vector.
    std::vector<TAuObject *> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (TAuObject &child : subtree[i]->Objects)
            subtree.push_back(&child);
    if (clear) {
        // Clearing drops only the names that clash with the page; unique names stay.
        for (TAuObject *o : subtree)
            if (!o->ObjectName.isEmpty() && !IsNewObjectName(o->ObjectName))
                o->ObjectName.clear();
        return;
    }
    // New names are also kept apart from the names inside the pasted group,
    // which is not on the page yet: two nameless buttons get two names.
    QSet<QString> taken;
    for (const TAuObject *o : subtree)
        if (!o->ObjectName.isEmpty())
            taken.insert(o->ObjectName.toLower());
    for (TAuObject *o : subtree) {
        if (!o->ObjectName.isEmpty())
            continue;
        const QString stem = ObjectTypeStem(o->ObjectType);
        // Names compare ignoring case. Example with stem S, where the page has S1: the first
        // nameless object gets S2 and the second S3.
        for (int n = 1;; ++n) {
            const QString name = stem + QString::number(n);
            if (!taken.contains(name.toLower()) && IsNewObjectName(name)) {
                o->ObjectName = name;
                taken.insert(name.toLower());
                break;
            }
        }
    }
}

// --- Host ---------------------------------------------------------------------------

RunMode PageRuntime::runMode() const
{
    // Designer only outside a preview session; every other case counts as a desktop run, never
    // Web.
    if (m_state.IsDesigner && !m_executor.session().Preview)
        return RunMode::Designer;
    return RunMode::Desktop;
}

TAppScriptType PageRuntime::scriptType() const
{
    return m_state.Project.AppScriptType;
}

OwnedList<TVariable> *PageRuntime::pageVariables()
{
    // Null once closing has freed the page or before one is loaded.
    return m_hasPage ? &m_page.Variables : nullptr;
}

OwnedList<TVariable> *PageRuntime::projectVariables()
{
    // The project variables of the executor's session.
    return &m_executor.session().Variables;
}

} // namespace pw
