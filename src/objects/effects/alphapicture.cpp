/*
 * Holds a picture shown at a percentage opacity. setSource stores a straight ARGB32 copy and a
 * premultiplied copy with the same device pixel ratio, and marks them unscaled so both show at 100
 * until setAlphaBlend or reset clears the mark. paint draws the premultiplied copy through the
 * painter's opacity. display rebuilds each pixel's alpha through a 256-entry table.
 */
#include "objects/effects/alphapicture.h"

#include <QPainter>

#include <algorithm>

namespace pw {

AlphaPicture::AlphaPicture()
{
    // A new alpha picture is 192 x 192, fully transparent.
    QImage blank(192, 192, QImage::Format_ARGB32);
    blank.fill(0);
    setSource(blank);
    // setSource sets the unscaled mark; clearing it shows the blank at AlphaBlend.
    m_unscaled = false;
}

void AlphaPicture::setSource(const QImage &picture)
{
    m_source = picture.convertToFormat(QImage::Format_ARGB32);
    m_premultiplied = m_source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_premultiplied.setDevicePixelRatio(picture.devicePixelRatio());
    m_source.setDevicePixelRatio(picture.devicePixelRatio());
    m_unscaled = true;
}

bool AlphaPicture::setAlphaBlend(int value)
{
    // Even an unchanged value clears the mark, so the picture returns to AlphaBlend while false is
    // returned.
    m_unscaled = false;
    if (value == m_alphaBlend)
        return false;
    m_alphaBlend = value;
    return true;
}

QImage AlphaPicture::display() const
{
    const int blend = m_unscaled ? 100 : m_alphaBlend;
    QImage out(m_source.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(m_source.devicePixelRatio());
    // One entry per source alpha, e.g. blend 50 maps alpha 255 to 127.
    uchar table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = uchar(ScaledAlpha(blend, i));
    for (int y = 0; y < m_source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(m_source.constScanLine(y));
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < m_source.width(); ++x)
            o[x] = qPremultiply((in[x] & 0x00FFFFFFu) | (QRgb(table[qAlpha(in[x])]) << 24));
    }
    return out;
}

void AlphaPicture::paint(QPainter &painter) const
{
    const int a = m_unscaled ? 100 : std::clamp(m_alphaBlend, 0, 100);
    if (a == 0)
        return;
    const qreal before = painter.opacity();
    painter.setOpacity(before * a / 100.0);
    painter.drawImage(QPointF(0, 0), m_premultiplied);
    // Restored so the caller's later drawing is not dimmed.
    painter.setOpacity(before);
}

} // namespace pw
