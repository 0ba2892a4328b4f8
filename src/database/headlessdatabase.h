#pragma once

#include "database/pagedatasets.h"
#include "engine/headlesshost.h"

#include <QObject>

namespace pw {

// The databases of a headless page (tests, the command-line tool): the
// tables and queries among the page's top-level objects, with the values of
// other objects taken from the host's object state. Events are written to the
// host's log as "event NAME LIST". It attaches itself to the host while it
// lives.
class HeadlessDatabase : public QObject, public PageDataSets, public HeadlessDatabases
{
    Q_OBJECT

public:
    explicit HeadlessDatabase(HeadlessHost &host);
    ~HeadlessDatabase() override;

    // Makes the data-set objects of the page and activates the stored ones.
    void prepare();

    // HeadlessDatabases
    void databaseCommand(TCommandType command, const QString &connection) override;
    void dataSetCommand(const DataSetRequest &request) override
    {
        PageDataSets::dataSetCommand(request);
    }
    std::optional<bool> dataSetState(TAuObject &dataSet, DataSetQuery query) override
    {
        return PageDataSets::dataSetState(dataSet, query);
    }
    std::optional<bool> databaseConnected(const QString &connection) override;

    // DataSetEnvironment
    void fireEvent(DataSetObject &dataSet, const QString &eventName) override;

protected:
    // The objects are the host's, with or without a page index.
    TAuObject *pageObjects() override { return &m_headless.root; }

private:
    HeadlessHost &m_headless;
};

} // namespace pw
