#include "engine/headlesshost.h"

#include <algorithm>

namespace pw {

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
    root.ObjectName = QStringLiteral("PagePanel");
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::record(const QString &line)
{
    if (m_parent) {
        m_parent->record(QStringLiteral("[%1] ").arg(pageName(m_pageIndex)) + line);
        return;
    }
    log.append(line);
}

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
    if (mode != PageOpenMode::Modal)
        return nullptr;
    auto page = std::make_unique<HeadlessHost>(m_session, index, m_mode);
    page->m_parent = this;
    page->m_modal = true;
    page->m_formResult = modalResults.isEmpty() ? 0 : modalResults.takeFirst();
    m_openModal.push_back(std::move(page));
    return m_openModal.back().get();
}

void HeadlessHost::releasePage(ActionHost *closedModalPage)
{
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
    if (m_parent)
        return m_parent->closeMainPage();
    if (!hasMainPage)
        return false;
    // The main page closes once.
    if (!m_mainClosing)
        record(QStringLiteral("close main"));
    m_mainClosing = true;
    return true;
}

void HeadlessHost::setWindowState(WindowState state)
{
    static const char *const names[] = {"normal", "minimized", "maximized"};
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
    HeadlessHost *top = this;
    while (top->m_parent)
        top = top->m_parent;
    MessageAnswer answer = question ? MessageAnswer::Yes : MessageAnswer::Ok;
    if (!top->answers.isEmpty())
        answer = top->answers.takeFirst();
    record(QStringLiteral("message %1 %2: %3 -> %4")
               .arg(MessageKindName(kind), caption, text, MessageAnswerName(answer)));
    return answer;
}

void HeadlessHost::shellExecute(const ShellRequest &request)
{
    record(QStringLiteral("shell ") + request.file + QStringLiteral(" [") +
           request.arguments.join(u'|') + QStringLiteral("] in ") + request.folder +
           QStringLiteral(" mode ") + QString::number(request.showMode) +
           (request.wait ? QStringLiteral(" wait") : QString()));
}

void HeadlessHost::setObject(TAuObject &object, ObjectSetting setting, const SettingValue &value)
{
    ObjectState &s = stateOf(object);
    switch (setting) {
    case ObjectSetting::Enabled:
        object.Enable = value.flag;
        break;
    case ObjectSetting::Visible:
        object.Visible = value.flag;
        break;
    case ObjectSetting::Font:
        s.fontName = value.font ? value.font->Name : QString();
        break;
    case ObjectSetting::Color:
        s.color = value.number;
        break;
    case ObjectSetting::Text:
        s.text = value.text;
        break;
    case ObjectSetting::Image:
        s.hasPicture = value.picture && !value.picture->isEmpty();
        break;
    case ObjectSetting::Selected:
        if (objectTypeInfo(object.ObjectType).selection == skItem)
            s.itemIndex = value.number >= 0 && value.number < s.itemCount ? value.number : -1;
        else
            s.checked = true;
        break;
    case ObjectSetting::Unselected:
        if (objectTypeInfo(object.ObjectType).selection == skItem)
            s.itemIndex = -1;
        else
            s.checked = false;
        break;
    }
    record(QStringLiteral("set %1 %2 %3")
               .arg(objectName(object), settingName(setting), valueText(setting, value)));
}

void HeadlessHost::setMenuItem(TMenuItemData &item, ObjectSetting setting,
                               const SettingValue &value)
{
    if (!ApplyMenuItemSetting(item, setting, value))
        return;
    const qsizetype mark = item.Hint.indexOf(QChar(1));
    record(QStringLiteral("menu %1 %2 %3")
               .arg(mark < 0 ? QString() : item.Hint.left(mark), settingName(setting),
                    valueText(setting, value)));
}

void HeadlessHost::setStatusPanelText(int index, const QString &text)
{
    if (index < 0 || index >= panels.count())
        return;
    panels[static_cast<std::size_t>(index)].Text = text;
    record(QStringLiteral("panel %1 ").arg(index) + text);
}

std::optional<SelectionState> HeadlessHost::selection(TAuObject &object)
{
    const ObjectState &s = stateOf(object);
    SelectionState state;
    switch (objectTypeInfo(object.ObjectType).selection) {
    case skCheck:
        state.checkable = true;
        state.checked = s.checked;
        return state;
    case skItem:
        state.hasItems = true;
        state.itemIndex = s.itemIndex;
        state.itemCount = s.itemCount;
        return state;
    case skNone:
        break;
    }
    return std::nullopt;
}

HeadlessDatabases::~HeadlessDatabases() = default;

void HeadlessHost::databaseCommand(TCommandType command, const QString &connection)
{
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

} // namespace pw
