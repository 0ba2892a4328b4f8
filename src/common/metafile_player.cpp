/*
 * Implements the Player's drawing side: it converts pen styles, brush records and stock indices
 * into Qt objects, builds the mapping from logical units to target coordinates, and provides the
 * fill, stroke, clip, text and bitmap primitives. Each primitive maps geometry through toTarget,
 * which applies m_xform and clamps the result to kCoordLimit, and then paints in target
 * coordinates under the painter's base transform. Code that changes the window, viewport, world or
 * map mode must call updateTransform, and code that changes m_dc.clip must call applyClip.
 * restoreDc does both after reloading a state.
 */
#include "common/metafile_p.h"

#include <QFontMetricsF>

namespace pw::metafile {

// Only the low four bits matter. 5 gives no pen, and any unlisted value, such as 6 to 15, gives a
// solid line.
Qt::PenStyle penStyle(quint32 style)
{
    switch (style & 0x0F) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// Style 0 is solid and 1 is hollow. Style 2 is hatched with the given hatch index, and an index of
// 6 or more falls back to a solid brush in the same colour. Every other style is drawn as mid
// grey.
QBrush makeBrush(quint32 style, QColor color, quint32 hatch)
{
    switch (style) {
    case 0:
        return QBrush(color);
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(color, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    case 1:
        return QBrush(Qt::NoBrush);
    default: // patterns we do not decode show as grey rather than vanish
        return QBrush(QColor(0x80, 0x80, 0x80));
    }
}

// Indices 0 to 4 step down a grey ladder, so index 2 gives (128, 128, 128). Index 18 is white.
// Pens 6, 7 and 19 are white or black, and 8 draws nothing. For the font indices, 10, 11 and 16
// ask for a monospace face. The rest leave the face empty, and drawText turns an empty face into
// Sans Serif. Any other index, including 9, becomes Other, so selecting it changes nothing.
GdiObject stockObject(quint32 index)
{
    GdiObject o;
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 18: {
        static const int greys[] = {255, 192, 128, 64, 0};
        o.kind = GdiObject::Brush;
        o.brush = QBrush(index == 18 ? QColor(Qt::white)
                                     : QColor(greys[index], greys[index], greys[index]));
        break;
    }
    case 5:
        o.kind = GdiObject::Brush;
        o.brush = QBrush(Qt::NoBrush);
        break;
    case 6:
    case 7:
    case 8:
    case 19:
        o.kind = GdiObject::Pen;
        o.pen.color = index == 6 ? QColor(Qt::white) : QColor(Qt::black);
        o.pen.style = index == 8 ? Qt::NoPen : Qt::SolidLine;
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        o.kind = GdiObject::Font;
        o.font.face =
            (index == 10 || index == 11 || index == 16) ? QStringLiteral("Monospace") : QString();
        break;
    default:
        o.kind = GdiObject::Other;
        break;
    }
    return o;
}

std::vector<QPointF> readPoints(const Bytes &r, qint64 off, qint64 count, bool small)
{
    std::vector<QPointF> pts;
    // Small points are two int16 values (4 bytes) and large points are two int32 values (8 bytes).
    // The whole run must fit or the result is empty. For example, 3 small points need 12 bytes
    // from off.
    const qint64 each = small ? 4 : 8;
    if (count <= 0 || !r.has(off, count * each))
        return pts;
    pts.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i, off += each)
        pts.emplace_back(small ? QPointF(r.i16(off), r.i16(off + 2))
                               : QPointF(r.i32(off), r.i32(off + 4)));
    return pts;
}

// The window origin is subtracted first, then the scale is applied, then the viewport origin is
// added. Modes 2 to 6 convert a fixed physical unit to reference pixels and flip y, so mode 2
// gives 0.1 * 3.78, about 0.378 pixels per unit, with negative sy.
QTransform Player::pageTransform() const
{
    const DcState &d = m_dc;
    double sx = 1, sy = 1;
    // Indexed by map mode. Entries 2 to 6 are millimetres per logical unit, and entries 0 and 1
    // are unused.
    const double mm[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    if (d.mapMode >= 2 && d.mapMode <= 6) {
        sx = m_header.ppmmX * mm[d.mapMode];
        sy = -m_header.ppmmY * mm[d.mapMode];
    } else if (d.mapMode == 7 || d.mapMode == 8) {
        sx = d.windowExt.x() ? d.viewportExt.x() / d.windowExt.x() : 1;
        sy = d.windowExt.y() ? d.viewportExt.y() / d.windowExt.y() : 1;
        if (d.mapMode == 7) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    }
    return QTransform::fromTranslate(-d.windowOrg.x(), -d.windowOrg.y()) *
           QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(d.viewportOrg.x(), d.viewportOrg.y());
}

// For EMF the chain is world, then page, then the frame rectangle stretched onto the target. For
// WMF the window origin and extent map straight onto the target.
void Player::updateTransform()
{
    QTransform t;
    if (m_header.emf) {
        const QRectF &f = m_header.frame;
        t = m_dc.world * pageTransform() * QTransform::fromTranslate(-f.left(), -f.top()) *
            QTransform::fromScale(m_target.width() / f.width(), m_target.height() / f.height()) *
            QTransform::fromTranslate(m_target.left(), m_target.top());
    } else {
        const QPointF &o = m_dc.windowOrg, &e = m_dc.windowExt;
        t = QTransform::fromTranslate(-o.x(), -o.y()) *
            QTransform::fromScale(e.x() ? m_target.width() / e.x() : 1,
                                  e.y() ? m_target.height() / e.y() : 1) *
            QTransform::fromTranslate(m_target.left(), m_target.top());
    }
    const double m[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    // A degenerate mapping is caught here. For example, an EMF frame of width 0 gives an infinite
    // x scale, so the mapping is marked invalid and the identity is stored.
    m_xformValid = std::all_of(std::begin(m), std::end(m), [](double v) {
        return std::isfinite(v) && std::abs(v) < kScaleLimit * kCoordLimit;
    });
    m_xform = m_xformValid ? t : QTransform();
}

double Player::lineScale() const
{
    // The geometric mean of the two axis scales. For example, scaling by 2 and 8 gives a
    // determinant of 16 and a line scale of 4.
    return std::sqrt(std::abs(m_xform.determinant()));
}

QPainterPath Player::toTarget(const QPainterPath &logical) const
{
    QPainterPath p = m_xform.map(logical);
    // Every element is clamped, including curve control points, so geometry that maps far away
    // stays bounded.
    for (int i = 0; i < p.elementCount(); ++i) {
        const QPainterPath::Element e = p.elementAt(i);
        p.setElementPositionAt(i, clampCoord(e.x), clampCoord(e.y));
    }
    return p;
}

QPen Player::targetPen() const
{
    const PenSpec &s = m_dc.pen;
    if (s.style == Qt::NoPen)
        return QPen(Qt::NoPen);
    // For example, a geometric width of 3 at lineScale 0.25 becomes 0.75. That is below 1, so it
    // turns into Qt's width-0 pen, which draws one device pixel.
    double w = s.cosmetic ? s.width : s.width * lineScale();
    w = std::clamp(finiteOr(w, 0), 0.0, 4096.0);
    QPen pen(s.color, w < 1 ? 0 : w, s.style, s.cap, s.join);
    return pen;
}

void Player::strokeTargetPath(const QPainterPath &path)
{
    m_painter.setPen(targetPen());
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
}

void Player::fillTargetPath(const QPainterPath &path, const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return;
    m_painter.fillPath(path, brush);
}

// Inside a path bracket the shape is only collected in target coordinates, with no fill or stroke.
// Otherwise the fill is drawn before the stroke so the outline sits on top.
void Player::draw(const QPainterPath &logical, bool stroke, bool fill)
{
    if (!m_xformValid)
        return;
    QPainterPath p = toTarget(logical);
    if (m_inPath) {
        m_path.addPath(p);
        return;
    }
    p.setFillRule(m_dc.fillRule);
    if (fill)
        fillTargetPath(p, m_dc.brush);
    if (stroke)
        strokeTargetPath(p);
}

// When continuing, every point follows the current position. This is how LINETO passes its single
// point. Otherwise the first point starts the figure. Bezier points are used in threes and any
// leftover one or two are ignored. For example, seven fresh points give a start point and two
// curves.
void Player::drawPolyline(const std::vector<QPointF> &pts, bool continueFromCurrent, bool bezier)
{
    if (pts.empty() || !m_xformValid)
        return;
    QPainterPath logical;
    size_t i = 0;
    if (continueFromCurrent) {
        logical.moveTo(m_dc.current);
    } else {
        logical.moveTo(pts[0]);
        i = 1;
    }
    if (bezier) {
        for (; i + 2 < pts.size(); i += 3)
            logical.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    } else {
        for (; i < pts.size(); ++i)
            logical.lineTo(pts[i]);
    }
    // The current position moves even inside a path bracket, so later continued figures join up.
    m_dc.current = logical.currentPosition();
    if (m_inPath) {
        const QPainterPath t = toTarget(logical);
        // Figures continue the open subpath of the path bracket.
        if (continueFromCurrent && m_path.elementCount() > 0) {
            // Element 0 is the moveTo to the current position and is skipped. Each curve appears
            // as a CurveToElement followed by two data elements, which are consumed together.
            for (int k = 1; k < t.elementCount(); ++k) {
                const QPainterPath::Element e = t.elementAt(k);
                if (e.type == QPainterPath::CurveToElement && k + 2 < t.elementCount()) {
                    m_path.cubicTo(e, t.elementAt(k + 1), t.elementAt(k + 2));
                    k += 2;
                } else {
                    m_path.lineTo(e);
                }
            }
        } else {
            m_path.addPath(t);
        }
        return;
    }
    // Outside a bracket a polyline is only stroked, never filled.
    strokeTargetPath(toTarget(logical));
}

void Player::applyClip()
{
    // The clip path is in target coordinates, so the painter must be back on its base transform
    // when the clip is set. The clip is then intersected with the clip captured at construction.
    // When neither exists, clipping is turned off.
    m_painter.setTransform(m_base);
    std::optional<QPainterPath> clip = m_dc.clip;
    if (m_baseClip)
        clip = clip ? clip->intersected(*m_baseClip) : *m_baseClip;
    if (clip)
        m_painter.setClipPath(*clip);
    else
        m_painter.setClipping(false);
}

void Player::intersectClip(const QRectF &logical, bool exclude)
{
    if (!m_xformValid)
        return;
    QPainterPath r;
    r.addRect(logical.normalized());
    r = toTarget(r);
    if (exclude) {
        QPainterPath all;
        // Excluding a rectangle is done by subtracting it from a square that spans plus or minus
        // kCoordLimit. toTarget clamps to the same limit, so the square covers every coordinate
        // that can be drawn.
        all.addRect(QRectF(QPointF(-kCoordLimit, -kCoordLimit), QPointF(kCoordLimit, kCoordLimit)));
        r = all.subtracted(r);
    }
    m_dc.clip = m_dc.clip ? m_dc.clip->intersected(r) : r;
    applyClip();
}

void Player::saveDc()
{
    // Saves beyond kMaxSavedStates are ignored.
    if (int(m_saved.size()) < kMaxSavedStates)
        m_saved.push_back(m_dc);
}

void Player::restoreDc(int which)
{
    // Negative counts back from the latest save; positive names a save level.
    const int n = int(m_saved.size());
    // For example, with three saves, -1 gives keep 2, which restores the latest save and drops it.
    // 1 gives keep 0, which restores the first save and discards all three. 0 or an out-of-range
    // value does nothing.
    const int keep = which < 0 ? n + which : which - 1;
    if (keep < 0 || keep >= n)
        return;
    m_dc = m_saved[size_t(keep)];
    m_saved.resize(size_t(keep));
    updateTransform();
    applyClip();
}

void Player::select(const GdiObject &o)
{
    switch (o.kind) {
    case GdiObject::Pen:
        m_dc.pen = o.pen;
        break;
    case GdiObject::Brush:
        m_dc.brush = o.brush;
        break;
    case GdiObject::Font:
        m_dc.font = o.font;
        break;
    default:
        break;
    }
}

void Player::drawText(const QPointF &ref, const QString &text, quint32 options, const QRectF *rect)
{
    if (!m_xformValid)
        return;
    // With TaUpdateCp set, the stored reference point is ignored and text starts at the current
    // position. Anchors beyond the coordinate limit are skipped entirely.
    const QPointF at = map(m_dc.textAlign & TaUpdateCp ? m_dc.current : ref);
    if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || std::abs(at.x()) > kCoordLimit ||
        std::abs(at.y()) > kCoordLimit)
        return;
    // The font's size follows the vertical scale of the mapping.
    const double vscale = std::hypot(m_xform.m21(), m_xform.m22());
    const FontSpec &fs = m_dc.font;
    // For example, at vscale 1 a height of 20 gives 16 pixels and a height of -20 gives 20 pixels.
    // The result is kept between 1 and 2000.
    double px = fs.height == 0 ? 12 : std::abs(fs.height) * vscale * (fs.height > 0 ? 0.8 : 1.0);
    px = std::clamp(finiteOr(px, 12), 1.0, 2000.0);
    QFont font(fs.face.isEmpty() ? QStringLiteral("Sans Serif") : fs.face);
    font.setPixelSize(std::max(1, int(std::lround(px))));
    // A weight of 0 means 400. Other weights are clamped to QFont's 100 to 900 range.
    font.setWeight(QFont::Weight(std::clamp(fs.weight ? fs.weight : 400, 100, 900)));
    font.setItalic(fs.italic);
    font.setUnderline(fs.underline);
    font.setStrikeOut(fs.strikeOut);
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text);
    double x = 0, y = 0;
    // For horizontal placement, centre moves the text left by half its advance and right moves it
    // by the full advance. For vertical placement, baseline keeps y at 0, bottom lifts the text by
    // the descent, and the default top alignment drops it by the ascent.
    if ((m_dc.textAlign & TaCenter) == TaCenter)
        x = -w / 2;
    else if (m_dc.textAlign & TaRight)
        x = -w;
    if ((m_dc.textAlign & TaBaseline) == TaBaseline)
        y = 0;
    else if (m_dc.textAlign & TaBottom)
        y = -fm.descent();
    else
        y = fm.ascent();

    // save and restore keep the rectangle clip, translation and rotation local to this call.
    m_painter.save();
    if (rect && (options & 0x02)) { // opaque rectangle
        QPainterPath r;
        r.addRect(rect->normalized());
        m_painter.fillPath(toTarget(r), m_dc.bkColor);
    }
    if (rect && (options & 0x04)) { // clipped to the rectangle
        QPainterPath r;
        r.addRect(rect->normalized());
        m_painter.setClipPath(toTarget(r), Qt::IntersectClip);
    }
    m_painter.translate(at);
    // The rotation is in tenths of a degree and is negated because target y points down.
    m_painter.rotate(-finiteOr(fs.escapement, 0) / 10);
    // The background box covers the ascent plus the descent around the drawn line, in the rotated
    // frame.
    if (m_dc.opaque)
        m_painter.fillRect(QRectF(x, y - fm.ascent(), w, fm.height()), m_dc.bkColor);
    m_painter.setFont(font);
    m_painter.setPen(m_dc.textColor);
    m_painter.drawText(QPointF(x, y), text);
    m_painter.restore();
    // The advance is converted back to logical units. For example, a 50-pixel text at m11 = 2
    // moves the current x by 25.
    if (m_dc.textAlign & TaUpdateCp && vscale > 0 && std::abs(m_xform.m11()) > 0)
        m_dc.current += QPointF(w / m_xform.m11(), 0);
}

// Bytes of the header and colour table of a packed DIB.
qint64 dibInfoSize(const Bytes &dib)
{
    // For example, an 8-bit DIB with a 40-byte header and a colour count of 0 takes 40 + 256 * 4 =
    // 1064 bytes. The count is capped at 65536 entries, and the result never exceeds the DIB's
    // size.
    const qint64 header = dib.u32(0);
    const quint16 bitCount = dib.u16(14);
    const quint32 compression = dib.u32(16);
    qint64 colors = dib.u32(32);
    if (colors == 0 && bitCount <= 8)
        colors = qint64(1) << bitCount;
    qint64 size = header + std::min<qint64>(colors, 1 << 16) * 4;
    if (header == 40 && (compression == 3 || compression == 6)) // channel masks follow
        size += compression == 3 ? 12 : 16;
    return std::min<qint64>(size, dib.size());
}

void Player::drawDib(const Bytes &packed, const Bytes &separateBits, const QRectF &dest, QRectF src)
{
    if (!m_xformValid || packed.size() < 40)
        return;
    Bytes bmi = packed, bits = separateBits;
    if (bits.size() == 0) {
        const qint64 split = dibInfoSize(packed);
        bmi = packed.sub(0, split);
        bits = packed.sub(split, packed.size() - split);
    }
    const quint32 headerSize = bmi.u32(0);
    const qint64 w = bmi.i32(4), h = bmi.i32(8);
    // The width must be positive. The height may be negative, but not zero. Both sides and the
    // pixel total are capped.
    if (headerSize < 40 || w <= 0 || h == 0 || w > kMaxBitmapSide || std::abs(h) > kMaxBitmapSide ||
        w * std::abs(h) > kMaxBitmapPixels)
        return;
    // A DIB becomes a BMP file by putting a file header before it.
    QByteArray file;
    // The 14-byte file header holds "BM", the total size, a zero word and the offset of the pixel
    // data, which is 14 plus the info size. Files over 1 GiB are not built.
    const qint64 total = 14 + bmi.size() + bits.size();
    if (total > (qint64(1) << 30))
        return;
    file.reserve(qsizetype(total));
    file.append("BM", 2);
    const auto put32 = [&file](quint32 v) {
        char buf[4];
        qToLittleEndian(v, buf);
        file.append(buf, 4);
    };
    put32(quint32(total));
    put32(0);
    put32(quint32(14 + bmi.size()));
    file.append(bmi.data(), bmi.size());
    file.append(bits.data(), bits.size());
    QImage image;
    if (!image.loadFromData(file, "BMP") || image.isNull())
        return;
    if (src.isEmpty())
        src = QRectF(image.rect());
    else if (h > 0) // bottom-up bitmaps count source rows from the bottom
        src.moveTop(image.height() - src.top() - src.height());
    src = src.intersected(QRectF(image.rect()));
    if (src.isEmpty() || dest.width() == 0 || dest.height() == 0)
        return;
    QPainterPath d;
    d.addRect(dest);
    const QRectF bounds = m_xform.map(d).boundingRect();
    if (!(std::abs(bounds.left()) < kCoordLimit && std::abs(bounds.right()) < kCoordLimit &&
          std::abs(bounds.top()) < kCoordLimit && std::abs(bounds.bottom()) < kCoordLimit))
        return;
    m_painter.save();
    m_painter.setTransform(
        QTransform::fromScale(dest.width() / src.width(), dest.height() / src.height()) *
        QTransform::fromTranslate(dest.left(), dest.top()) * m_xform * m_base);
    m_painter.drawImage(QPointF(0, 0), image, src);
    m_painter.restore();
}

void Player::fillRop(const QRectF &dest, quint32 rop)
{
    QBrush brush;
    // Only these three raster-operation codes fill anything: one uses the current brush, one black
    // and one white. Every other code is ignored.
    if (rop == 0x00F00021)
        brush = m_dc.brush;
    else if (rop == 0x00000042)
        brush = QBrush(Qt::black);
    else if (rop == 0x00FF0062)
        brush = QBrush(Qt::white);
    else
        return;
    QPainterPath p;
    p.addRect(dest.normalized());
    if (m_xformValid)
        fillTargetPath(toTarget(p), brush);
}

} // namespace pw::metafile
