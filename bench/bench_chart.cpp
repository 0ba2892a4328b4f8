// A 100,000-row table read into a line series and drawn to a 1920 x 1080
// picture by our chart painter, against filling a Qt Charts line series from
// a ready list of points and drawing it at the same size, in the same run
// (target: at most 1.0, our painter no slower).

#include "database/dataset.h"
#include "objects/props/chartprops.h"
#include "reports/chartpainter.h"

#include "ratioreporter.h"

#include <QApplication>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

using namespace pw;

namespace {

constexpr int kRows = 100000;
const QSize kSize(1920, 1080);
// Set by main to its local directory, which lives until main returns.
QTemporaryDir *g_dir = nullptr;

double valueOf(int i)
{
    // Same curve for both benchmarks: a sine of height 100 plus a sawtooth of 0..36, so values
    // stay in -100..136; i = 36 gives about 7.2 + 36 = 43.2.
    return std::sin(i / 500.0) * 100 + (i % 37);
}

void makeDatabase(const QString &file)
{
    // A connection name of its own, removed again at the end, apart from the one BM_OurChart
    // opens.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_setup");
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec("CREATE TABLE samples (id INTEGER PRIMARY KEY, t REAL, v REAL)");
    // One transaction makes SQLite commit once rather than once per insert.
    db.transaction();
    q.prepare("INSERT INTO samples VALUES (?, ?, ?)");
    for (int i = 0; i < kRows; ++i) {
        // Ids run 1..kRows and t runs 0..kRows-1, the same x values BM_QtCharts uses.
        q.bindValue(0, i + 1);
        q.bindValue(1, double(i));
        q.bindValue(2, valueOf(i));
        q.exec();
    }
    db.commit();
    // The last handle is dropped before removeDatabase, which otherwise reports the connection as
    // still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench_setup");
}

void BM_OurChart(benchmark::State &st)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
    db.setDatabaseName(g_dir->filePath("samples.db"));
    db.open();
    {
        DataSet set;
        set.setDatabase(db, true);
        set.setTableName("samples");
        set.open();
        set.recordCount(); // the table as a page holds it once it is open
        TAuDBChartProps chart;
        chart.View3D = false;
        chart.Title.Text = "Samples";
        TAuChartSeriesProps &s = *AddChartSeries(chart, stLine);
        s.DataSourceType = dstDataSet;
        s.common().XValueSource = "t";
        s.common().YValueSource = "v";
        qint64 points = 0;
        // Only reading the series and painting are timed; the open data set and the chart props
        // are reused.
        for (auto _ : st) {
            ChartValues values;
            values.series.append(ReadChartSeries(set, s));
            const QImage image = ChartPicture(chart, values, kSize);
            // Averaged per iteration below, so the points counter shows how many rows each drawing
            // used.
            points += values.series[0].size();
            benchmark::DoNotOptimize(image.constBits());
        }
        st.counters["points"] = double(points) / double(st.iterations());
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench");
}

void BM_QtCharts(benchmark::State &st)
{
    // Built before the loop, so only filling the series and drawing are timed.
    QList<QPointF> points;
    points.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        points.append(QPointF(i, valueOf(i)));
    for (auto _ : st) {
        QGraphicsScene scene;
        // The scene owns the chart and the chart owns the series, so both are deleted with the
        // scene each iteration.
        auto *chart = new QChart;
        auto *series = new QLineSeries;
        series->replace(points);
        chart->addSeries(series);
        chart->createDefaultAxes();
        chart->setTitle("Samples");
        scene.addItem(chart);
        chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(kSize)));
        QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Equal source and target rectangles render the scene at 1:1, without scaling.
        scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(kSize)),
                     QRectF(QPointF(0, 0), QSizeF(kSize)));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_OurChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtCharts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen only when the variable is unset or empty, so a platform chosen by the caller is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    makeDatabase(dir.filePath("samples.db"));
    RatioReporter reporter;
    RunInterleaved(argc, argv, reporter);
    // Medians of the CPU time, robust on a busy machine.
    const double ours = reporter.cpuSecondsOf("BM_OurChart");
    const double theirs = reporter.cpuSecondsOf("BM_QtCharts");
    // Printed only with both times positive; e.g. 40 ms ours against 50 ms Qt Charts prints 0.80,
    // within target.
    if (ours > 0 && theirs > 0)
        std::printf("\nchart of %d rows at %dx%d, CPU time: ours / Qt Charts = %.2f (target <= "
                    "1.0)\n",
                    kRows, kSize.width(), kSize.height(), ours / theirs);
    return 0;
}
