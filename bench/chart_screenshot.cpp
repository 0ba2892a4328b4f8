// Shows a page with four charts bound to a table (2D, orthogonal 3D, turned
// in perspective, a 3D pie), for a screenshot of the display
// (bench/chart_screenshot.sh). Ends by itself after a few seconds.
#include "database/generalform.h"
#include "engine/executor.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/chartprops.h"
#include "objects/props/connectionprops.h"
#include "objects/props/dbprops.h"
#include "objects/props/objectcodec.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

using namespace pw;

namespace {

// Appends a child of root with the given type, name and rectangle, gives it the codec's defaults
// for that type, and returns it so the caller can cast Properties to the concrete props class.
TAuObject &add(TAuObject &root, TObjectType type, const QString &name, QRect r)
{
    TAuObject &o = root.Objects.append();
    o.ObjectType = type;
    o.ObjectName = name;
    o.Left = r.x();
    o.Top = r.y();
    o.Width = r.width();
    o.Height = r.height();
    o.Properties = ObjectCodec().create(type);
    return o;
}

// Adds a series of the given kind to chart c, sets its title, and binds it to the dataset named
// Sales, the name of the table object, with the given label and value sources.
TAuChartSeriesProps &series(TAuDBChartProps &c, TSeriesType kind, const QString &title,
                            TDataSourceType source, const QString &labels, const QString &y)
{
    TAuChartSeriesProps &s = *AddChartSeries(c, kind);
    s.common().Title = title;
    s.DataSourceType = source;
    s.DataSetName = QStringLiteral("Sales");
    s.common().XLabelsSource = labels;
    s.common().YValueSource = y;
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    {
        // A separate connection named setup creates and fills sales.db in the temporary folder.
        // The block ends db and q before removeDatabase, so no handle to that connection is still
        // alive.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
        db.setDatabaseName(dir.filePath("sales.db"));
        db.open();
        QSqlQuery q(db);
        q.exec("CREATE TABLE sales (id INTEGER PRIMARY KEY, region TEXT, sold TEXT, amount REAL, "
               "cost REAL)");
        const char *regions[] = {"North", "South", "East", "West"};
        // 24 rows. The region is regions[i % 4], so row 1 is South and row 4 North. The month is
        // (i - 1) % 12 + 1, zero-padded, so rows 1 and 13 share 2024-01-10. For i = 1, amount is
        // 20 + 37 = 57 and cost is 10 + 13 = 23.
        for (int i = 1; i <= 24; ++i)
            q.exec(QStringLiteral("INSERT INTO sales VALUES (%1, '%2', '2024-%3-10', %4, %5)")
                       .arg(i)
                       .arg(regions[i % 4])
                       .arg((i - 1) % 12 + 1, 2, 10, QLatin1Char('0'))
                       .arg(20 + (i * 37) % 60)
                       .arg(10 + (i * 13) % 30));
    }
    QSqlDatabase::removeDatabase("setup");
    AppState &s = App();
    s.IsDesigner = false;
    // ProgramFolder is the folder that holds sales.db; the connection below names that file by a
    // relative path.
    s.ProgramFolder = dir.path();
    auto connection = std::make_unique<TAuDBConnectionProps>();
    connection->DBConnectionName = "Shop";
    connection->DBConnectionType = dctAccess;
    connection->DBConnectionString = ".\\sales.db";
    connection->DBConnected = true;
    s.DBConnections.append(std::move(connection));
    TGeneralForm form;

    TPageData page;
    page.Caption = QStringLiteral("Sales");
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    TAuObject &root = *page.PanelObject;
    // The table object is named Sales to match the series' DataSetName. It reads the sales table
    // through the Shop connection and is active from the start.
    auto &table = dynamic_cast<TAuDBTableProps &>(
        *add(root, otDBTable, "Sales", QRect(0, 0, 24, 24)).Properties);
    table.DatabaseName = "Shop";
    table.TableName = "sales";
    table.IndexFieldNames = "id";
    table.Active = true;
    // Adds a DBChart in r whose title text is its object name.
    const auto chart = [&](const QString &name, QRect r) -> TAuDBChartProps & {
        auto &c = dynamic_cast<TAuDBChartProps &>(*add(root, otDBChart, name, r).Properties);
        c.Title.Text = name;
        return c;
    };
    // The four charts form a 2×2 grid of 600×360 cells at x 10 and 620 and y 10 and 380. The last
    // cell ends at 1220 × 740, inside the 1232×752 host window.
    TAuDBChartProps &flat = chart("Sales by month", QRect(10, 10, 600, 360));
    flat.View3D = false;
    series(flat, stBar, "Amount", dstCalculated, "#MONTH#sold", "#SUM#amount");
    series(flat, stLine, "Cost", dstCalculated, "#MONTH#sold", "#SUM#cost");
    flat.LeftAxis.TitleCaption = "Amount";
    TAuDBChartProps &boxes = chart("Regions (3D)", QRect(620, 10, 600, 360));
    auto &bars = series(boxes, stBar, "Amount", dstCalculated, "#SORTASC#region", "#SUM#amount");
    bars.common().MarksVisible = true;
    bars.common().MarksStyle = 0;
    series(boxes, stArea, "Cost", dstCalculated, "#SORTASC#region", "#SUM#cost");
    TAuDBChartProps &turned = chart("Turned, in perspective", QRect(10, 380, 600, 360));
    // The turned chart has orthogonal projection switched off and the four view settings below
    // set.
    turned.Orthogonal = false;
    turned.Rotation = 330;
    turned.Elevation = 340;
    turned.Perspective = 40;
    turned.Chart3DPercent = 30;
    auto &cyl = series(turned, stBar, "Amount", dstCalculated, "#QUARTER#sold", "#SUM#amount");
    // std::get throws std::bad_variant_access unless Settings holds the alternative named; the
    // same applies to the line and pie settings below.
    std::get<TBarSeriesProps>(cyl.Settings).BarStyle = 3;
    auto &points = series(turned, stLine, "Cost", dstCalculated, "#QUARTER#sold", "#SUM#cost");
    std::get<TLineSeriesProps>(points.Settings).Pointer.Visible = true;
    TAuDBChartProps &pie = chart("Share of records", QRect(620, 380, 600, 360));
    // The pie's labels come from the plain region field, and its values count ids.
    auto &slices = series(pie, stPie, "Records", dstCalculated, "region", "#COUNT#id");
    slices.common().MarksVisible = true;
    slices.common().MarksStyle = 3;
    std::get<TPieSeriesProps>(slices.Settings).ExplodeBiggest = 20;
    std::get<TPieSeriesProps>(slices.Settings).Circled = true;

    TAutoRunForm host(App(), PageExecutor());
    host.LoadPageData(std::move(page), false);
    host.setGeometry(20, 20, 1232, 752);
    host.show();
    // The program quits after 8,000 ms, long enough for the external screenshot, with no user
    // action.
    QTimer::singleShot(8000, &app, &QApplication::quit);
    return app.exec();
}
