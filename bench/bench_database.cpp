// A query of 100,000 rows opened in a data set and scrolled through as a
// bound grid does (every row fetched, the display text of every field read,
// the current record moved along), against the sqlite3 command-line program
// running the same query to /dev/null. Prints the ratio at the end
// (target: within 3x).

#include "database/dataset.h"
#include "database/datasetmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace pw;

namespace {

constexpr int kRows = 100000;
const char *kQuery = "SELECT * FROM orders ORDER BY id";

// Set in main before the benchmarks run.
QString g_file;

void makeDatabase(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_setup");
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT, city TEXT, "
           "amount REAL, qty INTEGER, placed TEXT)");
    // One transaction, so SQLite commits once rather than once per row.
    db.transaction();
    q.prepare("INSERT INTO orders VALUES (?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= kRows; ++i) {
        q.bindValue(0, i);
        q.bindValue(1, QStringLiteral("Customer %1").arg(i % 997));
        // Two rows in three are Oslo; i = 3 gives Bergen, i = 4 gives Oslo.
        q.bindValue(2, i % 3 ? QStringLiteral("Oslo") : QStringLiteral("Bergen"));
        q.bindValue(3, i * 1.25);
        q.bindValue(4, i % 17);
        // Day 1 + i % 28, padded to two digits: i = 8 gives 09, i = 28 gives 01.
        q.bindValue(5, QStringLiteral("2024-01-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        q.exec();
    }
    db.commit();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench_setup");
}

void BM_DataSetGridScroll(benchmark::State &st)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
    db.setDatabaseName(g_file);
    db.open();
    // The data set and model are built inside the loop, so opening the query is timed as well as
    // scrolling.
    for (auto _ : st) {
        DataSet ds;
        ds.setDatabase(db, true);
        ds.setQuery(QString::fromLatin1(kQuery), {});
        ds.setFormats({{"amount", "#,##0.00"}});
        ds.open();
        DataSetModel model(&ds);
        const int columns = model.columnCount();
        qint64 chars = 0;
        for (int row = 0;; ++row) {
            // At the last loaded row, fetch the next batch and try the same row again; stop only
            // when the model has nothing more to fetch.
            if (row >= model.rowCount()) {
                if (!model.canFetchMore({}))
                    break;
                model.fetchMore({});
                continue;
            }
            for (int c = 0; c < columns; ++c)
                chars += model.data(model.index(row, c), Qt::DisplayRole).toString().size();
            ds.next();
        }
        benchmark::DoNotOptimize(chars);
        // Any other count means not exactly all rows were scrolled, so the run is marked as
        // failed.
        if (model.rowCount() != kRows)
            st.SkipWithError("wrong row count");
    }
    db.close();
    st.SetItemsProcessed(st.iterations() * kRows);
}

void BM_Sqlite3Cli(benchmark::State &st)
{
    // Without the program there is nothing to compare against, so the benchmark is skipped.
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    if (sqlite3.isEmpty()) {
        st.SkipWithError("sqlite3 is not installed");
        return;
    }
    for (auto _ : st) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(sqlite3, {g_file, QString::fromLatin1(kQuery)});
        // Each iteration includes starting the process, and waits with no time limit for it to
        // end.
        p.waitForFinished(-1);
    }
    st.SetItemsProcessed(st.iterations() * kRows);
}

// Real time, because the sqlite3 work runs in a child process whose CPU time this process does not
// count.
BENCHMARK(BM_DataSetGridScroll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3Cli)->Unit(benchmark::kMillisecond)->UseRealTime();

class Reporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;
    // Keeps the per-iteration real time of each run by name, scaled by its unit's multiplier; both
    // benchmarks use milliseconds, so the ratio is unaffected.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            seconds[run.benchmark_name()] =
                run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_file = dir.filePath("orders.db");
    makeDatabase(g_file);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto &s = reporter.seconds;
    // UseRealTime adds the /real_time suffix to both names; e.g. 240 ms against 100 ms prints
    // 2.40, within target.
    const std::string ours = "BM_DataSetGridScroll/real_time", cli = "BM_Sqlite3Cli/real_time";
    if (s.count(ours) && s.count(cli) && s[cli] > 0)
        std::printf("\ndata set scrolled in a grid / sqlite3 to /dev/null = %.2f (target <= 3)\n",
                    s[ours] / s[cli]);
    return 0;
}
