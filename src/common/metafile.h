#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

namespace pw {

// What a metafile says about itself before it is played.
struct MetafileInfo
{
    bool enhanced = false; // EMF rather than WMF
    QRectF bounds;         // the picture's frame: device units (EMF) or logical units (WMF)
    QSize sizeHint;        // natural size in pixels at 96 dpi
};

// Recognises an enhanced, placeable or plain Windows metafile; nothing for other data.
std::optional<MetafileInfo> ProbeMetafile(const QByteArray &data);

// Plays the common records of the metafile into `target`; unknown records are skipped.
// False when the data is not a metafile. Never writes to `data`.
bool RenderMetafile(const QByteArray &data, QPainter &painter, const QRectF &target);

// The metafile drawn on a transparent image of `size` (its natural size when empty);
// a null image when the data is not a metafile.
QImage MetafileToImage(const QByteArray &data, QSize size = QSize());

} // namespace pw
