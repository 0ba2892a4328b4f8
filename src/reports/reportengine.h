#pragma once

#include "model/records.h"
#include "reports/reportpages.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>

namespace pw {

class DataSet;

// What the engine asks of the page that holds the report.
struct ReportSources
{
    // The data set of the page's table or query object of that name; null
    // when there is none.
    std::function<DataSet *(const QString &name)> dataSet;
    // A container's picture of the named page object as it looks now; a
    // null image when that object is no chart or panel.
    std::function<QImage(const QString &name)> snapshot;
    // Called after each finished page with the pages done and the percent of
    // the records laid out; false cancels the layout.
    std::function<bool(int pages, int percent)> progress;
};

// Lays a report object's bands out over its data sets. The band records hold
// their height; their items are placed at their stored position inside them.
//
// Bands print in this order: page header on every page (on the first only
// with the first-page-header option), title once, column header at the top of
// every column, group headers once before the records, detail bands per
// record of the report's data set with their sub-details under them, group
// footers once after the records, summary, page footer at the foot of every
// page (on the last only with the last-page-footer option), overlay over the
// top of every page. Group bands store no expression, so they frame the whole
// record run. A band marked as having a child is followed by the next child
// band in the stored order that no earlier band took. Wild bands print
// nothing.
//
// The data sets' current records are moved while the report is laid out and
// put back afterwards.
class ReportEngine
{
public:
    ReportEngine(TAuObject &report, ReportSources sources);

    // Lays out every page. False when the layout was cancelled.
    bool run(ReportDocument &out);

    // The data set that drives the detail bands: the report's when it has a
    // detail band, else none.
    DataSet *detailDataSet() const;

    // Time and date used for the system values (fixed for tests).
    void setNow(const QDateTime &now) { m_now = now; }

private:
    struct Impl;
    TAuObject &m_report;
    ReportSources m_sources;
    QDateTime m_now;
};

// The sum that a sum item prints: its data set and field, parsed from an
// expression "SUM(SET.FIELD)"; false when the text is no such expression.
bool ParseSumExpression(const QString &expression, QString &dataSet, QString &field);

// Page size and margins in millimetres from the report's settings.
QSizeF ReportPageSizeMM(const TAuReportProps &report);

} // namespace pw
