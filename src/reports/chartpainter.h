#pragma once

#include "reports/chartdata.h"

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace pw {

struct TAuDBChartProps;

// The chart painter: draws a chart's stored settings and its series' points
// on any paint device (a widget, a picture, a printer, a PDF). It keeps no
// state between calls and reads no widget, so pictures can be drawn on any
// thread.
void PaintChart(QPainter &painter, const QRectF &rect, const TAuDBChartProps &chart,
                const ChartValues &values);

// The chart as a picture of that size in device-independent pixels, drawn at
// the scale factor (2 for a HiDPI screen). A null picture for an empty size.
QImage ChartPicture(const TAuDBChartProps &chart, const ChartValues &values, QSize size,
                    qreal scale = 1.0);

// The chart at its own size (device-independent pixels), scaled to fit the
// page rectangle with its proportions kept and centred: printing and PDF.
// Everything stays vectors and text.
void PaintChartFitted(QPainter &painter, const QRectF &page, QSizeF chartSize,
                      const TAuDBChartProps &chart, const ChartValues &values);

// Largest side of a chart picture, in pixels.
constexpr int kMaxChartPictureSide = 16384;

// The points of the chart's data-string series (the others stay empty),
// stopping at each series' first bad line. errorSeries and errorLine, when
// given, receive the first series with a bad line and the line (-1 and 0
// when every string is good).
ChartValues DataStringValues(const TAuDBChartProps &chart, int *errorSeries = nullptr,
                             int *errorLine = nullptr);

} // namespace pw
