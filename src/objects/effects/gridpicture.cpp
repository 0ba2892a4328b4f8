/*
 * Caches the designer's grid background as one device-pixel bitmap. picture() repaints it through
 * the caller's background painter and then dots it with PaintGridDotsScaled; the cache is keyed on
 * logical size, spacing and scale. invalidate() or clear() force the next full request to repaint,
 * while a quick request reuses any existing bitmap even when its keys are stale.
 */
#include "objects/effects/gridpicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pw {

const QImage &GridPicture::picture(const QSize &size, qreal scale, const QSize &spacing, bool quick,
                                   const BackgroundPainter &paintBackground)
{
    // Scale is compared exactly, so any change in device pixel ratio repaints.
    const bool current = m_valid && size == m_size && spacing == m_spacing && scale == m_scale;
    if (current || (quick && !m_bitmap.isNull()))
        return m_bitmap;
    // Example: 100 x 50 at scale 1.5 gives a 150 x 75 device bitmap; a zero or negative side gives
    // 0 and so a null image.
    const QSize device(std::max(0, int(std::lround(size.width() * scale))),
                       std::max(0, int(std::lround(size.height() * scale))));
    // The image is reallocated only when the device size changes; the fill below clears a reused
    // bitmap.
    if (m_bitmap.size() != device)
        m_bitmap = QImage(device, QImage::Format_ARGB32_Premultiplied);
    m_bitmap.setDevicePixelRatio(scale);
    m_bitmap.fill(Qt::transparent);
    // A zero-sized image is null, and painting on it is skipped.
    if (!m_bitmap.isNull()) {
        QPainter p(&m_bitmap);
        if (paintBackground)
            paintBackground(p, QRect(QPoint(0, 0), size));
    }
    PaintGridDotsScaled(m_bitmap, spacing.width(), spacing.height());
    m_size = size;
    m_spacing = spacing;
    m_scale = scale;
    m_valid = true;
    ++m_builds;
    return m_bitmap;
}

void GridPicture::clear()
{
    m_bitmap = QImage();
    m_valid = false;
}

void PaintGridDotsScaled(QImage &image, int gx, int gy)
{
    if (gx < 1 || gy < 1 || image.isNull())
        return;
    const qreal scale = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    const qint64 w = qint64(std::floor(image.width() / scale));
    const qint64 h = qint64(std::floor(image.height() / scale));
    const QRgb black = qRgb(0, 0, 0);
    for (qint64 y = 0; y <= h; y += gy)
        for (qint64 x = 0; x <= w; x += gx) {
            const qint64 dx = std::llround(x * scale), dy = std::llround(y * scale);
            if (dx < image.width() && dy < image.height())
                image.setPixel(int(dx), int(dy), black);
        }
}

} // namespace pw
