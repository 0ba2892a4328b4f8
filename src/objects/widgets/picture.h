#pragma once

#include "model/records.h"

#include <QImage>

class QPainter;

namespace pw {

// Decodes a stored picture (never changing its bytes). Damaged data, metafiles
// and absurd sizes give a null image.
QImage DecodePicture(const TPicture &picture);

// A picture decoded on first use and again only when its bytes change.
class LazyPicture
{
public:
    const QImage &image(const TPicture &picture);

private:
    QByteArray m_data; // shares the stored bytes
    QString m_class;
    QImage m_image;
    bool m_decoded = false;
};

// Paints an image into the area by a picture style (psNormal .. psAutoSize).
void PaintPicture(QPainter &painter, const QRect &area, const QImage &image, TPictureStyle style);

// Where the image painter puts a picture of `size` in `area`.
QRect ImagePlacement(const QRect &area, const QSize &size, bool stretch, bool proportional,
                     bool center);

// A frame with a name and a note, for what is not shown yet (metafiles, media).
void PaintPlaceholder(QPainter &painter, const QRect &rect, const QString &title,
                      const QString &note);

} // namespace pw
