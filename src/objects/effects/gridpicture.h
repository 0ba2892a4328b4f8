#pragma once

#include <QImage>
#include <QSize>

#include <functional>

class QPainter;

namespace pw {

// The background of a page or panel in the designer's grid mode (BmpForGrid):
// the background is painted into a bitmap of the object's size, the grid's
// dots go over it, and the bitmap is drawn. While the designer asks for quick
// refreshes (selecting, dragging) the bitmap is drawn as it is.
class GridPicture
{
public:
    using BackgroundPainter = std::function<void(QPainter &painter, const QRect &rect)>;

    // The bitmap for an object of this logical size at this scale. It is
    // painted again when the size, scale or spacing changed or after
    // invalidate(), except during a quick refresh while a bitmap exists.
    const QImage &picture(const QSize &size, qreal scale, const QSize &spacing, bool quick,
                          const BackgroundPainter &paintBackground);
    // The background changed (colours, picture, gradient).
    void invalidate() { m_valid = false; }
    void clear();
    // How many times the bitmap was painted.
    int builds() const { return m_builds; }

private:
    QImage m_bitmap;
    QSize m_size;
    QSize m_spacing;
    qreal m_scale = 0;
    bool m_valid = false;
    int m_builds = 0;
};

// Black dots at (gx * i, gy * j) logical pixels over the whole image, one
// device pixel each; a spacing below 1 draws no grid.
void PaintGridDotsScaled(QImage &image, int gx, int gy);

} // namespace pw
