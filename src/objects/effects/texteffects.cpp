/*
 * Draws effect text into a picture made at the device pixel ratio. The glyphs are painted white
 * into a layer whose alpha serves as a mask. A fill layer of colour, gradient or texture is cut by
 * that mask, optionally after the mask is turned into an outline, then given noise, spray and
 * blur. It is drawn over the background above an optional soft shadow, then mirrored and turned.
 * MeasureTextEffect repeats the glyph layer's row arithmetic to size the object, and
 * TextEffectCache renders again only when its inputs change.
 */
#include "objects/effects/texteffects.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pw {

namespace {

// Upper bound on a picture side in device pixels, also used to clamp the border and the row pitch
// so sizes stay in range.
constexpr int kMaxSide = 8192;

// One laid-out row: its text and its width in pixels as the font measures it, used for right and
// centre alignment.
struct Line
{
    QString text;
    int width = 0;
};

// Breaks the text into rows: at line breaks, and at words when wrapping.
std::vector<Line> layoutRows(const QString &text, const QFont &font, int width, bool wrap)
{
    std::vector<Line> rows;
    const QFontMetrics fm(font);
    QString plain = text;
    // Windows line ends become single breaks, so splitting on "\n" does not leave a stray "\r" at
    // the end of a row.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &paragraph : plain.split(QLatin1Char('\n'))) {
        // Unwrapped text gives one row per paragraph, and an empty paragraph still gives a row, so
        // blank lines keep their height.
        if (!wrap || paragraph.isEmpty()) {
            rows.push_back({paragraph, fm.horizontalAdvance(paragraph)});
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width is held at no less than 1, so a zero or negative area width (a border
            // wider than the picture) still yields rows.
            line.setLineWidth(std::max(width, 1));
            const QString part = paragraph.mid(line.textStart(), line.textLength());
            const QString trimmed = part.trimmed().isEmpty() ? part : part;
            // The natural width is rounded up to whole pixels, so alignment accounts for a final
            // partial pixel.
            rows.push_back({trimmed, int(std::ceil(line.naturalTextWidth()))});
        }
        layout.endLayout();
    }
    return rows;
}

// One box blur pass. Each output is the mean of the 2 * radius + 1 values around it, and positions
// past either end take the end value. The mean is kept as a running sum that adds the value
// entering the window and drops the one leaving it. For {0, 0, 9} with radius 1 the sums are 0, 9,
// 18, giving {0, 3, 6} after integer division. The result is swapped into line, so tmp must
// already be the same size.
void boxPass(std::vector<int> &line, std::vector<int> &tmp, int radius)
{
    const int n = int(line.size());
    const int window = 2 * radius + 1;
    long sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += line[std::clamp(i, 0, n - 1)];
    for (int i = 0; i < n; ++i) {
        tmp[i] = int(sum / window);
        sum += line[std::min(i + radius + 1, n - 1)] - line[std::max(i - radius, 0)];
    }
    line.swap(tmp);
}

// Paints the text in white on a transparent layer of px device pixels. With the device pixel ratio
// set, the painter works in logical pixels. Only the alpha of the result is used later.
QImage glyphLayer(const QSize &px, qreal ratio, const TextEffectLook &look)
{
    QImage layer(px, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    layer.setDevicePixelRatio(ratio);
    if (look.text.isEmpty())
        return layer;
    QPainter p(&layer);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(look.font);
    p.setPen(Qt::white);
    const QFontMetrics fm(look.font);
    const int b = std::clamp(look.border, 0, kMaxSide);
    // The text area is the logical picture less the border on every side.
    const QRectF area(b, b, px.width() / ratio - 2 * b, px.height() / ratio - 2 * b);
    const std::vector<Line> rows =
        layoutRows(look.text, look.font, int(area.width()), look.wordWrap);
    // The pitch is the font height plus the extra spacing, which can shrink it to zero but not
    // below. With height 20 and rowPitch 5, three rows take 25 * 2 + 20 = 70 pixels.
    const int pitch = fm.height() + std::clamp(look.rowPitch, -fm.height(), kMaxSide);
    const qreal total = qreal(pitch) * qreal(rows.size() - 1) + fm.height();
    qreal y = area.top();
    // Layout 1 centres the block in the area and 2 puts it at the bottom; any other value keeps it
    // at the top. A 70-pixel block in a 100-pixel area starts 15 pixels down when centred.
    if (look.layout == 1)
        y += (area.height() - total) / 2;
    else if (look.layout == 2)
        y += area.height() - total;
    for (const Line &row : rows) {
        qreal x = area.left();
        // Alignment 1 is right and 2 is centre; any other value aligns left.
        if (look.alignment == 1)
            x += area.width() - row.width;
        else if (look.alignment == 2)
            x += (area.width() - row.width) / 2;
        // drawText places text on a baseline, hence the ascent is added to the row top.
        p.drawText(QPointF(x, y + fm.ascent()), row.text);
        y += pitch;
        // Rows lying far past the bottom are not drawn, which bounds the work for very long texts.
        if (y > area.bottom() + kMaxSide)
            break;
    }
    return layer;
}

// The fill of the text: colour, gradient or texture, over the whole picture.
QImage fillLayer(const QSize &px, const TextEffectLook &look)
{
    QImage fill(px, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&fill);
    const QRectF r(QPointF(0, 0), QSizeF(px));
    // A texture is used only when a picture is set. The colour is laid down first, so the
    // texture's transparent parts show the text colour.
    if (look.texture && !look.texturePicture.isNull()) {
        fill.fill(look.color);
        const QImage &t = look.texturePicture;
        // Mode 1 stretches the texture over the whole picture, 2 centres it at its own size and 3
        // puts it at the top left. Any other value tiles it through a brush.
        switch (look.textureMode) {
        case 1:
            p.drawImage(r, t);
            break;
        case 2:
            p.drawImage(QPointF((px.width() - t.width()) / 2, (px.height() - t.height()) / 2), t);
            break;
        case 3:
            p.drawImage(QPointF(0, 0), t);
            break;
        default:
            p.fillRect(r, QBrush(t));
            break;
        }
    } else if (look.gradual) {
        QLinearGradient g;
        const QColor a = look.gradualStart, b = look.gradualEnd;
        // Styles 1 to 5 run as marked; 0 and any other value run left to right.
        switch (look.gradualStyle) {
        case 1: // right to left
            g = QLinearGradient(r.topRight(), r.topLeft());
            break;
        case 2: // top to bottom
            g = QLinearGradient(r.topLeft(), r.bottomLeft());
            break;
        case 3: // bottom to top
            g = QLinearGradient(r.bottomLeft(), r.topLeft());
            break;
        case 4: // from the middle to the left and right
        case 5: // from the middle up and down
        {
            // Styles 4 and 5 put the end colour at both edges and the start colour in the middle.
            // They set their own stops and return before the two-stop setup below.
            g = look.gradualStyle == 4 ? QLinearGradient(r.topLeft(), r.topRight())
                                       : QLinearGradient(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, b);
            g.setColorAt(0.5, a);
            g.setColorAt(1, b);
            p.fillRect(r, g);
            return fill;
        }
        default: // left to right
            g = QLinearGradient(r.topLeft(), r.topRight());
            break;
        }
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        p.fillRect(r, g);
    } else {
        fill.fill(look.color);
    }
    return fill;
}

// Keeps the alpha of `mask` (times the fill's own) on the fill.
void maskWith(QImage &fill, const QImage &mask)
{
    // Because both pictures are premultiplied, scaling all four channels by the mask alpha over
    // 255 scales coverage without changing the hue. Fill (255, 0, 0, 255) under mask alpha 128
    // becomes (128, 0, 0, 128). The mask must be at least as large as the fill.
    for (int y = 0; y < fill.height(); ++y) {
        auto *f = reinterpret_cast<QRgb *>(fill.scanLine(y));
        const auto *m = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < fill.width(); ++x) {
            const int a = qAlpha(m[x]);
            const QRgb v = f[x];
            f[x] = qRgba(qRed(v) * a / 255, qGreen(v) * a / 255, qBlue(v) * a / 255,
                         qAlpha(v) * a / 255);
        }
    }
}

// A ring one pixel wide around the glyphs, for outlined text.
QImage outlineOf(const QImage &glyphs, int width)
{
    // Grows the glyph alpha by taking the highest alpha in the square of side 2 * width + 1 around
    // each pixel. It then subtracts the pixel's own alpha, leaving only the band the growth added.
    // Colour is set equal to alpha because the result only serves as a mask. The work per pixel
    // grows with the square of width.
    QImage ring(glyphs.size(), QImage::Format_ARGB32_Premultiplied);
    ring.fill(Qt::transparent);
    const int w = glyphs.width(), h = glyphs.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int grown = 0;
            for (int dy = -width; dy <= width; ++dy)
                for (int dx = -width; dx <= width; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                        grown = std::max(grown, qAlpha(glyphs.pixel(sx, sy)));
                }
            const int a = std::max(0, grown - qAlpha(glyphs.pixel(x, y)));
            ring.setPixel(x, y, qRgba(a, a, a, a));
        }
    return ring;
}

void addNoise(QImage &image, int amount)
{
    // A fixed seed gives the same look the same grain on every render.
    QRandomGenerator random(1);
    const int n = std::clamp(amount, 0, 255);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb v = line[x];
            const int a = qAlpha(v);
            if (a == 0)
                continue;
            // The offset lies in -n..n and is scaled by alpha. Clamping each channel to 0..alpha
            // keeps the premultiplied pixel valid.
            const int d = int(random.bounded(2 * n + 1)) - n;
            const auto ch = [&](int c) { return std::clamp(c + d * a / 255, 0, a); };
            line[x] = qRgba(ch(qRed(v)), ch(qGreen(v)), ch(qBlue(v)), a);
        }
    }
}

void spray(QImage &image, int amount)
{
    // The spray radius is a tenth of the amount, held to 1..10 pixels: 35 gives offsets from -3 to
    // 3 on each axis.
    const int r = std::clamp(amount / 10, 1, 10);
    QRandomGenerator random(2);
    // Pixels are read from an unchanged copy, so a pixel already moved is not picked up again
    // further on.
    const QImage source = image.copy();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int sx = std::clamp(x + int(random.bounded(2 * r + 1)) - r, 0, image.width() - 1);
            const int sy =
                std::clamp(y + int(random.bounded(2 * r + 1)) - r, 0, image.height() - 1);
            line[x] = reinterpret_cast<const QRgb *>(source.constScanLine(sy))[sx];
        }
    }
}

} // namespace

void BlurImage(QImage &image, int radius)
{
    // A radius under 1 or a null picture leaves the picture as it is; larger radii are held to 64.
    if (radius < 1 || image.isNull())
        return;
    radius = std::min(radius, 64);
    const int w = image.width(), h = image.height();
    std::vector<int> line, tmp;
    // Each of the four bytes of a pixel is blurred on its own, first along rows and then along
    // columns, with three box passes each way. Together the passes come close to a Gaussian.
    // Colour and alpha are averaged with the same weights, which keeps each colour byte at or
    // below its alpha.
    for (int channel = 0; channel < 4; ++channel) {
        const int shift = channel * 8;
        line.resize(w);
        tmp.resize(w);
        for (int y = 0; y < h; ++y) {
            auto *px = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = (px[x] >> shift) & 0xFF;
            for (int pass = 0; pass < 3; ++pass)
                boxPass(line, tmp, radius);
            for (int x = 0; x < w; ++x)
                px[x] = (px[x] & ~(0xFFu << shift)) | (QRgb(line[x]) << shift);
        }
        // The buffers are resized for columns, whose length is the height.
        line.resize(h);
        tmp.resize(h);
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[y] = (reinterpret_cast<QRgb *>(image.scanLine(y))[x] >> shift) & 0xFF;
            for (int pass = 0; pass < 3; ++pass)
                boxPass(line, tmp, radius);
            for (int y = 0; y < h; ++y) {
                QRgb &p = reinterpret_cast<QRgb *>(image.scanLine(y))[x];
                p = (p & ~(0xFFu << shift)) | (QRgb(line[y]) << shift);
            }
        }
    }
}

QImage RenderTextEffect(const QSize &size, qreal devicePixelRatio, const TextEffectLook &look)
{
    // The ratio is held to 1..4 and each side to 1..kMaxSide device pixels, so a 300 x 100 size at
    // ratio 2 gives a 600 x 200 picture.
    const qreal ratio = std::clamp(devicePixelRatio, 1.0, 4.0);
    const QSize px(std::clamp(int(size.width() * ratio), 1, kMaxSide),
                   std::clamp(int(size.height() * ratio), 1, kMaxSide));
    QImage out(px, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(ratio);
    if (look.background.isValid())
        out.fill(look.background);
    else
        out.fill(Qt::transparent);
    QImage glyphs = glyphLayer(px, ratio, look);
    glyphs.setDevicePixelRatio(1);
    // An outline width equal to the whole ratio keeps the ring about one logical pixel wide.
    if (look.outline)
        glyphs = outlineOf(glyphs, std::max(1, int(ratio)));
    // The blur radii scale with the font height in device pixels, so a blur setting looks alike at
    // any ratio.
    const qreal pxSize = QFontMetricsF(look.font).height() * ratio;

    QImage text = fillLayer(px, look);
    maskWith(text, glyphs);
    if (look.noise > 0)
        addNoise(text, look.noise);
    if (look.spray > 0)
        spray(text, look.spray);
    // Blur is a percentage of a quarter of the font height. Height 20 at ratio 2 gives 40 device
    // pixels, so blur 50 gives a radius of 0.5 * 40 / 4 = 5.
    if (look.blur > 0)
        BlurImage(text, std::max(1, int(std::lround(std::clamp(look.blur, 0, 100) / 100.0 * pxSize /
                                                    4))));

    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (look.shadow) {
        // A soft shadow: at small sizes a sharp copy reads as doubled text.
        QImage shadow(px, QImage::Format_ARGB32_Premultiplied);
        // The shadow is cut by the glyph mask, not by the finished text, so noise and spray do not
        // reach it, while an outline does.
        shadow.fill(look.shadowColor);
        maskWith(shadow, glyphs);
        // Shadow blur uses an eighth of the font height: with 40 device pixels and the default 50,
        // 2.5 rounds to a radius of 3.
        if (look.shadowBlur > 0)
            BlurImage(shadow, std::max(1, int(std::lround(std::clamp(look.shadowBlur, 0, 100) /
                                                          100.0 * pxSize / 8))));
        // Opacity is clamped to 0..100 percent and the offsets to -100..100, the offsets then
        // scaled by the ratio.
        p.setOpacity(std::clamp(look.shadowAlpha, 0, 100) / 100.0);
        p.drawImage(QPointF(std::clamp(look.shadowX, -100, 100) * ratio,
                            std::clamp(look.shadowY, -100, 100) * ratio),
                    shadow);
        p.setOpacity(1.0);
    }
    p.drawImage(0, 0, text);
    p.end();

    // Mirroring comes before turning, so the angle applies to the mirrored picture.
    if (look.horzMirror || look.vertMirror)
        out = out.mirrored(look.horzMirror, look.vertMirror);
    // Angles are taken modulo 360, so 450 turns like 90. The picture is turned about its centre
    // onto a canvas of the same size, so corners can fall outside it. Uncovered areas get the
    // background, or stay transparent when there is none.
    if (look.angle % 360 != 0) {
        QImage turned(px, QImage::Format_ARGB32_Premultiplied);
        turned.fill(look.background.isValid() ? look.background : QColor(Qt::transparent));
        QPainter t(&turned);
        t.setRenderHint(QPainter::SmoothPixmapTransform);
        t.translate(px.width() / 2.0, px.height() / 2.0);
        // The angle is negated because Qt's rotation is clockwise on screen, so a positive angle
        // turns the text counter-clockwise.
        t.rotate(-(look.angle % 360));
        t.translate(-px.width() / 2.0, -px.height() / 2.0);
        t.drawImage(0, 0, out);
        t.end();
        out = turned;
    }
    // The newly made turned picture carries no ratio, so it is set again here.
    out.setDevicePixelRatio(ratio);
    return out;
}

QSize MeasureTextEffect(const TextEffectLook &look)
{
    const QFontMetrics fm(look.font);
    // Rows are measured unwrapped at the widest allowed width, so the size fits the text without
    // wrapping. The height uses the same pitch formula as the glyph layer.
    const std::vector<Line> rows = layoutRows(look.text, look.font, kMaxSide, false);
    int width = 0;
    for (const Line &row : rows)
        width = std::max(width, row.width);
    const int pitch = fm.height() + std::clamp(look.rowPitch, -fm.height(), kMaxSide);
    const int height = pitch * int(rows.size() - 1) + fm.height();
    const int b = std::clamp(look.border, 0, kMaxSide);
    // Each shadow offset adds its size once. With a widest row of 120, one row of height 20,
    // border 4 and the default 2, 2 shadow, the size is 130 x 30.
    const int sx = look.shadow ? std::abs(std::clamp(look.shadowX, -100, 100)) : 0;
    const int sy = look.shadow ? std::abs(std::clamp(look.shadowY, -100, 100)) : 0;
    return {std::clamp(width + 2 * b + sx, 1, kMaxSide),
            std::clamp(height + 2 * b + sy, 1, kMaxSide)};
}

const QImage &TextEffectCache::image(const QSize &size, qreal devicePixelRatio,
                                     const TextEffectLook &look)
{
    // Renders on the first call and whenever the size, the ratio (compared exactly) or any look
    // field differs from the last call. m_renders counts those renders. The returned reference
    // points at the cached picture, which the next render replaces.
    if (!m_valid || size != m_size || devicePixelRatio != m_ratio || !(look == m_look)) {
        m_image = RenderTextEffect(size, devicePixelRatio, look);
        m_size = size;
        m_ratio = devicePixelRatio;
        m_look = look;
        m_valid = true;
        ++m_renders;
    }
    return m_image;
}

} // namespace pw
