#pragma once

#include "objects/widgets/control.h"
#include "reports/chartdata.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace pw {

class DataSet;
struct TAuDBChartProps;

// A chart object: its series drawn by the chart painter. On the design
// surface and before the page binds it, data-string series show their
// points and the others are empty. Once bound, every series reads its
// source; single-record series follow the current record and the others
// re-read when their data set's data change.
class TAuDBChart : public QWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBChart(QWidget *parent = nullptr);
    ~TAuDBChart() override;

    // Binds the series to the page's data sets and loads every series.
    // web: a running web application shows no message for a bad data string.
    void loadData(const ChartDataSets &dataSets, bool web = false);
    // Reloads one series from its source.
    void loadSeries(int index);

    const ChartValues &values() const { return m_values; }
    // The chart at that size without a window (pictures, reports, the web).
    QImage picture(QSize size, qreal scale = 1.0) const;

    // The point operations of the chart methods: the series found by its
    // title (any letter case). False, nothing changed, for an unknown title
    // or point index.
    bool addPoint(const QString &series, double x, double y, const QString &label,
                  TColor color = clNone);
    bool deletePoint(const QString &series, int index);
    bool clearSeries(const QString &series);
    bool setPoint(const QString &series, int index, double x, double y, const QString &label);

protected:
    void paintEvent(QPaintEvent *event) override;
    void doApply() override;

private:
    const TAuDBChartProps *chart() const;
    void watch(DataSet *dataSet);
    // Re-reads the series of a data set: only the single-record ones when
    // just the current record moved.
    void dataSetChanged(DataSet *dataSet, bool onlyCurrentRecord);
    void flushPending();

    ChartValues m_values;
    ChartDataSets m_dataSets;
    bool m_bound = false;
    bool m_web = false;
    QHash<DataSet *, QPointer<DataSet>> m_watched;
    QSet<int> m_pending;
    bool m_flushQueued = false;
};

} // namespace pw
