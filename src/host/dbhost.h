#pragma once

#include "database/pagedatasets.h"
#include "engine/actionhost.h"

#include <QObject>

namespace pw {

class TAutoRunForm;

// The database side of one page host: the run-time table and query objects
// of its page, their binding to the data-aware controls, the data-set
// commands and conditions, and the values of page objects for parameters.
// It lives as a child of the page host and is made when first needed.
class PageDatabase : public QObject, public PageDataSets
{
    Q_OBJECT

public:
    explicit PageDatabase(TAutoRunForm &page);
    ~PageDatabase() override;
    static PageDatabase &of(TAutoRunForm &page);

    // After the page's objects were built: deactivate, set up and activate
    // the data sets, link masters, bind the data-aware controls.
    void prepare();

    void databaseCommand(TCommandType command, const QString &connection);
    std::optional<bool> databaseConnected(const QString &connection);

    // DataSetEnvironment
    void fireEvent(DataSetObject &dataSet, const QString &eventName) override;

private:
    TAutoRunForm &m_page;
};

} // namespace pw
