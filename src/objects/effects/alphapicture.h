#pragma once

#include <QImage>

namespace pw {

// The built picture of a painted object (PNGObject, straight RGBA) and the
// copy that is shown, whose alpha is scaled by AlphaBlend (in percent). The
// shown copy is premultiplied so that painting it needs no conversion.
class AlphaPicture
{
public:
    AlphaPicture();

    const QImage &source() const { return m_source; }
    const QImage &display() const { return m_display; }
    int alphaBlend() const { return m_alphaBlend; }

    // PNGObject assignment: both copies take the picture, unscaled.
    void setSource(const QImage &picture);
    // ResetImage: the shown copy again from PNGObject, at AlphaBlend.
    void reset();
    // True when the value changed (the shown copy was rescaled).
    bool setAlphaBlend(int value);

private:
    void rescale();

    QImage m_source;
    QImage m_display;
    int m_alphaBlend = 100;
};

// The alpha rule: a = AlphaBlend kept to 0..100, shown alpha = a * alpha div 100.
inline int ScaledAlpha(int alphaBlend, int alpha)
{
    const int a = alphaBlend < 0 ? 0 : (alphaBlend > 100 ? 100 : alphaBlend);
    return a * alpha / 100;
}

} // namespace pw
