#pragma once

#include <QImage>

class QPainter;

namespace pw {

// The built picture of a painted object (PNGObject, straight RGBA) shown at
// AlphaBlend percent: every pixel's alpha is scaled by it. Painting draws a
// premultiplied copy, made once per build, at that opacity, so a fade tick
// costs one blend and no pass over the pixels; display() gives the scaled
// picture itself when it is asked for.
class AlphaPicture
{
public:
    AlphaPicture();

    const QImage &source() const { return m_source; }
    int alphaBlend() const { return m_alphaBlend; }

    // PNGObject assignment: the picture is shown unscaled.
    void setSource(const QImage &picture);
    // ResetImage: the picture shown again from PNGObject, at AlphaBlend.
    void reset() { m_unscaled = false; }
    // True when the value changed.
    bool setAlphaBlend(int value);

    // Every pixel's alpha scaled by the integer rule (premultiplied).
    QImage display() const;
    // Draws the shown picture with its top-left corner at (0, 0).
    void paint(QPainter &painter) const;

private:
    QImage m_source;
    QImage m_premultiplied;
    int m_alphaBlend = 100;
    bool m_unscaled = false; // assigned, not yet rescaled
};

// The alpha rule: a = AlphaBlend kept to 0..100, shown alpha = a * alpha div 100.
inline int ScaledAlpha(int alphaBlend, int alpha)
{
    const int a = alphaBlend < 0 ? 0 : (alphaBlend > 100 ? 100 : alphaBlend);
    return a * alpha / 100;
}

} // namespace pw
