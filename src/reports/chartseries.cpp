// The chart painter's series: lines, areas, points, bars, horizontal bars
// and pies, with their pointers and marks.

#include "database/fieldformat.h"
#include "reports/chartpaint_p.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace pw::chartpaint {

namespace {

// Signed area by the shoelace formula: the cross products of consecutive vertices, wrapping the
// last vertex to the first, summed and halved. With y down, a positive area means the vertices run
// clockwise on screen. Example: (0,0),(1,0),(1,1),(0,1) gives (0+1+1+0)/2 = 1. Fewer than three
// vertices give 0.
double shoelace(const QPolygonF &p)
{
    double a = 0;
    for (int i = 0; i < p.size(); ++i) {
        const QPointF &u = p[i], &v = p[(i + 1) % p.size()];
        a += u.x() * v.y() - v.x() * u.y();
    }
    return a / 2;
}

// A box in device space before projection (x across, y down, z into the
// screen). Only faces turned to the viewer are drawn, so any turn of the
// view draws a convex box right in any order.
void drawBox(Frame &f, QRectF r, double z0, double z1, const QColor &c, bool dark, const QPen &pn,
             int brushStyle)
{
    const Projection &pr = f.proj;
    // Normalizing makes x0 < x1 and y0 < y1, so each face keeps the winding the culling needs
    // whichever way the bar grew.
    r = r.normalized();
    const double x0 = r.left(), x1 = r.right(), y0 = r.top(), y1 = r.bottom();
    struct Face
    {
        QPolygonF poly;
        int shade;
    };
    const auto m = [&](double x, double y, double z) { return pr.map(x, y, z); };
    // Each face lists its corners so that its projected area is positive when it faces the viewer.
    // Shade 0 marks the front and back, 1 the x sides and 2 the top and bottom; with dark set,
    // shades 1 and 2 are darkened with factors 130 and 115.
    const Face faces[] = {
        {{{m(x1, y0, z1), m(x0, y0, z1), m(x0, y1, z1), m(x1, y1, z1)}}, 0},
        {{{m(x0, y0, z1), m(x1, y0, z1), m(x1, y0, z0), m(x0, y0, z0)}}, 2},
        {{{m(x0, y1, z0), m(x1, y1, z0), m(x1, y1, z1), m(x0, y1, z1)}}, 2},
        {{{m(x1, y0, z0), m(x1, y0, z1), m(x1, y1, z1), m(x1, y1, z0)}}, 1},
        {{{m(x0, y0, z1), m(x0, y0, z0), m(x0, y1, z0), m(x0, y1, z1)}}, 1},
        {{{m(x0, y0, z0), m(x1, y0, z0), m(x1, y1, z0), m(x0, y1, z0)}}, 0},
    };
    f.p.setPen(pn);
    for (const Face &face : faces) {
        // A zero area is a face seen edge-on, and it is skipped as well.
        if (shoelace(face.poly) <= 0)
            continue;
        QColor fill = c;
        if (dark && face.shade == 1)
            fill = c.darker(130);
        else if (dark && face.shade == 2)
            fill = c.darker(115);
        f.p.setBrush(brush(brushStyle, fill));
        f.p.drawPolygon(face.poly);
    }
}

// The text's box is as wide as its widest line plus 6 scaled pixels and as tall as all its lines
// plus 2. The metrics come from the painter's current font, so the caller must set the marks font
// first.
QRectF markBox(QPainter &p, const QString &text, QPointF at, QPointF dir, qreal scale)
{
    const QFontMetricsF fm(p.font());
    const QStringList lines = text.split(u'\n');
    double w = 0;
    for (const QString &l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    const QSizeF size(w + 6 * scale, fm.height() * lines.size() + 2 * scale);
    QRectF r(QPointF(0, 0), size);
    // The box sits beyond the arrow's end, on the side the arrow points to.
    r.moveCenter(at + QPointF(dir.x() * size.width() / 2, dir.y() * size.height() / 2));
    return r;
}

} // namespace

// A point's own colour wins. Otherwise ColorEachPoint and pies take the automatic colour for the
// index, and all other series share the series colour. An index out of range skips the point
// check.
QColor pointColor(const SeriesView &s, int i)
{
    if (i >= 0 && i < s.points.size() && s.points[i].color != clNone)
        return color(s.points[i].color);
    if (s.props->common().ColorEachPoint || s.props->seriesType() == stPie)
        return autoColor(i);
    return s.color;
}

// i must index s.points. An empty label falls back to the formatted value. Percent is a share of
// the sum of absolute values, so negative points count by size, and a zero total gives 0 instead
// of dividing. Example: values 10, -30 and 60 give a total of 100, so the second point shows 30.
QString markText(const SeriesView &s, int i, double total)
{
    const TChartSeriesCommon &c = s.props->common();
    const ChartPoint &pt = s.points[i];
    const QString value = FormatFloat(c.ValueFormat, pt.y);
    const QString percent =
        FormatFloat(c.PercentFormat, total > 0 ? std::abs(pt.y) * 100 / total : 0);
    const QString label = pt.label.isEmpty() ? value : pt.label;
    const QString ofTotal = percent + QStringLiteral(" of ") + FormatFloat(c.ValueFormat, total);
    // 0 value, 1 percent, 2 label, 3 label and percent, 4 label and value,
    // 5 as the legend, 6 percent of the total, 7 label and percent of the
    // total, 8 x value.
    switch (c.MarksStyle) {
    case 0:
        return value;
    case 1:
        return percent;
    case 3:
        return label + u' ' + percent;
    case 4:
        return label + u' ' + value;
    case 5:
        return value + QStringLiteral("  ") + label;
    case 6:
        return ofTotal;
    case 7:
        return label + u' ' + ofTotal;
    case 8:
        return FormatFloat(c.ValueFormat, pt.x);
    // Style 2, and any style outside 0 to 8, shows the label.
    default:
        return label;
    }
}

void drawMark(Frame &f, const SeriesView &s, const QString &text, QPointF anchor, QPointF dir)
{
    const TChartSeriesCommon &c = s.props->common();
    QPainter &p = f.p;
    // The arrow length is clamped to 0 to 1000 before scaling. A negative setting therefore draws
    // no arrow, and the box sits on the anchor.
    const double len = std::clamp(c.MarksArrowLength, 0, 1000) * f.scale;
    const QPointF end = anchor + dir * len;
    if (len > 0 && c.MarksArrow.Visible) {
        p.setPen(pen(c.MarksArrow, f.scale));
        p.drawLine(anchor, end);
    }
    // The font is set before markBox measures, because the box's size comes from the painter's
    // font.
    p.setFont(font(c.MarksFont, f.scale));
    const QRectF box = markBox(p, text, end, dir, f.scale);
    // A transparent mark draws only its text, with no frame or background.
    if (!c.MarksTransparent) {
        p.setPen(pen(c.MarksFrame, f.scale));
        p.setBrush(color(c.MarksBackColor));
        p.drawRect(box);
    }
    p.setPen(color(c.MarksFont.Color));
    p.drawText(box, Qt::AlignCenter, text);
}

void drawPointer(QPainter &p, const TChartPointer &ptr, QPointF at, const QColor &c, qreal scale,
                 bool view3D)
{
    // Style 9 draws nothing. The sizes are half-widths clamped to 0 to 500, so r is centred on at
    // and is twice their size.
    if (!ptr.Visible || ptr.Style == 9)
        return;
    const double w = std::clamp(ptr.HorizSize, 0, 500) * scale,
                 h = std::clamp(ptr.VertSize, 0, 500) * scale;
    const QRectF r(at.x() - w, at.y() - h, 2 * w, 2 * h);
    p.setPen(pen(ptr.Pen, scale));
    const bool shaded = view3D && ptr.Draw3D;
    QBrush fill = brush(ptr.Brush.Style, c);
    // Only circles and small dots get the radial shading, and its bright spot sits up and to the
    // left of the centre.
    if (shaded && (ptr.Style == 1 || ptr.Style == 8)) {
        QRadialGradient g(at - QPointF(w / 3, h / 3), std::max(w, h) * 1.3);
        g.setColorAt(0, c.lighter(160));
        g.setColorAt(1, ptr.Dark3D ? c.darker(140) : c);
        fill = g;
    }
    p.setBrush(fill);
    // 0 rectangle, 1 circle, 2 triangle, 3 down triangle, 4 cross, 5
    // diagonal cross, 6 star, 7 diamond, 8 small dot, 10 left triangle, 11
    // right triangle.
    switch (ptr.Style) {
    case 1:
        p.drawEllipse(r);
        break;
    case 2:
        p.drawPolygon(QPolygonF({{at.x(), r.top()}, r.bottomRight(), r.bottomLeft()}));
        break;
    case 3:
        p.drawPolygon(QPolygonF({r.topLeft(), r.topRight(), {at.x(), r.bottom()}}));
        break;
    case 4:
        p.drawLine(QPointF(r.left(), at.y()), QPointF(r.right(), at.y()));
        p.drawLine(QPointF(at.x(), r.top()), QPointF(at.x(), r.bottom()));
        break;
    case 5:
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
        break;
    case 6:
        p.drawLine(QPointF(r.left(), at.y()), QPointF(r.right(), at.y()));
        p.drawLine(QPointF(at.x(), r.top()), QPointF(at.x(), r.bottom()));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
        break;
    case 7:
        p.drawPolygon(QPolygonF(
            {{at.x(), r.top()}, {r.right(), at.y()}, {at.x(), r.bottom()}, {r.left(), at.y()}}));
        break;
    case 8:
        // The small dot is a third of the size, with a radius of at least 1 pixel so it stays
        // visible.
        p.drawEllipse(at, std::max(1.0, w / 3), std::max(1.0, h / 3));
        break;
    case 10:
        p.drawPolygon(QPolygonF({{r.left(), at.y()}, r.topRight(), r.bottomRight()}));
        break;
    case 11:
        p.drawPolygon(QPolygonF({r.topLeft(), {r.right(), at.y()}, r.bottomLeft()}));
        break;
    // Style 0 and any unknown style draw a rectangle. In shaded 3D it also gets a top face and a
    // right face, offset up and to the right by d.
    default:
        if (shaded) {
            // A small cube: its top and right side behind the front face.
            const double d = std::min(w, h) * 0.8;
            const QColor side = ptr.Dark3D ? c.darker(130) : c;
            p.setBrush(brush(ptr.Brush.Style, side));
            p.drawPolygon(QPolygonF({r.topLeft(), r.topLeft() + QPointF(d, -d),
                                     r.topRight() + QPointF(d, -d), r.topRight()}));
            p.drawPolygon(QPolygonF({r.topRight(), r.topRight() + QPointF(d, -d),
                                     r.bottomRight() + QPointF(d, -d), r.bottomRight()}));
            p.setBrush(fill);
        }
        p.drawRect(r);
    }
}

namespace {

// Device points of a line or area; points a logarithmic axis cannot show
// break the line (they start a new run).
QList<QPolygonF> runs(const Frame &f, const SeriesView &s, double z, bool stairs, bool inverted)
{
    QList<QPolygonF> out;
    QPolygonF run;
    const AxisScale &xs = f.xAxisOf(s), &ys = f.yAxisOf(s);
    const bool plain = !f.proj.view3D;
    // Far more points than pixels: keep each pixel column's first, lowest,
    // highest and last point, which draws the same line.
    const bool thin = plain && !stairs && s.points.size() > 4 * std::abs(xs.to - xs.from) &&
                      std::is_sorted(s.points.begin(), s.points.end(),
                                     [](auto &a, auto &b) { return a.x < b.x; });
    // column is the pixel column being gathered. LONG_MIN means no column is open, and then flush
    // adds nothing.
    long column = LONG_MIN;
    QPointF first, low, high, last;
    const auto flush = [&] {
        if (column == LONG_MIN)
            return;
        run << first;
        // The lowest and highest points go in x order, so the polyline does not run backwards
        // inside one column.
        if (low.x() < high.x())
            run << low << high;
        else
            run << high << low;
        run << last;
    };
    for (int k = 0; k < s.points.size(); ++k) {
        // A point either axis cannot show ends the current run. The open column is flushed first
        // so its points stay in that run, and then the run is stored.
        if (!xs.canShow(s.points[k].x) || !ys.canShow(s.top[k])) {
            if (thin)
                flush(), column = LONG_MIN;
            if (run.size() > 0)
                out << run;
            run.clear();
            continue;
        }
        // In 2D the point maps straight through the axis scales; in 3D it goes through f.point at
        // depth z.
        const QPointF pt = plain ? QPointF(xs.pos(s.points[k].x), ys.pos(s.top[k]))
                                 : f.point(s, s.points[k].x, s.top[k], z);
        if (thin) {
            // Example: 10,000 sorted points on a 500-pixel axis exceed 4 times 500, so thinning
            // keeps at most four points per column, about 2,000 in all.
            const long c = long(std::floor(pt.x()));
            if (c != column) {
                flush();
                column = c;
                first = low = high = last = pt;
            } else {
                if (pt.y() < low.y())
                    low = pt;
                if (pt.y() > high.y())
                    high = pt;
                last = pt;
            }
            continue;
        }
        // A stair adds a corner before each point: at the new x and the previous y, or, for
        // inverted stairs, at the previous x and the new y. Thinning is off for stairs, so these
        // corners are never dropped.
        if (stairs && !run.isEmpty()) {
            const QPointF prev = run.last();
            run << (inverted ? QPointF(prev.x(), pt.y()) : QPointF(pt.x(), prev.y()));
        }
        run << pt;
    }
    // The last open column has no later column to flush it.
    if (thin)
        flush();
    if (!run.isEmpty())
        out << run;
    return out;
}

void drawMarks(Frame &f, const SeriesView &s, bool autoPosition)
{
    const TChartSeriesCommon &c = s.props->common();
    if (!c.MarksVisible)
        return;
    // The total for percentages is the sum of absolute values, computed once for all marks.
    double total = 0;
    for (const ChartPoint &pt : s.points)
        total += std::abs(pt.y);
    f.p.save();
    // Marks may stand outside the plot unless they are clipped to it.
    f.p.setClipRect(c.MarksClip ? f.plot : f.bounds, Qt::ReplaceClip);
    const bool hbar = s.props->seriesType() == stHBar;
    QRectF previous;
    // Marks of huge series would cover each other: one per 8 pixels at most.
    const int step = std::max<int>(1, int(s.points.size() / std::max(1.0, f.plot.width() / 8)));
    for (int k = 0; k < s.points.size(); k += step) {
        const ChartPoint &pt = s.points[k];
        if (!f.xAxisOf(s).canShow(pt.x) || !f.yAxisOf(s).canShow(s.top[k]))
            continue;
        QPointF anchor = f.point(s, pt.x, s.top[k], s.z0);
        // A point below its base, such as a negative bar, points its mark down, or left for
        // horizontal bars.
        const bool negative = s.top[k] < s.base[k];
        QPointF dir = hbar ? QPointF(negative ? -1 : 1, 0) : QPointF(0, negative ? 1 : -1);
        // With auto positioning, the box is measured before drawing. If it would overlap the
        // previous mark, the anchor rises by the overlap plus 2 scaled pixels. The first mark has
        // no previous box and is not moved.
        if (autoPosition && !previous.isNull()) {
            f.p.setFont(font(c.MarksFont, f.scale));
            const double len = std::clamp(c.MarksArrowLength, 0, 1000) * f.scale;
            QRectF box = markBox(f.p, markText(s, k, total), anchor + dir * len, dir, f.scale);
            if (box.intersects(previous))
                anchor.ry() -= (box.bottom() - previous.top()) + 2 * f.scale;
        }
        const QString text = markText(s, k, total);
        drawMark(f, s, text, anchor, dir);
        // previous is measured with the same text, font and arrow length that drawMark used, so it
        // matches the box just drawn.
        f.p.setFont(font(c.MarksFont, f.scale));
        previous =
            markBox(f.p, text, anchor + dir * std::clamp(c.MarksArrowLength, 0, 1000) * f.scale,
                    dir, f.scale);
    }
    // Restoring removes the marks' clip, so the next series draws under its own clip.
    f.p.restore();
}

void drawLine(Frame &f, const SeriesView &s)
{
    // std::get throws std::bad_variant_access for settings of another type; drawSeries calls this
    // only for stLine.
    const auto &l = std::get<TLineSeriesProps>(s.props->Settings);
    const QPen linePen = pen(l.LinePen, f.scale, s.color);
    QPainter &p = f.p;
    if (f.proj.view3D) {
        // A ribbon from the front to the back of the series' slice.
        const AxisScale &xs = f.xAxisOf(s), &ys = f.yAxisOf(s);
        // flat gathers the unprojected points, stair corners included. Each consecutive pair
        // becomes one quad running from depth z0 to z1.
        QList<QPointF> flat;
        for (int k = 0; k < s.points.size(); ++k)
            if (xs.canShow(s.points[k].x) && ys.canShow(s.top[k])) {
                const QPointF pt(xs.pos(s.points[k].x), ys.pos(s.top[k]));
                if (l.Stairs && !flat.isEmpty())
                    flat << (l.InvertedStairs ? QPointF(flat.last().x(), pt.y())
                                              : QPointF(pt.x(), flat.last().y()));
                flat << pt;
            }
        p.setPen(linePen);
        for (int k = 1; k < flat.size(); ++k) {
            const QPolygonF q = f.proj.quad(flat[k - 1], flat[k], s.z0, s.z1);
            QColor c = s.color;
            // A quad with a negative projected area is seen from its back, and Dark3D draws it
            // darker.
            if (l.Dark3D && shoelace(q) < 0)
                c = c.darker(130);
            p.setBrush(brush(l.LineBrushStyle, c));
            p.drawPolygon(q);
        }
    } else {
        p.setPen(linePen);
        p.setBrush(Qt::NoBrush);
        for (const QPolygonF &run : runs(f, s, 0, l.Stairs, l.InvertedStairs))
            p.drawPolyline(run);
    }
    // Pointers are drawn after the line so they sit on top, at the front depth z0 of each shown
    // point.
    if (l.Pointer.Visible)
        for (int k = 0; k < s.points.size(); ++k)
            if (f.xAxisOf(s).canShow(s.points[k].x) && f.yAxisOf(s).canShow(s.top[k]))
                drawPointer(p, l.Pointer, f.point(s, s.points[k].x, s.top[k], s.z0),
                            pointColor(s, k), f.scale, f.proj.view3D);
    drawMarks(f, s, false);
}

void drawArea(Frame &f, const SeriesView &s)
{
    const auto &a = std::get<TAreaSeriesProps>(s.props->Settings);
    QPainter &p = f.p;
    const AxisScale &xs = f.xAxisOf(s), &ys = f.yAxisOf(s);
    const QColor fill = a.AreaColor == clNone ? s.color : color(a.AreaColor);
    QList<QPointF> top, bottom;
    for (int k = 0; k < s.points.size(); ++k) {
        if (!xs.canShow(s.points[k].x) || !ys.canShow(s.top[k]))
            continue;
        const double x = xs.pos(s.points[k].x);
        // A base the y axis cannot show falls back to ys.from.
        const double base = ys.canShow(s.base[k]) ? ys.pos(s.base[k]) : ys.from;
        const QPointF pt(x, ys.pos(s.top[k]));
        // Stair corners go into both lists, so top and bottom keep the same length, which the
        // area-lines loop relies on. The bottom corner repeats the last base height at the
        // corner's x.
        if (a.Stairs && !top.isEmpty()) {
            const QPointF mid = a.InvertedStairs ? QPointF(top.last().x(), pt.y())
                                                 : QPointF(pt.x(), top.last().y());
            top << mid;
            bottom << QPointF(mid.x(), bottom.last().y());
        }
        top << pt;
        bottom << QPointF(x, base);
    }
    if (top.isEmpty())
        return;
    // The outline runs along the top from left to right, then back along the bottom, which closes
    // the area at depth z0.
    QPolygonF poly;
    for (const QPointF &pt : top)
        poly << f.proj.map(pt.x(), pt.y(), s.z0);
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it)
        poly << f.proj.map(it->x(), it->y(), s.z0);
    // In 3D the ribbons are drawn first, so the area's front face is painted over them.
    if (f.proj.view3D) {
        // The top edge as a ribbon towards the back.
        p.setPen(pen(a.LinePen, f.scale));
        for (int k = 1; k < top.size(); ++k) {
            const QPolygonF q = f.proj.quad(top[k - 1], top[k], s.z0, s.z1);
            p.setBrush(
                brush(a.AreaBrushStyle, shoelace(q) < 0 ? fill.darker(130) : fill.darker(110)));
            p.drawPolygon(q);
        }
    }
    p.setPen(Qt::NoPen);
    if (a.DrawArea) {
        p.setBrush(brush(a.AreaBrushStyle, fill));
        p.drawPolygon(poly);
    }
    if (a.AreaLinesPen.Visible) {
        p.setPen(pen(a.AreaLinesPen, f.scale));
        for (int k = 0; k < top.size(); ++k)
            p.drawLine(f.proj.map(top[k].x(), top[k].y(), s.z0),
                       f.proj.map(bottom[k].x(), bottom[k].y(), s.z0));
    }
    p.setPen(pen(a.LinePen, f.scale));
    p.setBrush(Qt::NoBrush);
    // The first top.size() points of poly are exactly the projected top edge, so the line follows
    // the top without the bottom.
    p.drawPolyline(poly.mid(0, top.size()));
    if (a.Pointer.Visible)
        for (int k = 0; k < s.points.size(); ++k)
            if (xs.canShow(s.points[k].x) && ys.canShow(s.top[k]))
                drawPointer(p, a.Pointer, f.point(s, s.points[k].x, s.top[k], s.z0),
                            pointColor(s, k), f.scale, f.proj.view3D);
    drawMarks(f, s, false);
}

void drawPoints(Frame &f, const SeriesView &s)
{
    const auto &pt = std::get<TPointSeriesProps>(s.props->Settings);
    for (int k = 0; k < s.points.size(); ++k)
        if (f.xAxisOf(s).canShow(s.points[k].x) && f.yAxisOf(s).canShow(s.top[k]))
            drawPointer(f.p, pt.Pointer, f.point(s, s.points[k].x, s.top[k], (s.z0 + s.z1) / 2),
                        pointColor(s, k), f.scale, f.proj.view3D);
    drawMarks(f, s, false);
}

template <class Bar> void drawBars(Frame &f, const SeriesView &s, const Bar &b, bool horizontal)
{
    const AxisScale &xs = f.xAxisOf(s), &ys = f.yAxisOf(s);
    // A slot is the nearest distance between two categories.
    double step = INFINITY;
    for (int k = 1; k < s.points.size(); ++k)
        if (s.points[k].x != s.points[k - 1].x)
            step = std::min(step, std::abs(xs.pos(s.points[k].x) - xs.pos(s.points[k - 1].x)));
    // With one point, or all points at the same x, there is no distance, and a slot is half the
    // axis's pixel span.
    if (!std::isfinite(step))
        step = std::abs(xs.to - xs.from) / 2;
    // A slot is shared by slotCount series side by side. Example: a 60-pixel step at 80 percent
    // with 2 series gives bars 24 pixels wide.
    double width = step * std::clamp(b.BarWidthPercent, 1, 100) / 100.0 / s.slotCount;
    // Only bar settings that have a CustomBarWidth member compile this branch; a positive value
    // replaces the computed width.
    if constexpr (requires { b.CustomBarWidth; })
        if (b.CustomBarWidth > 0)
            width = b.CustomBarWidth * f.scale;
    // shift centres the group of series on the category. Example: with 3 series and a width of 20,
    // slots 0, 1 and 2 move by -20, 0 and +20. OffsetPercent then moves each bar by that share of
    // a width.
    const double shift = (s.slot - (s.slotCount - 1) / 2.0) * width +
                         width * std::clamp(b.OffsetPercent, -100, 100) / 100.0;
    // Without a y origin, bars grow from the axis minimum, or from its maximum when the axis is
    // inverted.
    const double originValue = b.UseYOrigin ? b.YOrigin : (ys.inverted ? ys.max : ys.min);
    const QPen barPen = pen(b.BarPen, f.scale);
    QPainter &p = f.p;
    for (int k = 0; k < s.points.size(); ++k) {
        if (!xs.canShow(s.points[k].x) || !ys.canShow(s.top[k]))
            continue;
        const double c = xs.pos(s.points[k].x) + shift;
        // Stacked bars, those with a non-zero base or MultiBar of 2 or more, start at their base;
        // the others start at the origin. A start the axis cannot show falls back to the axis
        // minimum.
        const double from = s.base[k] != 0 || b.MultiBar >= 2
                                ? ys.pos(ys.canShow(s.base[k]) ? s.base[k] : ys.min)
                                : ys.pos(ys.canShow(originValue) ? originValue : ys.min);
        const double to = ys.pos(s.top[k]);
        // In device terms: x across, y down.
        QRectF r = horizontal ? QRectF(QPointF(from, c - width / 2), QPointF(to, c + width / 2))
                              : QRectF(QPointF(c - width / 2, from), QPointF(c + width / 2, to));
        r = r.normalized();
        const QColor col = pointColor(s, k);
        // 0 rectangle, 1 pyramid, 2 inverted pyramid, 3 cylinder, 4 ellipse,
        // 5 arrow, 6 gradient, 7 cone.
        if (f.proj.view3D && (b.BarStyle == 0 || b.BarStyle == 6)) {
            // Plain and gradient bars become full boxes in 3D; the other styles are drawn flat at
            // mid-depth.
            drawBox(f, r, s.z0, s.z1, col, b.Dark3D, barPen, b.BarBrush.Style);
            continue;
        }
        const double zm = f.proj.view3D ? (s.z0 + s.z1) / 2 : 0;
        const auto m = [&](QPointF q) { return f.proj.map(q.x(), q.y(), zm); };
        // Ends of the bar: base and tip, in device terms.
        QPointF baseA, baseB, tipA, tipB;
        if (horizontal) {
            baseA = QPointF(from, r.top()), baseB = QPointF(from, r.bottom());
            tipA = QPointF(to, r.top()), tipB = QPointF(to, r.bottom());
        } else {
            baseA = QPointF(r.left(), from), baseB = QPointF(r.right(), from);
            tipA = QPointF(r.left(), to), tipB = QPointF(r.right(), to);
        }
        const QPointF tipMid = (tipA + tipB) / 2, baseMid = (baseA + baseB) / 2;
        QBrush fill = brush(b.BarBrush.Style, col);
        p.setPen(barPen);
        QPolygonF poly;
        switch (b.BarStyle) {
        case 1:
        case 7:
            poly = {m(baseA), m(baseB), m(tipMid)};
            break;
        case 2:
            poly = {m(tipA), m(tipB), m(baseMid)};
            break;
        // The arrow has a shaft half the bar's width. Its head is as long as the bar is wide, or
        // the whole bar when the bar is shorter. u points from base to tip, and straight up for a
        // zero-length bar.
        case 5: {
            const QPointF along = tipMid - baseMid;
            const double len = std::hypot(along.x(), along.y());
            const QPointF u = len > 0 ? along / len : QPointF(0, -1);
            const double head = std::min(len, width);
            const QPointF neck = tipMid - u * head;
            const QPointF side = (baseB - baseA) / 4;
            poly = {m(baseA + side),
                    m(baseB - side),
                    m(neck + (baseB - baseMid) - side),
                    m(neck + (baseB - baseMid)),
                    m(tipMid),
                    m(neck + (baseA - baseMid)),
                    m(neck + (baseA - baseMid) + side)};
            break;
        }
        default:
            poly = {m(baseA), m(baseB), m(tipB), m(tipA)};
        }
        // Cylinders and cones are shaded across the bar with the brightest band at 45 percent; the
        // gradient style brightens towards the far side instead.
        if (b.BarStyle == 3 || b.BarStyle == 6 || b.BarStyle == 7) {
            // Shaded across the bar: round for cylinders and cones.
            const QPointF a = m(baseA), c2 = m(baseB);
            QLinearGradient g(a, c2);
            g.setColorAt(0, b.Dark3D ? col.darker(140) : col);
            g.setColorAt(b.BarStyle == 6 ? 1.0 : 0.45, col.lighter(150));
            if (b.BarStyle != 6)
                g.setColorAt(1, b.Dark3D ? col.darker(160) : col);
            fill = g;
        }
        p.setBrush(fill);
        // The ellipse fills the projected bar's bounding rectangle.
        if (b.BarStyle == 4) {
            QPainterPath path;
            path.addEllipse(QPolygonF({m(r.topLeft()), m(r.bottomRight())}).boundingRect());
            p.drawPath(path);
        } else {
            p.drawPolygon(poly);
        }
        if (b.BarStyle == 3) {
            // The cylinder's top as an ellipse.
            const double thick = std::max(2.0, width * 0.25);
            const QPointF t1 = m(tipA), t2 = m(tipB);
            QRectF cap = QRectF(t1, t2).normalized();
            if (horizontal)
                cap.adjust(-thick / 2, 0, thick / 2, 0);
            else
                cap.adjust(0, -thick / 2, 0, thick / 2);
            p.setBrush(col.lighter(120));
            p.drawEllipse(cap);
        }
    }
    // Marks come after all bars, so no bar covers them.
    drawMarks(f, s, b.AutoMarkPosition);
}

} // namespace

void drawSeries(Frame &f, const SeriesView &s)
{
    // save and restore keep the clip and any pen, brush or font changes inside this series.
    f.p.save();
    // Fixed axis ranges may cut series short: they stay inside the plot.
    if (!f.proj.view3D)
        f.p.setClipRect(f.plot.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    switch (s.props->seriesType()) {
    case stLine:
        drawLine(f, s);
        break;
    case stBar:
        drawBars(f, s, std::get<TBarSeriesProps>(s.props->Settings), false);
        break;
    case stHBar:
        drawBars(f, s, std::get<THorizBarSeriesProps>(s.props->Settings), true);
        break;
    case stArea:
        drawArea(f, s);
        break;
    case stPoint:
        drawPoints(f, s);
        break;
    // Pies are drawn by drawPies in their own area, not here.
    case stPie:
        break;
    }
    f.p.restore();
}

// --- Pies -------------------------------------------------------------------------

void drawPies(Frame &f, const QRectF &area)
{
    QList<const SeriesView *> pies;
    for (const SeriesView &s : f.series)
        if (s.props->seriesType() == stPie)
            pies << &s;
    if (pies.isEmpty())
        return;
    QPainter &p = f.p;
    // The area splits into equal columns, one per pie series, from left to right in series order.
    const double cellW = area.width() / pies.size();
    for (int n = 0; n < pies.size(); ++n) {
        const SeriesView &s = *pies[n];
        const auto &pie = std::get<TPieSeriesProps>(s.props->Settings);
        const TChartSeriesCommon &c = s.props->common();
        QRectF cell(area.left() + n * cellW, area.top(), cellW, area.height());
        // Room for the marks around the pie.
        const double markRoom = c.MarksVisible
                                    ? QFontMetricsF(font(c.MarksFont, f.scale)).height() * 1.5 +
                                          std::clamp(c.MarksArrowLength, 0, 200) * f.scale
                                    : 0;
        // Marks get 1.5 times their room at the sides, where labels are wider. A cell under 4
        // pixels in either direction skips the pie.
        cell.adjust(markRoom * 1.5, markRoom, -markRoom * 1.5, -markRoom);
        if (cell.width() < 4 || cell.height() < 4)
            continue;
        // Slices: values below the other-slice limit (1 by percent, 2 by
        // value) join one slice.
        struct Slice
        {
            double value;
            QString label;
            QColor color;
            int index;
        };
        QList<Slice> slices;
        double total = 0;
        for (const ChartPoint &pt : s.points)
            total += std::abs(pt.y);
        double other = 0;
        for (int k = 0; k < s.points.size(); ++k) {
            const double v = std::abs(s.points[k].y);
            const bool small =
                (pie.OtherSliceStyle == 1 && total > 0 && v * 100 / total < pie.OtherSliceValue) ||
                (pie.OtherSliceStyle == 2 && v < pie.OtherSliceValue);
            if (small)
                other += v;
            else
                slices.append({v, s.points[k].label, pointColor(s, k), k});
        }
        // The small values form one grey slice at the end, and index -1 marks it as not being a
        // series point.
        if (other > 0)
            slices.append({other, pie.OtherSliceText, QColor(Qt::gray), -1});
        // A zero or NaN total skips the pie, because every span divides by it.
        if (!(total > 0))
            continue;
        // The ellipse: circled keeps it round; custom radii win.
        double rx = cell.width() / 2, ry = cell.height() / 2;
        if (pie.Circled)
            rx = ry = std::min(rx, ry);
        if (pie.CustomXRadius > 0)
            rx = pie.CustomXRadius * f.scale;
        if (pie.CustomYRadius > 0)
            ry = pie.CustomYRadius * f.scale;
        double thickness = 0;
        double startAngle = pie.RotationAngle;
        if (f.proj.view3D) {
            // Tilting squashes the ellipse. Orthogonal 3D uses the 3D percent: 30 percent gives 1
            // - 0.45 = 0.55, kept within 0.35 to 1. Otherwise the sine of the elevation times 2.5
            // is used, kept within 0.3 to 1.
            const double tiltRatio =
                f.proj.orthogonal
                    ? std::clamp(1.0 - std::clamp(f.chart.Chart3DPercent, 0, 100) / 100.0 * 1.5,
                                 0.35, 1.0)
                    : std::clamp(std::abs(std::sin(qDegreesToRadians(double(f.chart.Elevation)))) *
                                     2.5,
                                 0.3, 1.0);
            ry *= tiltRatio;
            // The thickness is in pixels: a 100-pixel x radius at 20 percent gives a side 20
            // pixels deep.
            thickness = rx * std::clamp(f.chart.Chart3DPercent, 0, 100) / 100.0;
            if (!f.proj.orthogonal)
                startAngle += f.chart.Rotation;
        }
        rx *= f.proj.zoom;
        ry *= f.proj.zoom;
        // The centre moves up by half the thickness, so the top and the sides together stay
        // centred in the cell.
        const QPointF centre = cell.center() - QPointF(0, thickness / 2) + f.proj.offset;
        int biggest = 0;
        for (int k = 1; k < slices.size(); ++k)
            if (slices[k].value > slices[biggest].value)
                biggest = k;
        const QPen piePen = pen(pie.PiePen, f.scale);
        static constexpr int patterns[] = {0, 2, 3, 4, 5, 6, 7};
        // With patterns on, slices cycle through seven brush styles by index.
        const auto sliceBrush = [&](int k, const QColor &col) {
            return brush(pie.UsePatterns ? patterns[k % 7] : 0, col);
        };
        // Only the largest slice moves out, along its middle angle, by ExplodeBiggest percent of
        // each radius. The y part is negated because Qt's angles run anticlockwise while y runs
        // down.
        const auto explodeOf = [&](int k, double mid) {
            if (k != biggest || pie.ExplodeBiggest <= 0)
                return QPointF();
            const double e = std::clamp(pie.ExplodeBiggest, 0, 100) / 100.0;
            return QPointF(std::cos(qDegreesToRadians(mid)) * rx * e,
                           -std::sin(qDegreesToRadians(mid)) * ry * e);
        };
        // Sides first, from the bottom layer up, then the tops.
        const int layers = int(std::ceil(thickness));
        // Each layer sits one pixel lower. Drawing from the deepest layer up builds the side as a
        // stack of copies, and layer 0, drawn last, is the top. Only the bottom and top layers are
        // outlined with the pen.
        for (int layer = layers; layer >= 0; --layer) {
            double angle = startAngle;
            for (int k = 0; k < slices.size(); ++k) {
                const double span = slices[k].value * 360 / total;
                const QPointF off = explodeOf(k, angle + span / 2) + QPointF(0, layer);
                const QRectF box(centre + off - QPointF(rx, ry), QSizeF(2 * rx, 2 * ry));
                QColor col = slices[k].color;
                if (layer > 0)
                    col = pie.Dark3D ? col.darker(140) : col;
                p.setPen(layer > 0 && layer < layers ? Qt::NoPen : piePen);
                p.setBrush(layer > 0 ? QBrush(col) : sliceBrush(k, col));
                // drawPie takes its angles in sixteenths of a degree.
                p.drawPie(box, int(std::lround(angle * 16)), int(std::lround(span * 16)));
                angle += span;
            }
        }
        if (!c.MarksVisible)
            continue;
        double angle = startAngle;
        // The copy lets the other slice be formatted as a single point holding the summed value.
        SeriesView marks = s;
        for (int k = 0; k < slices.size(); ++k) {
            const double span = slices[k].value * 360 / total;
            const double mid = qDegreesToRadians(angle + span / 2);
            const QPointF dir(std::cos(mid), -std::sin(mid));
            const QPointF anchor =
                centre + explodeOf(k, angle + span / 2) +
                QPointF(dir.x() * rx, dir.y() * ry + (dir.y() > 0 ? thickness : 0));
            QString text;
            if (slices[k].index >= 0) {
                // Marks use the same total as the slices, so their percentages match the slice
                // angles.
                text = markText(s, slices[k].index, total);
            } else {
                marks.points = {ChartPoint{0, other, pie.OtherSliceText}};
                text = markText(marks, 0, total);
            }
            drawMark(f, s, text, anchor, dir);
            angle += span;
        }
    }
}

} // namespace pw::chartpaint
