/*
 * Paints a chart, described by its stored properties and point values, onto a QPainter, and wraps
 * that for fitted printing and for images. PaintChart drives the work: background, title and foot,
 * series preparation (sorting and stacking), legend placement, then either the pie layout or the
 * axis layout. In the axis layout, fitAxes fixes each axis's value range, and two passes of ticks
 * and labels size the plot. The 3D projection is set up from the final plot before walls, grid,
 * series and axes are drawn, and the legend is drawn last. All of these steps share one Frame
 * holding the painter, plot box, projection, axes and prepared series.
 */
#include "reports/chartpainter.h"

#include "common/graphics.h"
#include "database/fieldformat.h"
#include "reports/chartpaint_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace pw {

namespace chartpaint {

// Non-negative values go through ToQColor. A negative value, a system colour, is converted there
// only when an application exists and this is its thread. Otherwise the low byte picks a fixed
// light-theme value, and any index not listed gives black.
QColor color(TColor c)
{
    if (c == clNone)
        return QColor(Qt::transparent);
    const QCoreApplication *app = QCoreApplication::instance();
    if (c >= 0 || (app && QThread::currentThread() == app->thread()))
        return ToQColor(c);
    switch (c & 0xFF) {
    case sciWindow:
        return QColor(Qt::white);
    case sciBtnFace:
        return QColor(0xF0, 0xF0, 0xF0);
    case sciBtnShadow:
        return QColor(0xA0, 0xA0, 0xA0);
    default:
        return QColor(Qt::black);
    }
}

QColor autoColor(int index)
{
    // Fifteen fixed colours, used in turn by series or point index.
    static constexpr QRgb palette[] = {0xFF0000, 0x00A000, 0xFFD000, 0x0000FF, 0xFF00FF,
                                       0x008080, 0x000080, 0x800000, 0x00FF00, 0x808000,
                                       0x800080, 0x808080, 0x00FFFF, 0xFF8000, 0x000000};
    constexpr int n = int(std::size(palette));
    // The double modulo also wraps negative indices: with n = 15, index 16 gives entry 1 and index
    // -1 gives ((-1 % 15) + 15) % 15 = 14, the last entry.
    return QColor::fromRgb(palette[((index % n) + n) % n]);
}

QFont font(const TFont &f, qreal scale)
{
    // An empty font name falls back to a generic family.
    QFont q(f.Name.isEmpty() ? QStringLiteral("Sans Serif") : f.Name);
    // Sizes are points at 96 dots per inch: pixels keep charts the same on
    // every device (a printer's painter is scaled to match).
    const double px = f.Size < 0 ? -double(f.Size) : (f.Size == 0 ? 8 : f.Size) * 96.0 / 72.0;
    // A negative size is taken as pixels directly, zero means 8 points, and a positive size is
    // points. For example, Size 12 becomes 16 px, and with a text zoom of 1.5 becomes 24 px.
    // Pixels are clamped to 1..400 before the zoom, and the result is never below 1.
    q.setPixelSize(std::max(1, int(std::lround(std::clamp(px, 1.0, 400.0) * scale))));
    // Each style flag is tested separately, so any combination of bold, italic, underline and
    // strike-out can apply.
    q.setBold(f.Style & TFont::fsBold);
    q.setItalic(f.Style & TFont::fsItalic);
    q.setUnderline(f.Style & TFont::fsUnderline);
    q.setStrikeOut(f.Style & TFont::fsStrikeOut);
    return q;
}

QPen pen(const TChartPen &p, qreal scale, QColor overrideColor)
{
    // Style 5 means clear, so it gives no pen at all rather than an invisible line.
    if (!p.Visible || p.Style == 5)
        return QPen(Qt::NoPen);
    // A valid override colour, as used for series-coloured lines, replaces the stored one.
    QPen q(overrideColor.isValid() ? overrideColor : color(p.Color));
    // Widths are clamped to 0..50 before zooming; a width of 0 is a cosmetic one-pixel pen in Qt.
    q.setWidthF(std::clamp<double>(p.Width, 0, 50) * scale);
    // 0 solid, 1 dash, 2 dot, 3 dash dot, 4 dash dot dot, 5 clear.
    static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine};
    // Styles 0..4 index the table in order.
    q.setStyle(p.Style < 5 ? styles[p.Style] : Qt::SolidLine);
    return q;
}

QBrush brush(int style, const QColor &c)
{
    static constexpr Qt::BrushStyle styles[] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Values outside 0..7 fall back to a solid fill.
    return QBrush(c, style >= 0 && style < 8 ? styles[style] : Qt::SolidPattern);
}

QPointF Projection::map(double x, double y, double z) const
{
    // Flat charts use the front-plane coordinates unchanged, whatever z is.
    if (!view3D)
        return {x, y};
    if (orthogonal) {
        // Depth shifts a point right and up by the same amount, so (100, 200) at z 30 becomes
        // (130, 170). That is then scaled about the centre by the zoom and moved by the offset.
        const QPointF p(x + z, y - z);
        return centre + (p - centre) * zoom + offset;
    }
    // Coordinates are made relative to the middle of the box, front-face centre and half depth, so
    // turning happens about that point.
    const double px = x - centre.x(), py = y - centre.y(), pz = z - cz;
    const double rx = m[0][0] * px + m[0][1] * py + m[0][2] * pz;
    const double ry = m[1][0] * px + m[1][1] * py + m[1][2] * pz;
    const double rz = m[2][0] * px + m[2][1] * py + m[2][2] * pz;
    // rz is the depth after turning, so points pushed away (rz > 0) shrink. With distance 1000 and
    // rz 250, k = 0.8. The floor of a tenth of the distance keeps the divisor positive, so k never
    // exceeds 10 and points past the eye do not flip.
    const double k = distance > 0 ? distance / std::max(distance + rz, distance * 0.1) : 1.0;
    // The turned depth is dropped after perspective; only x and y reach the device.
    return centre + QPointF(rx, ry) * (k * zoom) + offset;
}

QPolygonF Projection::quad(const QPointF &a, const QPointF &b, double z0, double z1) const
{
    // The corners go a, b at the front depth, then b, a at the back depth, so the outline runs
    // round the face without crossing itself.
    return QPolygonF({map(a.x(), a.y(), z0), map(b.x(), b.y(), z0), map(b.x(), b.y(), z1),
                      map(a.x(), a.y(), z1)});
}

// t is the value's fraction along the axis before mapping to device coordinates.
double AxisScale::pos(double v) const
{
    double t = 0;
    if (log) {
        const double lo = std::log10(min), hi = std::log10(max);
        // On a log axis the fraction is taken between decades. With min 1, max 1000 and v 10, t =
        // 1/3. Values at or below zero are clamped to 1e-300 so log10 stays finite, and an empty
        // range puts every value in the middle.
        t = hi > lo ? (std::log10(std::max(v, 1e-300)) - lo) / (hi - lo) : 0.5;
    } else {
        t = max > min ? (v - min) / (max - min) : 0.5;
    }
    // Inversion mirrors the fraction, so min lands at `to` and max at `from`.
    if (inverted)
        t = 1 - t;
    // For example, min 0, max 50, from 400 and to 100 put v = 10 at t = 0.2, which is device 340.
    // Vertical axes run from the bottom upward this way.
    return from + (to - from) * t;
}

namespace {

// Returns the smallest of 1, 2, 2.5, 5 or 10 times a power of ten that is at least raw. For raw
// 0.37, e = 0.1; 0.25 is too small, so the result is 0.5.
double niceStep(double raw)
{
    const double e = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * e >= raw)
            return m * e;
    // Only reached when rounding in the power leaves every candidate just below raw.
    return 10 * e;
}

} // namespace

// Every list returned is bounded by `most`, the number of ticks the axis length allows at the
// given spacing. A 400 px axis with 60 px spacing allows 6, and the value is always within
// 1..1000.
QList<double> axisTicks(const AxisScale &s, const TChartAxis &a, double minSpacingPx)
{
    QList<double> ticks;
    const double length = std::abs(s.to - s.from);
    const int most = std::clamp(int(length / std::max(minSpacingPx, 1.0)), 1, 1000);
    // Log axes tick only at powers of ten, thinned to every few decades. From 1 to 1e6 (decades
    // 0..6) with most = 3, every = 3, giving 1, 1000 and 1e6.
    if (s.log) {
        const int lo = int(std::floor(std::log10(s.min))), hi = int(std::ceil(std::log10(s.max)));
        const int every = std::max(1, (hi - lo) / most + 1);
        for (int k = lo; k <= hi; k += every) {
            const double v = std::pow(10.0, k);
            // The relative tolerance keeps a power whose computed value is a hair outside the
            // range.
            if (v >= s.min * (1 - 1e-12) && v <= s.max * (1 + 1e-12))
                ticks << v;
        }
        return ticks;
    }
    const double range = s.max - s.min;
    // A zero, negative or non-finite span yields a single tick at min.
    if (!(range > 0) || !std::isfinite(range))
        return {s.min};
    // A stored increment is used only when it is positive and finite; otherwise step stays 0 for
    // automatic choice.
    double step = a.Increment > 0 && std::isfinite(a.Increment) ? a.Increment : 0;
    const double least = niceStep(range / most);
    // Date axes that want exact units take the first unit reaching range/most. Over 3 days with
    // most = 6, 0.5 day is needed, so 6 hours is too small and one day is chosen. Beyond a year
    // per tick, no unit fits and the nice step is used.
    if (s.dateTime && a.ExactDateTime && step == 0) {
        // Whole units of time: seconds to years, in days.
        static constexpr double units[] = {1.0 / 86400, 5.0 / 86400, 15.0 / 86400, 1.0 / 1440,
                                           5.0 / 1440,  15.0 / 1440, 1.0 / 24,     6.0 / 24,
                                           1,           7,           30.4375,      91.3125,
                                           365.25};
        for (double u : units)
            if (u >= range / most) {
                step = u;
                break;
            }
    }
    // Without a stored or date increment, the nice step is used. A stored increment of 1 over a
    // range of 100 with most = 10 is doubled below to 16, giving about six ticks.
    if (step == 0)
        step = least;
    // A tiny stored increment is widened until the labels fit.
    while (range / step > most)
        step *= 2;
    // Rounding starts at the first multiple of step at or above min. For min 3.2 and step 2,
    // ceil(1.6) = 2, so the first tick is 4. The 1e-9 keeps a min already on a multiple from
    // moving one step up through rounding error.
    double first = a.RoundFirstLabel ? std::ceil(s.min / step - 1e-9) * step : s.min;
    // The index bound caps the loop even if rounding lets values creep past max slowly.
    for (int i = 0; i <= most + 1; ++i) {
        const double v = first + i * step;
        if (v > s.max + step * 1e-9)
            break;
        // A value within a billionth of a step of zero is stored as exactly 0, so the label reads
        // 0 rather than a rounding residue.
        ticks << (std::abs(v) < step * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

// Any index other than left, right or top yields the bottom axis.
const TChartAxis &axisProps(const TAuDBChartProps &chart, int index)
{
    switch (index) {
    case LeftAxis:
        return chart.LeftAxis;
    case RightAxis:
        return chart.RightAxis;
    case TopAxis:
        return chart.TopAxis;
    default:
        return chart.BottomAxis;
    }
}

// Horizontal bars lay their categories along the vertical axes, so their x is read against left or
// right and their values against top or bottom.
const AxisScale &Frame::xAxisOf(const SeriesView &s) const
{
    if (s.props->seriesType() == stHBar)
        return axes[s.vert == 1 ? RightAxis : LeftAxis];
    return axes[s.horiz == 0 ? TopAxis : BottomAxis];
}

const AxisScale &Frame::yAxisOf(const SeriesView &s) const
{
    if (s.props->seriesType() == stHBar)
        return axes[s.horiz == 0 ? TopAxis : BottomAxis];
    return axes[s.vert == 1 ? RightAxis : LeftAxis];
}

// For horizontal bars the value position becomes the device x and the category position the device
// y, matching the axis swap above.
QPointF Frame::point(const SeriesView &s, double x, double y, double z) const
{
    const AxisScale &xs = xAxisOf(s), &ys = yAxisOf(s);
    if (s.props->seriesType() == stHBar)
        return proj.map(ys.pos(y), xs.pos(x), z);
    return proj.map(xs.pos(x), ys.pos(y), z);
}

} // namespace chartpaint

using namespace chartpaint;

namespace {

// Values are days counted from 30 December 1899 at midnight UTC, so 1.5 is 31 December 1899 at
// noon. Rounding to milliseconds happens before adding.
QString dateText(double days, const QString &format, double range)
{
    const QDateTime t = QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)
                            .addMSecs(qint64(std::llround(days * 86400000.0)));
    QString f = format;
    // With no stored format, ranges under two days show hours and minutes; longer ones show the
    // date.
    if (f.isEmpty())
        f = range < 2 ? QStringLiteral("hh:mm") : QStringLiteral("yyyy-MM-dd");
    // Every "nn" becomes "mm", so an nn in a stored format prints minutes in Qt's format.
    return t.toString(f.replace(QLatin1String("nn"), QLatin1String("mm")));
}

// Date axes print through dateText with the axis span; others use the axis value format,
// defaulting to up to three decimals.
QString valueLabel(const AxisScale &s, const TChartAxis &a, double v)
{
    if (s.dateTime)
        return dateText(v, a.DateTimeFormat, s.max - s.min);
    return FormatFloat(a.ValuesFormat.isEmpty() ? QStringLiteral("0.###") : a.ValuesFormat, v);
}

// Draws text lines centred on a point, turned by the angle (degrees,
// counter-clockwise). Returns the turned bounds.
QRectF turnedBounds(const QFontMetricsF &fm, const QStringList &lines, double angle)
{
    // The block is the widest line by the total line height, and its axis-aligned box after
    // turning is returned centred on the origin. A 60 by 20 block at 90 degrees gives 20 by 60.
    double w = 0;
    for (const QString &l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    const double h = fm.height() * lines.size();
    const double r = qDegreesToRadians(angle);
    const double bw = std::abs(w * std::cos(r)) + std::abs(h * std::sin(r));
    const double bh = std::abs(w * std::sin(r)) + std::abs(h * std::cos(r));
    return QRectF(-bw / 2, -bh / 2, bw, bh);
}

void drawTurnedText(QPainter &p, const QPointF &centre, const QStringList &lines, double angle,
                    Qt::Alignment align = Qt::AlignHCenter)
{
    // The sizes are measured as in turnedBounds, so the drawn block matches the room reserved for
    // it.
    const QFontMetricsF fm(p.font());
    double w = 0;
    for (const QString &l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    const double h = fm.height() * lines.size();
    p.save();
    p.translate(centre);
    // Qt's rotation is clockwise on a y-down device, so the angle is negated to turn text
    // counter-clockwise.
    p.rotate(-angle);
    // Each line gets its own row of the full block width and is aligned within it, all about the
    // translated centre.
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(-w / 2, -h / 2 + i * fm.height(), w, fm.height()),
                   align | Qt::AlignVCenter, lines[i]);
    // Restoring undoes the translation and rotation for later drawing.
    p.restore();
}

// --- Background, titles ------------------------------------------------------------

void drawBackground(QPainter &p, const QRectF &r, const TAuDBChartProps &c, qreal scale)
{
    // Gradients run from the start colour to the end colour across the whole rectangle.
    if (c.GradientVisible) {
        const QColor a = color(c.GradientStartColor), b = color(c.GradientEndColor);
        // 0 top to bottom, 1 bottom to top, 2 left to right, 3 right to left,
        // 4 from the centre, 5 from the top left, 6 from the bottom left.
        QBrush fill;
        switch (c.GradientDirection) {
        case 4: {
            // The radius is half the diagonal, so the end colour is reached at the corners.
            QRadialGradient g(r.center(), std::hypot(r.width(), r.height()) / 2);
            g.setColorAt(0, a);
            g.setColorAt(1, b);
            fill = g;
            break;
        }
        default: {
            // Direction 0, and any value not listed, runs top to bottom.
            QPointF from = r.topLeft(), to = r.bottomLeft();
            if (c.GradientDirection == 1)
                std::swap(from, to);
            else if (c.GradientDirection == 2)
                to = r.topRight();
            else if (c.GradientDirection == 3)
                from = r.topRight(), to = r.topLeft();
            else if (c.GradientDirection == 5)
                to = r.bottomRight();
            else if (c.GradientDirection == 6)
                from = r.bottomLeft(), to = r.topRight();
            QLinearGradient g(from, to);
            g.setColorAt(0, a);
            g.setColorAt(1, b);
            fill = g;
        }
        }
        // The fill covers the full rectangle before any border.
        p.fillRect(r, fill);
    } else {
        p.fillRect(r, color(c.Color));
    }
    // Any non-zero border style draws a one-unit black frame, inset by half the pen so it stays
    // inside the rectangle.
    if (c.BorderStyle != 0) {
        p.setPen(QPen(Qt::black, scale));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(scale / 2, scale / 2, -scale / 2, -scale / 2));
    }
}

// A title or foot: takes its height from the top or the bottom of the area.
void drawTitle(QPainter &p, QRectF &area, const TChartTitle &t, bool top, qreal scale)
{
    // Hidden titles and empty texts take no room from the area.
    if (!t.Visible || t.Text.isEmpty())
        return;
    // ChartTextLines splits the stored text into lines; if none result, nothing is drawn.
    const QStringList lines = ChartTextLines(t.Text);
    if (lines.isEmpty())
        return;
    p.setFont(font(t.Font, scale));
    const QFontMetricsF fm(p.font());
    double w = 0;
    for (const QString &l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    const double pad = 3 * scale;
    // The box height is the lines plus padding above and below.
    const double h = fm.height() * lines.size() + 2 * pad;
    // 0 left, 1 right, 2 centre; an adjusted frame fits the text.
    const double fw = t.AdjustFrame ? std::min(w + 4 * pad, area.width()) : area.width();
    double left = area.left();
    // Alignment 1 puts the box at the right edge; values other than 0 and 1 centre it.
    if (t.Alignment == 1)
        left = area.right() - fw;
    else if (t.Alignment != 0)
        left = area.center().x() - fw / 2;
    // A title hangs from the area's top and a foot stands on its bottom.
    const QRectF box(left, top ? area.top() : area.bottom() - h, fw, h);
    if (!t.Transparent) {
        // The shadow is a copy of the box moved down and right, filled before the frame so the
        // frame covers it.
        if (t.ShadowSize > 0)
            p.fillRect(box.translated(t.ShadowSize * scale, t.ShadowSize * scale),
                       color(t.ShadowColor));
        p.setPen(pen(t.Pen, scale));
        p.setBrush(brush(t.Brush.Style, color(t.Color)));
        p.drawRect(box);
    }
    // Text is drawn whether or not the frame is transparent.
    p.setPen(color(t.Font.Color));
    const Qt::Alignment align =
        t.Alignment == 0 ? Qt::AlignLeft : (t.Alignment == 1 ? Qt::AlignRight : Qt::AlignHCenter);
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(box.left() + 2 * pad, box.top() + pad + i * fm.height(),
                          box.width() - 4 * pad, fm.height()),
                   align | Qt::AlignVCenter, lines[i]);
    // Shrinking the area by the box height plus one pad is how the foot, the legend and the plot
    // know to stay clear of this title.
    if (top)
        area.setTop(area.top() + h + pad);
    else
        area.setBottom(area.bottom() - h - pad);
}

// --- Legend ----------------------------------------------------------------------

struct LegendItem
{
    QColor color;
    QString text;
};

// Only the items that can show are made: a series of a million points
// would otherwise format a million texts for a legend of twenty rows.
QList<LegendItem> legendItems(const Frame &f, int most)
{
    // The legend lists either one series' points or one row per series.
    const TChartLegend &l = f.chart.Legend;
    QList<LegendItem> items;
    int shown = 0;
    const SeriesView *only = nullptr;
    // Counts series shown in the legend; `only` ends at the last such series.
    for (const SeriesView &s : f.series)
        if (s.props->common().ShowInLegend) {
            ++shown;
            only = &s;
        }
    // 0 automatic (the values of a single series, else the series), 1
    // series, 2 values, 3 last values.
    const bool values = l.LegendStyle == 2 || (l.LegendStyle == 0 && shown == 1);
    // If no series is shown, the series branch runs and finds nothing to list.
    if (values && only) {
        // The sum of absolute values is the base for each point's percentage.
        double total = 0;
        for (const ChartPoint &pt : only->points)
            total += std::abs(pt.y);
        const TChartSeriesCommon &c = only->props->common();
        const int n = int(only->points.size());
        // FirstValue skips that many entries, clamped to the point count.
        const int skip = std::clamp(l.FirstValue, 0, n);
        for (int k = skip; k < n && k - skip < most; ++k) {
            // Inversion reads from the end: with five points, k = 0 takes point 4.
            const int i = l.Inverted ? n - 1 - k : k;
            const ChartPoint &pt = only->points[i];
            const QString value = FormatFloat(c.ValueFormat, pt.y);
            const QString percent =
                FormatFloat(c.PercentFormat, total > 0 ? std::abs(pt.y) * 100 / total : 0);
            // A point without its own label is named by its formatted x.
            const QString label = pt.label.isEmpty() ? FormatFloat(c.ValueFormat, pt.x) : pt.label;
            // 0 plain, 1 value then label, 2 label then value, 3 percent then
            // label, 4 label then percent, 5 x value.
            QString text;
            // Style 1, and any value not listed, puts the value before the label.
            switch (l.TextStyle) {
            case 0:
                text = label;
                break;
            case 2:
                text = label + QStringLiteral("  ") + value;
                break;
            case 3:
                text = percent + QStringLiteral("  ") + label;
                break;
            case 4:
                text = label + QStringLiteral("  ") + percent;
                break;
            case 5:
                text = FormatFloat(c.ValueFormat, pt.x);
                break;
            default:
                text = value + QStringLiteral("  ") + label;
            }
            // The colour comes from the point's index in the series, not its position in the
            // legend.
            items.append({pointColor(*only, i), text});
        }
    } else {
        for (const SeriesView &s : f.series) {
            if (!s.props->common().ShowInLegend)
                continue;
            QString text = s.props->common().Title;
            // Style 3 prefixes each series title with its last point's value.
            if (l.LegendStyle == 3 && !s.points.isEmpty())
                text = FormatFloat(s.props->common().ValueFormat, s.points.last().y) +
                       QStringLiteral("  ") + text;
            items.append({s.color, text});
        }
        // Reversing happens before skipping. For series A, B, C, inverted with FirstValue 1, the
        // list becomes C, B, A and then B, A.
        if (l.Inverted)
            std::reverse(items.begin(), items.end());
        items.remove(0, std::clamp<qsizetype>(l.FirstValue, 0, items.size()));
    }
    return items;
}

// Places the legend (0 left, 1 right, 2 top, 3 bottom); when it resizes the
// chart, the area gives it room. Returns its box.
QRectF placeLegend(Frame &f, QRectF &area, const QList<LegendItem> &items)
{
    // An invisible legend or an empty list takes no room and gives an empty box, which drawLegend
    // skips.
    const TChartLegend &l = f.chart.Legend;
    if (!l.Visible || items.isEmpty())
        return {};
    f.p.setFont(font(l.Font, f.scale));
    const QFontMetricsF fm(f.p.font());
    // These metrics are repeated in drawLegend with the same font, so the box and its drawn rows
    // agree.
    const double row = fm.height() + 2 * f.scale;
    // The swatch width scales with the font. ColorWidth 25 gives twice the font height.
    const double box = fm.height() * std::clamp(l.ColorWidth, 0, 400) / 12.5;
    const double pad = 4 * f.scale + l.HorizMargin * f.scale;
    // Alignments 0 and 1, left and right, stack items in one column; 2 and 3 lay them in rows.
    const bool vertical = l.Alignment <= 1;
    double textW = 0;
    for (const LegendItem &i : items)
        textW = std::max(textW, fm.horizontalAdvance(i.text));
    const double itemW = box + 4 * f.scale + textW + 2 * pad;
    QRectF r;
    if (vertical) {
        // A column legend takes at most half the area's width.
        const double w = std::min(itemW, area.width() / 2);
        // Rows are limited to what the area's height holds, so later items may not be drawn.
        const int rows = std::max(1, std::min<int>(items.size(), int(area.height() / row)));
        const double h = rows * row + 2 * f.scale;
        // TopPosition moves the box down by that percent of the area's height. The next lines keep
        // it from passing the bottom, then the top.
        const double top = area.top() + area.height() * std::clamp(l.TopPosition, 0, 100) / 100.0;
        const double y = std::min(top, area.bottom() - h);
        r = QRectF(l.Alignment == 0 ? area.left() : area.right() - w, std::max(area.top(), y), w,
                   h);
        // Without ResizeChart the area is left as is and the legend overlaps the plot.
        if (l.ResizeChart) {
            if (l.Alignment == 0)
                area.setLeft(r.right() + pad);
            else
                area.setRight(r.left() - pad);
        }
    } else {
        // Items fill rows left to right. Seven items at three per row need three rows.
        const int perRow = std::max(1, int(area.width() / itemW));
        const int rows = (int(items.size()) + perRow - 1) / perRow;
        const double w =
            std::min<double>(itemW * std::min<int>(perRow, items.size()), area.width());
        // A row legend takes at most half the area's height.
        const double h = std::min(rows * row + 2 * f.scale, area.height() / 2);
        // Alignment 2 puts the box at the top; 3 and other values put it at the bottom.
        r = QRectF(area.center().x() - w / 2, l.Alignment == 2 ? area.top() : area.bottom() - h, w,
                   h);
        if (l.ResizeChart) {
            if (l.Alignment == 2)
                area.setTop(r.bottom() + pad);
            else
                area.setBottom(r.top() - pad);
        }
    }
    return r;
}

void drawLegend(Frame &f, const QRectF &r, const QList<LegendItem> &items)
{
    // An empty box means the legend was hidden or had no items.
    if (r.isEmpty())
        return;
    const TChartLegend &l = f.chart.Legend;
    QPainter &p = f.p;
    p.setFont(font(l.Font, f.scale));
    const QFontMetricsF fm(p.font());
    const double row = fm.height() + 2 * f.scale;
    const double box = fm.height() * std::clamp(l.ColorWidth, 0, 400) / 12.5;
    const double pad = 4 * f.scale + l.HorizMargin * f.scale;
    // The shadow is filled before the box so the box covers all but its offset edge.
    if (l.ShadowSize > 0)
        p.fillRect(r.translated(l.ShadowSize * f.scale, l.ShadowSize * f.scale),
                   color(l.ShadowColor));
    p.setPen(pen(l.Pen, f.scale));
    p.setBrush(color(l.Color));
    p.drawRect(r);
    const bool vertical = l.Alignment <= 1;
    // Items start one unit below the box's top edge.
    double x = r.left(), y = r.top() + f.scale;
    // A column uses the full box width; in rows each column has the item width that placeLegend
    // measured.
    double colW = vertical ? r.width() : 0;
    if (!vertical) {
        double textW = 0;
        for (const LegendItem &i : items)
            textW = std::max(textW, fm.horizontalAdvance(i.text));
        colW = box + 4 * f.scale + textW + 2 * pad;
    }
    for (int i = 0; i < items.size(); ++i) {
        // Items that would pass the bottom are not drawn. A column stops there; in rows the
        // remaining items are passed over without drawing.
        if (y + row > r.bottom() + 1) {
            if (vertical)
                break; // no room: the rest is left out rather than overlapping
            continue;
        }
        // The swatch is 70% of the font height, centred vertically in its row.
        const QRectF swatch(x + pad, y + (row - fm.height() * 0.7) / 2, box, fm.height() * 0.7);
        p.setPen(QPen(Qt::black, f.scale * 0.5));
        p.setBrush(items[i].color);
        p.drawRect(swatch);
        p.setPen(color(l.Font.Color));
        // Text is cut with an ellipsis to the column width left after the swatch and padding.
        p.drawText(
            QRectF(swatch.right() + 4 * f.scale, y, colW - box - 4 * f.scale - 2 * pad, row),
            Qt::AlignLeft | Qt::AlignVCenter,
            fm.elidedText(items[i].text, Qt::ElideRight, colW - box - 4 * f.scale - 2 * pad));
        // In rows, an item ends its row when another column would not fit inside the box, with one
        // unit of tolerance.
        const bool lastInRow = vertical || x + 2 * colW > r.right() + 1;
        // Dividing lines go between items, never after the last: a horizontal line under a
        // finished row, otherwise a vertical line at the column's right.
        if (l.DividingLines.Visible && i + 1 < items.size()) {
            p.setPen(pen(l.DividingLines, f.scale));
            if (lastInRow)
                p.drawLine(QPointF(r.left(), y + row), QPointF(r.right(), y + row));
            else
                p.drawLine(QPointF(x + colW, y), QPointF(x + colW, y + row));
        }
        if (lastInRow) {
            x = r.left();
            y += row;
        } else {
            x += colW;
        }
    }
}

// --- Ranges ------------------------------------------------------------------------

void prepareSeries(Frame &f, const ChartValues &values)
{
    // Builds one SeriesView per active series, then computes stacking bases and tops and
    // side-by-side bar slots.
    const TAuDBChartProps &c = f.chart;
    int barSlots = 0;
    // Inactive series are skipped, but `index` keeps the chart position, so values and automatic
    // colours still line up.
    for (int i = 0; i < c.Series.size(); ++i) {
        const TAuChartSeriesProps &props = c.Series[i];
        const TChartSeriesCommon &common = props.common();
        if (!common.Active)
            continue;
        SeriesView s;
        s.index = i;
        s.props = &props;
        // A series with no entry in values gets no points.
        s.points = i < values.series.size() ? values.series[i] : QList<ChartPoint>();
        // A series colour of clNone takes the automatic colour of its chart index.
        s.color = common.SeriesColor == clNone ? autoColor(i) : color(common.SeriesColor);
        // HorizAxis 0 selects the top axis, any other value the bottom; VertAxis 1 selects the
        // right axis, any other value the left.
        s.horiz = common.HorizAxis == 0 ? 0 : 1;
        s.vert = common.VertAxis == 1 ? 1 : 0;
        // Orders: 0 none, 1 ascending, 2 descending; the X order wins.
        const auto sortBy = [&](auto key, int order) {
            if (order == 1 && !std::is_sorted(s.points.begin(), s.points.end(),
                                              [&](auto &a, auto &b) { return key(a) < key(b); }))
                std::stable_sort(s.points.begin(), s.points.end(),
                                 [&](auto &a, auto &b) { return key(a) < key(b); });
            else if (order == 2)
                std::stable_sort(s.points.begin(), s.points.end(),
                                 [&](auto &a, auto &b) { return key(a) > key(b); });
        };
        // Pies keep their data order. For other series an X order, when set, overrides any Y
        // order.
        if (props.seriesType() != stPie) {
            if (common.XOrder != 0)
                sortBy([](const ChartPoint &p) { return p.x; }, common.XOrder);
            else if (common.YOrder != 0)
                sortBy([](const ChartPoint &p) { return p.y; }, common.YOrder);
        }
        // Unstacked points start at 0 and end at their own value.
        s.base.fill(0, s.points.size());
        s.top.resize(s.points.size());
        for (int k = 0; k < s.points.size(); ++k)
            s.top[k] = s.points[k].y;
        f.series.append(std::move(s));
    }
    // Stacked bars and areas start where the earlier series of their kind end.
    QHash<double, double> barEnds, areaEnds;
    // Totals add absolute values at each x over every bar and horizontal-bar series, whatever
    // their stacking mode; areas are totalled separately.
    QHash<double, double> barTotals, areaTotals;
    for (const SeriesView &s : f.series)
        for (const ChartPoint &pt : s.points) {
            if (s.props->seriesType() == stBar || s.props->seriesType() == stHBar)
                barTotals[pt.x] += std::abs(pt.y);
            if (s.props->seriesType() == stArea)
                areaTotals[pt.x] += std::abs(pt.y);
        }
    for (SeriesView &s : f.series) {
        const TSeriesType kind = s.props->seriesType();
        int stack = 0;
        // Bars use MultiBar as stored. An area's MultiArea 0 stays 0, and other values shift up by
        // one, so area 1 stacks and area 2 stacks to 100%.
        if (kind == stBar)
            stack = std::get<TBarSeriesProps>(s.props->Settings).MultiBar;
        else if (kind == stHBar)
            stack = std::get<THorizBarSeriesProps>(s.props->Settings).MultiBar;
        else if (kind == stArea)
            stack = std::get<TAreaSeriesProps>(s.props->Settings).MultiArea == 0
                        ? 0
                        : std::get<TAreaSeriesProps>(s.props->Settings).MultiArea + 1;
        // Each side-by-side bar series takes the next slot in order; vertical and horizontal bars
        // share the count.
        if (kind == stBar || kind == stHBar) {
            // 0 none (overlapping), 1 side by side, 2 stacked, 3 stacked to 100%.
            if (stack == 1)
                s.slot = barSlots++;
        }
        // A stacked point starts where the last series of its family that stacked at the same x
        // ended. The x values must match exactly, since they are hash keys.
        if (stack >= 2) {
            QHash<double, double> &ends = kind == stArea ? areaEnds : barEnds;
            const QHash<double, double> &totals = kind == stArea ? areaTotals : barTotals;
            for (int k = 0; k < s.points.size(); ++k) {
                const double x = s.points[k].x;
                double y = s.points[k].y;
                if (stack == 3)
                    y = totals.value(x) > 0 ? y * 100 / totals.value(x) : 0;
                s.base[k] = ends.value(x);
                s.top[k] = s.base[k] + y;
                ends[x] = s.top[k];
            }
        }
    }
    // Every series gets the same slot count, at least 1, even when it is not a bar.
    for (SeriesView &s : f.series)
        s.slotCount = std::max(1, barSlots);
}

// Sets each axis's min, max, log and inversion from the data, padding, origins and the stored
// fixed limits.
void fitAxes(Frame &f)
{
    struct Range
    {
        // loPositive remembers the smallest positive value, for log axes whose data include zero
        // or less.
        double lo = INFINITY, hi = -INFINITY, loPositive = INFINITY;
        void add(double v)
        {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            if (v > 0)
                loPositive = std::min(loPositive, v);
        }
    };
    std::array<Range, 4> ranges;
    std::array<bool, 4> categoryPad{};
    std::array<double, 4> padLo{}, padHi{};
    // Indices 0 and 1 are the vertical axes; 2 and 3 are horizontal.
    for (int a = 0; a < 4; ++a) {
        f.axes[a].horizontal = a >= TopAxis;
        f.axes[a].log = axisProps(f.chart, a).Logarithmic;
    }
    for (const SeriesView &s : f.series) {
        const TSeriesType kind = s.props->seriesType();
        // Pies draw without axes, so they add nothing to the ranges.
        if (kind == stPie)
            continue;
        const bool hbar = kind == stHBar;
        // Axes are picked as in xAxisOf and yAxisOf, so horizontal bars put x on a vertical axis.
        const int xa =
            hbar ? (s.vert == 1 ? RightAxis : LeftAxis) : (s.horiz == 0 ? TopAxis : BottomAxis);
        const int ya =
            hbar ? (s.horiz == 0 ? TopAxis : BottomAxis) : (s.vert == 1 ? RightAxis : LeftAxis);
        f.axes[xa].used = f.axes[ya].used = true;
        // One date series makes the whole axis a date axis.
        f.axes[xa].dateTime = f.axes[xa].dateTime || s.props->common().XDateTime;
        f.axes[ya].dateTime = f.axes[ya].dateTime || s.props->common().YDateTime;
        for (int k = 0; k < s.points.size(); ++k) {
            // Points a log axis cannot show, and non-finite ones, are left out of the range.
            if (f.axes[xa].canShow(s.points[k].x))
                ranges[xa].add(s.points[k].x);
            if (f.axes[ya].canShow(s.top[k]))
                ranges[ya].add(s.top[k]);
            // A zero base is not added, so unstacked series do not force the value axis to include
            // zero.
            if (s.base[k] != 0 && f.axes[ya].canShow(s.base[k]))
                ranges[ya].add(s.base[k]);
        }
        if (kind == stBar || kind == stHBar) {
            const bool useOrigin =
                hbar ? std::get<THorizBarSeriesProps>(s.props->Settings).UseYOrigin
                     : std::get<TBarSeriesProps>(s.props->Settings).UseYOrigin;
            const double origin = hbar ? std::get<THorizBarSeriesProps>(s.props->Settings).YOrigin
                                       : std::get<TBarSeriesProps>(s.props->Settings).YOrigin;
            // A used origin is added only when the series has points and the axis can show the
            // origin.
            if (useOrigin && !s.points.isEmpty() && f.axes[ya].canShow(origin))
                ranges[ya].add(origin);
            const bool margins = hbar
                                     ? std::get<THorizBarSeriesProps>(s.props->Settings).SideMargins
                                     : std::get<TBarSeriesProps>(s.props->Settings).SideMargins;
            categoryPad[xa] = categoryPad[xa] || margins;
        }
        // Pointers that inflate the margins and marks get room inside the axes.
        const TChartPointer *ptr =
            kind == stLine    ? &std::get<TLineSeriesProps>(s.props->Settings).Pointer
            : kind == stArea  ? &std::get<TAreaSeriesProps>(s.props->Settings).Pointer
            : kind == stPoint ? &std::get<TPointSeriesProps>(s.props->Settings).Pointer
                              : nullptr;
        // Inflating pointers give both axes 4% of their span at each end.
        if (ptr && ptr->Visible && ptr->InflateMargins) {
            padLo[xa] = padHi[xa] = std::max(padHi[xa], 0.04);
            padLo[ya] = padHi[ya] = std::max(padHi[ya], 0.04);
        }
        // Visible marks give the value axis 12% extra at its top end.
        if (s.props->common().MarksVisible)
            padHi[ya] = std::max(padHi[ya], 0.12);
        // Unstacked areas are filled down to zero, so zero must be in range.
        if (kind == stArea && std::get<TAreaSeriesProps>(s.props->Settings).MultiArea == 0 &&
            !s.points.isEmpty() && f.axes[ya].canShow(0))
            ranges[ya].add(0);
    }
    for (int a = 0; a < 4; ++a) {
        AxisScale &s = f.axes[a];
        const TChartAxis &p = axisProps(f.chart, a);
        Range r = ranges[a];
        // A log axis with non-positive data starts at the smallest positive value instead.
        if (s.log && r.lo <= 0)
            r.lo = r.loPositive;
        // An axis with no data gets 0..10, or 1..10 when logarithmic.
        double lo = std::isfinite(r.lo) ? r.lo : (s.log ? 1 : 0);
        double hi = std::isfinite(r.hi) ? r.hi : (s.log ? 10 : 10);
        // A single value is widened. On a linear axis 50 becomes 45..55, and 0 becomes -1..1; on a
        // log axis 50 becomes 5..500.
        if (hi <= lo) {
            const double d = lo == 0 ? 1 : std::abs(lo) * 0.1;
            if (s.log) {
                lo /= 10;
                hi = lo * 100;
            } else {
                lo -= d;
                hi += d;
            }
        }
        // Padding is a fraction of the data span. With span 100 and 12% top padding, the max rises
        // by 12.
        if (!s.log && hi > lo) {
            const double span = hi - lo;
            if (lo != 0) // an origin of zero stays the axis's end
                lo -= span * padLo[a];
            hi += span * padHi[a];
        }
        // Bar side margins widen the axis by half the smallest x gap found in any series. Points
        // at x 1, 2 and 3 give 0.5..3.5.
        if (categoryPad[a] && !s.log) {
            // Half a slot at each end, so the first and last bars show whole.
            double step = INFINITY;
            for (const SeriesView &sv : f.series)
                for (int k = 1; k < sv.points.size(); ++k)
                    if (sv.points[k].x != sv.points[k - 1].x)
                        step = std::min(step, std::abs(sv.points[k].x - sv.points[k - 1].x));
            if (!std::isfinite(step))
                step = 1;
            lo -= step / 2;
            hi += step / 2;
        }
        // A stored limit applies only when neither Automatic nor the matching automatic flag is
        // set. On a log axis it must also be positive.
        const bool fixedLo = !(p.Automatic || p.AutomaticMinimum);
        const bool fixedHi = !(p.Automatic || p.AutomaticMaximum);
        if (fixedLo && std::isfinite(p.Minimum) && (!s.log || p.Minimum > 0))
            lo = p.Minimum;
        if (fixedHi && std::isfinite(p.Maximum) && (!s.log || p.Maximum > 0))
            hi = p.Maximum;
        // Ranges wider than a double can hold are kept to one it can.
        lo = std::clamp(lo, -1e300, 1e300);
        hi = std::clamp(hi, -1e300, 1e300);
        // An axis still not increasing, for example fixed limits 20 and 10, becomes 20..21, or
        // 20..200 on a log axis.
        if (!(hi > lo))
            hi = s.log ? lo * 10 : lo + 1;
        s.min = lo;
        s.max = hi;
        s.inverted = p.Inverted;
    }
}

// --- Axes -----------------------------------------------------------------------------

struct AxisLabel
{
    double value;
    QStringList lines;
};

// Returns labels for an axis and, when the labels come from a series' points, replaces the
// caller's ticks with those points' x values.
QList<AxisLabel> axisLabels(const Frame &f, int a, QList<double> &ticks)
{
    const AxisScale &s = f.axes[a];
    const TChartAxis &p = axisProps(f.chart, a);
    QList<AxisLabel> out;
    // 0 automatic, 1 none, 2 value, 3 mark, 4 text.
    if (!p.Labels || p.LabelStyle == 1)
        return out;
    const SeriesView *labelled = nullptr;
    // The first non-pie series plotted along this axis is used. The match compares the axis object
    // itself, so horizontal bars label the vertical axis.
    for (const SeriesView &sv : f.series) {
        if (&f.xAxisOf(sv) != &s || sv.props->seriesType() == stPie)
            continue;
        const bool hasText = std::any_of(sv.points.begin(), sv.points.end(),
                                         [](const ChartPoint &pt) { return !pt.label.isEmpty(); });
        // Automatic style uses a series' point texts only if some point has one; mark and text
        // styles always take the first matching series.
        if ((p.LabelStyle == 0 && hasText) || p.LabelStyle == 3 || p.LabelStyle == 4) {
            labelled = &sv;
            break;
        }
    }
    const auto split = [&](const QString &t) {
        // Multi-line labels break at every space, dropping empty parts.
        return p.LabelsMultiLine ? t.split(u' ', Qt::SkipEmptyParts) : QStringList(t);
    };
    if (labelled) {
        double total = 0;
        for (const ChartPoint &pt : labelled->points)
            total += std::abs(pt.y);
        // Ticks are rebuilt to sit exactly under each labelled point.
        ticks.clear();
        for (int k = 0; k < labelled->points.size(); ++k) {
            const ChartPoint &pt = labelled->points[k];
            // LabelsOnAxis drops points outside the axis range, whichever way min and max lie.
            if (p.LabelsOnAxis && (pt.x < std::min(s.min, s.max) || pt.x > std::max(s.min, s.max)))
                continue;
            // Mark style prints each point's mark text, with percentages of the series' absolute
            // total; other styles print the point's own label.
            const QString text = p.LabelStyle == 3 ? markText(*labelled, k, total) : pt.label;
            ticks << pt.x;
            out.append({pt.x, split(text)});
        }
        return out;
    }
    // Without a labelled series, every tick is labelled with its formatted value.
    for (double v : ticks)
        out.append({v, split(valueLabel(s, p, v))});
    return out;
}

// Room an axis's labels and title take across it.
double axisRoom(Frame &f, int a, const QList<AxisLabel> &labels)
{
    // Gives the depth to reserve beside the plot for ticks, labels and title, so PaintChart can
    // shrink the plot.
    const TChartAxis &p = axisProps(f.chart, a);
    // Hidden or unused axes reserve nothing.
    if (!p.Visible || !f.chart.AxisVisible || !f.axes[a].used)
        return 0;
    // A negative tick length counts as zero; the 3 units are the gap before the labels.
    double room = std::max(p.TickLength, 0) * f.scale + 3 * f.scale;
    // A fixed LabelsSize replaces the measured label depth.
    if (p.LabelsSize > 0) {
        room += p.LabelsSize * f.scale;
    } else if (!labels.isEmpty()) {
        const QFontMetricsF fm(font(p.LabelsFont, f.scale));
        double most = 0;
        for (const AxisLabel &l : labels) {
            const QRectF b = turnedBounds(fm, l.lines, p.LabelsAngle);
            // A horizontal axis needs its tallest turned label; a vertical one needs its widest.
            most = std::max(most, f.axes[a].horizontal ? b.height() : b.width());
        }
        room += most;
    }
    if (!p.TitleCaption.isEmpty()) {
        const QFontMetricsF fm(font(p.TitleFont, f.scale));
        // A title reserves TitleSize if set, else its font height plus 4 units.
        room += p.TitleSize > 0 ? p.TitleSize * f.scale : fm.height() + 4 * f.scale;
    }
    return room;
}

void drawAxis(Frame &f, int a, const QList<double> &ticks, const QList<AxisLabel> &labels,
              bool grid)
{
    // Draws either the grid of one axis, or its line, ticks, labels and title; PaintChart calls it
    // for grids before the series and again for the rest after them.
    const AxisScale &s = f.axes[a];
    const TChartAxis &p = axisProps(f.chart, a);
    if (!p.Visible || !f.chart.AxisVisible || !s.used)
        return;
    QPainter &q = f.p;
    const QRectF &r = f.plot;
    const double depth = f.proj.view3D ? f.proj.depth : 0;
    // The axis line sits at its edge, moved inward by the position percent.
    const double shift = p.PositionPercent / 100.0 * (s.horizontal ? r.height() : r.width());
    // `at` is where the axis line crosses: a y for horizontal axes, an x for vertical ones. On a
    // 500 px wide plot, PositionPercent 10 puts the left axis 50 px inside.
    double at = 0;
    switch (a) {
    case LeftAxis:
        at = r.left() + shift;
        break;
    case RightAxis:
        at = r.right() - shift;
        break;
    case TopAxis:
        at = r.top() + shift;
        break;
    default:
        at = r.bottom() - shift;
    }
    // Left and top axes point outward toward smaller coordinates, so ticks and labels go the
    // negative way for them.
    const bool outwardNeg = a == LeftAxis || a == TopAxis;
    const double out = outwardNeg ? -1 : 1;
    // Map a point along the axis (value position v, across offset d) at depth z.
    const auto pt = [&](double v, double d, double z) {
        return s.horizontal ? f.proj.map(v, at + d, z) : f.proj.map(at + d, v, z);
    };
    if (grid) {
        const QPen gridPen = pen(p.GridPen, f.scale);
        const QPen minorGrid = pen(p.MinorGridPen, f.scale);
        const double across = s.horizontal ? r.height() : r.width();
        // Grid lines run from the axis across the plot, the opposite way to the ticks.
        const double dir = outwardNeg ? 1 : -1;
        QList<double> lines = ticks;
        // Centred grids draw between ticks: ticks 0, 10 and 20 give lines at 5 and 15.
        if (p.GridCentered && ticks.size() > 1) {
            lines.clear();
            for (int i = 1; i < ticks.size(); ++i)
                lines << (ticks[i - 1] + ticks[i]) / 2;
        }
        for (double v : lines) {
            const double x = s.pos(v);
            q.setPen(gridPen);
            // In 3D each line runs across the back wall, with a second line along the depth from
            // the front edge at the axis.
            if (depth > 0) {
                q.drawLine(pt(x, 0, depth), pt(x, dir * across, depth));
                q.drawLine(pt(x, 0, 0), pt(x, 0, depth));
            } else {
                q.drawLine(pt(x, 0, 0), pt(x, dir * across, 0));
            }
        }
        // Each gap between ticks gets up to 100 minor lines at even spacing. Ticks 0 and 10 with a
        // count of 4 give 2, 4, 6 and 8.
        if (p.MinorGridPen.Visible && p.MinorTickCount > 0 && ticks.size() > 1) {
            q.setPen(minorGrid);
            for (int i = 1; i < ticks.size(); ++i)
                for (int m = 1; m <= std::min(p.MinorTickCount, 100); ++m) {
                    const double x = s.pos(ticks[i - 1] +
                                           (ticks[i] - ticks[i - 1]) * m / (p.MinorTickCount + 1));
                    q.drawLine(pt(x, 0, depth), pt(x, dir * across, depth));
                }
        }
        return;
    }
    q.setPen(pen(p.AxisPen, f.scale));
    // The line spans only the axis's own part of the plot, as set from its start and end percents.
    q.drawLine(pt(s.from, 0, 0), pt(s.to, 0, 0));
    const QPen ticksPen = pen(p.TicksPen, f.scale), innerPen = pen(p.InnerTicksPen, f.scale);
    const double tick = std::clamp(p.TickLength, 0, 1000) * f.scale;
    const double inner = std::clamp(p.InnerTickLength, 0, 1000) * f.scale;
    QList<double> tickAt;
    // With TicksOnLabelsOnly, ticks follow the drawn labels' values rather than the tick list.
    if (p.TicksOnLabelsOnly)
        for (const AxisLabel &l : labels)
            tickAt << l.value;
    else
        tickAt = ticks;
    for (double v : tickAt) {
        const double x = s.pos(v);
        if (tick > 0) {
            q.setPen(ticksPen);
            // Outer ticks point away from the plot and inner ticks into it.
            q.drawLine(pt(x, 0, 0), pt(x, out * tick, 0));
        }
        if (inner > 0) {
            q.setPen(innerPen);
            q.drawLine(pt(x, 0, 0), pt(x, -out * inner, 0));
        }
    }
    if (p.MinorTickCount > 0 && p.MinorTickLength > 0 && p.MinorTicksPen.Visible &&
        ticks.size() > 1) {
        q.setPen(pen(p.MinorTicksPen, f.scale));
        const double ml = std::clamp(p.MinorTickLength, 0, 1000) * f.scale;
        for (int i = 1; i < ticks.size(); ++i)
            for (int m = 1; m <= std::min(p.MinorTickCount, 100); ++m) {
                const double x =
                    s.pos(ticks[i - 1] + (ticks[i] - ticks[i - 1]) * m / (p.MinorTickCount + 1));
                q.drawLine(pt(x, 0, 0), pt(x, out * ml, 0));
            }
    }
    // Labels, skipping any that would overlap the one before.
    q.setFont(font(p.LabelsFont, f.scale));
    q.setPen(color(p.LabelsFont.Color));
    const QFontMetricsF fm(q.font());
    double lastEnd = -INFINITY;
    // The required gap between labels is LabelsSeparation percent of the font height; negative
    // values count as zero.
    const double gap = std::max(0, p.LabelsSeparation) / 100.0 * fm.height();
    double labelRoom = 0;
    for (const AxisLabel &l : labels) {
        const double x = s.pos(l.value);
        const QRectF b = turnedBounds(fm, l.lines, p.LabelsAngle);
        const double along = s.horizontal ? b.width() : b.height();
        const double lo = std::min(x - along / 2, x + along / 2);
        const double acrossSize = s.horizontal ? b.height() : b.width();
        labelRoom = std::max(labelRoom, acrossSize);
        // Labels are checked in value order, and the key grows in that order. Vertical axes, whose
        // device position falls as values rise, are negated, and inversion flips that again.
        // Labels at y 300 and then 250, each 20 tall, give keys -300 and -250; the second starts
        // at -260, after the first ends at -290.
        const double sortKey = s.inverted != (!s.horizontal) ? -x : x;
        const double start = s.inverted != (!s.horizontal) ? -(x + along / 2) : lo;
        if (start < lastEnd + gap)
            continue;
        lastEnd = sortKey + along / 2;
        // A label's centre sits beyond the tick and gap by half its depth across the axis.
        const double d = out * (tick + 3 * f.scale + acrossSize / 2);
        drawTurnedText(q, pt(x, d, 0), l.lines, p.LabelsAngle);
    }
    // A fixed label size also places the title, matching the room axisRoom reserved.
    if (p.LabelsSize > 0)
        labelRoom = p.LabelsSize * f.scale;
    if (!p.TitleCaption.isEmpty()) {
        q.setFont(font(p.TitleFont, f.scale));
        q.setPen(color(p.TitleFont.Color));
        const QFontMetricsF tm(q.font());
        // A TitleAngle of 0 means the default: level on horizontal axes, turned 90 degrees on
        // vertical ones.
        const double angle = p.TitleAngle != 0 ? p.TitleAngle : (s.horizontal ? 0 : 90);
        // The title's centre lies past the tick, the labels and a small gap, halfway along the
        // axis line.
        const double d = out * (tick + 3 * f.scale + labelRoom + 2 * f.scale + tm.height() / 2);
        drawTurnedText(q, pt((s.from + s.to) / 2, d, 0), {p.TitleCaption}, angle);
    }
}

// Walls of the 3D view: the back, the left and the floor.
void drawWalls(Frame &f)
{
    // The back wall is the plot rectangle at full depth, or the plain plot background when flat.
    const TAuDBChartProps &c = f.chart;
    QPainter &p = f.p;
    const QRectF &r = f.plot;
    const double d = f.proj.view3D ? f.proj.depth : 0;
    const auto fill = [&](const TChartWall &w, const QPolygonF &poly, bool side) {
        if (w.Transparent)
            return;
        QColor col = color(w.Color);
        // Dark3D shades the side walls darker than their stored colour, by Qt's factor of 115.
        if (side && w.Dark3D)
            col = col.darker(115);
        p.setPen(pen(w.Pen, f.scale));
        p.setBrush(brush(w.Brush.Style, col));
        p.drawPolygon(poly);
    };
    const auto map = [&](double x, double y, double z) { return f.proj.map(x, y, z); };
    fill(c.BackWall,
         QPolygonF({map(r.left(), r.top(), d), map(r.right(), r.top(), d),
                    map(r.right(), r.bottom(), d), map(r.left(), r.bottom(), d)}),
         false);
    // Left and bottom walls appear only in 3D with Walls3D set.
    if (!f.proj.view3D || !c.Walls3D)
        return;
    // The left wall stands its Size in units left of the plot and runs from front to back.
    const double lw = std::max(0, c.LeftWall.Size) * f.scale;
    fill(c.LeftWall,
         QPolygonF({map(r.left() - lw, r.top(), 0), map(r.left() - lw, r.top(), d),
                    map(r.left() - lw, r.bottom(), d), map(r.left() - lw, r.bottom(), 0)}),
         true);
    // The floor lies its Size in units below the plot and runs from front to back.
    const double bw = std::max(0, c.BottomWall.Size) * f.scale;
    fill(c.BottomWall,
         QPolygonF({map(r.left(), r.bottom() + bw, 0), map(r.right(), r.bottom() + bw, 0),
                    map(r.right(), r.bottom() + bw, d), map(r.left(), r.bottom() + bw, d)}),
         true);
}

// Must run after the plot is known. Orthogonal 3D shrinks the plot here, and the other modes take
// their centre and scale from it.
void setUpProjection(Frame &f, const QRectF &outer)
{
    const TAuDBChartProps &c = f.chart;
    Projection &pr = f.proj;
    pr.view3D = c.View3D;
    pr.orthogonal = c.Orthogonal;
    // Zoom is a percent clamped to 1..1000, so 100 means 1.
    pr.zoom = std::clamp(c.Zoom, 1, 1000) / 100.0;
    pr.offset = QPointF(c.HorizOffset, c.VertOffset) * f.scale;
    if (!pr.view3D)
        return;
    // Depth is a percent of the plot's shorter side. A 400 by 300 plot at 15% is 45 deep.
    pr.depth =
        std::min(f.plot.width(), f.plot.height()) * std::clamp(c.Chart3DPercent, 1, 100) / 100.0;
    if (pr.orthogonal) {
        // The back plane moves up and right: the front gives it room.
        f.plot.adjust(0, pr.depth, -pr.depth, 0);
        // Orthogonal zoom scales about the whole area's centre, not the shrunk plot's.
        pr.centre = outer.center();
        return;
    }
    pr.centre = f.plot.center();
    pr.cz = pr.depth / 2;
    const double ry = qDegreesToRadians(double(c.Rotation)),
                 rx = qDegreesToRadians(double(c.Elevation)),
                 rz = qDegreesToRadians(double(c.Tilt));
    // Turn about the vertical axis, then the horizontal one, then the view axis.
    const double cy = std::cos(ry), sy = std::sin(ry), cx = std::cos(rx), sx = std::sin(rx),
                 cz = std::cos(rz), sz = std::sin(rz);
    // a turns about the vertical axis, b about the horizontal one and t about the view axis. m = t
    // × b × a, so the rotation is applied first.
    const double a[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
    const double b[3][3] = {{1, 0, 0}, {0, cx, sx}, {0, -sx, cx}};
    const double t[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
    double ba[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                ba[i][j] += b[i][k] * a[k][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            pr.m[i][j] = 0;
            for (int k = 0; k < 3; ++k)
                pr.m[i][j] += t[i][k] * ba[k][j];
        }
    const double size = std::max(f.plot.width(), f.plot.height());
    // Perspective is a percent: 100 puts the eye one plot size away, 10 puts it ten sizes away,
    // and 0 turns perspective off.
    pr.distance = c.Perspective > 0 ? size * 100.0 / std::clamp(c.Perspective, 1, 100) : 0;
    // A turned box reaches beyond its front face: shrink it to stay inside.
    const double fit = 1.0 / (1.0 + std::abs(sy) * pr.depth / std::max(1.0, f.plot.width()) +
                              std::abs(sx) * pr.depth / std::max(1.0, f.plot.height()));
    pr.zoom *= fit;
}

} // namespace

// Builds one point list per chart series, in chart order, so series indices match. Only series
// whose source is a data string are parsed; the others get empty lists.
ChartValues DataStringValues(const TAuDBChartProps &chart, int *errorSeries, int *errorLine)
{
    ChartValues values;
    // Both error outputs are optional; -1 and 0 mean no error.
    if (errorSeries)
        *errorSeries = -1;
    if (errorLine)
        *errorLine = 0;
    for (int i = 0; i < chart.Series.size(); ++i) {
        const TAuChartSeriesProps &s = chart.Series[i];
        if (s.DataSourceType != dstDataString) {
            values.series.append(QList<ChartPoint>());
            continue;
        }
        ChartDataStringResult r = ParseChartDataString(s.DataString);
        // Only the first series with an error is reported, and only when errorSeries is given. Its
        // points are still kept.
        if (r.errorLine && errorSeries && *errorSeries < 0) {
            *errorSeries = i;
            if (errorLine)
                *errorLine = r.errorLine;
        }
        values.series.append(std::move(r.points));
    }
    return values;
}

void PaintChart(QPainter &painter, const QRectF &rect, const TAuDBChartProps &chart,
                const ChartValues &values)
{
    // Sizes under one unit, and NaN, draw nothing.
    if (!(rect.width() >= 1 && rect.height() >= 1))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Clipping intersects with any clip already set, so the chart cannot spill out of its
    // rectangle.
    painter.setClipRect(rect, Qt::IntersectClip);
    Frame f(painter, chart);
    f.bounds = rect;
    // Text zoom applies only in 3D with ZoomText set, as a percent clamped to 10..400.
    f.scale = chart.ZoomText && chart.View3D ? std::clamp(chart.Zoom, 10, 400) / 100.0 : 1.0;
    // The background and its border are drawn at unit scale over the whole rectangle, before any
    // margin.
    drawBackground(painter, rect, chart, 1.0);
    // The margin is 3% of the shorter side but at least 4. A 600 by 400 chart gets 12.
    const double margin = std::max(4.0, std::min(rect.width(), rect.height()) * 0.03);
    QRectF area = rect.adjusted(margin, margin, -margin, -margin);
    drawTitle(painter, area, chart.Title, true, f.scale);
    drawTitle(painter, area, chart.Foot, false, f.scale);
    // Series must be prepared before the legend, which lists them.
    prepareSeries(f, values);
    const double legendRow = QFontMetricsF(font(chart.Legend.Font, f.scale)).height() + 2 * f.scale;
    // Upper bound on legend items that could show, as rows by narrow columns, so legendItems
    // formats no more. An area of 300 by 200 with 16 unit rows allows 13 × 18 = 234.
    const int mostItems =
        int(std::ceil(area.height() / legendRow)) * std::max(1, int(area.width() / legendRow));
    const QList<LegendItem> items = legendItems(f, std::min(mostItems, 100000));
    const QRectF legendBox = placeLegend(f, area, items);

    // If every series is a pie, or the first one is, the chart uses the pie layout with no axes.
    const bool pie =
        !f.series.isEmpty() && std::all_of(f.series.begin(), f.series.end(),
                                           [](auto &s) { return s.props->seriesType() == stPie; });
    if (pie || (!f.series.isEmpty() && f.series.first().props->seriesType() == stPie)) {
        f.plot = area;
        setUpProjection(f, area);
        drawPies(f, f.plot);
    } else if (area.width() > 4 && area.height() > 4) {
        fitAxes(f);
        if (f.series.isEmpty())
            f.axes[LeftAxis].used = f.axes[BottomAxis].used = true;
        // Labels first measured at a guessed length, then the plot shrinks to
        // leave each axis its room.
        std::array<QList<double>, 4> ticks;
        std::array<QList<AxisLabel>, 4> labels;
        std::array<double, 4> room{};
        f.plot = area;
        // Pass 0 measures with the full area and sets the plot and projection; pass 1 redoes ticks
        // and labels for the final plot. Room is only measured in pass 0.
        for (int pass = 0; pass < 2; ++pass) {
            for (int a = 0; a < 4; ++a) {
                AxisScale &s = f.axes[a];
                // Vertical axes start at the bottom, so larger values go up.
                s.from = s.horizontal ? f.plot.left() : f.plot.bottom();
                s.to = s.horizontal ? f.plot.right() : f.plot.top();
                const TChartAxis &p = axisProps(chart, a);
                // Start and end percents give the axis a part of the plot.
                const double len = s.to - s.from;
                const double st = std::clamp(p.StartPosition, 0.0, 100.0) / 100.0;
                const double en = std::clamp(p.EndPosition, 0.0, 100.0) / 100.0;
                const double from = s.from;
                s.from = from + len * st;
                // An end below the start is lifted to 1% past it. Start 50 and end 30 make the
                // axis run from 50% to 51% of the plot.
                s.to = from + len * std::max(en, st + 0.01);
                const QFontMetricsF fm(font(p.LabelsFont, f.scale));
                // Horizontal ticks need room for a sample label's width; vertical ones need one
                // and a half lines.
                const double spacing =
                    (s.horizontal ? fm.horizontalAdvance(QStringLiteral("00000.00"))
                                  : fm.height() * 1.5);
                // A turned or zoomed view draws the axis shorter than its length.
                const double shrink = f.proj.view3D ? std::clamp(f.proj.zoom, 0.05, 20.0) : 1.0;
                // In pass 0 the projection is not yet set, so the shrink is 1 there.
                ticks[a] = axisTicks(s, p, spacing / shrink);
                labels[a] = axisLabels(f, a, ticks[a]);
                if (pass == 0)
                    room[a] = axisRoom(f, a, labels[a]);
            }
            if (pass == 0) {
                f.plot = area.adjusted(room[LeftAxis], room[TopAxis], -room[RightAxis],
                                       -room[BottomAxis]);
                // A plot left under 8 units falls back to the whole area, and labels may then
                // overlap it.
                if (f.plot.width() < 8 || f.plot.height() < 8)
                    f.plot = area;
                setUpProjection(f, area);
            }
        }
        // Drawing order: walls, grids, series, then axis lines and labels over them, with the
        // legend last.
        drawWalls(f);
        for (int a = 0; a < 4; ++a)
            drawAxis(f, a, ticks[a], labels[a], true);
        // Series front to back: the first is nearest.
        const int n = int(f.series.size());
        for (int i = 0; i < n; ++i) {
            SeriesView &s = f.series[i];
            // Each series takes an equal slice of the depth in index order. Depth 60 with 3 series
            // gives 0-20, 20-40 and 40-60.
            const double slice = f.proj.view3D ? f.proj.depth / std::max(1, n) : 0;
            s.z0 = slice * i;
            s.z1 = slice * (i + 1);
        }
        // In 3D the back series come first; flat, later series lie on top.
        for (int k = 0; k < n; ++k)
            drawSeries(f, f.series[f.proj.view3D ? n - 1 - k : k]);
        for (int a = 0; a < 4; ++a)
            drawAxis(f, a, ticks[a], labels[a], false);
    }
    // The legend is drawn in both layouts, over everything else.
    drawLegend(f, legendBox, items);
    painter.restore();
}

void PaintChartFitted(QPainter &painter, const QRectF &page, QSizeF chartSize,
                      const TAuDBChartProps &chart, const ChartValues &values)
{
    if (!(chartSize.width() >= 1 && chartSize.height() >= 1) || page.isEmpty())
        return;
    // One scale for both sides keeps the chart's shape. A 400 by 400 chart on an 800 by 600 page
    // gets k = 1.5 and is drawn 600 square.
    const double k = std::min(page.width() / chartSize.width(), page.height() / chartSize.height());
    painter.save();
    // Translating by the page centre less half the scaled size centres the chart on the page.
    painter.translate(page.center() - QPointF(chartSize.width(), chartSize.height()) * k / 2);
    painter.scale(k, k);
    PaintChart(painter, QRectF(QPointF(0, 0), chartSize), chart, values);
    painter.restore();
}

QImage ChartPicture(const TAuDBChartProps &chart, const ChartValues &values, QSize size,
                    qreal scale)
{
    // Rejects empty or oversized pictures and scales outside (0, 8]; the NaN scale fails the first
    // scale test.
    if (size.width() < 1 || size.height() < 1 || size.width() > kMaxChartPictureSide ||
        size.height() > kMaxChartPictureSide || !(scale > 0) || scale > 8)
        return {};
    // Device pixels round up: 300 by 200 at scale 1.5 becomes 450 by 300, checked again against
    // the limit below.
    const QSize device(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    if (device.width() > kMaxChartPictureSide || device.height() > kMaxChartPictureSide)
        return {};
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    // A failed allocation gives a null image, so an empty picture is returned.
    if (image.isNull())
        return {};
    // With this ratio the painter works in the logical size, and PaintChart draws at `size` while
    // the image holds the scaled pixels.
    image.setDevicePixelRatio(scale);
    // Starts from white, so a transparent chart background shows white.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), chart, values);
    painter.end();
    return image;
}

} // namespace pw
