#include "engine/actionhost.h"

#include <QFileInfo>
#include <QUrl>

namespace pw {

ShellTarget ShellTargetOf(const QString &file)
{
    // "C:\x" has a one-letter scheme: a drive, not an address.
    const QUrl url(file);
    if (url.scheme().size() > 1 && url.scheme() != QLatin1String("file"))
        return ShellTarget::Open;
    const QFileInfo info(url.scheme() == QLatin1String("file") ? url.toLocalFile() : file);
    return info.isFile() && info.isExecutable() ? ShellTarget::Program : ShellTarget::Open;
}

ActionHost::ActionHost() : m_objectsGeneration(NewGeneration()) {}

ActionHost::~ActionHost() = default;

void ActionHost::objectsChanged()
{
    m_objectsGeneration = NewGeneration();
}

void *ActionHost::statusPanelInstance(int index)
{
    OwnedList<TStatusPanelData> *panels = statusPanels();
    if (!panels || index < 0 || index >= panels->count())
        return nullptr;
    return &(*panels)[static_cast<std::size_t>(index)];
}

void ActionHost::reportUnavailable(const QString &what)
{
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
