/*
 * Creates the chart test data. addSalesTable writes a twelve-row sales table into an SQLite file.
 * addSalesChart adds to a page root a Sales table object, only once, and then a chart whose series
 * are picked by kind. Each kind reads from a different source: calculated groups, all records, a
 * data string or the current record. Objects are created and their properties cast through add and
 * props from reportfixture.h.
 */
#pragma once

// A small sales table and a page with charts over it: every series kind and
// every source type, for the chart tests and pictures.

#include "reportfixture.h"

#include "objects/props/chartprops.h"

namespace pw::charttest {

using reporttest::add;
using reporttest::props;

// Twelve sales over four regions and a year; one amount is NULL.
inline bool addSalesTable(const QString &file)
{
    // ok carries each step's result, so a failed step skips the later ones and the loop stops at
    // the first failed insert.
    bool ok = true;
    {
        // The inner block destroys db and q before removeDatabase releases the "chart-setup" name.
        // The table can go into a file that already holds the orders table.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "chart-setup");
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec("CREATE TABLE sales (id INTEGER PRIMARY KEY, region TEXT, sold TEXT, "
                          "amount REAL, cost REAL)");
        const char *regions[] = {"North", "South", "East", "West"};
        for (int i = 1; ok && i <= 12; ++i) {
            q.prepare("INSERT INTO sales VALUES (?, ?, ?, ?, ?)");
            q.addBindValue(i);
            // regions[i % 4] gives record 1 South, 2 West, 3 East and 4 North, so each region gets
            // three records.
            q.addBindValue(QString::fromLatin1(regions[i % 4]));
            // The month is zero-padded to two digits, e.g. record 3 is sold on "2024-03-15".
            q.addBindValue(QStringLiteral("2024-%1-15").arg(i, 2, 10, QLatin1Char('0')));
            // Record 5 gets a NULL amount. The others get 10 plus (i * 37) mod 50, e.g. record 1
            // gets 47 and record 2 gets 34, so amounts lie between 10 and 59.
            q.addBindValue(i == 5 ? QVariant() : QVariant(10.0 + (i * 37) % 50));
            // Cost is 5 plus (i * 13) mod 20, e.g. 18 for record 1.
            q.addBindValue(5.0 + (i * 13) % 20);
            ok = q.exec();
        }
    }
    QSqlDatabase::removeDatabase("chart-setup");
    return ok;
}

// Adds a series of the given kind through AddChartSeries and titles it; the caller sets its
// source.
inline TAuChartSeriesProps &series(TAuDBChartProps &chart, TSeriesType kind, const QString &title)
{
    TAuChartSeriesProps &s = *AddChartSeries(chart, kind);
    s.common().Title = title;
    return s;
}

// The table Sales and the chart "Chart" (the requested kinds over it); the
// chart is 480 x 300.
inline TAuDBChartProps &addSalesChart(TAuObject &root, const QList<TSeriesType> &kinds,
                                      const QString &name = QStringLiteral("Chart"))
{
    // The Sales table is added only once per root, so a second call (such as the "Pie" chart)
    // reuses it instead of adding a duplicate name.
    bool haveTable = false;
    for (const TAuObject &o : root.Objects)
        haveTable = haveTable || o.ObjectName == QStringLiteral("Sales");
    if (!haveTable) {
        auto &t = props<TAuDBTableProps>(add(root, otDBTable, "Sales"));
        t.DatabaseName = QStringLiteral("Shop");
        t.TableName = QStringLiteral("sales");
        t.IndexFieldNames = QStringLiteral("id");
        t.Active = true;
    }
    auto &chart = props<TAuDBChartProps>(add(root, otDBChart, name, 10, 10, 480, 300));
    chart.Title.Text = QStringLiteral("Sales of 2024");
    for (TSeriesType kind : kinds) {
        // Each kind gets its own source; a kind without a case adds no series.
        switch (kind) {
        case stBar: {
            TAuChartSeriesProps &s = series(chart, stBar, "Amount by region");
            s.DataSourceType = dstCalculated;
            s.DataSetName = QStringLiteral("Sales");
            // Groups records by region, sorted ascending, and sums amount per group; with the
            // table above, East comes first.
            s.common().XLabelsSource = QStringLiteral("#SORTASC#region");
            s.common().YValueSource = QStringLiteral("#SUM#amount");
            s.common().MarksVisible = true;
            s.common().MarksStyle = 0;
            break;
        }
        case stLine: {
            TAuChartSeriesProps &s = series(chart, stLine, "Amount");
            s.DataSourceType = dstDataSet;
            s.DataSetName = QStringLiteral("Sales");
            s.common().YValueSource = QStringLiteral("amount");
            // std::get reads the line settings out of the Settings variant and throws
            // std::bad_variant_access if the series holds another kind, so each case only touches
            // its own kind.
            std::get<TLineSeriesProps>(s.Settings).Pointer.Visible = true;
            break;
        }
        case stArea: {
            TAuChartSeriesProps &s = series(chart, stArea, "Cost");
            s.DataSourceType = dstDataSet;
            s.DataSetName = QStringLiteral("Sales");
            s.common().YValueSource = QStringLiteral("cost");
            break;
        }
        case stPoint: {
            TAuChartSeriesProps &s = series(chart, stPoint, "Typed");
            // No data set here: four x,y,label lines, each ended by CR LF; the fourth label is
            // "d".
            s.DataString = QStringLiteral("1,20,a\r\n4,35,b\r\n8,15,c\r\n11,42,d\r\n");
            std::get<TPointSeriesProps>(s.Settings).Pointer.Style = 1;
            break;
        }
        case stHBar: {
            TAuChartSeriesProps &s = series(chart, stHBar, "Current record");
            // Gives one point per field named in YValueSource, read from the data set's current
            // record.
            s.DataSourceType = dstSingleRecord;
            s.DataSetName = QStringLiteral("Sales");
            s.common().YValueSource = QStringLiteral("amount;cost");
            break;
        }
        case stPie: {
            TAuChartSeriesProps &s = series(chart, stPie, "Share");
            s.DataSourceType = dstCalculated;
            s.DataSetName = QStringLiteral("Sales");
            s.common().XLabelsSource = QStringLiteral("region");
            // Counts records per region; the pie settings below only change how it is drawn.
            s.common().YValueSource = QStringLiteral("#COUNT#id");
            s.common().MarksVisible = true;
            s.common().MarksStyle = 3;
            auto &pie = std::get<TPieSeriesProps>(s.Settings);
            pie.ExplodeBiggest = 15;
            pie.Circled = true;
            break;
        }
        }
    }
    return chart;
}

} // namespace pw::charttest
