/*
 * Stands in for a page without windows: each thing a page would do is written as a line of text to
 * the log, message answers, modal results and shell codes are taken from queues the caller fills,
 * and object state lives in a map keyed by the object record. Pages opened by openPage become
 * child hosts owned by their opener, share its session, mode and executor, and pass their log
 * lines up to the opener, so the whole run ends up in the top host's log. HeadlessObjectState is
 * built from an object's property roles the first time the object is looked up. Its setters keep
 * the in-memory fields and, when the props match the record's type, write the change back into the
 * props. Database calls go to the optional databases object, else to ActionHost's defaults.
 */
#include "engine/headlesshost.h"

#include "engine/executor.h"
#include "objects/props/typeregistry.h"
#include "storage/records.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace pw {

// Plain, and any value not listed in the switch, falls through to "plain".
QString MessageKindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("warning");
    case MessageKind::Information:
        return QStringLiteral("information");
    case MessageKind::Error:
        return QStringLiteral("error");
    case MessageKind::YesNo:
        return QStringLiteral("yes/no");
    case MessageKind::YesNoCancel:
        return QStringLiteral("yes/no/cancel");
    case MessageKind::Plain:
        break;
    }
    return QStringLiteral("plain");
}

// Cancel, and any value not listed, falls through to "Cancel".
QString MessageAnswerName(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QStringLiteral("OK");
    case MessageAnswer::Yes:
        return QStringLiteral("Yes");
    case MessageAnswer::No:
        return QStringLiteral("No");
    case MessageAnswer::Cancel:
        break;
    }
    return QStringLiteral("Cancel");
}

namespace {

QString settingName(ObjectSetting setting)
{
    switch (setting) {
    case ObjectSetting::Enabled:
        return QStringLiteral("enabled");
    case ObjectSetting::Visible:
        return QStringLiteral("visible");
    case ObjectSetting::Font:
        return QStringLiteral("font");
    case ObjectSetting::Color:
        return QStringLiteral("color");
    case ObjectSetting::Text:
        return QStringLiteral("text");
    case ObjectSetting::Image:
        return QStringLiteral("image");
    case ObjectSetting::Selected:
        return QStringLiteral("selected");
    case ObjectSetting::Unselected:
        break;
    }
    return QStringLiteral("unselected");
}

// The value as logged: flags as 1 or 0, a font by its name (empty without a font), color and
// selected index as numbers, a picture by its class name or "none". Unselected logs empty text.
QString valueText(ObjectSetting setting, const SettingValue &value)
{
    switch (setting) {
    case ObjectSetting::Enabled:
    case ObjectSetting::Visible:
        return value.flag ? QStringLiteral("1") : QStringLiteral("0");
    case ObjectSetting::Font:
        return value.font ? value.font->Name : QString();
    case ObjectSetting::Color:
    case ObjectSetting::Selected:
        return QString::number(value.number);
    case ObjectSetting::Text:
        return value.text;
    case ObjectSetting::Image:
        return value.picture && !value.picture->isEmpty() ? value.picture->ClassName
                                                          : QStringLiteral("none");
    case ObjectSetting::Unselected:
        break;
    }
    return QString();
}

} // namespace

HeadlessHost::HeadlessHost(RunSession &session, int pageIndex, RunMode mode)
    : m_session(session), m_state(session.app()), m_pageIndex(pageIndex), m_mode(mode)
{
    // The root object of every host carries this name, whether or not the host has a page.
    root.ObjectName = QStringLiteral("PagePanel");
}

HeadlessHost::~HeadlessHost() = default;

// A child prefixes its page name and hands the line up, so nesting stacks prefixes outermost
// first. Page G, opened by page C, which the top host opened, logs "x" as "[C] [G] x" in the top
// host's log.
void HeadlessHost::record(const QString &line)
{
    if (m_parent) {
        m_parent->record(QStringLiteral("[%1] ").arg(pageName(m_pageIndex)) + line);
        return;
    }
    log.append(line);
}

// An index outside the project's forms logs as "#" and the number, e.g. "#-1" for a host with no
// page.
QString HeadlessHost::pageName(int index) const
{
    const OwnedList<TFormData> &forms = m_state.Project.Forms;
    if (index < 0 || index >= forms.count())
        return QStringLiteral("#%1").arg(index);
    return forms[static_cast<std::size_t>(index)].FormName;
}

QString HeadlessHost::objectName(const TAuObject &object) const
{
    return object.ObjectName;
}

// One error goes to three places: the errors list, the log (through record, so a child's error
// reaches the top log), and the session's report sink at error level.
void HeadlessHost::showActionError(const QString &message)
{
    errors.append(message);
    record(QStringLiteral("error ") + message);
    m_session.report(message, QStringLiteral("Error"), SinkLevel::Error);
}

void HeadlessHost::setFormResult(qint32 result)
{
    m_formResult = result;
    record(QStringLiteral("result %1").arg(result));
}

// An index outside the forms returns null without logging. Otherwise the line reads e.g. "modal
// Orders anykey after 500". The closeAfterMs part appears only when it is positive.
ActionHost *HeadlessHost::openPage(int index, PageOpenMode mode, bool anyKeyCloses,
                                   int closeAfterMs)
{
    if (index < 0 || index >= m_state.Project.Forms.count())
        return nullptr;
    static const char *const modes[] = {"show", "modal", "background"};
    record(QStringLiteral("%1 %2%3%4")
               .arg(QLatin1String(modes[static_cast<int>(mode)]), pageName(index),
                    anyKeyCloses ? QStringLiteral(" anykey") : QString(),
                    closeAfterMs > 0 ? QStringLiteral(" after %1").arg(closeAfterMs) : QString()));
    // The child is heap-allocated, so the pointer returned stays valid when the owning vector
    // grows. It shares this host's session, run mode and executor.
    auto page = std::make_unique<HeadlessHost>(m_session, index, m_mode);
    page->m_parent = this;
    page->executor = executor;
    // Pages shown without waiting stay owned by this host until it is destroyed; nothing here
    // removes them.
    if (mode != PageOpenMode::Modal) {
        m_shown.push_back(std::move(page));
        return m_shown.back().get();
    }
    page->m_modal = true;
    // Each modal page consumes the next queued result, first first; with the queue empty it closes
    // with 0.
    page->m_formResult = modalResults.isEmpty() ? 0 : modalResults.takeFirst();
    m_openModal.push_back(std::move(page));
    return m_openModal.back().get();
}

// Logs the request like shellExecute, then returns the next queued code, or 42 when none is
// queued.
int HeadlessHost::shellExecuteResult(const ShellRequest &request)
{
    shellExecute(request);
    return shellResults.isEmpty() ? 42 : shellResults.takeFirst();
}

void HeadlessHost::setPageCaption(const QString &text)
{
    caption = text;
    record(QStringLiteral("caption ") + text);
}

void HeadlessHost::setPageVisible(bool visible)
{
    record(visible ? QStringLiteral("visible") : QStringLiteral("hidden"));
}

void HeadlessHost::setCloseQueryAnswer(bool answer)
{
    canClose = answer;
    record(answer ? QStringLiteral("can close") : QStringLiteral("cannot close"));
}

bool HeadlessHost::callCustomMethod(const QString &name)
{
    // Without an executor no method runs and the answer is false.
    return executor && executor->CallCustomMethod(name, *this);
}

void HeadlessHost::clickMenuItem(TMenuItemData &item)
{
    // The click is logged even when no executor is set or the item's actions cannot be unpacked.
    record(QStringLiteral("click ") + item.Caption);
    TAuActions list;
    // The item's Hint holds its action list. A list that unpacks runs through RunEvent as a new
    // event with its own locals, on behalf of this page.
    if (executor && UnpackItemActions(item.Hint, list))
        executor->RunEvent(list, *this);
}

void HeadlessHost::releasePage(ActionHost *closedModalPage)
{
    // Only modal pages this host opened are found. A pointer from another host, or one already
    // released, is ignored without a log line. Erasing the entry destroys that child host.
    const auto it = std::find_if(m_openModal.begin(), m_openModal.end(),
                                 [&](const auto &p) { return p.get() == closedModalPage; });
    if (it == m_openModal.end())
        return;
    record(QStringLiteral("release ") + pageName((*it)->m_pageIndex));
    m_openModal.erase(it);
}

void HeadlessHost::goToPage(int index)
{
    record(QStringLiteral("goto ") + pageName(index));
}

void HeadlessHost::closePage()
{
    // A page closes once.
    if (m_closed)
        return;
    m_closed = true;
    record(QStringLiteral("close"));
}

bool HeadlessHost::closeMainPage()
{
    // A child page passes the request to the top host, which alone knows whether there is a main
    // page.
    if (m_parent)
        return m_parent->closeMainPage();
    // Without a main page nothing is logged and the caller learns that nothing closed.
    if (!hasMainPage)
        return false;
    // The main page closes once.
    if (!m_mainClosing)
        record(QStringLiteral("close main"));
    // Repeated calls still return true, but only the first one writes "close main".
    m_mainClosing = true;
    return true;
}

void HeadlessHost::setWindowState(WindowState state)
{
    static const char *const names[] = {"normal", "minimized", "maximized"};
    // The names are indexed by the enum's value, in the order normal, minimized, maximized.
    record(QStringLiteral("window ") + QLatin1String(names[static_cast<int>(state)]));
}

void HeadlessHost::minimizeApplication()
{
    record(QStringLiteral("minimize"));
}

void HeadlessHost::restoreApplication()
{
    record(QStringLiteral("restore"));
}

MessageAnswer HeadlessHost::showMessage(const QString &text, const QString &caption,
                                        MessageKind kind)
{
    const bool question = kind == MessageKind::YesNo || kind == MessageKind::YesNoCancel;
    // Answers always come from the top host's queue. One script set on the top host therefore
    // answers messages from pages nested at any depth, in the order they appear.
    HeadlessHost *top = this;
    while (top->m_parent)
        top = top->m_parent;
    // A queued answer is used whatever the kind, so a queued No is returned even for an
    // information box. The default is Yes for questions and OK otherwise.
    MessageAnswer answer = question ? MessageAnswer::Yes : MessageAnswer::Ok;
    if (!top->answers.isEmpty())
        answer = top->answers.takeFirst();
    record(QStringLiteral("message %1 %2: %3 -> %4")
               .arg(MessageKindName(kind), caption, text, MessageAnswerName(answer)));
    return answer;
}

void HeadlessHost::shellExecute(const ShellRequest &request)
{
    // E.g. "shell app.exe [a|b] in C:/work mode 1 wait". Arguments are joined with '|', and "
    // wait" is added only for waiting requests.
    record(QStringLiteral("shell ") + request.file + QStringLiteral(" [") +
           request.arguments.join(u'|') + QStringLiteral("] in ") + request.folder +
           QStringLiteral(" mode ") + QString::number(request.showMode) +
           (request.wait ? QStringLiteral(" wait") : QString()));
}

HeadlessObjectState &HeadlessHost::stateOf(TAuObject &object)
{
    // State is created on first lookup from the object's props and then kept for the host's
    // lifetime, keyed by the record's address. A record that moves in memory would therefore get
    // fresh state.
    auto it = m_objects.find(&object);
    if (it == m_objects.end())
        it = m_objects.try_emplace(&object, object).first;
    return it->second;
}

void HeadlessHost::setObject(TAuObject &object, ObjectSetting setting, const SettingValue &value)
{
    // ActionHost's own setObject handles the setting before the line is written.
    ActionHost::setObject(object, setting, value);
    record(QStringLiteral("set %1 %2 %3")
               .arg(objectName(object), settingName(setting), valueText(setting, value)));
}

void HeadlessHost::setMenuItem(TMenuItemData &item, ObjectSetting setting,
                               const SettingValue &value)
{
    // A setting that ApplyMenuItemSetting rejects leaves no log line.
    if (!ApplyMenuItemSetting(item, setting, value))
        return;
    // The item is named in the log by the part of its Hint before the first character 1; without
    // that mark the name is empty.
    const qsizetype mark = item.Hint.indexOf(QChar(1));
    record(QStringLiteral("menu %1 %2 %3")
               .arg(mark < 0 ? QString() : item.Hint.left(mark), settingName(setting),
                    valueText(setting, value)));
}

void HeadlessHost::setStatusPanelText(int index, const QString &text)
{
    // An index outside the panels is ignored without a log line.
    if (index < 0 || index >= panels.count())
        return;
    panels[static_cast<std::size_t>(index)].Text = text;
    record(QStringLiteral("panel %1 ").arg(index) + text);
}

HeadlessDatabases::~HeadlessDatabases() = default;

void HeadlessHost::databaseCommand(TCommandType command, const QString &connection)
{
    // Each database call goes to the attached databases object when there is one, else to
    // ActionHost's default.
    databases ? databases->databaseCommand(command, connection)
              : ActionHost::databaseCommand(command, connection);
}

void HeadlessHost::dataSetCommand(const DataSetRequest &request)
{
    databases ? databases->dataSetCommand(request) : ActionHost::dataSetCommand(request);
}

std::optional<bool> HeadlessHost::dataSetState(TAuObject &dataSet, DataSetQuery query)
{
    return databases ? databases->dataSetState(dataSet, query)
                     : ActionHost::dataSetState(dataSet, query);
}

std::optional<bool> HeadlessHost::databaseConnected(const QString &connection)
{
    return databases ? databases->databaseConnected(connection)
                     : ActionHost::databaseConnected(connection);
}

// --- Object state ---------------------------------------------------------------------

namespace {

// The role that holds what the Text setter changes: an edit's text, a memo's
// lines, else the caption.
PropRole textRole(const TObjectProps &props)
{
    // The first role the object's type has wins, so an object with both Text and Caption roles
    // uses Text.
    for (PropRole role : {PropRole::Text, PropRole::Lines, PropRole::Caption})
        if (FindTypeRole(props.objectType(), role))
            return role;
    return PropRole::None;
}

} // namespace

HeadlessObjectState::HeadlessObjectState(TAuObject &record) : m_record(record)
{
    // Without props, or with props of another type than the record's, every field keeps its
    // default: empty text, color 0, unchecked, item index -1 and no items.
    const TObjectProps *props = record.Properties.get();
    if (!props || props->objectType() != record.ObjectType)
        return;
    if (const PropRole role = textRole(*props); role != PropRole::None) {
        const QVariant v = PropsRoleValue(*props, role);
        // Lines show one to a line, as a memo's text has them.
        text = v.typeId() == QMetaType::QStringList ? v.toStringList().join(u'\n') : v.toString();
    }
    // A spin edit shows its value.
    if (const QVariant v = PropsRoleValue(*props, PropRole::Position);
        v.isValid() && objectTypeInfo(record.ObjectType).value == vkInteger)
        text = QString::number(v.toInt());
    // Only a valid background value replaces the default color 0.
    if (const QVariant v = PropsRoleValue(*props, PropRole::Background); v.isValid())
        color = v.toInt();
    const ObjectTypeInfo &type = objectTypeInfo(record.ObjectType);
    if (type.selection == skCheck)
        checked = PropsRoleValue(*props, PropRole::Checked).toBool();
    if (type.selection == skItem) {
        itemCount = int(PropsRoleValue(*props, PropRole::Items).toStringList().size());
        const QVariant index = PropsRoleValue(*props, PropRole::ItemIndex);
        // A stored index outside the items is dropped. Index 5 with 3 items leaves itemIndex at
        // -1.
        if (index.isValid() && index.toInt() >= 0 && index.toInt() < itemCount)
            itemIndex = index.toInt();
    }
}

// Check-type objects report their checked flag, and item-type objects their index and count. Any
// other object has no selection to report.
std::optional<SelectionState> HeadlessObjectState::stateSelection() const
{
    SelectionState state;
    switch (objectTypeInfo(m_record.ObjectType).selection) {
    case skCheck:
        state.checkable = true;
        state.checked = checked;
        return state;
    case skItem:
        state.hasItems = true;
        state.itemIndex = itemIndex;
        state.itemCount = itemCount;
        return state;
    case skNone:
        break;
    }
    return std::nullopt;
}

QString HeadlessObjectState::stateItemText(int index) const
{
    // Only the item count is known without props: any item reads as the text.
    if (const TObjectProps *props = m_record.Properties.get()) {
        // The props' items are read on each call, so a change to the props shows at once. Index 1
        // of "a","b" gives "b".
        const QStringList items = PropsRoleValue(*props, PropRole::Items).toStringList();
        if (index >= 0 && index < items.size())
            return items[index];
    }
    return index >= 0 && index < itemCount ? text : QString();
}

QVariant HeadlessObjectState::stateValue() const
{
    switch (objectTypeInfo(m_record.ObjectType).value) {
    case vkDateTime:
        // The text it was given, else the stored date and time.
        if (const TObjectProps *props = m_record.Properties.get(); props && text.isEmpty()) {
            // The stored value counts days from the base date below, with the fraction as time of
            // day. 1.5 becomes base plus one day and twelve hours, i.e. 129600000 ms.
            if (const QVariant v = PropsRoleValue(*props, PropRole::DateTime); v.isValid()) {
                double days = v.toDouble();
                if (!std::isfinite(days) || days < -693593.0 || days > 2958466.0)
                    days = 0.0; // outside years 1 to 9999
                return QDateTime(QDate(1899, 12, 30), QTime(0, 0))
                    .addMSecs(std::llround(days * 86400000.0));
            }
        }
        // Text that was set wins over the stored value, and without props the text is all there
        // is.
        return text;
    case vkText:
    case vkLines:
        return text;
    case vkChecked:
        return checked;
    case vkInteger:
        // Integer values are parsed from the text; text that does not parse gives 0.
        return text.toInt();
    case vkListValue:
    case vkNone:
        break;
    }
    return {};
}

void HeadlessObjectState::applySetting(ObjectSetting setting, const SettingValue &value)
{
    // The memory fields change first and always. The props are written afterwards, only when they
    // exist and match the record's type.
    const bool items = objectTypeInfo(m_record.ObjectType).selection == skItem;
    switch (setting) {
    case ObjectSetting::Enabled:
    case ObjectSetting::Visible:
        break;
    case ObjectSetting::Font:
        fontName = value.font ? value.font->Name : QString();
        break;
    case ObjectSetting::Color:
        color = value.number;
        break;
    case ObjectSetting::Text:
        text = value.text;
        break;
    case ObjectSetting::Image:
        hasPicture = value.picture && !value.picture->isEmpty();
        break;
    case ObjectSetting::Selected:
        // An index outside the items changes nothing, as in a list control.
        if (!items)
            checked = true;
        else if (value.number >= 0 && value.number < itemCount)
            itemIndex = value.number;
        break;
    case ObjectSetting::Unselected:
        // A negative number clears any selection. Otherwise the selection clears only when it is
        // that item: with itemIndex 2, Unselected 1 changes nothing.
        if (!items)
            checked = false;
        else if (value.number < 0 || itemIndex == value.number)
            itemIndex = -1;
        break;
    }
    TObjectProps *props = m_record.Properties.get();
    if (!props || props->objectType() != m_record.ObjectType)
        return;
    switch (setting) {
    case ObjectSetting::Font:
        if (value.font)
            SetPropsRoleValue(*props, PropRole::Font, QVariant::fromValue(*value.font));
        break;
    case ObjectSetting::Color:
        SetPropsRoleValue(*props, PropRole::Background, color);
        break;
    case ObjectSetting::Text:
        // Text goes to the same role it was seeded from. For lines it is split at newlines, so
        // "a\nb" is stored as the two lines "a" and "b".
        if (const PropRole role = textRole(*props); role != PropRole::None)
            SetPropsRoleValue(*props, role,
                              role == PropRole::Lines ? QVariant(text.split(u'\n')) : text);
        break;
    case ObjectSetting::Image:
        // Without a picture an empty TPicture is stored, which clears the old one.
        SetPropsRoleValue(*props, PropRole::Picture,
                          QVariant::fromValue(value.picture ? *value.picture : TPicture()));
        break;
    case ObjectSetting::Selected:
    case ObjectSetting::Unselected:
        // Both Selected and Unselected store the resulting state: the item index for item objects,
        // the checked flag for the rest.
        if (items)
            SetPropsRoleValue(*props, PropRole::ItemIndex, itemIndex);
        else
            SetPropsRoleValue(*props, PropRole::Checked, checked);
        break;
    case ObjectSetting::Enabled:
    case ObjectSetting::Visible:
        break;
    }
}

} // namespace pw
