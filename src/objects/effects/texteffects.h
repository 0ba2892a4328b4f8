#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace pw {

// Everything the effect text is drawn from. Sizes and offsets are in logical
// pixels; the picture is made at the device pixel ratio so text stays sharp.
struct TextEffectLook
{
    QString text;
    QFont font;
    QColor color = Qt::black;
    bool wordWrap = false;
    int layout = 0;    // 0 top, 1 centre, 2 bottom
    int alignment = 0; // 0 left, 1 right, 2 centre
    int rowPitch = 0;  // extra pixels between rows
    int border = 0;    // free margin inside each edge
    QColor background; // invalid: transparent

    int angle = 0;
    int blur = 0;
    int noise = 0;
    int spray = 0;
    bool outline = false;
    bool horzMirror = false;
    bool vertMirror = false;
    bool gradual = false;
    QColor gradualStart = Qt::black;
    QColor gradualEnd = Qt::white;
    int gradualStyle = 0; // 0..5
    bool shadow = false;
    QColor shadowColor = Qt::black;
    int shadowAlpha = 70; // percent
    int shadowBlur = 50;  // 0..100
    int shadowX = 2;
    int shadowY = 2;
    bool texture = false;
    int textureMode = 0; // 0 tile, 1 stretch, 2 centre, 3 top-left
    QImage texturePicture;

    bool operator==(const TextEffectLook &) const = default;
};

// The text with its effects, at full opacity (a fade only changes the
// opacity it is drawn at).
QImage RenderTextEffect(const QSize &size, qreal devicePixelRatio, const TextEffectLook &look);

// The size the text needs with its border and shadow (auto size).
QSize MeasureTextEffect(const TextEffectLook &look);

// Blurs a premultiplied picture in place: three box passes each way.
void BlurImage(QImage &image, int radius);

// Keeps the last rendered text until the look, size or ratio changes.
class TextEffectCache
{
public:
    const QImage &image(const QSize &size, qreal devicePixelRatio, const TextEffectLook &look);
    int renders() const { return m_renders; }

private:
    QImage m_image;
    TextEffectLook m_look;
    QSize m_size;
    qreal m_ratio = 0;
    bool m_valid = false;
    int m_renders = 0;
};

} // namespace pw
