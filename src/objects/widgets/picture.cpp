/*
 * Turns stored picture bytes into images and paints them. DecodePicture sends metafiles to the
 * metafile renderer at a requested size and everything else through QImageReader, refusing rasters
 * with a side above kMaxSide. LazyPicture keeps one decoded result and decodes again only when the
 * bytes, the class or the metafile size change. PaintPicture lays an image into an area by picture
 * style, ImagePlacement computes the rectangle for stretched, proportional or centred drawing, and
 * PaintPlaceholder frames a title and a note where nothing can be shown.
 */
#include "objects/widgets/picture.h"

#include "common/metafile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace pw {

namespace {
// Largest accepted side in pixels: a raster reporting a larger side decodes to a null image, and a
// larger requested metafile size falls back to the natural size.
constexpr int kMaxSide = 16384;
}

bool IsMetafile(const TPicture &picture)
{
    return picture.ClassName.compare(QLatin1String("TMetafile"), Qt::CaseInsensitive) == 0;
}

QImage DecodePicture(const TPicture &picture)
{
    return DecodePicture(picture, QSize());
}

QImage DecodePicture(const TPicture &picture, const QSize &metafileSize)
{
    // Nothing to decode: a null image, without touching any decoder.
    if (picture.isEmpty() || picture.Data.isEmpty())
        return {};
    if (IsMetafile(picture)) {
        const QSize &s = metafileSize;
        // Example: a requested 20000x300 exceeds kMaxSide on its width, so the metafile is drawn
        // at its natural size instead.
        const bool sized = !s.isEmpty() && s.width() <= kMaxSide && s.height() <= kMaxSide;
        return MetafileToImage(picture.Data, sized ? s : QSize());
    }
    QBuffer buffer;
    buffer.setData(picture.Data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The buffer has no file name to take a format from, so the format comes from the leading
    // bytes.
    reader.setDecideFormatFromContent(true);
    // Only the header is read here, so an oversized picture is refused before its pixels are
    // allocated; formats that report no size skip this check.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

const QImage &LazyPicture::image(const TPicture &picture)
{
    return image(picture, QSize());
}

const QImage &LazyPicture::image(const TPicture &picture, const QSize &size)
{
    // Only metafiles depend on the size asked for.
    const QSize wanted = IsMetafile(picture) ? size : QSize();
    // Any change of buffer, class or wanted size decodes again; keeping m_data shares the bytes,
    // so the buffer pointer stays valid to compare.
    if (!m_decoded || m_class != picture.ClassName || m_size != wanted ||
        m_data.constData() != picture.Data.constData() || m_data != picture.Data) {
        m_data = picture.Data;
        m_class = picture.ClassName;
        m_size = wanted;
        // A null result is cached as well, so damaged data is not decoded again on every paint.
        m_image = DecodePicture(picture, wanted);
        m_decoded = true;
    }
    return m_image;
}

void PaintPicture(QPainter &painter, const QRect &area, const QImage &image, TPictureStyle style)
{
    if (image.isNull() || area.isEmpty())
        return;
    const int w = image.width(), h = image.height();
    switch (style) {
    case psNormal:
        painter.drawImage(area.topLeft(), image);
        break;
    case psCenter:
        // An image larger than the area gets negative offsets: area 100 wide and image 140 wide
        // gives x = left - 20, overhanging evenly.
        painter.drawImage(
            QPoint(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2),
            image);
        break;
    case psStretch:
        painter.drawImage(area, image);
        break;
    case psTile: {
        // Columns 0 .. W div w and rows 0 .. H div h. The picture is first
        // repeated into one band as wide as that and some rows high, which is
        // then copied down: a tiny picture over a large panel costs a few
        // copies, not a draw per pixel.
        const int cw = int(std::min<qint64>((qint64(area.width()) / w + 1) * w, 1 << 15));
        const int ch = int(std::min<qint64>((qint64(area.height()) / h + 1) * h, 1 << 15));
        // Large tiles need few draws, so each is drawn on its own.
        if (w >= 64 || h >= 64) {
            for (int i = 0; i < cw; i += w)
                for (int j = 0; j < ch; j += h)
                    painter.drawImage(QPoint(area.left() + i, area.top() + j), image);
            break;
        }
        // The band holds as many whole tile rows as fit in 64 pixels: h = 5 gives 60, h = 8 gives
        // 64, then capped by ch.
        const int bh = std::min(ch, h * (64 / h));
        // An opaque band is copied, not blended (the same pixels either way).
        bool opaque = true;
        for (int y = 0; y < h && opaque; ++y)
            for (int x = 0; x < w && opaque; ++x)
                opaque = qAlpha(image.pixel(x, y)) == 255;
        // Premultiplied 32-bit pixels let whole rows be copied as QRgb words.
        const QImage tile = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage band(cw, bh, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < bh; ++y) {
            auto *out = reinterpret_cast<QRgb *>(band.scanLine(y));
            // Rows past the first tile height repeat the row h above, so the band repeats
            // vertically.
            if (y >= h) {
                std::copy_n(reinterpret_cast<const QRgb *>(band.constScanLine(y - h)), cw, out);
                continue;
            }
            const auto *in = reinterpret_cast<const QRgb *>(tile.constScanLine(y));
            for (int x = 0; x < cw; ++x)
                out[x] = in[x % w];
        }
        painter.save();
        if (opaque)
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The last copy is cut to the remaining height: ch = 56 with bh = 60 gives one copy of 56
        // rows.
        for (int y = 0; y < ch; y += bh)
            painter.drawImage(QPoint(area.left(), area.top() + y), band,
                              QRect(0, 0, cw, std::min(bh, ch - y)));
        painter.restore();
        break;
    }
    default: // psAutoSize draws nothing
        break;
    }
}

QRect ImagePlacement(const QRect &area, const QSize &size, bool stretch, bool proportional,
                     bool center)
{
    int w = size.width(), h = size.height();
    const int cw = area.width(), ch = area.height();
    // Proportional alone only shrinks a picture larger than the area; it never enlarges one.
    if (stretch || (proportional && (w > cw || h > ch))) {
        if (proportional && w > 0 && h > 0) {
            if (w > h) {
                // Width first: 200x100 into 150x60 gives 150x75, too tall, so h = 60 and w = 60 *
                // 200 / 100 = 120.
                const int nw = cw, nh = int(qint64(cw) * h / w);
                w = nw;
                h = nh;
                if (h > ch) {
                    h = ch;
                    w = int(qint64(ch) * size.width() / size.height());
                }
            } else {
                // Taller or square pictures fit the height first, then shrink to the width if
                // still too wide.
                const int nh = ch, nw = int(qint64(ch) * w / h);
                w = nw;
                h = nh;
                if (w > cw) {
                    w = cw;
                    h = int(qint64(cw) * size.height() / size.width());
                }
            }
        } else {
            // Plain stretch, or a zero-sized picture, fills the whole area.
            w = cw;
            h = ch;
        }
    }
    QRect r(area.topLeft(), QSize(w, h));
    if (center)
        r.moveTopLeft(QPoint(area.left() + (cw - w) / 2, area.top() + (ch - h) / 2));
    return r;
}

void PaintPlaceholder(QPainter &painter, const QRect &rect, const QString &title,
                      const QString &note)
{
    painter.save();
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one pixel so the right and bottom edges of the outline fall inside the rectangle.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    const QRect inner = rect.adjusted(4, 4, -4, -4);
    QFont f = painter.font();
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(inner, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
    f.setBold(false);
    painter.setFont(f);
    painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, note);
    painter.restore();
}

} // namespace pw
