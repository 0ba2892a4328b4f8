// The records of Windows metafiles.
#include "common/metafile_p.h"

namespace pw::metafile {

namespace {

// The four int16 values are stored bottom, right, top, left. For example, (10, 20, 0, 5) gives the
// rectangle from (5, 0) to (20, 10). Normalizing accepts corners given in either order.
QRectF wmfRect(const Bytes &r, qint64 off)
{
    // bottom, right, top, left
    return QRectF(QPointF(r.i16(off + 6), r.i16(off + 4)), QPointF(r.i16(off + 2), r.i16(off)))
        .normalized();
}

// One byte per character, read as Latin-1 and capped at kMaxTextChars. Text that does not fit in
// the record gives an empty string.
QString wmfString(const Bytes &r, qint64 off, qint64 count)
{
    count = std::min<qint64>(count, kMaxTextChars);
    if (count <= 0 || !r.has(off, count))
        return {};
    return QString::fromLatin1(r.data() + off, qsizetype(count));
}

} // namespace

// std::set keeps freed slots ordered, so the lowest one is reused first. For example, with slots 0
// to 2 used and slot 1 freed, the next object lands in 1 and the one after in 3. When nothing is
// free and the table is full, the object is dropped.
void Player::wmfAdd(const GdiObject &o)
{
    // A new object takes the lowest free slot of the table.
    if (!m_freed.empty()) {
        m_objects[*m_freed.begin()] = o;
        m_freed.erase(m_freed.begin());
    } else if (m_highWater < m_objectLimit) {
        m_objects[m_highWater++] = o;
    }
}

void Player::playWmf(const Bytes &b)
{
    qint64 off = m_header.start;
    // Each record holds its size in 16-bit words at byte 0, its function at byte 4, and its
    // parameters from byte 6. Playback stops at the record cap, at the EOF record, or at a record
    // shorter than 6 bytes or running past the data.
    for (int n = 0; n < kMaxRecords && b.has(off, 6); ++n) {
        const qint64 size = qint64(b.u32(off)) * 2;
        const quint16 fn = b.u16(off + 4);
        if (size < 6 || !b.has(off, size))
            break;
        const Bytes r = b.sub(off, size);
        off += size;
        // p(i) is the i-th signed 16-bit parameter, and reads past the record give 0. Coordinates
        // are stored y before x, so points are built as (p(1), p(0)).
        const auto p = [&r](int i) { return r.i16(6 + qint64(i) * 2); };
        const qint64 params = (size - 6) / 2;
        switch (fn) {
        case 0x0000: // EOF
            return;
        case 0x020B: // SETWINDOWORG
            if (params >= 2) {
                m_dc.windowOrg = QPointF(p(1), p(0));
                updateTransform();
            }
            break;
        case 0x020C: // SETWINDOWEXT
            // A zero extent on either axis is ignored, which keeps the previous mapping.
            if (params >= 2 && p(0) != 0 && p(1) != 0) {
                m_dc.windowExt = QPointF(p(1), p(0));
                updateTransform();
            }
            break;
        case 0x0102: // SETBKMODE
            // Only mode 2 paints a text background. Any other value makes text transparent.
            m_dc.opaque = p(0) == 2;
            break;
        case 0x0201: // SETBKCOLOR
            m_dc.bkColor = colorRef(r.u32(6));
            break;
        case 0x0209: // SETTEXTCOLOR
            m_dc.textColor = colorRef(r.u32(6));
            break;
        case 0x0106: // SETPOLYFILLMODE
            m_dc.fillRule = p(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case 0x012E: // SETTEXTALIGN
            m_dc.textAlign = quint16(p(0));
            break;
        case 0x001E: // SAVEDC
            saveDc();
            break;
        case 0x0127: // RESTOREDC
            // The signed parameter goes straight to restoreDc, so negative values count back from
            // the latest save.
            restoreDc(p(0));
            break;
        case 0x02FA: { // CREATEPENINDIRECT
            GdiObject o;
            o.kind = GdiObject::Pen;
            o.pen.style = penStyle(quint16(p(0)));
            o.pen.width = std::abs(p(1));
            // A width of 1 or less is drawn in target pixels. Wider pens scale with the mapping.
            // The colour is the 32-bit value after the first three parameter words.
            o.pen.cosmetic = o.pen.width <= 1;
            o.pen.color = colorRef(r.u32(12));
            wmfAdd(o);
            break;
        }
        case 0x02FC: { // CREATEBRUSHINDIRECT
            GdiObject o;
            o.kind = GdiObject::Brush;
            o.brush = makeBrush(quint16(p(0)), colorRef(r.u32(8)), quint16(p(3)));
            wmfAdd(o);
            break;
        }
        case 0x02FB: { // CREATEFONTINDIRECT
            GdiObject o;
            o.kind = GdiObject::Font;
            o.font.height = p(0);
            o.font.escapement = p(2);
            o.font.weight = p(4);
            o.font.italic = r.u8(16);
            o.font.underline = r.u8(17);
            o.font.strikeOut = r.u8(18);
            // The face name is at most 32 bytes from byte 24 and is cut at the first NUL.
            const Bytes face = r.sub(24, std::min<qint64>(32, size - 24));
            QByteArray name(face.data(), face.size());
            if (const qsizetype z = name.indexOf('\0'); z >= 0)
                name.truncate(z);
            o.font.face = QString::fromLatin1(name);
            wmfAdd(o);
            break;
        }
        case 0x00F7:   // CREATEPALETTE
        case 0x01F9:   // CREATEPATTERNBRUSH
        case 0x06FF: { // CREATEREGION
            // These records still take a slot so that the indexes of later objects stay aligned.
            GdiObject o;
            o.kind = GdiObject::Other;
            wmfAdd(o);
            break;
        }
        case 0x0142: { // DIBCREATEPATTERNBRUSH: shown as grey
            GdiObject o;
            o.kind = GdiObject::Brush;
            o.brush = QBrush(QColor(0x80, 0x80, 0x80));
            wmfAdd(o);
            break;
        }
        case 0x012D: { // SELECTOBJECT
            // The index is the slot number. When findObject yields nothing, the state is
            // unchanged.
            if (GdiObject *o = params >= 1 ? findObject(quint16(p(0))) : nullptr)
                select(*o);
            break;
        }
        case 0x01F0: { // DELETEOBJECT
            if (params >= 1)
                deleteObject(quint16(p(0)));
            break;
        }
        case 0x0214: // MOVETO
            if (params >= 2)
                m_dc.current = QPointF(p(1), p(0));
            break;
        case 0x0213: // LINETO
            if (params >= 2)
                drawPolyline({QPointF(p(1), p(0))}, true, false);
            break;
        case 0x041B:   // RECTANGLE
        case 0x0418:   // ELLIPSE
        case 0x061C: { // ROUNDRECT
            // ROUNDRECT has two extra leading words for the corner size, and the rectangle follows
            // them. The radii are half that size, so a 20 x 10 corner gives radii 10 and 5.
            const int base = fn == 0x061C ? 2 : 0;
            if (params < base + 4)
                break;
            const QRectF rc = wmfRect(r, 6 + base * 2);
            QPainterPath path;
            if (fn == 0x041B)
                path.addRect(rc);
            else if (fn == 0x0418)
                path.addEllipse(rc);
            else
                path.addRoundedRect(rc, std::abs(p(1)) / 2.0, std::abs(p(0)) / 2.0);
            draw(path, true, true);
            break;
        }
        case 0x0416: // INTERSECTCLIPRECT
        case 0x0415: // EXCLUDECLIPRECT
            if (params >= 4)
                intersectClip(wmfRect(r, 6), fn == 0x0415);
            break;
        case 0x0324:   // POLYGON
        case 0x0325: { // POLYLINE
            // The unsigned count is in p(0) and the points start at byte 8. If they do not all
            // fit, nothing is drawn.
            const std::vector<QPointF> pts = readPoints(r, 8, quint16(p(0)), true);
            if (pts.empty())
                break;
            if (fn == 0x0325) {
                drawPolyline(pts, false, false);
            } else {
                QPainterPath path;
                path.addPolygon(QPolygonF(QList<QPointF>(pts.begin(), pts.end())));
                path.closeSubpath();
                draw(path, true, true);
            }
            break;
        }
        case 0x0538: { // POLYPOLYGON
            // The polygon count is followed by one count word per polygon and then every point
            // together. For example, polygons of 3 and 4 points keep their counts at bytes 8 and
            // 10 and 7 points from byte 12. All subpaths go into one path, so the fill rule
            // decides where holes appear.
            const qint64 polys = quint16(p(0));
            if (polys == 0 || !r.has(8, polys * 2))
                break;
            qint64 total = 0;
            for (qint64 i = 0; i < polys; ++i)
                total += r.u16(8 + i * 2);
            const std::vector<QPointF> pts = readPoints(r, 8 + polys * 2, total, true);
            if (pts.empty())
                break;
            QPainterPath path;
            size_t at = 0;
            for (qint64 i = 0; i < polys; ++i) {
                const size_t count = r.u16(8 + i * 2);
                if (count == 0)
                    continue;
                path.moveTo(pts[at]);
                for (size_t k = 1; k < count; ++k)
                    path.lineTo(pts[at + k]);
                path.closeSubpath();
                at += count;
            }
            draw(path, true, true);
            break;
        }
        case 0x0521: { // TEXTOUT
            const qint64 count = quint16(p(0));
            // The string is padded to an even length and then followed by y and x. For example, 5
            // characters occupy 6 bytes, putting y at byte 14 and x at byte 16.
            const qint64 padded = (count + 1) & ~qint64(1);
            if (!r.has(8, padded + 4))
                break;
            const QPointF at(r.i16(8 + padded + 2), r.i16(8 + padded));
            drawText(at, wmfString(r, 8, count), 0, nullptr);
            break;
        }
        case 0x0A32: { // EXTTEXTOUT
            if (params < 4)
                break;
            const QPointF at(p(1), p(0));
            const qint64 count = quint16(p(2));
            const quint16 options = quint16(p(3));
            qint64 str = 14;
            QRectF rc;
            // Either option bit means a rectangle of left, top, right, bottom follows, which moves
            // the string from byte 14 to byte 22.
            const bool hasRect = options & 0x06;
            if (hasRect) {
                if (!r.has(14, 8))
                    break;
                rc = QRectF(QPointF(r.i16(14), r.i16(16)), QPointF(r.i16(18), r.i16(20)));
                str = 22;
            }
            drawText(at, wmfString(r, str, count), options, hasRect ? &rc : nullptr);
            break;
        }
        case 0x0F43: { // STRETCHDIB
            if (params < 11)
                break;
            // Parameters are stored in reverse order, so each rectangle's x comes last. The DIB
            // starts after the 11 parameter words, at byte 28.
            const QRectF src(p(6), p(5), p(4), p(3));
            const QRectF dest(p(10), p(9), p(8), p(7));
            const Bytes dib = r.sub(28, size - 28);
            drawDib(dib, Bytes(), dest, src);
            break;
        }
        case 0x0B41:   // DIBSTRETCHBLT
        case 0x0940: { // DIBBITBLT
            const bool stretch = fn == 0x0B41;
            const int words = stretch ? 10 : 8;
            if (params < words)
                break;
            QRectF src, dest;
            if (stretch) {
                src = QRectF(p(5), p(4), p(3), p(2));
                dest = QRectF(p(9), p(8), p(7), p(6));
            } else {
                dest = QRectF(p(7), p(6), p(5), p(4));
                // A plain bit block transfer carries no source size, so the destination size is
                // reused.
                src = QRectF(p(3), p(2), dest.width(), dest.height());
            }
            const qint64 at = 6 + qint64(words) * 2;
            // Fewer than 40 bytes after the parameters means no bitmap is present. The 32-bit
            // value in the first two parameter words then goes to fillRop as a raster-operation
            // code.
            if (size - at < 40) {
                fillRop(dest, r.u32(6));
                break;
            }
            drawDib(r.sub(at, size - at), Bytes(), dest, src);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace pw::metafile
