#pragma once

#include "model/records.h"

#include <QImage>

class QPainter;

namespace pw {

// Decodes a stored picture (never changing its bytes). Metafiles are drawn at
// their natural size. Damaged data and absurd sizes give a null image.
QImage DecodePicture(const TPicture &picture);

// As above, but a metafile is drawn at `size` (natural size when empty) so that
// a stretched picture stays sharp; other pictures ignore `size`.
QImage DecodePicture(const TPicture &picture, const QSize &size);

// True for pictures of class "TMetafile".
bool IsMetafile(const TPicture &picture);

// A picture decoded on first use and again only when its bytes change.
class LazyPicture
{
public:
    const QImage &image(const TPicture &picture);
    // A metafile drawn at `size`; drawn again when the size changes.
    const QImage &image(const TPicture &picture, const QSize &size);

private:
    QByteArray m_data; // shares the stored bytes
    QString m_class;
    QImage m_image;
    QSize m_size;
    bool m_decoded = false;
};

// Paints an image into the area by a picture style (psNormal .. psAutoSize).
void PaintPicture(QPainter &painter, const QRect &area, const QImage &image, TPictureStyle style);

// Where the image painter puts a picture of `size` in `area`.
QRect ImagePlacement(const QRect &area, const QSize &size, bool stretch, bool proportional,
                     bool center);

// A frame with a name and a note, for what is not shown yet (unreadable metafiles,
// media).
void PaintPlaceholder(QPainter &painter, const QRect &rect, const QString &title,
                      const QString &note);

} // namespace pw
