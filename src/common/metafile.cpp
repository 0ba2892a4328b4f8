/*
 * Recognises enhanced, placeable and plain Windows metafiles from their leading bytes and plays
 * them onto a QPainter. parseHeader turns the bytes into a Header with the kind, frame, 96-dpi
 * size hint, object count and offset of the first record. ProbeMetafile exposes part of that
 * Header. RenderMetafile parses again and hands the bytes and Header to a Player, which walks the
 * EMF or WMF records. MetafileToImage probes first to pick the image size, then renders into it.
 */
#include "common/metafile.h"

#include "common/metafile_p.h"

namespace pw {

namespace metafile {

namespace {

QSize hintFrom(double w, double h)
{
    // Each side is taken as a magnitude, rounded and kept between 1 and kMaxHintSide, so a
    // reversed frame still gives a usable size.
    return QSize(std::clamp(int(std::lround(std::abs(finiteOr(w, 1)))), 1, kMaxHintSide),
                 std::clamp(int(std::lround(std::abs(finiteOr(h, 1)))), 1, kMaxHintSide));
}

bool isWmfHeader(const Bytes &b, qint64 off)
{
    const quint16 type = b.u16(off);
    // Needs 18 bytes, a type field of 1 or 2, and a header-size field of 9 at off + 2.
    return b.has(off, 18) && (type == 1 || type == 2) && b.u16(off + 2) == 9;
}

// Plain WMF files carry their window only in records; the first ones found name it.
void scanWmfWindow(const Bytes &b, Header &h)
{
    QPointF org;
    bool haveExt = false;
    qint64 off = h.start;
    for (int n = 0; n < kMaxRecords && b.has(off, 6); ++n) {
        // Sizes are counted in 16-bit words; a size under 6 bytes, one running past the data, or a
        // zero function ends the scan.
        const qint64 size = qint64(b.u32(off)) * 2;
        const quint16 fn = b.u16(off + 4);
        if (size < 6 || !b.has(off, size) || fn == 0)
            break;
        if (fn == 0x020B && size >= 10)
            org = QPointF(b.i16(off + 8), b.i16(off + 6));
        if (fn == 0x020C && size >= 10 && !haveExt) {
            h.frame = QRectF(org, QSizeF(b.i16(off + 8), b.i16(off + 6)));
            haveExt = true;
        }
        off += size;
    }
    h.hasWindow = haveExt && h.frame.width() != 0 && h.frame.height() != 0;
}

std::optional<Header> parseHeader(const Bytes &b)
{
    Header h;
    if (b.u32(0) == 1 && b.u32(40) == kEmfSignature) {
        const qint64 size = b.u32(4);
        if (size < 88 || !b.has(0, size))
            return std::nullopt;
        h.emf = true;
        // The header record's own size is the offset where the drawing records begin.
        h.start = size;
        h.objects = std::min<int>(b.u16(56), kMaxObjects);
        const double devW = b.i32(72), devH = b.i32(76), mmW = b.i32(80), mmH = b.i32(84);
        if (devW > 0 && devH > 0 && mmW > 0 && mmH > 0) {
            h.ppmmX = devW / mmW;
            h.ppmmY = devH / mmH;
        }
        // The frame is in hundredths of a millimetre: a 2540-unit width is 25.4 mm, giving a hint
        // of 96 pixels, while the frame itself is scaled to device pixels by ppmm.
        const double fl = b.i32(24), ft = b.i32(28), fr = b.i32(32), fb = b.i32(36);
        QRectF frame(QPointF(fl * h.ppmmX / 100, ft * h.ppmmY / 100),
                     QPointF(fr * h.ppmmX / 100, fb * h.ppmmY / 100));
        if (frame.width() > 0 && frame.height() > 0) {
            h.sizeHint = hintFrom((fr - fl) / 100 * 96 / 25.4, (fb - ft) / 100 * 96 / 25.4);
        } else {
            // The fallback bounds store inclusive right and bottom edges, hence the + 1: bounds 0
            // to 99 are 100 units wide.
            frame = QRectF(QPointF(b.i32(8), b.i32(12)), QPointF(b.i32(16) + 1.0, b.i32(20) + 1.0));
            if (!(frame.width() > 0 && frame.height() > 0))
                return std::nullopt;
            h.sizeHint = hintFrom(frame.width(), frame.height());
        }
        h.frame = frame;
        return h;
    }
    if (b.u32(0) == kPlaceableKey) {
        if (!isWmfHeader(b, 22))
            return std::nullopt;
        const QRectF box(QPointF(b.i16(6), b.i16(8)), QPointF(b.i16(10), b.i16(12)));
        if (box.width() == 0 || box.height() == 0)
            return std::nullopt;
        // A zero units-per-inch field falls back to 1440; a 1440-unit-wide box at 1440 per inch
        // gives 96 pixels.
        const double inch = b.u16(14) ? b.u16(14) : 1440;
        h.frame = box;
        h.hasWindow = true;
        h.sizeHint = hintFrom(box.width() * 96 / inch, box.height() * 96 / inch);
        h.objects = b.u16(22 + 10);
        // Records start after the 22-byte placeable header plus the WMF header, whose size in
        // words is stored at 24.
        h.start = 22 + qint64(b.u16(24)) * 2;
        return h;
    }
    if (isWmfHeader(b, 0) && (b.u16(4) == 0x100 || b.u16(4) == 0x300)) {
        h.objects = b.u16(10);
        h.start = qint64(b.u16(2)) * 2;
        scanWmfWindow(b, h);
        if (!h.hasWindow)
            return std::nullopt;
        h.sizeHint = hintFrom(h.frame.width(), h.frame.height());
        return h;
    }
    return std::nullopt;
}

} // namespace

} // namespace metafile

using namespace metafile;

std::optional<MetafileInfo> ProbeMetafile(const QByteArray &data)
{
    const std::optional<Header> h = parseHeader(Bytes(data.constData(), data.size()));
    if (!h)
        return std::nullopt;
    return MetafileInfo{h->emf, h->frame, h->sizeHint};
}

bool RenderMetafile(const QByteArray &data, QPainter &painter, const QRectF &target)
{
    const Bytes bytes(data.constData(), data.size());
    const std::optional<Header> h = parseHeader(bytes);
    if (!h)
        return false;
    // Valid data with nothing to draw on still counts as success.
    if (target.isEmpty() || !painter.isActive())
        return true;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    {
        // The player's scope ends before restore(), so everything it set on the painter is undone
        // by the matching save.
        Player player(painter, target, *h);
        if (h->emf)
            player.playEmf(bytes);
        else
            player.playWmf(bytes);
    }
    painter.restore();
    return true;
}

QImage MetafileToImage(const QByteArray &data, QSize size)
{
    const std::optional<MetafileInfo> info = ProbeMetafile(data);
    if (!info)
        return {};
    if (size.isEmpty())
        size = info->sizeHint;
    // An explicit size is held to the same 16384-pixel limit as the hint.
    if (size.isEmpty() || size.width() > 16384 || size.height() > 16384)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    RenderMetafile(data, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

} // namespace pw
