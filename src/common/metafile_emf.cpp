// The records of enhanced metafiles.
#include "common/metafile_p.h"

namespace pw::metafile {

namespace {

// Record type numbers as they appear in the first 32-bit field of each record; playEmf switches on
// them and skips any type not listed.
enum EmfRecord : quint32
{
    EmrHeader = 1,
    EmrPolyBezier = 2,
    EmrPolygon = 3,
    EmrPolyline = 4,
    EmrPolyBezierTo = 5,
    EmrPolylineTo = 6,
    EmrPolyPolyline = 7,
    EmrPolyPolygon = 8,
    EmrSetWindowExtEx = 9,
    EmrSetWindowOrgEx = 10,
    EmrSetViewportExtEx = 11,
    EmrSetViewportOrgEx = 12,
    EmrEof = 14,
    EmrSetMapMode = 17,
    EmrSetBkMode = 18,
    EmrSetPolyFillMode = 19,
    EmrSetTextAlign = 22,
    EmrSetTextColor = 24,
    EmrSetBkColor = 25,
    EmrMoveToEx = 27,
    EmrExcludeClipRect = 29,
    EmrIntersectClipRect = 30,
    EmrSaveDc = 33,
    EmrRestoreDc = 34,
    EmrSetWorldTransform = 35,
    EmrModifyWorldTransform = 36,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrushIndirect = 39,
    EmrDeleteObject = 40,
    EmrEllipse = 42,
    EmrRectangle = 43,
    EmrRoundRect = 44,
    EmrLineTo = 54,
    EmrBeginPath = 59,
    EmrEndPath = 60,
    EmrCloseFigure = 61,
    EmrFillPath = 62,
    EmrStrokeAndFillPath = 63,
    EmrStrokePath = 64,
    EmrAbortPath = 68,
    EmrBitBlt = 76,
    EmrStretchBlt = 77,
    EmrStretchDiBits = 81,
    EmrExtCreateFontIndirectW = 82,
    EmrExtTextOutW = 84,
    EmrPolyBezier16 = 85,
    EmrPolygon16 = 86,
    EmrPolyline16 = 87,
    EmrPolyBezierTo16 = 88,
    EmrPolylineTo16 = 89,
    EmrPolyPolyline16 = 90,
    EmrPolyPolygon16 = 91,
    EmrExtCreatePen = 95,
};

QPointF pointL(const Bytes &r, qint64 off)
{
    return QPointF(r.i32(off), r.i32(off + 4));
}

QRectF rectL(const Bytes &r, qint64 off)
{
    // Corners are kept as stored (left, top, right, bottom) and not normalized; callers that need
    // a positive size normalize it themselves.
    return QRectF(pointL(r, off), pointL(r, off + 8));
}

} // namespace

void Player::emfPoly(const Bytes &r, quint32 type, bool small)
{
    // The point count is at 24 and the points start at 28; small selects the 16-bit point form,
    // and the 16 bytes from 8 are not read.
    const std::vector<QPointF> pts = readPoints(r, 28, r.u32(24), small);
    if (pts.empty())
        return;
    // The To variants pass true as drawPolyline's second argument and the Bezier variants as its
    // third; default is reached only by the two PolyBezierTo types.
    switch (type) {
    case EmrPolygon:
    case EmrPolygon16: {
        QPainterPath p;
        p.addPolygon(QPolygonF(QList<QPointF>(pts.begin(), pts.end())));
        p.closeSubpath();
        draw(p, true, true);
        break;
    }
    case EmrPolyline:
    case EmrPolyline16:
        drawPolyline(pts, false, false);
        break;
    case EmrPolylineTo:
    case EmrPolylineTo16:
        drawPolyline(pts, true, false);
        break;
    case EmrPolyBezier:
    case EmrPolyBezier16:
        drawPolyline(pts, false, true);
        break;
    default: // bezier to
        drawPolyline(pts, true, true);
        break;
    }
}

void Player::emfPolyPoly(const Bytes &r, bool closed, bool small)
{
    // The polygon count is at 24, the total point count at 28, then one 32-bit count per polygon
    // from 32, with the points right after them; two polygons put their points at 40.
    const qint64 polys = r.u32(24), total = r.u32(28);
    if (polys <= 0 || !r.has(32, polys * 4))
        return;
    const std::vector<QPointF> pts = readPoints(r, 32 + polys * 4, total, small);
    if (pts.empty())
        return;
    QPainterPath p;
    qint64 at = 0;
    for (qint64 i = 0; i < polys; ++i) {
        const qint64 n = r.u32(32 + i * 4);
        // A count larger than the points left drops the whole record, including polygons already
        // added; a zero count is skipped.
        if (n > total - at)
            return;
        if (n == 0)
            continue;
        p.moveTo(pts[size_t(at)]);
        for (qint64 k = 1; k < n; ++k)
            p.lineTo(pts[size_t(at + k)]);
        if (closed)
            p.closeSubpath();
        at += n;
    }
    draw(p, true, closed);
}

GdiObject *Player::emfSlot(quint32 index)
{
    // Indexing the map creates an empty slot on first use; an index at or past m_objectLimit gives
    // null, so the create record is ignored.
    return index < m_objectLimit ? &m_objects[index] : nullptr;
}

GdiObject *Player::findObject(quint32 index)
{
    const auto it = m_objects.find(index);
    return it == m_objects.end() ? nullptr : &it->second;
}

void Player::deleteObject(quint32 index)
{
    // Only WMF playback records the freed index in m_freed; EMF playback just erases the object.
    if (m_objects.erase(index) && !m_header.emf)
        m_freed.insert(index);
}

void Player::emfSelect(quint32 index)
{
    // A set high bit names a stock object by the remaining bits; an unknown plain index leaves the
    // selection as it was.
    if (index & 0x80000000u) {
        select(stockObject(index & 0x7FFFFFFFu));
        return;
    }
    if (GdiObject *o = findObject(index))
        select(*o);
}

void Player::playEmf(const Bytes &b)
{
    qint64 off = m_header.start;
    for (int n = 0; n < kMaxRecords && b.has(off, 8); ++n) {
        const quint32 type = b.u32(off);
        const qint64 size = b.u32(off + 4);
        // A size under 8, not a multiple of 4, or running past the data stops playback;
        // kMaxRecords also bounds the loop.
        if (size < 8 || size % 4 != 0 || !b.has(off, size))
            break;
        // r holds only this record, so every offset below counts from the record's start; off
        // advances before the switch, so each break moves on to the next record.
        const Bytes r = b.sub(off, size);
        off += size;
        switch (type) {
        case EmrEof:
            return;
        case EmrSetWindowExtEx:
        case EmrSetWindowOrgEx:
        case EmrSetViewportExtEx:
        case EmrSetViewportOrgEx: {
            const QPointF p = pointL(r, 8);
            // A zero extent in either direction is ignored while any origin is taken; the
            // transform is recomputed either way.
            if (type == EmrSetWindowExtEx && p.x() != 0 && p.y() != 0)
                m_dc.windowExt = p;
            else if (type == EmrSetWindowOrgEx)
                m_dc.windowOrg = p;
            else if (type == EmrSetViewportExtEx && p.x() != 0 && p.y() != 0)
                m_dc.viewportExt = p;
            else if (type == EmrSetViewportOrgEx)
                m_dc.viewportOrg = p;
            updateTransform();
            break;
        }
        case EmrSetMapMode:
            // Map modes outside 1 to 8 are ignored and keep the current one.
            if (r.u32(8) >= 1 && r.u32(8) <= 8) {
                m_dc.mapMode = int(r.u32(8));
                updateTransform();
            }
            break;
        case EmrSetBkMode:
            m_dc.opaque = r.u32(8) == 2;
            break;
        case EmrSetPolyFillMode:
            m_dc.fillRule = r.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case EmrSetTextAlign:
            m_dc.textAlign = r.u32(8);
            break;
        case EmrSetTextColor:
            m_dc.textColor = colorRef(r.u32(8));
            break;
        case EmrSetBkColor:
            m_dc.bkColor = colorRef(r.u32(8));
            break;
        case EmrMoveToEx:
            // The current point is always kept in logical units; inside a path it is also mapped
            // and clamped, but only while the transform is valid.
            m_dc.current = pointL(r, 8);
            if (m_inPath && m_xformValid) {
                const QPointF t = map(m_dc.current);
                m_path.moveTo(clampCoord(t.x()), clampCoord(t.y()));
            }
            break;
        case EmrLineTo:
            drawPolyline({pointL(r, 8)}, true, false);
            break;
        case EmrIntersectClipRect:
        case EmrExcludeClipRect:
            intersectClip(rectL(r, 8), type == EmrExcludeClipRect);
            break;
        case EmrSaveDc:
            saveDc();
            break;
        case EmrRestoreDc:
            restoreDc(r.i32(8));
            break;
        case EmrSetWorldTransform:
        case EmrModifyWorldTransform: {
            // Six 32-bit floats from offset 8 need a record of at least 32 bytes.
            if (size < 32)
                break;
            const QTransform x(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
            const double m[] = {x.m11(), x.m12(), x.m21(), x.m22(), x.dx(), x.dy()};
            // A non-finite component, or one whose magnitude reaches kScaleLimit * kCoordLimit,
            // drops the whole record.
            if (!std::all_of(std::begin(m), std::end(m), [](double v) {
                    return std::isfinite(v) && std::abs(v) < kScaleLimit * kCoordLimit;
                }))
                break;
            // SetWorldTransform always replaces. In Qt's row-vector order, mode 2 applies the
            // record's matrix before the current one and mode 3 after it. Mode 1 resets, and any
            // other value leaves the world transform unchanged.
            const quint32 mode = type == EmrSetWorldTransform ? 4 : r.u32(32);
            if (mode == 1)
                m_dc.world = QTransform();
            else if (mode == 2)
                m_dc.world = x * m_dc.world;
            else if (mode == 3)
                m_dc.world = m_dc.world * x;
            else if (mode == 4)
                m_dc.world = x;
            updateTransform();
            break;
        }
        case EmrSelectObject:
            emfSelect(r.u32(8));
            break;
        case EmrDeleteObject:
            deleteObject(r.u32(8));
            break;
        case EmrCreatePen:
            if (GdiObject *o = emfSlot(r.u32(8)); o && size >= 28) {
                *o = GdiObject();
                o->kind = GdiObject::Pen;
                o->pen.style = penStyle(r.u32(12));
                o->pen.width = std::abs(r.i32(16));
                o->pen.cosmetic = o->pen.width <= 1;
                o->pen.color = colorRef(r.u32(24));
            }
            break;
        case EmrExtCreatePen:
            if (GdiObject *o = emfSlot(r.u32(8)); o && size >= 52) {
                const quint32 style = r.u32(28);
                *o = GdiObject();
                o->kind = GdiObject::Pen;
                // A brush style of 1 at offset 36 makes the pen invisible.
                o->pen.style = r.u32(36) == 1 ? Qt::NoPen : penStyle(style);
                o->pen.cosmetic = !(style & 0x10000);
                // With bit 0x10000 clear the pen is cosmetic with width 0; with it set, the width
                // at 32 is used.
                o->pen.width = o->pen.cosmetic ? 0 : double(r.u32(32));
                o->pen.color = colorRef(r.u32(40));
                const quint32 cap = style & 0xF00, join = style & 0xF000;
                // Cap bits 0x100 and 0x200 give square and flat caps, join bits 0x1000 and 0x2000
                // bevel and miter joins; anything else is round.
                o->pen.cap = cap == 0x100   ? Qt::SquareCap
                             : cap == 0x200 ? Qt::FlatCap
                                            : Qt::RoundCap;
                o->pen.join = join == 0x1000   ? Qt::BevelJoin
                              : join == 0x2000 ? Qt::MiterJoin
                                               : Qt::RoundJoin;
            }
            break;
        case EmrCreateBrushIndirect:
            if (GdiObject *o = emfSlot(r.u32(8)); o && size >= 24) {
                *o = GdiObject();
                o->kind = GdiObject::Brush;
                o->brush = makeBrush(r.u32(12), colorRef(r.u32(16)), r.u32(20));
            }
            break;
        case EmrExtCreateFontIndirectW:
            if (GdiObject *o = emfSlot(r.u32(8)); o && size >= 104) {
                *o = GdiObject();
                o->kind = GdiObject::Font;
                o->font.height = r.i32(12);
                o->font.escapement = r.i32(20);
                o->font.weight = r.i32(28);
                o->font.italic = r.u8(32);
                o->font.underline = r.u8(33);
                o->font.strikeOut = r.u8(34);
                // The face name is read as UTF-16 units from offset 40, at most 32 of them,
                // stopping at the first zero.
                for (qint64 i = 0; i < 32 && r.u16(40 + i * 2); ++i)
                    o->font.face += QChar(r.u16(40 + i * 2));
            }
            break;
        case EmrRectangle:
        case EmrEllipse:
        case EmrRoundRect: {
            // Normalizing turns a rectangle stored right-to-left or bottom-to-top into one with
            // positive size.
            const QRectF rc = rectL(r, 8).normalized();
            QPainterPath p;
            if (type == EmrRectangle)
                p.addRect(rc);
            else if (type == EmrEllipse)
                p.addEllipse(rc);
            else
                p.addRoundedRect(rc, std::abs(r.i32(24)) / 2.0, std::abs(r.i32(28)) / 2.0);
            draw(p, true, true);
            break;
        }
        case EmrPolygon:
        case EmrPolyline:
        case EmrPolyBezier:
        case EmrPolyBezierTo:
        case EmrPolylineTo:
            emfPoly(r, type, false);
            break;
        case EmrPolygon16:
        case EmrPolyline16:
        case EmrPolyBezier16:
        case EmrPolyBezierTo16:
        case EmrPolylineTo16:
            emfPoly(r, type, true);
            break;
        case EmrPolyPolygon:
        case EmrPolyPolyline:
            emfPolyPoly(r, type == EmrPolyPolygon, false);
            break;
        case EmrPolyPolygon16:
        case EmrPolyPolyline16:
            emfPolyPoly(r, type == EmrPolyPolygon16, true);
            break;
        case EmrBeginPath:
            // A new path starts empty; EndPath keeps the collected path for the next fill or
            // stroke, while AbortPath drops it.
            m_inPath = true;
            m_path = QPainterPath();
            break;
        case EmrEndPath:
            m_inPath = false;
            break;
        case EmrAbortPath:
            m_inPath = false;
            m_path = QPainterPath();
            break;
        case EmrCloseFigure:
            if (m_inPath)
                m_path.closeSubpath();
            break;
        case EmrFillPath:
        case EmrStrokePath:
        case EmrStrokeAndFillPath:
            // Fill and stroke act only when no path is being collected. They use the fill mode
            // current at that moment and consume the path.
            if (!m_inPath) {
                QPainterPath p = m_path;
                p.setFillRule(m_dc.fillRule);
                if (type != EmrStrokePath)
                    fillTargetPath(p, m_dc.brush);
                if (type != EmrFillPath)
                    strokeTargetPath(p);
                m_path = QPainterPath();
            }
            break;
        case EmrExtTextOutW: {
            if (size < 76)
                break;
            // The character count at 44 is capped at kMaxTextChars, and the string offset at 48
            // counts from the record's start; text that does not fit inside the record is skipped.
            const qint64 chars = std::min<qint64>(r.u32(44), kMaxTextChars);
            const qint64 at = r.u32(48);
            if (chars <= 0 || !r.has(at, chars * 2))
                break;
            QString text(qsizetype(chars), Qt::Uninitialized);
            for (qint64 i = 0; i < chars; ++i)
                text[qsizetype(i)] = QChar(r.u16(at + i * 2));
            const QRectF rc = rectL(r, 56);
            drawText(pointL(r, 36), text, r.u32(52), &rc);
            break;
        }
        case EmrBitBlt:
        case EmrStretchBlt: {
            if (size < 100)
                break;
            // Destination origin at 24 and 28, size at 32 and 36; the bitmap info and bits offsets
            // at 84 to 96 are relative to the record.
            const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
            const quint32 rop = r.u32(40);
            const qint64 offBmi = r.u32(84), cbBmi = r.u32(88), offBits = r.u32(92),
                         cbBits = r.u32(96);
            // Without a bitmap, the raster operation alone fills the destination.
            if (cbBmi == 0) {
                fillRop(dest, rop);
                break;
            }
            QRectF src(r.i32(44), r.i32(48), dest.width(), dest.height());
            // StretchBlt carries its own source size at 100 and 104; otherwise the source is
            // copied at the destination's size.
            if (type == EmrStretchBlt && size >= 108)
                src.setSize(QSizeF(r.i32(100), r.i32(104)));
            drawDib(r.sub(offBmi, cbBmi), r.sub(offBits, cbBits), dest, src);
            break;
        }
        case EmrStretchDiBits: {
            if (size < 80)
                break;
            // Here the destination size comes from 72 and 76, the source rectangle from 32 to 44,
            // and the raster operation from 68.
            const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
            const QRectF src(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
            const qint64 offBmi = r.u32(48), cbBmi = r.u32(52), offBits = r.u32(56),
                         cbBits = r.u32(60);
            if (cbBmi == 0)
                fillRop(dest, r.u32(68));
            else
                drawDib(r.sub(offBmi, cbBmi), r.sub(offBits, cbBits), dest, src);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace pw::metafile
