#pragma once

#include "database/datasetobject.h"
#include "engine/headlesshost.h"

#include <QObject>

#include <map>
#include <memory>

namespace pw {

// The databases of a headless page (tests, the command-line tool): the
// tables and queries among the page's top-level objects, with the values of
// other objects taken from the host's in-memory object state. Events are
// written to the host's log as "event NAME LIST". It attaches itself to the
// host while it lives.
class HeadlessDatabase : public QObject, public DataSetEnvironment, public HeadlessDatabases
{
    Q_OBJECT

public:
    explicit HeadlessDatabase(HeadlessHost &host);
    ~HeadlessDatabase() override;

    // Makes the data-set objects of the page and activates the stored ones.
    void prepare();
    DataSetObject *objectFor(const TAuObject *record) const;

    // HeadlessDatabases
    void databaseCommand(TCommandType command, const QString &connection) override;
    void dataSetCommand(const DataSetRequest &request) override;
    std::optional<bool> dataSetState(TAuObject &dataSet, DataSetQuery query) override;
    std::optional<bool> databaseConnected(const QString &connection) override;

    // DataSetEnvironment
    TAuDBConnection *connection(const QString &name) override;
    DataSetObject *dataSetObject(const QString &name) override;
    ParamValue paramValue(const QString &objectName, const QString &fieldName) override;
    void fireEvent(DataSetObject &dataSet, const QString &eventName) override;

private:
    std::optional<QVariant> sourceValue(TAuObject &object);

    HeadlessHost &m_host;
    std::map<const TAuObject *, std::unique_ptr<DataSetObject>> m_objects;
};

} // namespace pw
