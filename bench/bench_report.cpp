// A 10,000-row report laid out and written to PDF, against the same rows
// drawn with QPdfWriter in a plain loop, in the same run (target: within 2x);
// and the time until the first page of the preview is there.

#include "database/dataset.h"
#include "objects/props/objectcodec.h"
#include "objects/props/reportitemprops.h"
#include "reports/reportengine.h"
#include "reports/reportexport.h"

#include "ratioreporter.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace pw;

namespace {

constexpr int kRows = 10000;
// Set by main to its temporary folder before any benchmark runs. The fixtures and outputs put
// their files there.
QTemporaryDir *g_dir = nullptr;

void makeDatabase(const QString &file)
{
    // A connection name of its own, kept apart from the fixtures' "bench" connection. It is
    // removed once the table is filled.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_setup");
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT, amount REAL)");
    // All 10,000 inserts go into one transaction with one prepared statement.
    db.transaction();
    q.prepare("INSERT INTO orders VALUES (?, ?, ?)");
    for (int i = 1; i <= kRows; ++i) {
        q.bindValue(0, i);
        // i % 997 repeats the names. For example, rows 1 and 998 both get "Customer 1".
        q.bindValue(1, QStringLiteral("Customer %1").arg(i % 997));
        q.bindValue(2, i * 1.25);
        q.exec();
    }
    db.commit();
    // The handle is released before removeDatabase, because Qt warns when a connection that is
    // removed is still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench_setup");
}

TAuObject &add(TAuObject &parent, TObjectType type, int left, int top, int width, int height)
{
    TAuObject &o = parent.Objects.append();
    o.ObjectType = type;
    o.Left = left;
    o.Top = top;
    o.Width = width;
    o.Height = height;
    o.Properties = ObjectCodec().create(type);
    return o;
}

// Page header, column header, a detail band of three fields, page footer.
void buildReport(TAuObject &report)
{
    report.ObjectType = otReport;
    report.Properties = ObjectCodec().create(otReport);
    static_cast<TAuReportProps &>(*report.Properties).DataSetName = "Orders";
    // Each band is a child of the report, 700 wide and placed at 0,0, and its band type is set in
    // its properties.
    auto band = [&](TQRBandType type, int height) -> TAuObject & {
        TAuObject &b = add(report, otRepBand, 0, 0, 700, height);
        static_cast<TAuRepBandProps &>(*b.Properties).BandType = type;
        return b;
    };
    static_cast<TAuRepLabelProps &>(
        *add(band(rbPageHeader, 30), otRepLabel, 10, 5, 300, 17).Properties)
        .Caption = "Orders";
    TAuObject &detail = band(rbDetail, 20);
    const char *fields[] = {"id", "customer", "amount"};
    // The three fields sit at x = 10, 160 and 310, each 140 wide, and are bound to id, customer
    // and amount.
    for (int i = 0; i < 3; ++i) {
        auto &p = static_cast<TAuRepDBTextProps &>(
            *add(detail, otRepDBText, 10 + i * 150, 2, 140, 17).Properties);
        p.DataSetName = "Orders";
        p.DataField = fields[i];
    }
    auto &page = static_cast<TAuRepSysDataProps &>(
        *add(band(rbPageFooter, 25), otRepSysData, 10, 4, 200, 17).Properties);
    page.Data = qrsPageNumber;
}

struct Fixture
{
    QSqlDatabase db;
    DataSet set;
    TAuObject report;
    Fixture()
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "bench");
        db.setDatabaseName(g_dir->filePath("orders.db"));
        db.open();
        set.setDatabase(db, true);
        set.setQuery("SELECT * FROM orders ORDER BY id", {});
        set.open();
        buildReport(report);
    }
    // The resolver ignores the name it is given and returns this fixture's set. It captures this,
    // so it must not outlive the fixture.
    ReportSources sources()
    {
        ReportSources s;
        s.dataSet = [this](const QString &) { return &set; };
        return s;
    }
};

void BM_ReportToPdf(benchmark::State &st)
{
    Fixture f;
    int pages = 0;
    for (auto _ : st) {
        ReportDocument doc;
        ReportEngine(f.report, f.sources()).run(doc);
        QString error;
        ExportReport(doc, ReportOutput::Pdf, g_dir->filePath("report.pdf"), &error);
        // Pages from the last iteration are shown as a counter next to the time.
        pages = int(doc.pages.size());
    }
    st.counters["pages"] = pages;
}

void BM_PlainPdfLoop(benchmark::State &st)
{
    Fixture f;
    for (auto _ : st) {
        QPdfWriter pdf(g_dir->filePath("plain.pdf"));
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&pdf);
        // 600 dpi / 96 = 6.25 device units per design pixel. The scale set on each page lets the
        // loop draw in 96-dpi coordinates.
        const qreal scale = pdf.resolution() / 96.0;
        QFont font("Tahoma");
        font.setPixelSize(11);
        // Starting at 1000 forces a page start on the first row (1000 + 20 > 1085). page == 0
        // skips the footer and newPage for that first page.
        int y = 1000;
        int page = 0;
        const int n = f.set.recordCount();
        for (int row = 0; row < n; ++row) {
            // Rows start at y = 68 and step 20 while y + 20 stays within 1085. That gives y = 68
            // to 1048, 50 rows per page, so 10,000 rows make 200 pages.
            if (y + 20 > 1085) {
                if (page > 0) {
                    p.drawText(QRectF(38 * scale, 1090 * scale, 200 * scale, 17 * scale),
                               QString::number(page));
                    pdf.newPage();
                }
                ++page;
                // The transform and font are set again for every page, then the page header is
                // drawn.
                p.resetTransform();
                p.scale(scale, scale);
                p.setFont(font);
                p.drawText(QRectF(48, 43, 300, 17), "Orders");
                y = 68;
            }
            for (int c = 0; c < 3; ++c)
                p.drawText(QRectF(48 + c * 150, y + 2, 140, 17), f.set.displayText(row, c));
            y += 20;
        }
        p.end();
    }
}

// The layout alone, without writing.
void BM_ReportLayout(benchmark::State &st)
{
    Fixture f;
    for (auto _ : st) {
        ReportDocument doc;
        ReportEngine(f.report, f.sources()).run(doc);
    }
}

void BM_FirstPreviewPage(benchmark::State &st)
{
    Fixture f;
    for (auto _ : st) {
        ReportSources s = f.sources();
        s.progress = [](int, int) { return false; }; // the first page is there: stop
        ReportDocument doc;
        ReportEngine(f.report, std::move(s)).run(doc);
    }
}

} // namespace

// Fixed iteration counts. Google Benchmark adds "/iterations:3" to the names, which is why main
// looks them up under that name.
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainPdfLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportLayout)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // Offscreen is set only when no platform is already chosen, so the environment can choose
    // another one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    // The database is built once, before any benchmark runs, so its setup is never timed.
    makeDatabase(dir.filePath("orders.db"));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double report = reporter.cpuSecondsOf("BM_ReportToPdf/iterations:3");
    const double plain = reporter.cpuSecondsOf("BM_PlainPdfLoop/iterations:3");
    if (report > 0 && plain > 0)
        std::printf("report to PDF / plain QPdfWriter loop: %.2fx (target: within 2x)\n",
                    report / plain);
    return 0;
}
