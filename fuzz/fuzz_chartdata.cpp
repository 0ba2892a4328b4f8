// Reads arbitrary bytes as a chart data string, checks what the parser
// gives, and draws the points as every series kind on a small picture, in 2D
// and turned in 3D, with a logarithmic axis: no value may hang or crash the
// painter.
#include "objects/props/chartprops.h"
#include "reports/chartpainter.h"

#include <QGuiApplication>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const pw::ChartDataStringResult r = pw::ParseChartDataString(text);
    const qsizetype lines = pw::ChartTextLines(text).size();
    if (r.errorLine < 0 || r.errorLine > lines)
        std::abort();
    if (r.points.size() != (r.errorLine ? r.errorLine - 1 : lines))
        std::abort();
    for (const pw::ChartPoint &p : r.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            std::abort();
    pw::TAuDBChartProps chart;
    chart.LeftAxis.Logarithmic = size % 2 == 1;
    chart.Orthogonal = size % 3 == 0;
    for (int kind = pw::stLine; kind <= pw::stPie; ++kind) {
        pw::TAuChartSeriesProps &s = *pw::AddChartSeries(chart, kind);
        s.DataString = text;
        s.common().MarksVisible = true;
    }
    pw::ChartValues values;
    for (int kind = pw::stLine; kind <= pw::stPie; ++kind)
        values.series.append(r.points);
    const QImage picture = pw::ChartPicture(chart, values, QSize(96, 64));
    if (picture.isNull())
        std::abort();
    return 0;
}
