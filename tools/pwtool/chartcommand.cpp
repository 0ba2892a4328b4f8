/*
 * Renders one chart object of a built project's page, either as a PNG or PDF picture or as its
 * series points in JSON. The command line is checked first, then the page is opened through
 * OpenBuiltPage. Its objects are moved into a headless host so the chart can be found by name, and
 * each series is loaded from the data sets the host's databases prepare. Usage errors return 2 so
 * the caller can print usage; other failures print a message and return 1.
 */
#include "chartcommand.h"

#include "builtpage.h"
#include "database/dataset.h"
#include "database/generalform.h"
#include "database/headlessdatabase.h"
#include "engine/headlesshost.h"
#include "engine/targets.h"
#include "model/appstate.h"
#include "model/pagedata.h"
#include "model/runsession.h"
#include "objects/props/chartprops.h"
#include "objects/props/objectcodec.h"
#include "reports/chartpainter.h"
#include "storage/projectfile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

namespace pw {

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "pwtool: %s\n", qPrintable(message));
    return 1;
}

// Indexed by seriesType(), so the names follow the order of its values.
const char *const kKinds[] = {"line", "bar", "hbar", "area", "point", "pie"};

QJsonObject pointsJson(const TAuDBChartProps &chart, const ChartValues &values)
{
    QJsonArray series;
    // Iterates the chart's series rather than the loaded values; value(i) gives an empty list when
    // nothing was loaded for a series, so every series appears in the output.
    for (int i = 0; i < chart.Series.size(); ++i) {
        QJsonArray points;
        for (const ChartPoint &p : values.series.value(i))
            points.append(QJsonObject{{"x", p.x}, {"y", p.y}, {"label", p.label}});
        series.append(QJsonObject{{"title", chart.Series[i].common().Title},
                                  {"kind", kKinds[chart.Series[i].seriesType()]},
                                  {"points", points}});
    }
    return QJsonObject{{"series", series}};
}

// The page is sized in points from the pixel size at 96 per inch, so 800x600 pixels become 600x450
// points; with resolution 96 and no margins the painter's area is again the pixel size.
bool writePdf(const QString &out, QSize size, const TAuDBChartProps &chart,
              const ChartValues &values)
{
    QPdfWriter pdf(out);
    pdf.setResolution(96);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QSizeF(size.width() * 72.0 / 96, size.height() * 72.0 / 96),
                              QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    PaintChartFitted(painter, QRectF(0, 0, pdf.width(), pdf.height()), QSizeF(size), chart, values);
    return painter.end();
}

} // namespace

int RunChartCommand(const QStringList &args)
{
    if (args.size() < 5)
        return 2;
    const QString file = args.at(2), pageName = args.at(3), objectName = args.at(4);
    QString out, sizeText;
    bool json = false;
    for (int i = 5; i < args.size(); ++i) {
        if (args.at(i) == "--out" && i + 1 < args.size())
            out = args.at(++i);
        else if (args.at(i) == "--size" && i + 1 < args.size())
            sizeText = args.at(++i);
        else if (args.at(i) == "--json")
            json = true;
        else
            return 2;
    }
    // Exactly one of --out and --json is required; giving both or neither returns 2.
    if (out.isEmpty() == !json)
        return 2;
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (!json && suffix != "png" && suffix != "pdf")
        return fail(QStringLiteral("the picture must be a .png or .pdf file"));
    QSize size;
    if (!sizeText.isEmpty()) {
        // "640x480" or "640X480" splits into two numbers; anything else leaves an ok flag false
        // and fails with the size message.
        const QStringList wh = sizeText.toLower().split(u'x');
        bool okW = false, okH = false;
        if (wh.size() == 2)
            size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
        if (!okW || !okH || size.width() < 1 || size.height() < 1 ||
            size.width() > kMaxChartPictureSide || size.height() > kMaxChartPictureSide)
            return fail(QStringLiteral("the size must be WxH with sides from 1 to %1")
                            .arg(kMaxChartPictureSide));
    }

    AppState &state = App();
    const StorageContext ctx = DefaultStorageContext();
    TPageData page;
    int pageIndex = -1;
    if (const QString error = OpenBuiltPage(file, pageName, ctx, page, pageIndex); !error.isEmpty())
        return fail(error);

    RunSession session(state);
    HeadlessHost host(session, pageIndex);
    // The page's properties and objects are moved into the host's root, leaving the page's panel
    // empty, so the chart is looked up through host.root from here on.
    host.root.Properties = std::move(page.PanelObject->Properties);
    host.root.Objects = std::move(page.PanelObject->Objects);
    TAuObject *object = FindPageObject(&host.root, objectName, host.scriptType());
    const auto *chart =
        object ? dynamic_cast<const TAuDBChartProps *>(object->Properties.get()) : nullptr;
    if (!chart)
        return fail(QStringLiteral("page \"%1\" has no chart \"%2\"").arg(pageName, objectName));
    // Without --size the object's own width and height are used, each raised to at least 1 pixel.
    if (size.isEmpty())
        size = QSize(std::max(1, object->Width), std::max(1, object->Height));

    TGeneralForm::instance();
    HeadlessDatabase databases(host);
    databases.prepare();
    // Maps a data set name to the data set the prepared databases hold, or null when none has that
    // name.
    const ChartDataSets dataSets = [&](const QString &name) -> DataSet * {
        DataSetObject *d = databases.dataSetObject(name);
        return d ? &d->dataSet() : nullptr;
    };
    ChartValues values;
    for (const TAuChartSeriesProps &series : chart->Series) {
        int errorLine = 0;
        values.series.append(LoadChartSeries(series, dataSets, &errorLine));
        // A series with a load error still adds what LoadChartSeries returned, and the error is
        // reported as information without stopping the run.
        if (errorLine)
            std::fprintf(stderr, "pwtool: Information: %s\n",
                         qPrintable(ChartDataErrorMessage(errorLine)));
    }

    if (json) {
        const QByteArray text =
            QJsonDocument(pointsJson(*chart, values)).toJson(QJsonDocument::Indented);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    if (suffix == "pdf") {
        if (!writePdf(out, size, *chart, values))
            return fail(QStringLiteral("\"%1\" cannot be written").arg(out));
        return 0;
    }
    const QImage picture = ChartPicture(*chart, values, size);
    if (picture.isNull() || !picture.save(out, "PNG"))
        return fail(QStringLiteral("\"%1\" cannot be written").arg(out));
    return 0;
}

} // namespace pw
