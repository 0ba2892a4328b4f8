/*
 * Keeps a chart's values in one of two modes: unbound, where doApply fills them from the props'
 * data strings, and bound, where loadData stores the data sets and loadSeries reads each series
 * through LoadChartSeries. A bound series with a named data set connects the widget to that set's
 * signals once. A signal marks the matching series indexes as pending, and a zero-delay timer
 * merges them into one re-read per series. The point methods change the in-memory values and
 * repaint only when their helper reports success.
 */
#include "objects/widgets/chartwidget.h"

#include "database/dataset.h"
#include "objects/props/chartprops.h"
#include "platform/messagebox.h"
#include "reports/chartpainter.h"

#include <QPainter>
#include <QTimer>

namespace pw {

TAuDBChart::TAuDBChart(QWidget *parent) : QWidget(parent), TAuControl(this)
{
    resize(361, 201);
}

TAuDBChart::~TAuDBChart() = default;

const TAuDBChartProps *TAuDBChart::chart() const
{
    return propsAs<TAuDBChartProps>();
}

// Once bound, a props change runs loadData again with the stored sets, so every series is read
// again under the new props.
void TAuDBChart::doApply()
{
    // Unbound (the design surface, a page still loading): the data strings.
    if (!m_bound) {
        if (const TAuDBChartProps *c = chart())
            m_values = DataStringValues(*c);
    } else {
        loadData(m_dataSets, m_web);
    }
    update();
}

void TAuDBChart::loadData(const ChartDataSets &dataSets, bool web)
{
    m_dataSets = dataSets;
    m_bound = true;
    m_web = web;
    // Clearing before resizing means no slot keeps values from an earlier series list.
    m_values.series.clear();
    const TAuDBChartProps *c = chart();
    if (c) {
        m_values.series.resize(c->Series.size());
        for (int i = 0; i < c->Series.size(); ++i)
            loadSeries(i);
    }
    update();
}

void TAuDBChart::loadSeries(int index)
{
    const TAuDBChartProps *c = chart();
    if (!c || index < 0 || index >= c->Series.size())
        return;
    // loadSeries is public and is also reached from flushPending, so it can run before loadData
    // has sized the vector; it grows the vector before indexing.
    if (m_values.series.size() < c->Series.size())
        m_values.series.resize(c->Series.size());
    const TAuChartSeriesProps &series = c->Series[index];
    // errorLine stays 0 unless LoadChartSeries reports a bad line, and the message is shown only
    // outside web mode.
    int errorLine = 0;
    m_values.series[index] = LoadChartSeries(series, m_dataSets, &errorLine);
    // Data-string series have no data set to follow; watch ignores sets it already follows.
    if (series.DataSourceType != dstDataString && m_dataSets && !series.DataSetName.isEmpty())
        watch(m_dataSets(series.DataSetName));
    if (errorLine && !m_web)
        platform::ShowMessage(ChartDataErrorMessage(errorLine), QStringLiteral("Information"),
                              platform::MessageIcon::Information);
    update();
}

void TAuDBChart::watch(DataSet *dataSet)
{
    // Keys are raw pointers, and the destroyed handler removes them, so a new set that lands at a
    // freed address is connected again rather than skipped.
    if (!dataSet || m_watched.contains(dataSet))
        return;
    m_watched.insert(dataSet, QPointer<DataSet>(dataSet));
    connect(dataSet, &QObject::destroyed, this, [this, dataSet] { m_watched.remove(dataSet); });
    // Scrolling and record edits pass true, so only single-record series re-read; the bulk signals
    // below pass false and re-read every series on that set.
    connect(dataSet, &DataSet::scrolled, this, [this, dataSet] { dataSetChanged(dataSet, true); });
    connect(dataSet, &DataSet::recordChanged, this,
            [this, dataSet] { dataSetChanged(dataSet, true); });
    for (auto signal : {&DataSet::afterPost, &DataSet::afterDelete, &DataSet::reset,
                        &DataSet::closed, &DataSet::rowsAppended})
        connect(dataSet, signal, this, [this, dataSet] { dataSetChanged(dataSet, false); });
}

void TAuDBChart::dataSetChanged(DataSet *dataSet, bool onlyCurrentRecord)
{
    const TAuDBChartProps *c = chart();
    if (!c || !m_dataSets)
        return;
    for (int i = 0; i < c->Series.size(); ++i) {
        const TAuChartSeriesProps &s = c->Series[i];
        if (s.DataSourceType == dstDataString || s.DataSetName.isEmpty())
            continue;
        if (onlyCurrentRecord && s.DataSourceType != dstSingleRecord)
            continue;
        if (m_dataSets(s.DataSetName) == dataSet)
            m_pending.insert(i);
    }
    // Many changes in a row (a bulk post, a refresh) make one re-read.
    if (!m_pending.isEmpty() && !m_flushQueued) {
        // The flag keeps at most one timer queued. For example, 100 rowsAppended signals in one
        // pass insert index 2 a hundred times, and one flush reads it once.
        m_flushQueued = true;
        QTimer::singleShot(0, this, &TAuDBChart::flushPending);
    }
}

void TAuDBChart::flushPending()
{
    m_flushQueued = false;
    // Taking the set and clearing the flag before loading means a change raised during loadSeries
    // queues a new flush instead of being lost.
    const QSet<int> pending = std::exchange(m_pending, {});
    for (int i : pending)
        loadSeries(i);
}

QImage TAuDBChart::picture(QSize size, qreal scale) const
{
    const TAuDBChartProps *c = chart();
    return c ? ChartPicture(*c, m_values, size, scale) : QImage();
}

bool TAuDBChart::addPoint(const QString &series, double x, double y, const QString &label,
                          TColor color)
{
    const TAuDBChartProps *c = chart();
    // With no props the helper is not called and the result is false.
    const bool ok = c && AddChartPoint(*c, m_values, series, x, y, label, color);
    if (ok)
        update();
    return ok;
}

bool TAuDBChart::deletePoint(const QString &series, int index)
{
    const TAuDBChartProps *c = chart();
    const bool ok = c && DeleteChartPoint(*c, m_values, series, index);
    if (ok)
        update();
    return ok;
}

bool TAuDBChart::clearSeries(const QString &series)
{
    const TAuDBChartProps *c = chart();
    const bool ok = c && ClearChartSeries(*c, m_values, series);
    if (ok)
        update();
    return ok;
}

bool TAuDBChart::setPoint(const QString &series, int index, double x, double y,
                          const QString &label)
{
    const TAuDBChartProps *c = chart();
    const bool ok = c && SetChartPoint(*c, m_values, series, index, x, y, label);
    if (ok)
        update();
    return ok;
}

void TAuDBChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (const TAuDBChartProps *c = chart())
        PaintChart(painter, QRectF(rect()), *c, m_values);
    else
        painter.fillRect(rect(), Qt::white);
}

} // namespace pw
