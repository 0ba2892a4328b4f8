/*
 * Holds the default behaviour that a concrete action host inherits and the small helpers around
 * it. Shell requests are sorted into programs to start or things to open, and a generation number,
 * renewed by objectsChanged, tells the executor when the targets it found are out of date. A
 * process-wide hook is told about each host as it is destroyed. Method targets pair a kind with a
 * record and hand that record back only when asked for the matching kind. Object settings pass
 * through the host's objectState, and the database, report and chart calls only report that the
 * subsystem is unavailable.
 */
#include "engine/actionhost.h"

#include "engine/methodcall.h"
#include "engine/objectstate.h"

#include <QFileInfo>
#include <QUrl>

#include <atomic>

namespace pw {

ShellTarget ShellTargetOf(const QString &file)
{
    // "C:\x" has a one-letter scheme: a drive, not an address.
    const QUrl url(file);
    if (url.scheme().size() > 1 && url.scheme() != QLatin1String("file"))
        return ShellTarget::Open;
    // A file URL is checked at its local path, and any other text, a drive path included, is
    // checked as given. Only an existing executable file counts as a program, so folders and
    // missing files go to the default handler.
    const QFileInfo info(url.scheme() == QLatin1String("file") ? url.toLocalFile() : file);
    return info.isFile() && info.isExecutable() ? ShellTarget::Program : ShellTarget::Open;
}

// The first generation comes from NewGeneration, the same source that objectsChanged uses later.
ActionHost::ActionHost() : m_objectsGeneration(NewGeneration()) {}

namespace {
// The hook is atomic, so setting it and reading it from different threads is not a data race.
std::atomic<void (*)(const ActionHost *)> g_hostGone{nullptr};
} // namespace

void SetActionHostGoneHook(void (*hook)(const ActionHost *))
{
    g_hostGone = hook;
}

ActionHost::~ActionHost()
{
    // The hook is loaded once, so the null test and the call use the same pointer.
    if (auto *hook = g_hostGone.load())
        hook(this);
}

int ActionHost::shellExecuteResult(const ShellRequest &request)
{
    shellExecute(request);
    // 42 is above 32, so the request counts as opened or started.
    return 42;
}

void ActionHost::objectsChanged()
{
    // A new number means targets the executor kept under the old one no longer match.
    m_objectsGeneration = NewGeneration();
}

// --- Method targets -----------------------------------------------------------------

MethodTarget MethodTarget::application()
{
    return {Kind::Application, nullptr, nullptr};
}

MethodTarget MethodTarget::page(ActionHost &page)
{
    return {Kind::Page, &page, &page};
}

MethodTarget MethodTarget::object(TAuObject &object, ObjectState *state)
{
    // The second pointer is the object's control, not the record, and the state is kept only for
    // this kind.
    MethodTarget t(Kind::Object, &object, object.ObjectControl.data());
    t.m_state = state;
    return t;
}

MethodTarget MethodTarget::menuItem(TMenuItemData &item)
{
    return {Kind::MenuItem, &item, &item};
}

MethodTarget MethodTarget::statusPanel(TStatusPanelData *panel)
{
    return {Kind::StatusPanel, panel, panel};
}

MethodTarget MethodTarget::reference(void *object)
{
    return {Kind::Reference, object, object};
}

ActionHost *MethodTarget::asPage() const
{
    return static_cast<ActionHost *>(recordOf(Kind::Page));
}

TAuObject *MethodTarget::asObject() const
{
    return static_cast<TAuObject *>(recordOf(Kind::Object));
}

ObjectState *MethodTarget::objectState() const
{
    return m_kind == Kind::Object ? m_state : nullptr;
}

TMenuItemData *MethodTarget::asMenuItem() const
{
    return static_cast<TMenuItemData *>(recordOf(Kind::MenuItem));
}

TStatusPanelData *MethodTarget::asStatusPanel() const
{
    return static_cast<TStatusPanelData *>(recordOf(Kind::StatusPanel));
}

ObjectState::~ObjectState() = default;

ObjectState *ActionHost::objectState(TAuObject &)
{
    return nullptr;
}

void ActionHost::setObject(TAuObject &object, ObjectSetting setting, const SettingValue &value)
{
    ObjectState *state = objectState(object);
    // Without a run-time state nothing changes, and the record keeps its Enable and Visible as
    // well.
    if (!state)
        return;
    if (setting == ObjectSetting::Enabled)
        object.Enable = value.flag;
    else if (setting == ObjectSetting::Visible)
        object.Visible = value.flag;
    state->applySetting(setting, value);
}

std::optional<SelectionState> ActionHost::selection(TAuObject &object)
{
    const ObjectState *state = objectState(object);
    return state ? state->stateSelection() : std::nullopt;
}

void ActionHost::reportUnavailable(const QString &what)
{
    // A web page reports nothing, while the designer and the desktop show an action error.
    if (runMode() != RunMode::Web)
        showActionError(what + QStringLiteral(": not available in this program."));
}

void ActionHost::databaseCommand(TCommandType, const QString &)
{
    reportUnavailable(QStringLiteral("Database connections"));
}

void ActionHost::dataSetCommand(const DataSetRequest &)
{
    reportUnavailable(QStringLiteral("Data sets"));
}

std::optional<bool> ActionHost::dataSetState(TAuObject &, DataSetQuery)
{
    reportUnavailable(QStringLiteral("Data sets"));
    return std::nullopt;
}

std::optional<bool> ActionHost::databaseConnected(const QString &)
{
    reportUnavailable(QStringLiteral("Database connections"));
    return std::nullopt;
}

void ActionHost::reportCommand(TCommandType, TAuObject &, qint32)
{
    reportUnavailable(QStringLiteral("Reports"));
}

void ActionHost::printChart(TAuObject &)
{
    reportUnavailable(QStringLiteral("Printing charts"));
}

bool ApplyMenuItemSetting(TMenuItemData &item, ObjectSetting setting, const SettingValue &value)
{
    switch (setting) {
    case ObjectSetting::Enabled:
        item.Enabled = value.flag;
        return true;
    case ObjectSetting::Visible:
        item.Visible = value.flag;
        return true;
    case ObjectSetting::Text:
        item.Caption = value.text;
        return true;
    case ObjectSetting::Selected:
        // Selected always checks the item and ignores value.number; Font, Color and Image fall to
        // the default and return false.
        item.Checked = true;
        return true;
    case ObjectSetting::Unselected:
        item.Checked = false;
        return true;
    default:
        return false;
    }
}

} // namespace pw
