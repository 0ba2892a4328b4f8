#pragma once

// Shared by the chart painter's files: the 3D projection, axis scales and the
// prepared series.

#include "objects/props/chartprops.h"
#include "reports/chartdata.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace pw::chartpaint {

// A stored colour; system colours read the palette only on the GUI thread
// (pictures for web sessions are drawn elsewhere) and otherwise take their
// usual light-theme values.
QColor color(TColor c);
QColor autoColor(int index);
QFont font(const TFont &f, qreal scale);
QPen pen(const TChartPen &p, qreal scale, QColor overrideColor = QColor());
// Brush styles: 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 forward
// diagonal, 5 backward diagonal, 6 cross, 7 diagonal cross.
QBrush brush(int style, const QColor &c);

// Where chart space goes on the device. x and y are device coordinates of the
// front plane; z runs from 0 (front) to depth (back). Without 3D, z is
// ignored; orthogonal 3D shifts the back up and to the right; otherwise the
// plot box is turned by rotation, elevation and tilt and seen in perspective.
struct Projection
{
    bool view3D = false;
    bool orthogonal = true;
    double depth = 0;
    double zoom = 1;
    QPointF offset;
    QPointF centre; // of the plot box's front face
    double cz = 0;  // middle of the depth
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double distance = 0; // eye distance; 0: no perspective

    QPointF map(double x, double y, double z) const;
    QPolygonF quad(const QPointF &a, const QPointF &b, double z0, double z1) const;
};

// One axis: the range of values and where they go along the plot.
struct AxisScale
{
    bool used = false;
    bool horizontal = true;
    double min = 0, max = 1;
    bool log = false;
    bool inverted = false;
    double from = 0, to = 1; // device coordinates of min and max
    bool dateTime = false;

    double pos(double v) const;
    bool canShow(double v) const { return std::isfinite(v) && (!log || v > 0); }
};

// Tick values for an axis: bounded by the pixels available, whatever the
// stored increment, and only values a logarithmic axis can show.
QList<double> axisTicks(const AxisScale &s, const TChartAxis &a, double minSpacingPx);

struct SeriesView
{
    int index = 0; // in the chart
    const TAuChartSeriesProps *props = nullptr;
    QList<ChartPoint> points;
    QColor color;
    QList<double> base;          // stacked series: the value each point starts from
    QList<double> top;           // and where it ends (the drawn value)
    int slot = 0, slotCount = 1; // side-by-side bars
    double z0 = 0, z1 = 0;       // depth range of the series
    int horiz = 1, vert = 0;     // axes: 0 top / 1 bottom, 0 left / 1 right
};

struct Frame
{
    Frame(QPainter &painter, const TAuDBChartProps &c) : p(painter), chart(c) {}
    QPainter &p;
    const TAuDBChartProps &chart;
    qreal scale = 1; // fonts and pens (zoom of texts)
    Projection proj;
    QRectF plot;                   // front plane
    QRectF bounds;                 // the whole chart
    std::array<AxisScale, 4> axes; // left, right, top, bottom
    QList<SeriesView> series;

    const AxisScale &xAxisOf(const SeriesView &s) const;
    const AxisScale &yAxisOf(const SeriesView &s) const;
    QPointF point(const SeriesView &s, double x, double y, double z) const;
};

enum AxisIndex
{
    LeftAxis,
    RightAxis,
    TopAxis,
    BottomAxis
};
const TChartAxis &axisProps(const TAuDBChartProps &chart, int index);

// Point colours: each point its own automatic colour when the series says
// so (pies always), else the series colour.
QColor pointColor(const SeriesView &s, int i);
// The text of a point's mark by the series' marks style.
QString markText(const SeriesView &s, int i, double total);
void drawMark(Frame &f, const SeriesView &s, const QString &text, QPointF anchor,
              QPointF direction);
void drawPointer(QPainter &p, const TChartPointer &ptr, QPointF at, const QColor &c, qreal scale,
                 bool view3D);

void drawSeries(Frame &f, const SeriesView &s);
void drawPies(Frame &f, const QRectF &area);

} // namespace pw::chartpaint
