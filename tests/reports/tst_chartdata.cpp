// Chart sources: the data-string parser, the summary notations, reading data
// sets (SQLite and, when test.sh started one, PostgreSQL), the point
// operations and a stored chart of every kind.

#include "database/dataset.h"
#include "objects/props/chartprops.h"
#include "reports/chartdata.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace pw;

// Lets GoogleTest print QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Formats points as x/y/label joined by spaces, e.g. a point (1, 2, "") becomes "1/2/"; the tests
// compare these strings.
QString describe(const QList<ChartPoint> &points)
{
    QStringList out;
    for (const ChartPoint &p : points)
        out << QStringLiteral("%1/%2/%3").arg(p.x).arg(p.y).arg(p.label);
    return out.join(u' ');
}

TEST(ChartData, DataStrings)
{
    struct Case
    {
        const char *text;
        const char *points; // x/y/label, space separated
        int errorLine;
    };
    // The label is everything after the second comma, kept verbatim with its commas and spaces.
    // Spaces around the numbers are accepted. A missing or empty x or y fails.
    const Case cases[] = {
        {"1, 2", "1/2/", 0},
        {"1,2,Jan, 2024", "1/2/Jan, 2024", 0},
        {" 1 , 2 ,  padded label ", "1/2/  padded label ", 0},
        {",5", "", 1},
        {"7", "", 1},
        {"3,,x", "", 1},
        {"1,", "", 1},
        // The final line end of every default data string is no blank line.
        {"0,10,A\r\n1,20,B\r\n", "0/10/A 1/20/B", 0},
        {"0,10,A\n1,20,B\r2,30,C", "0/10/A 1/20/B 2/30/C", 0},
        {"0,10,A\r\n\r\n1,20,B\r\n", "0/10/A", 2},
        {"0,10,A\r\nx,1,B", "0/10/A", 2},
        {"", "", 0},
        {"\r\n", "", 1},
        {"2.5,-1e3,dot", "2.5/-1000/dot", 0},
        {"1,inf", "", 1},
        {"1,nan", "", 1},
        {"inf,1", "", 1},
        {"1,1e999", "", 1},
    };
    for (const Case &c : cases) {
        const ChartDataStringResult r = ParseChartDataString(QString::fromUtf8(c.text));
        EXPECT_EQ(describe(r.points), QString::fromUtf8(c.points)) << c.text;
        EXPECT_EQ(r.errorLine, c.errorLine) << c.text;
    }
    EXPECT_EQ(ChartDataErrorMessage(2), "Chart data error. (Line 2)");
}

TEST(ChartData, DecimalPointReadsInEveryLocale)
{
    // The default locale is restored before the checks, so a failed expectation cannot leave
    // German as the default for later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German uses a comma as decimal separator, yet the parser still reads '.'.
    const ChartDataStringResult r = ParseChartDataString("2.5,1.25,a\r\n");
    QLocale::setDefault(saved);
    EXPECT_EQ(describe(r.points), "2.5/1.25/a");
    EXPECT_EQ(r.errorLine, 0);
}

TEST(ChartData, DefaultDataStringGivesSevenPoints)
{
    const ChartDataStringResult r = ParseChartDataString(DefaultChartDataString());
    EXPECT_EQ(r.errorLine, 0);
    ASSERT_EQ(r.points.size(), 7);
    // Labels count from Label0, so the seventh point is Label6.
    EXPECT_EQ(r.points[6].label, "Label6");
}

TEST(ChartData, Notations)
{
    struct Case
    {
        const char *source, *function, *field;
    };
    const Case cases[] = {
        {"#SUM#Amount", "SUM", "Amount"},
        {"#avg#Net (EUR)", "AVG", "Net (EUR)"},
        {"#SORTDES#Name", "SORTDES", "Name"},
        {"Amount", "", "Amount"},
        {"#MONTH#", "MONTH", ""},
        {"#broken", "", "#broken"},
    };
    for (const Case &c : cases) {
        // The function is uppercased ("#avg#" gives "AVG"). A source without a second '#' is a
        // plain field name, and "#MONTH#" gives an empty field.
        const ChartNotation n = ParseChartNotation(c.source);
        EXPECT_EQ(n.function, c.function) << c.source;
        EXPECT_EQ(n.field, c.field) << c.source;
    }
}

TEST(ChartData, PointOperationsFindTheSeriesByTitle)
{
    TAuDBChartProps chart;
    // Titles match without regard to case: "costs" and "COSTS" both find "Costs".
    AddChartSeries(chart, stLine)->common().Title = "Sales";
    AddChartSeries(chart, stBar)->common().Title = "Costs";
    ChartValues values;
    EXPECT_TRUE(AddChartPoint(chart, values, "costs", 1, 2, "a"));
    EXPECT_TRUE(AddChartPoint(chart, values, "Costs", 2, 3, "b"));
    EXPECT_FALSE(AddChartPoint(chart, values, "Nothing", 1, 1, ""));
    // A NaN x is rejected and nothing is added.
    EXPECT_FALSE(AddChartPoint(chart, values, "Costs", NAN, 1, ""));
    // values holds one point list per chart series; the unmatched "Sales" list stays empty.
    ASSERT_EQ(values.series.size(), 2);
    EXPECT_TRUE(values.series[0].isEmpty());
    // Replaces by 0-based index: index 1 is the second point (2,3,b); index 2 is past the two
    // points and fails.
    EXPECT_TRUE(SetChartPoint(chart, values, "Costs", 1, 5, 6, "c"));
    EXPECT_FALSE(SetChartPoint(chart, values, "Costs", 2, 5, 6, "c"));
    EXPECT_EQ(describe(values.series[1]), "1/2/a 5/6/c");
    // Index -1 is rejected; index 0 removes the first point.
    EXPECT_FALSE(DeleteChartPoint(chart, values, "Costs", -1));
    EXPECT_TRUE(DeleteChartPoint(chart, values, "Costs", 0));
    EXPECT_EQ(describe(values.series[1]), "5/6/c");
    EXPECT_TRUE(ClearChartSeries(chart, values, "COSTS"));
    EXPECT_TRUE(values.series[1].isEmpty());
}

TEST(ChartData, StoredChartOfEveryKindRoundTrips)
{
    TAuDBChartProps chart;
    // Indexing Series by kind below relies on stLine being index 0, with six kinds up to stPie.
    for (int kind = stLine; kind <= stPie; ++kind) {
        TAuChartSeriesProps *s = AddChartSeries(chart, kind);
        s->common().Title = QStringLiteral("Kind %1").arg(kind);
        s->DataSetName = "Orders";
        // kind % 4 cycles through four source types.
        s->DataSourceType = TDataSourceType(kind % 4);
    }
    // 0.1 + 0.2 is not exactly 0.3, so comparing it after loading checks that the double is kept
    // bit for bit.
    std::get<TPieSeriesProps>(chart.Series[stPie].Settings).OtherSliceValue = 0.1 + 0.2;
    QByteArray bytes;
    {
        OutStream out(&bytes);
        ASSERT_TRUE(SaveDBChart(out, chart));
    }
    TAuDBChartProps loaded;
    InStream in(bytes);
    ASSERT_TRUE(LoadDBChart(in, loaded));
    // Loading consumes exactly the bytes that saving wrote.
    EXPECT_EQ(in.remaining(), 0);
    ASSERT_EQ(loaded.Series.size(), 6);
    for (int kind = stLine; kind <= stPie; ++kind) {
        EXPECT_EQ(loaded.Series[kind].seriesType(), kind);
        EXPECT_EQ(loaded.Series[kind].common().Title, QStringLiteral("Kind %1").arg(kind));
    }
    EXPECT_EQ(std::get<TPieSeriesProps>(loaded.Series[stPie].Settings).OtherSliceValue, 0.1 + 0.2);
    QByteArray again;
    {
        OutStream out(&again);
        ASSERT_TRUE(SaveDBChart(out, loaded));
    }
    // Saving the loaded chart gives identical bytes, so nothing is lost or reordered.
    EXPECT_EQ(again, bytes);
}

// --- Data sets ------------------------------------------------------------------

enum class Backend
{
    SQLite,
    PostgreSQL
};

class ChartDataSet : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        // PostgreSQL runs are skipped unless PW_TEST_PG_PORT is set.
        const bool pg = GetParam() == Backend::PostgreSQL;
        if (pg && qEnvironmentVariableIsEmpty("PW_TEST_PG_PORT"))
            GTEST_SKIP() << "no PostgreSQL server (PW_TEST_PG_* unset; ./test.sh starts one)";
        m_connection = QStringLiteral("chart-%1").arg(pg ? "pg" : "lite");
        // The table name carries the process id, so parallel runs against one PostgreSQL database
        // do not collide.
        m_table = QStringLiteral("chart_sales_%1").arg(QCoreApplication::applicationPid());
        QSqlDatabase db = QSqlDatabase::addDatabase(pg ? "QPSQL" : "QSQLITE", m_connection);
        if (pg) {
            db.setHostName(qEnvironmentVariable("PW_TEST_PG_HOST"));
            db.setPort(qEnvironmentVariable("PW_TEST_PG_PORT").toInt());
            db.setDatabaseName(qEnvironmentVariable("PW_TEST_PG_DATABASE"));
            db.setUserName(qEnvironmentVariable("PW_TEST_PG_USER"));
            db.setPassword(qEnvironmentVariable("PW_TEST_PG_PASSWORD"));
        } else {
            db.setDatabaseName(m_dir.filePath("chart.db"));
        }
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        // SQLite keeps times as text and PostgreSQL as TIMESTAMP; the same date groupings must
        // read both.
        const QString date = pg ? "TIMESTAMP" : "TEXT";
        const QString real = pg ? "DOUBLE PRECISION" : "REAL";
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, region TEXT, "
                                          "sold %2, amount %3, note TEXT)")
                               .arg(m_table, date, real)))
            << q.lastError().text().toStdString();
        // Two records without a usable amount: NULL and text.
        ASSERT_TRUE(q.exec(
            QStringLiteral("INSERT INTO %1 VALUES (1, 'North', '2024-01-15 10:00:00', 10, '1.5'), "
                           "(2, 'South', '2024-01-20 11:30:00', 4, 'x'), (3, 'North', '2024-02-03 "
                           "09:00:00', 6, NULL), (4, 'east', '2024-04-01 00:00:00', NULL, '2'), "
                           "(5, 'South', '2023-12-31 23:00:00', 1.5, '3')")
                .arg(m_table)))
            << q.lastError().text().toStdString();
        m_ds->setDatabase(db, false);
        m_ds->setTableName(m_table);
        // The dataset reads the table ordered by id.
        m_ds->setIndexFieldNames("id");
        ASSERT_TRUE(m_ds->open()) << m_ds->lastError().toStdString();
    }
    void TearDown() override
    {
        // The dataset is released first, so it no longer uses the connection when the table is
        // dropped and the name removed.
        m_ds.reset();
        if (QSqlDatabase::contains(m_connection)) {
            {
                QSqlDatabase db = QSqlDatabase::database(m_connection);
                // The temporary query and db end with this block, before removeDatabase.
                QSqlQuery(QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_table), db);
            }
            QSqlDatabase::removeDatabase(m_connection);
        }
    }

    // Builds a bare series with only the given source type and sources, reads it from m_ds, and
    // returns its describe form.
    QString read(TDataSourceType type, const QString &labels, const QString &x, const QString &y)
    {
        TAuChartSeriesProps s;
        s.DataSourceType = type;
        s.common().XLabelsSource = labels;
        s.common().XValueSource = x;
        s.common().YValueSource = y;
        return describe(ReadChartSeries(*m_ds, s));
    }

    QTemporaryDir m_dir;
    QString m_connection, m_table;
    std::unique_ptr<DataSet> m_ds = std::make_unique<DataSet>();
};

TEST_P(ChartDataSet, AllRecordsAndCurrentRecord)
{
    // moveTo(2) selects the third record (id 3), as the single-record read below shows.
    m_ds->moveTo(2);
    // No X field: the record number; NULL amounts give no point.
    EXPECT_EQ(read(dstDataSet, "region", "", "amount"),
              "0/10/North 1/4/South 2/6/North 4/1.5/South");
    // Text notes "1.5", "2" and "3" become numbers; "x" and NULL give no point; X comes from id.
    EXPECT_EQ(read(dstDataSet, "", "id", "note"), "1/1.5/ 4/2/ 5/3/");
    EXPECT_EQ(read(dstDataSet, "", "", "nothing"), "");
    // Reading all records leaves the current record where it was.
    EXPECT_EQ(m_ds->recNo(), 2);
    // One point per field of the current record; NULL and unknown fields none.
    EXPECT_EQ(read(dstSingleRecord, "", "", "id; amount;note;nothing"), "0/3/id 1/6/amount");
    m_ds->first();
    EXPECT_EQ(read(dstSingleRecord, "", "", "amount;note"), "0/10/amount 1/1.5/note");
}

TEST_P(ChartDataSet, CalculatedGroups)
{
    // Groups: North (ids 1 and 3), South (2 and 5) and east (4, whose amount is NULL).
    m_ds->moveTo(3);
    struct Case
    {
        const char *labels, *y, *points;
    };
    // Plain labels keep first-seen order. SUM, HIGH, LOW and AVG drop east, whose only amount is
    // NULL, but COUNT counts the record. A plain field sums like #SUM#. SORTASC puts "east" before
    // "North", so case is ignored. SORTDES on amount makes one group per value, with NULL last and
    // an empty label.
    const Case cases[] = {
        {"region", "#SUM#amount", "0/16/North 1/5.5/South"},
        {"region", "#COUNT#amount", "0/2/North 1/2/South 2/1/east"},
        {"region", "#HIGH#amount", "0/10/North 1/4/South"},
        {"region", "#LOW#amount", "0/6/North 1/1.5/South"},
        {"region", "#AVG#amount", "0/8/North 1/2.75/South"},
        {"region", "amount", "0/16/North 1/5.5/South"},
        {"#SORTASC#region", "#COUNT#id", "0/1/east 1/2/North 2/2/South"},
        {"#SORTDES#amount", "#COUNT#id", "0/1/10 1/1/6 2/1/4 3/1/1.5 4/1/"},
        {"#MONTH#sold", "#SUM#amount", "0/1.5/2023-12 1/14/2024-01 2/6/2024-02"},
        {"#YEAR#sold", "#COUNT#", "0/1/2023 1/4/2024"},
        {"#QUARTER#sold", "#SUM#id", "0/5/2023 Q4 1/6/2024 Q1 2/4/2024 Q2"},
        {"#WEEKDAY#sold", "#COUNT#", "0/2/Monday 1/2/Saturday 2/1/Sunday"},
        {"#DAY#sold", "#COUNT#",
         "0/1/2023-12-31 1/1/2024-01-15 2/1/2024-01-20 3/1/2024-02-03 "
         "4/1/2024-04-01"},
        {"#HOUR#sold", "#SUM#amount",
         "0/1.5/2023-12-31 23:00 1/10/2024-01-15 10:00 "
         "2/4/2024-01-20 11:00 3/6/2024-02-03 09:00"},
        {"#WEEK#sold", "#COUNT#", "0/1/2023-W52 1/2/2024-W03 2/1/2024-W05 3/1/2024-W14"},
        {"#MONTH#region", "#COUNT#", ""},
        {"", "#SUM#amount", "0/21.5/"},
        {"#NOPE#region", "#SUM#amount", ""},
        {"region", "#MEDIAN#amount", ""},
    };
    // Date groups come out in time order: 2023-12 leads though its record is last. HOUR cuts 11:30
    // to 11:00 and drops the NULL amount at midnight. WEEK uses ISO weeks, so Sunday 2023-12-31 is
    // 2023-W52. A date grouping on text gives nothing, no label gives one total of 21.5, and
    // unknown functions give nothing.
    for (const Case &c : cases)
        EXPECT_EQ(read(dstCalculated, c.labels, "", c.y), c.points) << c.labels << " " << c.y;
    // Calculated reads also leave the current record unchanged.
    EXPECT_EQ(m_ds->recNo(), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, ChartDataSet,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto &info) {
                             // Names each instance SQLite or PostgreSQL in the test names.
                             return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

} // namespace
