#include "objects/effects/alphapicture.h"

namespace pw {

AlphaPicture::AlphaPicture()
{
    // A new alpha picture is 192 x 192, fully transparent.
    m_source = QImage(192, 192, QImage::Format_ARGB32);
    m_source.fill(0);
    reset();
}

void AlphaPicture::setSource(const QImage &picture)
{
    m_source = picture.convertToFormat(QImage::Format_ARGB32);
    m_display = m_source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void AlphaPicture::reset()
{
    rescale();
}

bool AlphaPicture::setAlphaBlend(int value)
{
    if (value == m_alphaBlend)
        return false;
    m_alphaBlend = value;
    rescale();
    return true;
}

void AlphaPicture::rescale()
{
    const int w = m_source.width(), h = m_source.height();
    if (m_display.size() != m_source.size() ||
        m_display.format() != QImage::Format_ARGB32_Premultiplied)
        m_display = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    if (m_display.isNull())
        return;
    // One multiplication table per value of AlphaBlend: alpha -> shown alpha.
    uchar table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = uchar(ScaledAlpha(m_alphaBlend, i));
    for (int y = 0; y < h; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(m_source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(m_display.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = in[x];
            out[x] = qPremultiply((p & 0x00FFFFFFu) | (QRgb(table[qAlpha(p)]) << 24));
        }
    }
}

} // namespace pw
