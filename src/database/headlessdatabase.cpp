/*
 * Binds a page's data sets to a headless host: the constructor registers this object as the host's
 * databases, and the destructor frees the data sets and clears that registration only while it
 * still points at this object.
 */
#include "database/headlessdatabase.h"

#include "database/generalform.h"

namespace pw {

HeadlessDatabase::HeadlessDatabase(HeadlessHost &host) : PageDataSets(host), m_headless(host)
{
    host.databases = this;
}

HeadlessDatabase::~HeadlessDatabase()
{
    clearDataSets();
    if (m_headless.databases == this)
        m_headless.databases = nullptr;
}

void HeadlessDatabase::prepare()
{
    clearDataSets();
    // The connections are synced with the host's application state before prepareDataSets(false)
    // activates the stored data sets, without closing them first.
    TGeneralForm::instance().syncConnections(m_headless.appState());
    prepareDataSets(false);
}

void HeadlessDatabase::databaseCommand(TCommandType command, const QString &name)
{
    TGeneralForm::instance().databaseCommand(m_headless.appState(), command, name);
}

std::optional<bool> HeadlessDatabase::databaseConnected(const QString &name)
{
    return TGeneralForm::instance().databaseConnected(m_headless.appState(), name);
}

void HeadlessDatabase::fireEvent(DataSetObject &dataSet, const QString &eventName)
{
    m_headless.log << QStringLiteral("event ") + dataSet.name() + u' ' + eventName;
}

} // namespace pw
