// pwtool chart: a saved page's chart loaded from its sources and written as
// a picture, a PDF or its points, without a display.

#include "chartfixture.h"

#include "model/appstate.h"
#include "model/pagedata.h"
#include "storage/projectfile.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::charttest;

namespace {

// Outcome of one tool run: the exit code (-1 when the process did not exit normally) and the
// decoded standard output and error.
struct ToolRun
{
    int exitCode;
    QString out, err;
};

ToolRun runTool(const QStringList &args)
{
    QProcess p;
    // QT_QPA_PLATFORM and DISPLAY are removed, so the tool must work with no display set.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    p.start(PW_TOOL, args);
    // Waits up to two minutes for the tool.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Five kinds for "Chart"; save puts the pie into its own chart "Pie".
const QList<TSeriesType> kEveryKind = {stBar, stLine, stArea, stPoint, stHBar};

class ChartTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both tables go into one shop.db in the temporary folder: orders first, then sales.
        ASSERT_TRUE(reporttest::makeShopDatabase(m_dir.filePath("shop.db")));
        ASSERT_TRUE(addSalesTable(m_dir.filePath("shop.db")));
        AppState &s = App();
        s.Project = TAutoRunProject();
        s.DBConnections.clear();
        // The connection string names shop.db relatively; the project file is written into the
        // same folder.
        s.DBConnections.append(reporttest::shopConnection(".\\shop.db"));
        // "Charts" becomes Forms[0], the form that save stores the page into.
        s.Project.Forms.append().FormName = "Charts";
    }
    void TearDown() override
    {
        // Resets the global App state so the next test starts from an empty project.
        App().DBConnections.clear();
        App().Project = TAutoRunProject();
    }
    // The page holds "Chart" (the kinds given) and "Pie".
    QString save(const std::function<void(TAuDBChartProps &)> &change = {})
    {
        AppState &s = App();
        TPageData page;
        page.PanelObject->Properties = ObjectCodec().create(otPanel);
        TAuDBChartProps &chart = addSalesChart(*page.PanelObject, kEveryKind);
        addSalesChart(*page.PanelObject, {stPie}, "Pie");
        // change runs after both charts exist and before the page is stored, so it can edit any
        // series of "Chart".
        if (change)
            change(chart);
        const StorageContext ctx = DefaultStorageContext();
        const QString file = m_dir.filePath("charts.pwp");
        EXPECT_TRUE(StorePage(s.Project.Forms[0], page, 0xFFFFFF, ctx));
        EXPECT_TRUE(SaveProjectFile(s, file, {}, ctx));
        return file;
    }
    QTemporaryDir m_dir;
};

TEST_F(ChartTool, JsonGivesEverySeriesWithItsPoints)
{
    const QString file = save();
    const ToolRun r = runTool({"chart", file, "Charts", "Chart", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray series = QJsonDocument::fromJson(r.out.toUtf8()).object()["series"].toArray();
    ASSERT_EQ(series.size(), 5) << r.out.toStdString();
    QStringList kinds, titles;
    for (const QJsonValue &v : series) {
        kinds << v["kind"].toString();
        titles << v["title"].toString();
    }
    EXPECT_EQ(kinds, QStringList({"bar", "line", "area", "point", "hbar"}));
    EXPECT_EQ(titles[0], "Amount by region");
    // Sums per region, sorted by region; the NULL amount of record 5 counts nothing.
    const QJsonArray bars = series[0]["points"].toArray();
    ASSERT_EQ(bars.size(), 4);
    // Regions sort East, North, South, West; East holds records 3, 7 and 11: 21 + 19 + 17 = 57.
    EXPECT_EQ(bars.at(0)["label"].toString(), "East");
    double total = 0;
    for (const QJsonValue &p : bars)
        total += p["y"].toDouble();
    double expected = 0;
    // Same formula as addSalesTable; the total is 411.
    for (int i = 1; i <= 12; ++i)
        expected += i == 5 ? 0 : 10.0 + (i * 37) % 50;
    EXPECT_DOUBLE_EQ(total, expected);
    EXPECT_EQ(series[1]["points"].toArray().size(), 11); // NULL gives no point
    // Taken from the fourth data-string line, "11,42,d".
    EXPECT_EQ(series[3]["points"].toArray().at(3)["label"].toString(), "d");
    // The current record after the page loads is the first.
    const QJsonArray record = series[4]["points"].toArray();
    ASSERT_EQ(record.size(), 2);
    // Record 1: amount 47 comes first, then cost 18; the labels are the field names.
    EXPECT_EQ(record.at(0)["y"].toDouble(), 10.0 + 37 % 50);
    EXPECT_EQ(record.at(1)["label"].toString(), "cost");
}

TEST_F(ChartTool, WritesPicturesAndRefusesBadSizes)
{
    const QString file = save();
    const QString png = m_dir.filePath("chart.png");
    ToolRun r = runTool({"chart", file, "Charts", "Chart", "--out", png});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QImage image(png);
    // Without --size the picture takes the chart's own 480 x 300.
    EXPECT_EQ(image.size(), QSize(480, 300));
    r = runTool({"chart", file, "Charts", "Pie", "--out", png, "--size", "200x150"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QImage(png).size(), QSize(200, 150));

    const QString pdf = m_dir.filePath("chart.pdf");
    r = runTool({"chart", file, "Charts", "Chart", "--out", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Text stays text: the page uses a font.
    EXPECT_TRUE(bytes.contains("/Font")) << "no text in the PDF";

    // Zero, too large, non-numeric and negative sizes each end with exit code 1 and a message
    // naming the size.
    for (const char *size : {"0x100", "100x0", "16385x10", "axb", "-5x5"}) {
        r = runTool({"chart", file, "Charts", "Chart", "--out", png, "--size", size});
        EXPECT_EQ(r.exitCode, 1) << size;
        EXPECT_TRUE(r.err.contains("size")) << r.err.toStdString();
    }
    r = runTool({"chart", file, "Charts", "Nothing", "--json"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("no chart \"Nothing\"")) << r.err.toStdString();
}

TEST_F(ChartTool, DataStringErrorsGoToStandardError)
{
    const QString file = save([](TAuDBChartProps &chart) {
        // Series[3] is the point series; its second line has a non-numeric x.
        chart.Series[3].DataString = QStringLiteral("0,10,A\r\nx,1,B\r\n");
    });
    const ToolRun r = runTool({"chart", file, "Charts", "Chart", "--json"});
    // A data-string error is not fatal: exit code 0, the message goes to standard error, and only
    // the point before the bad line is kept.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Chart data error. (Line 2)")) << r.err.toStdString();
    const QJsonArray series = QJsonDocument::fromJson(r.out.toUtf8()).object()["series"].toArray();
    EXPECT_EQ(series[3]["points"].toArray().size(), 1);
}

} // namespace

namespace {

// Not run by default: saves the fixture project with the charts in 2D, in
// orthogonal 3D and turned in perspective to $PW_CHART_FIXTURE (a folder),
// for pictures made with pwtool chart.
TEST_F(ChartTool, DISABLED_SaveFixtureProject)
{
    const QString folder = qEnvironmentVariable("PW_CHART_FIXTURE");
    ASSERT_FALSE(folder.isEmpty());
    AppState &s = App();
    TPageData page;
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    // view 0 is 2D, 1 is orthogonal 3D, 2 is 3D in perspective. All views share rotation and
    // elevation; depth is 15 in 2D and 25 otherwise.
    const auto views = [](TAuDBChartProps &c, int view) {
        c.View3D = view > 0;
        c.Orthogonal = view == 1;
        c.Rotation = 330;
        c.Elevation = 340;
        c.Perspective = 40;
        c.Chart3DPercent = view ? 25 : 15;
    };
    const char *names[] = {"2D", "3D", "Turned"};
    for (int view = 0; view < 3; ++view) {
        views(addSalesChart(*page.PanelObject, {stBar, stLine, stArea, stPoint},
                            QStringLiteral("Chart") + names[view]),
              view);
        views(addSalesChart(*page.PanelObject, {stPie}, QStringLiteral("Pie") + names[view]), view);
        // One single-series chart per kind, named "Kind" plus the kind's number and the view name.
        for (TSeriesType kind : {stLine, stBar, stHBar, stArea, stPoint})
            views(addSalesChart(*page.PanelObject, {kind},
                                QStringLiteral("Kind%1%2").arg(int(kind)).arg(names[view])),
                  view);
    }
    const StorageContext ctx = DefaultStorageContext();
    // QFile::copy does not overwrite, so the target folder must not already hold shop.db.
    ASSERT_TRUE(QFile::copy(m_dir.filePath("shop.db"), folder + "/shop.db"));
    EXPECT_TRUE(StorePage(s.Project.Forms[0], page, 0xFFFFFF, ctx));
    EXPECT_TRUE(SaveProjectFile(s, folder + "/charts.pwp", {}, ctx));
}

} // namespace
