/*
 * Runs lists of actions (TAuActions) for an ActionHost. RunActions opens a session scope and
 * starts the time budget at the outermost level, then runList walks the list. Variable operations
 * take a fast or a full path, and every other command goes to DoAction on page hosts or to
 * ExecuteApplicationAction otherwise. Names of pages, objects, menu items, panels and custom
 * methods are resolved through findPage, findTarget and findCustomMethod, which may keep their
 * result in the action's TActionCache when the host allows it. Conditions, loops, modal pages,
 * message answers and custom methods re-enter RunActions, and Nesting counts that depth on both
 * the executor and the host. The session's StopRequested flag ends runs, and page commands then
 * apply the stop rule.
 */
#include "engine/executor.h"

#include "common/paths.h"
#include "engine/actioncache_p.h"
#include "engine/limits.h"
#include "engine/targets.h"
#include "engine/values.h"
#include "engine/variableops.h"
#include "engine/variables.h"
#include "objects/props/dataawareprops.h"

#include <QProcess>

#include <initializer_list>
#include <new>
#include <stdexcept>

namespace pw {

namespace {

// A null object counts as no data set, so callers can pass a FindPageObject result straight in.
bool isDataSet(const TAuObject *o)
{
    return o && typeIsDataSet(o->ObjectType);
}

// The setting bit of the type table that each setter asks for.
TObjectSettingBit settingBit(ObjectSetting setting)
{
    // Selected and Unselected both leave the switch and get osSelect, as does any value outside
    // the listed cases.
    switch (setting) {
    case ObjectSetting::Enabled:
        return osEnabled;
    case ObjectSetting::Visible:
        return osVisible;
    case ObjectSetting::Font:
        return osFont;
    case ObjectSetting::Color:
        return osColor;
    case ObjectSetting::Text:
        return osText;
    case ObjectSetting::Image:
        return osImage;
    case ObjectSetting::Selected:
    case ObjectSetting::Unselected:
        break;
    }
    return osSelect;
}

bool settingApplies(ObjectSetting setting, TObjectType t)
{
    // Asks the type table whether objects of type t take the setting's bit. A Selected or
    // Unselected request therefore checks osSelect.
    return typeTakes(t, settingBit(setting));
}

// Objects whose value ctSetDataSetFieldValue and ctDataSetLocate can use.
bool isValueSource(const TAuObject *o)
{
    // An object is a value source when its type's table entry names a value kind other than
    // vkNone. A null object gives false.
    return o && objectTypeInfo(o->ObjectType).value != vkNone;
}

MessageKind messageKind(qint32 option)
{
    // Options 0 to 4 become the MessageKind with that underlying value. Anything else, such as -1
    // or 7, shows a plain message.
    return option >= 0 && option <= 4 ? static_cast<MessageKind>(option) : MessageKind::Plain;
}

bool isRelativePath(const QString &path)
{
    // Only a leading backslash or dot marks a path to resolve against a base folder. For example,
    // ".\tool.exe" and "\docs\a.txt" are relative, while "C:\x" is used as it stands.
    return path.startsWith(u'\\') || path.startsWith(u'.');
}

// Counts the lists running on a host and in the executor for the time of one run.
class Nesting
{
public:
    // Both counters go up here and down in the destructor, so an exception or early return out of
    // runList still restores them. The executor's count caps depth across all hosts, and the
    // host's count lets runList tell its outermost list.
    Nesting(int &executor, int &host) : m_executor(executor), m_host(host)
    {
        ++m_executor;
        ++m_host;
    }
    ~Nesting()
    {
        --m_executor;
        --m_host;
    }
    // Copying is disabled because a copy would decrement both counters a second time.
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;

private:
    int &m_executor;
    int &m_host;
};

// Stored as an int in Target::kind and in TargetCache::kind. tkNone means the name matched
// nothing.
enum TargetKind
{
    tkNone,
    tkApplication,
    tkPage,
    tkObject,
    tkMenuItem,
    tkStatusPanel
};

} // namespace

// The result of findTarget: object is set for tkObject and menuItem for tkMenuItem. panel holds a
// checked status-panel index, which can be set even when a menu item of the same name wins the
// kind.
struct Executor::Target
{
    int kind = tkNone;
    TAuObject *object = nullptr;
    TMenuItemData *menuItem = nullptr;
    int panel = -1; // a status-bar panel index, also beside a menu item
};

// m_methods may be null. Method calls then raise an error instead of running.
Executor::Executor(RunSession &session, MethodInvoker *methods)
    : m_session(session), m_state(session.app()), m_methods(methods)
{}

// When this is false, every lookup below neither reads nor writes action.Cache.
bool Executor::mayCache(ActionHost &host) const
{
    return host.mayCacheInActions();
}

// --- Running lists -----------------------------------------------------------

Executor::Run Executor::runOf(ActionHost &host, ActionHost *modal, TVariable *locals) const
{
    // Snapshots the host once per list: whether it has a page (which picks DoAction), whether
    // caching is allowed, and the script syntax used to compare names.
    return Run{host, modal, locals, host.hasPage(), host.mayCacheInActions(), host.scriptType()};
}

void Executor::RunActions(TAuActions &list, ActionHost &host, ActionHost *modal, TVariable *locals)
{
    // A stop requested before the run returns at once, before the scope and budget are touched.
    if (m_session.StopRequested)
        return;
    // Errors raised anywhere inside the run reach this session's sink.
    RunSession::Scope scope(m_session);
    // The budget timer restarts only for the outermost list, so nested lists, loops and custom
    // methods share one budget per run. A budget of 0 or less leaves the timer alone.
    if (m_nesting == 0 && m_budgetMs > 0) {
        m_budgetTimer.setRemainingTime(m_budgetMs);
        m_timedOut = false;
    }
    runList(list, runOf(host, modal, locals));
}

void Executor::runList(TAuActions &list, const Run &run)
{
    ActionHost &host = run.host;
    if (m_session.StopRequested)
        return;
    // A new outermost run on this host clears an abandonment left by an earlier run, so AbandonRun
    // only affects the run in which it was called.
    if (host.m_runDepth == 0)
        host.clearRunAbandoned();
    // Checked before Nesting is built, so the list that reports the error is not itself counted.
    if (m_nesting >= kMaxNesting) {
        RaiseActionError(host, QStringLiteral("Too many nested action lists (%1).").arg(m_nesting));
        return;
    }
    Nesting nesting(m_nesting, host.m_runDepth);
    OwnedList<TAuAction> &actions = list.Actions;
    // By index: a nested message loop may let an event append to the list.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Checked before every action, so a stop or abandonment caused by the previous action ends
        // the loop here.
        if (stopped(host))
            break;
        TAuAction &action = actions[i];
        // A failed allocation ends the event like any other run-time error;
        // the innermost list reports it and the enclosing ones stop.
        try {
            // Variable commands first and without detours: they make up loops.
            if (action.Command >= ctFirstVariableOperation &&
                action.Command <= ctLastVariableOperation) {
                // The fast path is tried only when the host allows caching and the action already
                // has a cache. A false result from TryFastVariableOperation falls back to the full
                // RunVariableOperation.
                if (!run.cache || !action.Cache ||
                    !TryFastVariableOperation(action, host, run.locals, run.syntax))
                    RunVariableOperation(action, host, run.locals);
                continue;
            }
            // Page hosts go through DoAction. Hosts without a page send everything to
            // ExecuteApplicationAction, which ignores page commands.
            if (run.page)
                DoAction(action, host, run.modal, run.locals);
            else
                ExecuteApplicationAction(action, host, run.modal, run.locals);
        } catch (const std::bad_alloc &) {
            // Both exception types go to outOfMemory, which reports the error and abandons the
            // run. length_error is counted as a failed allocation.
            outOfMemory(host);
        } catch (const std::length_error &) {
            outOfMemory(host);
        }
    }
}

void Executor::outOfMemory(ActionHost &host)
{
    // Reports the out-of-memory message as an action error on the host.
    RaiseActionError(host, OutOfMemoryMessage());
    // A web application hears nothing, but the list still ends: the next
    // action would most likely fail the same way.
    AbandonRun(host);
}

bool Executor::isPlainBody(const TAuActions &list, const Run &run)
{
    // Only a non-empty list whose every action is a variable operation, run with caching allowed,
    // counts as plain. An empty body gives false.
    if (!run.cache || list.Actions.isEmpty())
        return false;
    for (const TAuAction &a : list.Actions)
        if (a.Command < ctFirstVariableOperation || a.Command > ctLastVariableOperation)
            return false;
    return true;
}

void Executor::runPlainBody(TAuActions &list, const Run &run)
{
    // Unlike runList, this runs without a Nesting guard or a stop check per action. It ends early
    // only when a full-path operation leaves the run abandoned.
    OwnedList<TAuAction> &actions = list.Actions;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        TAuAction &action = actions[i];
        // Unlike runList, the fast path is tried here even when the action has no cache yet.
        if (TryFastVariableOperation(action, run.host, run.locals, run.syntax))
            continue;
        try {
            RunVariableOperation(action, run.host, run.locals);
        } catch (const std::bad_alloc &) {
            outOfMemory(run.host);
        } catch (const std::length_error &) {
            outOfMemory(run.host);
        }
        // Only checked after the full path; a successful fast operation goes straight on to the
        // next action.
        if (run.host.runAbandoned())
            return;
    }
}

bool Executor::DoAction(TAuAction &action, ActionHost &page, ActionHost *modal, TVariable *locals)
{
    // Always returns true. Variable operations take the full path here, without the fast attempt
    // runList makes.
    const TCommandType command = action.Command;
    if (command >= ctFirstVariableOperation && command <= ctLastVariableOperation) {
        variableOperation(action, page, locals);
        return true;
    }
    switch (command) {
    case ctClosePage:
        page.closePage();
        return true;
    case ctGoToPage:
    case ctNextPage:
    case ctPreviousPage:
    case ctFirstPage:
    case ctLastPage:
        navigate(action, page);
        return true;
    case ctSetWindowState:
        // Only 0 to 2 map onto WindowState; any other option is ignored.
        if (action.OptionInt >= 0 && action.OptionInt <= 2)
            page.setWindowState(static_cast<WindowState>(action.OptionInt));
        return true;
    case ctOpenDataSet:
    case ctCloseDataSet:
    case ctDataSetFirst:
    case ctDataSetLast:
    case ctDataSetPrior:
    case ctDataSetNext:
    case ctDataSetEdit:
    case ctDataSetAppend:
    case ctDataSetInsert:
    case ctDataSetDelete:
    case ctDataSetPost:
    case ctDataSetCancel:
    case ctDataSetRefresh:
    case ctExecuteSQL:
    case ctSetDataSetFieldValue:
    case ctDataSetLocate:
        dataSetCommand(action, page);
        return true;
    case ctPreviewPreport:
    case ctPrintReport:
    case ctPrinterSetup:
    case ctPrintChart:
        reportCommand(action, page);
        return true;
    case ctDBGridNextPage:
    case ctDBGridPriorPage:
        // Outside web mode the grid commands do nothing but still count as handled.
        if (page.runMode() == RunMode::Web)
            gridPage(action, page);
        return true; // web grids only
    case ctSetObjectEnabled:
    case ctSetObjectVisible:
    case ctSetObjectFont:
    case ctSetObjectColor:
    case ctSetObjectText:
    case ctSetObjectImage:
    case ctSetObjectSelected:
    case ctSetObjectUnselected:
        setObject(action, page);
        return true;
    case ctSetModalResult:
        page.setFormResult(action.OptionInt);
        return true;
    case ctCallObjectMethod:
        // callObjectMethod sets StopRequested for the application's Exit method, and the stop rule
        // then closes a page.
        callObjectMethod(action, page, locals);
        // The application's Exit method leaves as the Exit command does.
        if (m_session.StopRequested)
            applyStopRule(page);
        return true;
    default:
        break;
    }
    // Anything not handled above, including ctExit, goes to the application commands. A stop
    // raised there triggers applyStopRule.
    ExecuteApplicationAction(action, page, modal, locals);
    if (m_session.StopRequested)
        applyStopRule(page);
    return true;
}

void Executor::ExecuteApplicationAction(TAuAction &action, ActionHost &host, ActionHost *modal,
                                        TVariable *locals)
{
    // Handles commands that need no page. It also takes page-host fallthrough from DoAction.
    const TCommandType command = action.Command;
    if (command >= ctFirstVariableOperation && command <= ctLastVariableOperation) {
        variableOperation(action, host, locals);
        return;
    }
    switch (command) {
    case ctExit:
        // Only the flag is set here. runList's stop check, and DoAction's applyStopRule for page
        // hosts, act on it.
        m_session.StopRequested = true;
        break;
    case ctShowPage:
    case ctShowPageModal:
    case ctShowFullScreenBackground:
        openPage(action, host, locals);
        break;
    case ctApplicationMinimize:
        host.minimizeApplication();
        break;
    case ctApplicationRestore:
        host.restoreApplication();
        break;
    case ctMessage:
        message(action, host, locals);
        break;
    case ctOpenDatabase:
    case ctCloseDatabase:
        // An empty database name skips the command.
        if (!action.Param1.isEmpty())
            host.databaseCommand(command, action.Param1);
        break;
    case ctShellExecute:
        shellExecute(action, host);
        break;
    case ctIfThenElse:
        ifThenElse(action, host, modal, locals);
        break;
    case ctCallMethod:
        callMethod(action, host, locals);
        break;
    case ctWhileDo:
        whileDo(action, host, locals);
        break;
    case ctCallCustomMethod:
        customMethod(action, host);
        break;
    case ctLoop:
        loop(action, host, locals);
        break;
    default:
        break; // page commands without a page, and unknown values
    }
}

void Executor::gridPage(TAuAction &action, ActionHost &page)
{
    // Moves the grid's data set by WebRowLimit records, sending one Next or Prior request per row.
    // For example, a RowLimit of 20 issues 20 dataSetCommand calls.
    TAuObject *grid = findObject(action, action.Param1, page);
    if (!grid || grid->ObjectType != otDBGrid || !grid->Properties)
        return;
    const auto *props = dynamic_cast<const TAuDBGridProps *>(grid->Properties.get());
    if (!props)
        return;
    TAuObject *dataSet = FindPageObject(page.pageRoot(), props->DataSetName, page.scriptType());
    // Only an active state of true lets paging go on. A grid whose data set name finds no data set
    // stops here silently.
    if (!isDataSet(dataSet) || page.dataSetState(*dataSet, DataSetQuery::Active) != true)
        return;
    const QString quoted = QLatin1Char('"') + grid->ObjectName + QLatin1Char('"');
    // Each of these property checks shows a browser message naming the grid instead of paging.
    if (props->WebFromStart) {
        page.showBrowserMessage(QStringLiteral("For this action, the property \"FromStart\" of ") +
                                quoted + QStringLiteral(" should be False."));
        return;
    }
    if (props->WebRowLimit <= 0) {
        page.showBrowserMessage(QStringLiteral("For this action, the property \"RowLimit\" of ") +
                                quoted + QStringLiteral(" should be more than 0."));
        return;
    }
    DataSetRequest request;
    request.command = action.Command == ctDBGridNextPage ? ctDataSetNext : ctDataSetPrior;
    request.dataSet = dataSet;
    for (qint32 i = 0; i < props->WebRowLimit; ++i)
        page.dataSetCommand(request);
}

void Executor::applyStopRule(ActionHost &page)
{
    // Short-circuit order matters: closeMainPage is tried only outside the designer on a non-modal
    // page. The page itself is closed in the designer, on a modal page, or when closeMainPage
    // returns false.
    if (m_state.IsDesigner || page.isModal() || !page.closeMainPage())
        page.closePage();
}

void Executor::variableOperation(TAuAction &action, ActionHost &host, TVariable *locals)
{
    // Always the full path with false as the last argument, and no fast attempt.
    ExecuteVariableOperation(action, host, locals, false);
}

// --- Pages -------------------------------------------------------------------

int Executor::findPage(TAuAction &action, ActionHost &host)
{
    // Returns an index into Project.Forms, or -1.
    const OwnedList<TFormData> &forms = m_state.Project.Forms;
    const QString &name = action.Param1;
    TargetCache *cache = nullptr;
    if (mayCache(host)) {
        if (!action.Cache)
            action.Cache = std::make_shared<TActionCache>();
        cache = &action.Cache->target;
        // A cached index is trusted only when the text passes SameBuffer, the index is in range,
        // and the form there still has that name. Renaming or reordering forms therefore forces a
        // search.
        if (cache->valid && SameBuffer(cache->text, name) && cache->index >= 0 &&
            cache->index < forms.count() &&
            forms[static_cast<std::size_t>(cache->index)].FormName == name)
            return cache->index;
    }
    for (int i = 0; i < forms.count(); ++i) {
        if (forms[static_cast<std::size_t>(i)].FormName == name) {
            if (cache) {
                *cache = TargetCache();
                cache->text = name;
                cache->valid = true;
                cache->index = i;
            }
            return i;
        }
    }
    return -1;
}

void Executor::openPage(TAuAction &action, ActionHost &host, TVariable *locals)
{
    // The designer never opens pages from actions.
    if (m_state.IsDesigner)
        return;
    const int index = findPage(action, host);
    if (index < 0)
        return;
    // ctShowPageModal opens modally, ctShowPage opens normally, and the remaining command opens
    // over a full-screen background.
    const PageOpenMode mode = action.Command == ctShowPageModal ? PageOpenMode::Modal
                              : action.Command == ctShowPage    ? PageOpenMode::Normal
                                                             : PageOpenMode::FullScreenBackground;
    // A non-null result from a modal open is passed as the modal page to Actions1, so conditions 0
    // to 2 can test its form result. releasePage is called on it afterwards.
    ActionHost *closed = host.openPage(index, mode, action.OptionBool, action.OptionInt);
    if (mode != PageOpenMode::Modal || !closed)
        return;
    RunActions(action.Actions1, host, closed, locals);
    host.releasePage(closed);
}

void Executor::navigate(TAuAction &action, ActionHost &page)
{
    if (m_state.IsDesigner)
        return;
    // A negative page index means the host is on no project page, so nothing moves.
    const int current = page.pageIndex();
    // With no forms, last is -1.
    const int last = m_state.Project.Forms.count() - 1;
    if (current < 0)
        return;
    switch (action.Command) {
    case ctGoToPage:
        if (const int index = findPage(action, page); index >= 0)
            page.goToPage(index);
        break;
    case ctNextPage:
        // Each move is skipped when it would stay in place. For example, with 5 forms (last 4),
        // Next on page 4 does nothing, and First or Previous on page 0 does nothing.
        if (current < last)
            page.goToPage(current + 1);
        break;
    case ctPreviousPage:
        if (current >= 1)
            page.goToPage(current - 1);
        break;
    case ctFirstPage:
        if (current >= 1)
            page.goToPage(0);
        break;
    case ctLastPage:
        if (last >= 0 && current != last)
            page.goToPage(last);
        break;
    default:
        break;
    }
}

// --- Messages and the shell ----------------------------------------------------

void Executor::message(TAuAction &action, ActionHost &host, TVariable *locals)
{
    // A browser shows the text: no caption, no answer, no follow-up.
    if (host.runMode() == RunMode::Web) {
        host.showBrowserMessage(action.Param1);
        return;
    }
    // Outside web mode, a web stand-alone application shows no message at all.
    if (m_state.Project.ApplicationType == atWebStandAlone)
        return;
    // Param1 and Param2 go to showMessage, with the option mapped through messageKind.
    const MessageKind kind = messageKind(action.OptionInt);
    const MessageAnswer answer = host.showMessage(action.Param1, action.Param2, kind);
    // Only the YesNo kinds run follow-up lists. Yes runs Actions1, No runs Actions2, and any other
    // answer, such as Cancel, runs neither. Neither list gets a modal page.
    if (kind != MessageKind::YesNo && kind != MessageKind::YesNoCancel)
        return;
    if (answer == MessageAnswer::Yes)
        RunActions(action.Actions1, host, nullptr, locals);
    else if (answer == MessageAnswer::No)
        RunActions(action.Actions2, host, nullptr, locals);
}

// Param1 is the file, Param3 the working folder, Param2 the argument text, and OptionInt the show
// mode handed to the host.
void Executor::shellExecute(TAuAction &action, ActionHost &host)
{
    // The base of relative paths: the project's folder in the designer, the
    // program's folder in a built application.
    const QString base =
        m_state.IsDesigner ? FolderOf(m_state.DataFileName) : m_state.ProgramFolder;
    QString resolved[2];
    const QString *texts[2] = {&action.Param1, &action.Param3};
    // File and folder are resolved in turn. A relative path with an empty base ends the whole
    // command, showing a note only in the designer outside web mode, for example ".\tool.exe" in a
    // project that has no data file name.
    for (int i = 0; i < 2; ++i) {
        const QString &text = *texts[i];
        if (!isRelativePath(text)) {
            resolved[i] = text;
            continue;
        }
        if (base.isEmpty()) {
            if (m_state.IsDesigner && host.runMode() != RunMode::Web)
                host.showMessage(QStringLiteral("The project has never be saved. Relative "
                                                "directory \"") +
                                     text + QStringLiteral("\" can not work."),
                                 QStringLiteral("ShellExecute"), MessageKind::Information);
            return;
        }
        resolved[i] = ResolvePathFrom(text, base);
    }
    // An empty file name ends the command; an empty folder is passed on as it is.
    if (resolved[0].isEmpty())
        return;
    ShellRequest request;
    request.file = resolved[0];
    // QProcess::splitCommand splits on spaces and keeps double-quoted parts together.
    request.arguments = QProcess::splitCommand(action.Param2);
    request.folder = resolved[1];
    request.showMode = action.OptionInt;
    host.shellExecute(request);
}

// --- Targets ------------------------------------------------------------------

Executor::Target Executor::findTarget(TAuAction &action, const QString &name, ActionHost &host,
                                      bool methodCall)
{
    // Lookup order: with methodCall, the application name, then the page name; then page objects;
    // then menu items and status panels.
    const TAppScriptType syntax = host.scriptType();
    TargetCache *cache = nullptr;
    if (mayCache(host)) {
        if (!action.Cache)
            action.Cache = std::make_shared<TActionCache>();
        cache = &action.Cache->target;
        // The cached answer holds while the text passes SameBuffer and the host's objects
        // generation is unchanged. Misses are cached too (kind tkNone), so an unknown name is not
        // searched again until the generation changes.
        if (cache->valid && SameBuffer(cache->text, name) &&
            cache->generation == host.objectsGeneration()) {
            Target t;
            t.kind = cache->kind;
            // The cache's index field carries the panel index.
            t.panel = cache->index;
            if (t.kind == tkObject)
                t.object = static_cast<TAuObject *>(cache->record);
            else
                t.menuItem = static_cast<TMenuItemData *>(cache->record);
            return t;
        }
    }

    Target t;
    if (methodCall && NamesApplication(name, syntax)) {
        t.kind = tkApplication;
    } else if (methodCall && NamesPage(name, syntax)) {
        t.kind = tkPage;
    } else if ((t.object = FindPageObject(host.pageRoot(), name,
                                          // Web pages find their objects by exact name.
                                          host.runMode() == RunMode::Web ? apstNone : syntax))) {
        t.kind = tkObject;
    } else {
        t.menuItem = FindMenuItem(host.menuItems(), name, syntax);
        // The panel index from the name is kept only when it lies within the host's panel list. A
        // menu item of the same name wins the kind, but panel is still set.
        const int panel = StatusPanelIndex(name, syntax, methodCall);
        const OwnedList<TStatusPanelData> *panels = host.statusPanels();
        if (panel >= 0 && panels && panel < panels->count())
            t.panel = panel;
        if (t.menuItem)
            t.kind = tkMenuItem;
        else if (t.panel >= 0)
            t.kind = tkStatusPanel;
    }

    if (cache) {
        *cache = TargetCache();
        cache->text = name;
        cache->generation = host.objectsGeneration();
        cache->valid = true;
        cache->kind = t.kind;
        cache->index = t.panel;
        // Stores the object or menu item pointer, which the hit path above casts back according to
        // kind.
        cache->record = t.object ? static_cast<void *>(t.object) : t.menuItem;
    }
    return t;
}

TAuObject *Executor::findObject(TAuAction &action, const QString &name, ActionHost &host)
{
    // Menu items and panels found under the name give null. The lookup shares the action's target
    // cache slot with findTarget.
    const Target t = findTarget(action, name, host, false);
    return t.kind == tkObject ? t.object : nullptr;
}

// --- Data sets, reports, charts ------------------------------------------------

void Executor::dataSetCommand(TAuAction &action, ActionHost &page)
{
    // Param1 names the data set. Anything that is not a data set ends the command silently.
    TAuObject *dataSet = findObject(action, action.Param1, page);
    if (!isDataSet(dataSet))
        return;
    DataSetRequest request;
    request.command = action.Command;
    request.dataSet = dataSet;
    switch (action.Command) {
    case ctExecuteSQL:
        // SQL runs only on otDBQuery data sets.
        if (dataSet->ObjectType != otDBQuery)
            return;
        break;
    case ctSetDataSetFieldValue:
    case ctDataSetLocate:
        // Field commands need a field name in Param2 and a value source named by Param3.
        // OptionBool asks for a partial match.
        if (action.Param2.isEmpty())
            return;
        request.field = action.Param2;
        request.source = FindPageObject(page.pageRoot(), action.Param3, page.scriptType());
        if (!isValueSource(request.source))
            return;
        request.partial = action.OptionBool;
        break;
    default:
        break;
    }
    page.dataSetCommand(request);
}

void Executor::reportCommand(TAuAction &action, ActionHost &page)
{
    // Param1 names a report, or a chart for ctPrintChart. The wrong object type ends the command
    // silently.
    TAuObject *object = findObject(action, action.Param1, page);
    if (!object)
        return;
    if (action.Command == ctPrintChart) {
        if (object->ObjectType == otDBChart)
            page.printChart(*object);
        return;
    }
    if (object->ObjectType != otReport)
        return;
    // Print options outside 0 to 6 are ignored. Preview and printer setup pass OptionInt
    // unchecked.
    if (action.Command == ctPrintReport && (action.OptionInt < 0 || action.OptionInt > 6))
        return;
    page.reportCommand(action.Command, *object, action.OptionInt);
}

// --- Object setters -------------------------------------------------------------

void Executor::setObject(TAuAction &action, ActionHost &page)
{
    // Starts as Enabled, which ctSetObjectEnabled keeps. The default branch is
    // ctSetObjectUnselected, with -1 as its number.
    ObjectSetting setting = ObjectSetting::Enabled;
    SettingValue value;
    switch (action.Command) {
    case ctSetObjectEnabled:
        value.flag = action.OptionBool;
        break;
    case ctSetObjectVisible:
        setting = ObjectSetting::Visible;
        value.flag = action.OptionBool;
        break;
    case ctSetObjectFont:
        setting = ObjectSetting::Font;
        // The font and picture are borrowed pointers into the action and may be null.
        value.font = action.Font.get();
        break;
    case ctSetObjectColor:
        setting = ObjectSetting::Color;
        value.number = action.OptionInt;
        break;
    case ctSetObjectText:
        setting = ObjectSetting::Text;
        value.text = action.Param1;
        break;
    case ctSetObjectImage:
        setting = ObjectSetting::Image;
        value.picture = action.Picture.get();
        break;
    case ctSetObjectSelected:
        setting = ObjectSetting::Selected;
        value.number = action.OptionInt;
        break;
    default:
        setting = ObjectSetting::Unselected;
        value.number = -1;
        break;
    }

    // Param2 names the target, since Param1 carries the text for ctSetObjectText.
    const Target t = findTarget(action, action.Param2, page, false);
    if (t.kind == tkObject) {
        // An object needs a font for the Font setting, and the setting must apply to its type;
        // otherwise nothing changes.
        if (setting == ObjectSetting::Font && !value.font)
            return;
        if (settingApplies(setting, t.object->ObjectType))
            page.setObject(*t.object, setting, value);
        return;
    }
    // A status panel takes only Text. A name that found both a menu item and a panel updates both.
    if (setting == ObjectSetting::Text && t.panel >= 0)
        page.setStatusPanelText(t.panel, value.text);
    // Menu items ignore Font, Color and Image.
    if (t.menuItem && (setting == ObjectSetting::Enabled || setting == ObjectSetting::Visible ||
                       setting == ObjectSetting::Text || setting == ObjectSetting::Selected ||
                       setting == ObjectSetting::Unselected))
        page.setMenuItem(*t.menuItem, setting, value);
}

// --- Method calls -------------------------------------------------------------------

std::shared_ptr<void> *Executor::methodCache(TAuAction &action, ActionHost &host)
{
    // Returns the action's method slot for the invoker to use, or null when the host forbids
    // caching.
    if (!mayCache(host))
        return nullptr;
    if (!action.Cache)
        action.Cache = std::make_shared<TActionCache>();
    return &action.Cache->method;
}

void Executor::callObjectMethod(TAuAction &action, ActionHost &page, TVariable *locals)
{
    // Negative family codes mark non-object targets: -1 application, -2 page, -6 menu item and -7
    // status panel. Objects use their ObjectType.
    const Target t = findTarget(action, action.Param1, page, true);
    MethodCall call;
    switch (t.kind) {
    case tkApplication:
        // Leaving the application is the run's own stop, as the Exit command.
        if (action.Param2 == QLatin1String("Exit")) {
            m_session.StopRequested = true;
            return;
        }
        call.familyCode = -1;
        call.instance = MethodTarget::application();
        break;
    case tkPage:
        call.familyCode = -2;
        call.instance = MethodTarget::page(page);
        break;
    case tkObject:
        call.familyCode = t.object->ObjectType;
        call.instance = MethodTarget::object(*t.object, page.objectState(*t.object));
        break;
    case tkMenuItem:
        call.familyCode = -6;
        call.instance = MethodTarget::menuItem(*t.menuItem);
        break;
    case tkStatusPanel: {
        call.familyCode = -7;
        OwnedList<TStatusPanelData> *panels = page.statusPanels();
        // The panel index is checked again against the current list; an out-of-range index passes
        // null.
        call.instance =
            MethodTarget::statusPanel(panels && t.panel >= 0 && t.panel < panels->count()
                                          ? &(*panels)[static_cast<std::size_t>(t.panel)]
                                          : nullptr);
        break;
    }
    default:
        return; // no such target: no call
    }
    call.hasInstance = true;
    call.methodName = action.Param2;
    call.argumentText = action.Param3;
    call.locals = locals;
    call.web = page.runMode() == RunMode::Web;
    call.cache = methodCache(action, page);
    // The call is built first, so a missing invoker is reported only for a target that was found.
    if (!m_methods) {
        RaiseActionError(page, QStringLiteral("Method calls are not available in this program."));
        return;
    }
    m_methods->invoke(page, call);
}

void Executor::callMethod(TAuAction &action, ActionHost &host, TVariable *locals)
{
    // Calls without a target instance: OptionInt gives the family code, Param2 the method and
    // Param3 the arguments.
    if (!m_methods) {
        RaiseActionError(host, QStringLiteral("Method calls are not available in this program."));
        return;
    }
    MethodCall call;
    call.familyCode = action.OptionInt;
    call.methodName = action.Param2;
    call.argumentText = action.Param3;
    call.locals = locals;
    call.web = host.runMode() == RunMode::Web;
    call.cache = methodCache(action, host);
    m_methods->invoke(host, call);
}

// --- Conditions and loops -----------------------------------------------------------

namespace {

// The slot that keeps an operand's resolution: the action's own when the host
// allows it, else one that lives as long as the command runs.
OperandCache &operandSlot(TAuAction &action, int i, bool mayCache, OperandCache &scratch,
                          TAppScriptType syntax)
{
    // i selects Param1, Param2 or Param3, and also the matching slot in the action's operands
    // array.
    const QString &text = i == 0 ? action.Param1 : i == 1 ? action.Param2 : action.Param3;
    // Without caching, the caller's scratch slot is prepared anew on each call and lives only as
    // long as the command.
    if (!mayCache)
        return PrepareOperand(scratch, text, syntax);
    if (!action.Cache)
        action.Cache = std::make_shared<TActionCache>();
    return PrepareOperand(action.Cache->operands[i], text, syntax);
}

TVariable *booleanVariable(OperandCache &slot, Host &host, TVariable *locals)
{
    // Only a boolean variable counts. A missing name or another type gives null, which callers
    // treat as no answer, loop end or no break.
    TVariable *v = ResolveOperand(slot, slot.text, host, locals);
    return v && v->VarType == vtBoolean ? v : nullptr;
}

} // namespace

std::optional<bool> Executor::EvaluateCondition(TAuAction &action, ActionHost &host,
                                                ActionHost *modal)
{
    // OptionInt picks the test: 0 to 2 compare the modal result, 3 asks whether the data set has
    // records, 4 checks selection, 5 checks whether the data set is active, and 6 checks a
    // database connection. Any unanswerable case returns nullopt.
    switch (action.OptionInt) {
    case 0:
    case 1:
    case 2:
        if (!modal)
            return std::nullopt;
        // For example, OptionInt 1 is true when the modal page's form result is 1. Without a modal
        // page there is no answer.
        return modal->formResult() == action.OptionInt;
    case 3:
    case 5: {
        if (!host.hasPage())
            return std::nullopt;
        TAuObject *dataSet = findObject(action, action.Param1, host);
        if (!isDataSet(dataSet))
            return std::nullopt;
        return host.dataSetState(*dataSet, action.OptionInt == 3 ? DataSetQuery::HasRecords
                                                                 : DataSetQuery::Active);
    }
    case 4: {
        if (!host.hasPage())
            return std::nullopt;
        const Target t = findTarget(action, action.Param1, host, false);
        if (t.kind == tkObject) {
            const TSelectionKind kind = objectTypeInfo(t.object->ObjectType).selection;
            if (kind == skCheck) {
                const auto state = host.selection(*t.object);
                if (!state || !state->checkable)
                    return std::nullopt;
                return state->checked;
            }
            if (kind == skItem) {
                const auto state = host.selection(*t.object);
                // Param2 gives the item index as an integer literal. For example, with 3 items,
                // "3" gives no answer, while "1" is true when item 1 is selected.
                const auto index = ParseIntegerLiteral(action.Param2);
                if (!state || !state->hasItems || !index || *index < 0 ||
                    *index >= state->itemCount)
                    return std::nullopt;
                return state->itemIndex == *index;
            }
            return std::nullopt;
        }
        // A menu item answers with its checked state; panels and unknown names give no answer.
        if (t.menuItem)
            return host.menuItemChecked(*t.menuItem);
        return std::nullopt;
    }
    case 6:
        if (action.Param1.isEmpty())
            return std::nullopt;
        return host.databaseConnected(action.Param1);
    default:
        return std::nullopt;
    }
}

void Executor::ifThenElse(TAuAction &action, ActionHost &host, ActionHost *modal, TVariable *locals)
{
    std::optional<bool> answer;
    // A negative option means Param1 names a boolean variable. Nothing is evaluated when both
    // branches are empty.
    if (action.OptionInt < 0) {
        if (action.Param1.isEmpty() ||
            (action.Actions1.Actions.isEmpty() && action.Actions2.Actions.isEmpty()))
            return;
        OperandCache scratch;
        OperandCache &slot = operandSlot(action, 0, mayCache(host), scratch, host.scriptType());
        if (TVariable *v = booleanVariable(slot, host, locals))
            answer = v->IntValue != 0;
    } else {
        answer = EvaluateCondition(action, host, modal);
    }
    if (!answer)
        return;
    // The branch runs without the modal page, so conditions inside it cannot test that page's
    // result.
    RunActions(*answer ? action.Actions1 : action.Actions2, host, nullptr, locals);
}

void Executor::whileDo(TAuAction &action, ActionHost &host, TVariable *locals)
{
    if (action.Param1.isEmpty() || action.Actions1.Actions.isEmpty())
        return;
    // OptionInt 0 loops while the variable is true; any other value loops while it is false. For
    // example, with OptionInt 1, the body repeats until the variable becomes true.
    const bool whileTrue = action.OptionInt == 0;
    OperandCache scratch;
    OperandCache &slot = operandSlot(action, 0, mayCache(host), scratch, host.scriptType());
    // The variable is found anew each time (cheaply, from the slot): the body
    // may change what the name stands for.
    const Run body = runOf(host, nullptr, locals);
    const bool plain = isPlainBody(action.Actions1, body);
    while (!stopped(host)) {
        TVariable *v = booleanVariable(slot, host, locals);
        // The loop also ends when the variable can no longer be found or is not boolean.
        if (!v || (v->IntValue != 0) != whileTrue)
            break;
        runBody(action.Actions1, body, plain);
    }
}

// The count is read once, so changing the count variable inside the body does not change the
// number of runs. For example, a count of 3 gives at most 3 runs.
void Executor::loop(TAuAction &action, ActionHost &host, TVariable *locals)
{
    if (action.Param1.isEmpty() || action.Actions1.Actions.isEmpty())
        return;
    const bool cache = mayCache(host);
    const TAppScriptType syntax = host.scriptType();
    OperandCache countScratch;
    TVariable *count = ResolveOperand(operandSlot(action, 0, cache, countScratch, syntax),
                                      action.Param1, host, locals);
    // The count must be an integer variable of at least 1; otherwise the loop does not run.
    if (!count || count->VarType != vtInteger || count->IntValue < 1)
        return;
    const qint32 runs = count->IntValue;
    // An empty Param2 or "~" means there is no break variable.
    const bool hasBreak = !action.Param2.isEmpty() && action.Param2 != QLatin1String("~");
    OperandCache breakScratch;
    OperandCache *breakSlot =
        hasBreak ? &operandSlot(action, 1, cache, breakScratch, syntax) : nullptr;
    const Run body = runOf(host, nullptr, locals);
    const bool plain = isPlainBody(action.Actions1, body);
    for (qint32 i = 0; i < runs && !stopped(host); ++i) {
        // The break variable is tested before each run, so a true value at the start gives zero
        // runs.
        if (breakSlot) {
            if (TVariable *b = booleanVariable(*breakSlot, host, locals); b && b->IntValue != 0)
                break;
        }
        runBody(action.Actions1, body, plain);
    }
}

// --- Custom methods -----------------------------------------------------------------

TAuActions *Executor::findCustomMethod(TAuAction *action, const QString &name, ActionHost &host)
{
    // The page's group is searched before the application's group, and the first name match wins.
    const TAppScriptType syntax = host.scriptType();
    TAuActionsGroup *groups[2] = {host.hasPage() ? host.pageCustomMethods() : nullptr,
                                  &customMethodGroup()};
    TargetCache *cache = nullptr;
    // Calls without an action, such as those from CallCustomMethod, never use the cache.
    if (action && mayCache(host)) {
        if (!action->Cache)
            action->Cache = std::make_shared<TActionCache>();
        cache = &action->Cache->target;
        // The cached list still counts while it is the same member of the same
        // group under the same name, and the page group has not changed.
        if (cache->valid && SameBuffer(cache->text, name) &&
            cache->generation == host.objectsGeneration() && cache->kind >= 0 && cache->kind < 2 &&
            groups[cache->kind] == cache->owner) {
            OwnedList<TAuActions> &list = groups[cache->kind]->ActionsGroup;
            if (cache->index < list.count() &&
                &list[static_cast<std::size_t>(cache->index)] == cache->record &&
                SameBuffer(list[static_cast<std::size_t>(cache->index)].StringParam,
                           cache->recordName))
                return static_cast<TAuActions *>(cache->record);
        }
    }
    for (int g = 0; g < 2; ++g) {
        if (!groups[g])
            continue;
        OwnedList<TAuActions> &list = groups[g]->ActionsGroup;
        for (int i = 0; i < list.count(); ++i) {
            TAuActions &method = list[static_cast<std::size_t>(i)];
            if (!SameName(method.StringParam, name, syntax))
                continue;
            if (cache) {
                *cache = TargetCache();
                cache->text = name;
                cache->generation = host.objectsGeneration();
                cache->valid = true;
                cache->kind = g;
                cache->owner = groups[g];
                cache->index = i;
                cache->record = &method;
                cache->recordName = method.StringParam;
            }
            return &method;
        }
    }
    return nullptr;
}

bool Executor::CallCustomMethod(const QString &name, ActionHost &host)
{
    // Returns false for an empty name or no match. Otherwise it runs the method with its own
    // Variables as locals and returns true.
    if (name.isEmpty())
        return false;
    TAuActions *method = findCustomMethod(nullptr, name, host);
    if (!method)
        return false;
    RunActions(*method, host, nullptr, &method->Variables);
    return true;
}

void Executor::customMethod(TAuAction &action, ActionHost &host)
{
    if (action.Param1.isEmpty())
        return;
    // In web mode every match in the first group with a match runs, each stopping check done
    // before it. Outside web mode only the first match runs.
    if (host.runMode() == RunMode::Web) {
        // Every page method of the name runs; without one, every session method.
        // By index: a method may change the page, which keeps the old lists alive.
        const TAppScriptType syntax = host.scriptType();
        for (TAuActionsGroup *group :
             {host.hasPage() ? host.pageCustomMethods() : nullptr, &customMethodGroup()}) {
            if (!group)
                continue;
            bool found = false;
            OwnedList<TAuActions> &list = group->ActionsGroup;
            for (std::size_t i = 0; i < list.size() && !stopped(host); ++i) {
                TAuActions &method = list[i];
                if (!SameName(method.StringParam, action.Param1, syntax))
                    continue;
                found = true;
                RunActions(method, host, nullptr, &method.Variables);
            }
            // A match in the page group means the application group is not searched.
            if (found)
                return;
        }
        return;
    }
    // Outside web mode the lookup can use the action's cache.
    if (TAuActions *method = findCustomMethod(&action, action.Param1, host))
        RunActions(*method, host, nullptr, &method->Variables);
}

} // namespace pw
