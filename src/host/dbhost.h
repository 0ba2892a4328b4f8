#pragma once

#include "database/datasetobject.h"
#include "engine/actionhost.h"

#include <QObject>

#include <map>
#include <memory>

namespace pw {

class TAutoRunForm;

// The database side of one page host: the run-time table and query objects
// of its page, their binding to the data-aware controls, the data-set
// commands and conditions, and the values of page objects for parameters.
// It lives as a child of the page host and is made when first needed.
class PageDatabase : public QObject, public DataSetEnvironment
{
    Q_OBJECT

public:
    explicit PageDatabase(TAutoRunForm &page);
    ~PageDatabase() override;
    static PageDatabase &of(TAutoRunForm &page);

    // After the page's objects were built: deactivate, set up and activate
    // the data sets, link masters, bind the data-aware controls.
    void prepare();
    void deactivateAll();

    void databaseCommand(TCommandType command, const QString &connection);
    void dataSetCommand(const DataSetRequest &request);
    std::optional<bool> dataSetState(TAuObject &dataSet, DataSetQuery query);
    std::optional<bool> databaseConnected(const QString &connection);

    // The run-time object of a table or query record of this page, or null.
    DataSetObject *objectFor(const TAuObject *record) const;

    // DataSetEnvironment
    TAuDBConnection *connection(const QString &name) override;
    DataSetObject *dataSetObject(const QString &name) override;
    ParamValue paramValue(const QString &objectName, const QString &fieldName) override;
    void fireEvent(DataSetObject &dataSet, const QString &eventName) override;

    // The value of a page object for commands 46 and 48; null for objects
    // that give none.
    std::optional<QVariant> sourceValue(TAuObject &source) const;

private:
    TAutoRunForm &m_page;
    std::map<const TAuObject *, std::unique_ptr<DataSetObject>> m_objects;
};

} // namespace pw
