/*
 * Builds the ARGB pictures of the painted objects (shapes, fade buttons, balloons, notes) and the
 * designer's plain grid dots, each from a logical size clamped to 1..kMaxSide per side. Shapes and
 * notes are painted at device pixels through a scaled QPainter. Fade buttons and balloons are
 * built pixel by pixel at logical size and then blown up by enlarged() without smoothing. Each
 * builder makes transparency its own way: the shape turns a separate mask's red channel into
 * alpha, the note compares copies painted over black and over white, and the pixel builders write
 * alpha through putAlpha. Captions are drawn last with DrawAlignedCaption, over the finished body.
 */
#include "objects/effects/painters.h"

#include "common/graphics.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>

namespace pw {

namespace {

// Pictures larger than this in a side are built at this size; the object
// shows what fits.
constexpr int kMaxSide = 8192;

QSize pictureSize(const QSize &size)
{
    // Zero or negative sides become 1, so every builder gets a non-empty image; e.g. 10000 x 0
    // becomes 8192 x 1.
    return {std::clamp(size.width(), 1, kMaxSide), std::clamp(size.height(), 1, kMaxSide)};
}

// The device scale of a picture: 1 to 4, and no side beyond kMaxSide.
qreal deviceScale(const QSize &logical, qreal scale)
{
    // most is the scale at which the longer side reaches kMaxSide; e.g. a 5000-wide picture asked
    // at 3 gets about 1.64. The lower clamp wins over it, so a requested scale below 1 still
    // builds at 1.
    const qreal most = qreal(kMaxSide) / std::max(logical.width(), logical.height());
    return std::clamp(std::min(scale, most), 1.0, 4.0);
}

QSize deviceSize(const QSize &logical, qreal scale)
{
    // Rounds to nearest and keeps each side at least 1; e.g. 33 x 20 at 1.5 gives 50 x 30.
    return {std::max(1, int(std::lround(logical.width() * scale))),
            std::max(1, int(std::lround(logical.height() * scale)))};
}

// A picture made at logical pixels, enlarged without smoothing (sharp edges).
QImage enlarged(const QImage &image, qreal scale)
{
    // At scale 1 the image comes back as it is, with no device pixel ratio set.
    if (scale == 1.0)
        return image;
    // FastTransformation repeats pixels, so one-pixel rings and sprite edges stay hard at any
    // scale.
    QImage big = image.scaled(deviceSize(image.size(), scale), Qt::IgnoreAspectRatio,
                              Qt::FastTransformation);
    big.setDevicePixelRatio(scale);
    return big;
}

QColor rgbOf(TColor color)
{
    return ToQColor(ColorToRGB(color));
}

// Every pixel write of the builders goes through these: a write outside the
// picture is dropped.
void putAlpha(QImage &image, int x, int y, int alpha)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    // Only the top byte changes, so the colour written earlier by putPixel is kept.
    line[x] = (line[x] & 0x00FFFFFFu) | (QRgb(alpha & 0xFF) << 24);
}

void putPixel(QImage &image, int x, int y, QRgb argb)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    reinterpret_cast<QRgb *>(image.scanLine(y))[x] = argb;
}

int clampInt(qint64 v, int lo, int hi)
{
    // The clamp happens in 64 bits, before narrowing to int, so large record values cannot wrap.
    return int(std::clamp<qint64>(v, lo, hi));
}

} // namespace

void DrawAlignedCaption(QPainter &painter, const QString &text, const QRect &rect, bool wordWrap,
                        int layout, int alignment, const CaptionStyle &style)
{
    // Empty text or a zero-width box returns before the painter state is touched.
    if (text.isEmpty() || rect.width() <= 0)
        return;
    // save/restore lets callers keep their own brush, font and pen after the caption.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setFont(style.font);
    painter.setPen(style.color);
    int flags = Qt::TextExpandTabs | Qt::AlignTop;
    // Any alignment other than 1 or 2 falls back to left.
    flags |= alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (wordWrap)
        flags |= Qt::TextWordWrap;
    int top = rect.top();
    int bottom = rect.top() + rect.height(); // exclusive
    if (layout != 0) {
        // The text is measured with the same flags and width that drawText gets, so the wrapping
        // measured is the wrapping drawn.
        const int measured = painter.boundingRect(rect, flags, text).height();
        // Bottom layout: the box ends at the rect's bottom and starts the measured height above
        // it, so a tall caption extends upward.
        if (layout == 2) {
            top = bottom - measured;
        } else {
            // Any other non-zero layout centres the text. E.g. measured 50 in a 30-high rect gives
            // d = 10, so the box runs 10 above to 10 below. A measured 10 gives d = -10, shrinking
            // the box so the top-aligned text sits in the middle. Odd differences lose a pixel to
            // the division.
            const int d = (measured - rect.height()) / 2;
            top -= d;
            bottom += d;
        }
    }
    // The height is floored at 0, so the drawn box is never negative.
    painter.drawText(QRect(rect.left(), top, rect.width(), std::max(bottom - top, 0)), flags, text);
    painter.restore();
}

// --- Shape --------------------------------------------------------------------

namespace {

// Draws the outline of a shape code; false for the codes that draw nothing.
bool drawShapeOutline(QPainter &p, int shape, int W, int H, int h, int round)
{
    // The box is inset by half the pen width plus one, so a thick border stays inside the picture;
    // e.g. W = 100 and h = 2 give x from 3 to 96.
    const QRect box(QPoint(h + 1, h + 1), QPoint(W - h - 2, H - h - 2));
    switch (shape) {
    case 0:
        p.drawRect(box);
        return true;
    case 1:
        // round is the corner diameter, so the radius is half of it.
        p.drawRoundedRect(box, round / 2.0, round / 2.0);
        return true;
    case 2:
        p.drawEllipse(box);
        return true;
    case 3: {
        // The diamond's points sit at the midpoints of the four edges, each inset by h.
        const QPoint pts[] = {{h, H / 2}, {W / 2, h}, {W - h - 1, H / 2}, {W / 2, H - h - 1}};
        p.drawPolygon(pts, 4);
        return true;
    }
    // Codes 34 and 35 draw one centred line, horizontal and vertical; any other unlisted code
    // draws nothing.
    case 34:
        p.drawLine(h, H / 2, W - h, H / 2);
        return true;
    case 35:
        p.drawLine(W / 2, h, W / 2, H - h);
        return true;
    default:
        return false;
    }
}

} // namespace

QImage BuildShapePicture(const QSize &size, const ShapeLook &look, qreal scale)
{
    const QSize s = pictureSize(size);
    const int W = s.width(), H = s.height();
    // The shape is painted at device pixels; both painters are scaled by sc, so everything below
    // uses logical coordinates.
    const qreal sc = deviceScale(s, scale);
    const QSize d = deviceSize(s, sc);
    const QRect all(0, 0, W, H);
    // colours holds what is seen and mask holds coverage. Both start black, and the mask is
    // painted white wherever the shape fills or its border strokes. At the end the mask's red
    // channel becomes each pixel's alpha.
    QImage colours(d, QImage::Format_RGB32);
    colours.fill(Qt::black);
    QImage mask(d, QImage::Format_RGB32);
    mask.fill(Qt::black);
    const QColor fill = rgbOf(look.color);
    {
        QPainter pp(&colours);
        QPainter mp(&mask);
        pp.scale(sc, sc);
        mp.scale(sc, sc);
        // A gradient fills the whole colour image. The shape is then stroked there with no brush,
        // while the mask's white brush trims the gradient to the shape's outline.
        const bool gradient = look.gradient >= 1 && look.gradient <= 8;
        if (gradient) {
            PaintGradient(pp, TGradientStyle(look.gradient), ColorToRGB(look.color), all,
                          ColorToRGB(look.gradientColor));
            pp.setBrush(Qt::NoBrush);
            mp.setBrush(Qt::white);
        } else if (look.gradient == 1001) {
            pp.setBrush(Qt::NoBrush);
            mp.setBrush(Qt::NoBrush);
        } else {
            pp.setBrush(fill);
            mp.setBrush(Qt::white);
        }
        // h = bw / 2 is passed on as the outline inset; e.g. a border of 4 insets the box by 3.
        const int bw = clampInt(look.borderWidth, 0, kMaxSide);
        if (bw > 0) {
            QPen pen(rgbOf(look.borderColor), bw);
            // MiterJoin keeps rectangle and diamond corners pointed rather than bevelled.
            pen.setJoinStyle(Qt::MiterJoin);
            pp.setPen(pen);
            // The mask gets the same pen width in white, so its border coverage matches the
            // coloured border exactly.
            pen.setColor(Qt::white);
            mp.setPen(pen);
        } else {
            pp.setPen(Qt::NoPen);
            mp.setPen(Qt::NoPen);
        }
        drawShapeOutline(pp, look.shape, W, H, bw / 2, clampInt(look.round, 0, 2 * kMaxSide));
        drawShapeOutline(mp, look.shape, W, H, bw / 2, clampInt(look.round, 0, 2 * kMaxSide));
        // Code -1 takes its shape from the picture. With alpha, the mask copies the picture's
        // alpha; without alpha, the whole picture area is filled and made opaque.
        if (look.shape == -1 && !look.picture.isNull()) {
            if (look.pictureHasAlpha) {
                // The mask's red channel follows the picture's alpha.
                QImage red = look.picture.convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < red.height(); ++y) {
                    auto *line = reinterpret_cast<QRgb *>(red.scanLine(y));
                    for (int x = 0; x < red.width(); ++x)
                        line[x] = (line[x] & 0xFF000000u) | 0x00FF0000u;
                }
                mp.drawImage(all, red);
            } else {
                pp.fillRect(all, fill);
                mp.fillRect(all, QColor(255, 0, 0));
            }
        }
        // The picture is drawn for any shape code, but shows only where the mask has coverage.
        if (!look.picture.isNull())
            pp.drawImage(all, look.picture);
        pp.setRenderHint(QPainter::TextAntialiasing);
        const int m = clampInt(look.margin, -kMaxSide, kMaxSide);
        // The caption box is inset by margin on every side, and a negative margin widens it beyond
        // the picture. The caption always word-wraps.
        DrawAlignedCaption(pp, look.caption, QRect(QPoint(m, m), QPoint(W - m - 1, H - m - 1)),
                           true, look.layout, look.alignment, look.captionStyle);
    }
    QImage out(d, QImage::Format_ARGB32);
    // Each output pixel keeps the colour image's RGB and takes its alpha from the mask's red; e.g.
    // an antialiased edge with mask red 128 becomes half transparent.
    for (int y = 0; y < d.height(); ++y) {
        const auto *c = reinterpret_cast<const QRgb *>(colours.constScanLine(y));
        const auto *m = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < d.width(); ++x)
            o[x] = (c[x] & 0x00FFFFFFu) | (QRgb(qRed(m[x])) << 24);
    }
    // The ratio lets callers draw the picture at its logical size.
    out.setDevicePixelRatio(sc);
    return out;
}

// --- Fade button --------------------------------------------------------------

QImage BuildFadeButtonPicture(const QSize &size, TColor backColor, TColor borderColor, qreal scale)
{
    const QSize s = pictureSize(size);
    const int W = s.width(), H = s.height();
    const QColor back = rgbOf(backColor);
    const QColor border = rgbOf(borderColor);
    // Built at logical pixels and enlarged at the end.
    QImage image(s, QImage::Format_ARGB32);
    image.fill(back);
    // A one-pixel border rectangle one pixel in from the edge, drawn only when there is room
    // inside.
    if (W > 2 && H > 2) {
        QPainter p(&image);
        p.setPen(QPen(border, 1));
        p.setBrush(back);
        p.drawRect(QRect(QPoint(1, 1), QPoint(W - 2, H - 2)));
    }
    if (W > 4 && H > 4) {
        // Each channel is the plain average; e.g. back red 200 and border red 0 give 100. The
        // result fills the four pixels just inside the border's corners.
        const QRgb mid = qRgb((back.red() + border.red()) / 2, (back.green() + border.green()) / 2,
                              (back.blue() + border.blue()) / 2);
        for (const QPoint &pt :
             {QPoint(2, 2), QPoint(2, H - 3), QPoint(W - 3, 2), QPoint(W - 3, H - 3)})
            putPixel(image, pt.x(), pt.y(), mid);
    }
    // Alpha: opaque, a half-transparent outer ring, then the corner table,
    // row by row so that on tiny buttons the later rows win.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            putAlpha(image, x, y, (x == 0 || y == 0 || x == W - 1 || y == H - 1) ? 100 : 255);
    // Each table cell (r, c) is mirrored into all four corners, and cell (0, 0) is fully
    // transparent. Below 6 pixels a side the mirrored copies share pixels; e.g. at W = 4, left
    // column 2 and right column 1 both land on x = 2, and the left one, written later, stays.
    static constexpr int kCorner[3][3] = {{0, 45, 80}, {45, 150, 210}, {80, 210, 230}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int a = kCorner[r][c];
            putAlpha(image, c, r, a);
            putAlpha(image, W - 1 - c, r, a);
            putAlpha(image, c, H - 1 - r, a);
            putAlpha(image, W - 1 - c, H - 1 - r, a);
        }
    // The fade button has no caption, so enlarging is the last step.
    return enlarged(image, deviceScale(s, scale));
}

// --- Balloon ------------------------------------------------------------------

namespace {

// Sprite entries: bits 16-23 alpha, bits 0-7 a palette index, bits 8-15 a
// second index whose colour is averaged in when it is not 0.
constexpr quint32 sprite(int alpha, int index, int second = 0)
{
    return (quint32(alpha) << 16) | (quint32(second) << 8) | quint32(index);
}

// kBorder falls in the 128..255 range that BuildBalloonPicture fills with the border colour. kFill
// is entry 64, which with step 0 is the fill colour itself.
constexpr int kBorder = 0x8F;
constexpr int kFill = 64;

// Palette entry of a ring at `depth` pixels inside the edge, from the light
// (top, left) or dark (bottom, right) side, as the body's lines are.
int shadeAt(int depth, bool light)
{
    // Entries from 64 up brighten the fill and entries below 64 darken it. The light side fades
    // from the border through 125..70 and the dark side through 38..2; e.g. entry 38 is the fill
    // less 76 per channel. Depths past the tables use the plain fill.
    static constexpr int kLight[] = {kBorder, kBorder, 125, 112, 92, 70};
    static constexpr int kDark[] = {kBorder, kBorder, kBorder, 38, 19, 6, 2};
    if (light)
        return depth < 6 ? kLight[depth] : kFill;
    return depth < 7 ? kDark[depth] : kFill;
}

using Corner = std::array<std::array<quint32, 12>, 12>;
using Arrow = std::array<std::array<quint32, 18>, 22>;

// A rounded corner of radius 12; corner 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right. Rows and columns count from the sprite's own top-left.
Corner makeCorner(int which)
{
    // Value-initialised, so any cell not written stays fully transparent.
    Corner c{};
    const bool right = which == 1 || which == 3;
    const bool bottom = which >= 2;
    for (int r = 0; r < 12; ++r)
        for (int col = 0; col < 12; ++col) {
            // Distance from the circle's centre, in the top-left corner's frame.
            const int rr = bottom ? 11 - r : r;
            const int cc = right ? 11 - col : col;
            // Distance from the pixel centre to the circle centre at (12, 12); e.g. pixel (0, 0)
            // has dx = dy = 11.5 and d about 16.3, so it lies outside and stays transparent.
            const double dx = 12.0 - (cc + 0.5), dy = 12.0 - (rr + 0.5);
            const double d = std::sqrt(dx * dx + dy * dy);
            const double inside = 12.0 - d; // depth below the rim
            if (inside <= 0.0) {
                c[r][col] = sprite(0, kBorder);
                continue;
            }
            // Only the rim pixel gets partial alpha; e.g. inside 0.4 gives alpha 102.
            const int alpha = inside >= 1.0 ? 255 : int(inside * 255.0);
            // depth counts rings from 1 at the rim, the same offsets the body's lines use: ring 1
            // is border and ring 2 entry 125, like the lines at T + 1 and T + 2.
            const int depth = int(inside) + 1;
            // The shading follows the side the pixel faces: light up and left.
            const bool facesUp = dy > dx;
            const bool lightV = !bottom, lightH = !right;
            const int a = shadeAt(depth, facesUp ? lightV : lightH);
            const int b = shadeAt(depth, facesUp ? lightH : lightV);
            c[r][col] = a == b ? sprite(alpha, a) : sprite(alpha, a, b);
        }
    return c;
}

// The top-left arrow: its tip 16 rows above the body, the last 6 rows inside
// it (opening the body's top lines under the arrow).
Arrow makeTopLeftArrow()
{
    Arrow a{};
    for (int r = 0; r < 22; ++r)
        for (int c = 0; c < 18; ++c) {
            if (r >= 16) {
                // Inside the body: the arrow's fill runs into the body's fill.
                if (r == 16 && (c == 0 || c == 17))
                    a[r][c] = sprite(255, kBorder);
                else if (c > 0 && c < 17)
                    a[r][c] = sprite(255, r == 16 ? kFill : kFill);
                continue;
            }
            // The slant widens about one column per row; e.g. row 8 gives 8 and row 15 gives 15.
            const int edge = (r * 17) / 16; // the slanted side
            if (c > edge)
                continue;
            // Border at the straight side and on the slant, the light 125 next to the straight
            // side, and the dark 38 just inside the slant.
            if (c == 0 || c == edge)
                a[r][c] = sprite(255, kBorder);
            else if (c == 1)
                a[r][c] = sprite(255, 125);
            else if (c == edge - 1)
                a[r][c] = sprite(255, 38);
            else
                a[r][c] = sprite(255, kFill);
        }
    return a;
}

struct Sprites
{
    Corner corners[4];
    Arrow topLeft, topRight, bottomLeft, bottomRight;
};

const Sprites &sprites()
{
    // Built once on first call. The other three arrows are mirror images of the top-left one,
    // flipped across columns, rows or both.
    static const Sprites s = [] {
        Sprites s;
        for (int i = 0; i < 4; ++i)
            s.corners[i] = makeCorner(i);
        s.topLeft = makeTopLeftArrow();
        for (int r = 0; r < 22; ++r)
            for (int c = 0; c < 18; ++c) {
                s.topRight[r][c] = s.topLeft[r][17 - c];
                s.bottomLeft[r][c] = s.topLeft[21 - r][c];
                s.bottomRight[r][c] = s.topLeft[21 - r][17 - c];
            }
        return s;
    }();
    return s;
}

// Copies a sprite; `transpose` swaps its rows and columns; `skipClear` leaves
// the picture where the sprite is transparent.
template <class Table>
void copySprite(QImage &image, const Table &table, int x0, int y0, const QRgb *palette,
                bool transpose, bool skipClear)
{
    // Sizes come from the table type: 12 x 12 for corners, 22 rows by 18 columns for arrows.
    const int rows = int(table.size()), cols = int(table[0].size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const quint32 v = table[r][c];
            const int alpha = (v >> 16) & 0xFF;
            // Arrows pass skipClear, so their empty cells beside the slant keep the body. Corners
            // do not, so their transparent cells cut the body's square corners away.
            if (skipClear && alpha == 0)
                continue;
            const QRgb p1 = palette[v & 0xFF];
            QRgb colour = p1;
            // Index 0 as the second value means none, so palette entry 0 is never averaged in.
            if (const int second = (v >> 8) & 0xFF) {
                const QRgb p2 = palette[second];
                colour = qRgb((qRed(p1) + qRed(p2)) / 2, (qGreen(p1) + qGreen(p2)) / 2,
                              (qBlue(p1) + qBlue(p2)) / 2);
            }
            // Transposing turns a 22 x 18 arrow into an 18-row, 22-column one that points
            // sideways.
            const int x = transpose ? x0 + r : x0 + c;
            const int y = transpose ? y0 + c : y0 + r;
            putPixel(image, x, y, (colour & 0x00FFFFFFu) | (QRgb(alpha) << 24));
        }
}

} // namespace

QImage BuildBalloonPicture(const QSize &size, const BalloonLook &look, qreal scale)
{
    const QSize s = pictureSize(size);
    const int W = s.width(), H = s.height();
    QImage image(s, QImage::Format_ARGB32);
    image.fill(0);
    // R and B are exclusive in the line loops: the body's last column is R - 1 and its last row B
    // - 1.
    int L = 0, T = 0, R = W - 1, B = H - 1;
    const int arrow = look.arrow;
    // Each arrow pair reserves 18 pixels on its side: 3, 4 top; 5, 6 right; 7, 8 bottom; 1, 2
    // left. Other codes get no arrow.
    if (arrow == 3 || arrow == 4)
        T = 18;
    else if (arrow == 5 || arrow == 6)
        R = W - 19;
    else if (arrow == 7 || arrow == 8)
        B = H - 19;
    else if (arrow == 1 || arrow == 2)
        L = 18;

    const QColor f = rgbOf(look.color);
    const QColor b = rgbOf(look.borderColor);
    QRgb palette[256];
    // Entries 0..63 darken by 2 per step per channel, stopping at 0.
    for (int i = 0; i < 64; ++i)
        palette[i] = qRgb(std::max(f.red() - 2 * i, 0), std::max(f.green() - 2 * i, 0),
                          std::max(f.blue() - 2 * i, 0));
    for (int i = 64; i < 128; ++i) {
        const int k = i - 64;
        // The brightening step depends only on the fill's red. Red below 64 brightens twice as
        // fast and red 192 or above half as fast; e.g. red 200 at entry 125 adds 61 / 2 = 30.
        const int up = f.red() < 64 ? 2 * k : (f.red() >= 192 ? k / 2 : k);
        palette[i] = qRgb(std::min(f.red() + up, 255), std::min(f.green() + up, 255),
                          std::min(f.blue() + up, 255));
    }
    for (int i = 128; i < 256; ++i)
        palette[i] = b.rgb();

    const auto hLine = [&](int y, int entry) {
        for (int x = L; x < R; ++x)
            putPixel(image, x, y, palette[entry]);
    };
    const auto vLine = [&](int x, int entry) {
        for (int y = T; y < B; ++y)
            putPixel(image, x, y, palette[entry]);
    };
    // The whole body is filled with entry 64, the fill colour, before the rings go over it.
    for (int y = T; y < B; ++y)
        for (int x = L; x < R; ++x)
            putPixel(image, x, y, palette[kFill]);
    static constexpr std::pair<int, int> kLight[] = {{2, 125}, {3, 112}, {4, 92}, {5, 70}};
    static constexpr std::pair<int, int> kDark[] = {{6, 2}, {5, 6}, {4, 19}, {3, 38}};
    // Rings are drawn inward from each edge: light at top and left at depths 2..5, dark at bottom
    // and right at depths 3..6, and border lines over them. Later lines overwrite earlier ones
    // where they cross.
    for (const auto &[d, e] : kLight) {
        hLine(T + d, e);
        vLine(L + d, e);
    }
    for (const auto &[d, e] : kDark) {
        hLine(B - d, e);
        vLine(R - d, e);
    }
    for (int d : {2, 1}) {
        hLine(B - d, kBorder);
        vLine(R - d, kBorder);
    }
    hLine(T + 1, kBorder);
    vLine(L + 1, kBorder);
    // Alpha comes after the colours because putPixel replaces alpha too. The outer row and column
    // on every side (T, L, B - 1, R - 1) become transparent.
    for (int y = T; y < B; ++y)
        for (int x = L; x < R; ++x) {
            const bool in = y >= T + 1 && y <= B - 2 && x >= L + 1 && x <= R - 2;
            putAlpha(image, x, y, in ? 255 : 0);
        }

    const Sprites &sp = sprites();
    copySprite(image, sp.corners[0], L, T, palette, false, false);
    // R - 12 puts the sprite's last column on R - 1, the body's last column; B - 12 does the same
    // for rows.
    copySprite(image, sp.corners[1], R - 12, T, palette, false, false);
    copySprite(image, sp.corners[2], L, B - 12, palette, false, false);
    copySprite(image, sp.corners[3], R - 12, B - 12, palette, false, false);
    // Each arrow sits 12 pixels past a corner, with its tip 16 pixels into the reserved strip and
    // its last 6 rows or columns over the body's edge lines. E.g. arrow 3 with T = 18 starts at
    // row 2.
    switch (arrow) {
    case 1:
        copySprite(image, sp.topRight, L - 16, B - 12 - 18, palette, true, true);
        break;
    case 2:
        copySprite(image, sp.topLeft, L - 16, T + 12, palette, true, true);
        break;
    case 3:
        copySprite(image, sp.topLeft, L + 12, T - 16, palette, false, true);
        break;
    case 4:
        copySprite(image, sp.topRight, R - 12 - 18, T - 16, palette, false, true);
        break;
    case 5:
        copySprite(image, sp.bottomLeft, R - 6, T + 12, palette, true, true);
        break;
    case 6:
        copySprite(image, sp.bottomRight, R - 6, B - 12 - 18, palette, true, true);
        break;
    case 7:
        copySprite(image, sp.bottomRight, R - 12 - 18, B - 6, palette, false, true);
        break;
    case 8:
        copySprite(image, sp.bottomLeft, L + 12, B - 6, palette, false, true);
        break;
    default:
        break;
    }

    // The caption box is inset by margin, plus 18 on the arrow's side so the text stays out of the
    // arrow's strip.
    const int m = clampInt(look.margin, -kMaxSide, kMaxSide);
    QRect text(QPoint(m, m), QPoint(W - m - 1, H - m - 1));
    if (arrow == 1 || arrow == 2)
        text.setLeft(text.left() + 18);
    else if (arrow == 3 || arrow == 4)
        text.setTop(text.top() + 18);
    else if (arrow == 5 || arrow == 6)
        text.setRight(text.right() - 18);
    else if (arrow == 7 || arrow == 8)
        text.setBottom(text.bottom() - 18);
    // Body and sprites are pixel work; the caption is drawn at device pixels.
    image = enlarged(image, deviceScale(s, scale));
    // After enlarged() the image carries the device pixel ratio, so the painter still takes the
    // logical text rectangle.
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawAlignedCaption(p, look.caption, text, true, look.layout, look.alignment, look.captionStyle);
    p.end();
    return image;
}

// --- Note ---------------------------------------------------------------------

namespace {

QColor tint(const QColor &c, int percent)
{
    // Moves each channel the given percent of the way to 255, so a negative percent darkens in
    // proportion to the distance from white. E.g. 100 at 50 gives 177, and 100 at -10 gives 85.
    auto ch = [percent](int v) { return std::clamp(v + percent * (255 - v) / 100, 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

// The arrow of a note graphic (0..11) for body ring k; none for other codes.
QPolygon noteArrow(int code, int W, int H, int k, int extra)
{
    // The arrow's size follows the smaller half-side; e.g. W = H = 100 gives Q = 50, S = 36 and K
    // = 58.
    const int Q = std::min(W / 2, H / 2);
    const int S = ((Q - 7) * 50) / 100 + 15;
    const int K = Q + 8;
    struct Row
    {
        QPoint a, b, c;
        int sx, sy;
    };
    Row row;
    switch (code) {
    case 0:
        row = {{15, H - 15}, {S, H - K}, {K, H - S}, 2, -2};
        break;
    case 1:
        row = {{5, H - 15}, {Q + 4, H - 15}, {Q + 4, H - Q - 14}, 2, -1};
        break;
    case 2:
        row = {{5, 15}, {Q + 4, 15}, {Q + 4, Q + 14}, 2, 1};
        break;
    case 3:
        row = {{15, 15}, {K, S}, {S, K}, 2, 2};
        break;
    case 4:
        row = {{15, 5}, {15, Q + 4}, {Q + 14, Q + 4}, 1, 2};
        break;
    case 5:
        row = {{W - 15, 5}, {W - 15, Q + 4}, {W - Q - 14, Q + 4}, -1, 2};
        break;
    case 6:
        row = {{W - 15, 15}, {W - K, S}, {W - S, K}, -2, 2};
        break;
    case 7:
        row = {{W - 5, 15}, {W - Q - 4, 15}, {W - Q - 4, Q + 14}, -2, 1};
        break;
    case 8:
        row = {{W - 5, H - 15}, {W - Q - 4, H - 15}, {W - Q - 4, H - Q - 14}, -2, -1};
        break;
    case 9:
        row = {{W - 15, H - 15}, {W - S, H - K}, {W - K, H - S}, -2, -2};
        break;
    case 10:
        row = {{W - 15, H - 5}, {W - 15, H - Q - 4}, {W - Q - 14, H - Q - 4}, -1, -2};
        break;
    case 11:
        row = {{15, H - 5}, {15, H - Q - 4}, {Q + 14, H - Q - 4}, 1, -2};
        break;
    default:
        return {};
    }
    // Each inner ring moves the triangle by (sx, sy) per step, so nested rings shrink toward the
    // body. extra shifts the whole triangle diagonally, as the shadow does.
    const QPoint shift(row.sx * k + extra, row.sy * k + extra);
    return QPolygon({row.a + shift, row.b + shift, row.c + shift});
}

QImage makeBind()
{
    QImage img(60, 37, QImage::Format_ARGB32);
    img.fill(0);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Three binder rings over a dark strip.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60, 160));
    p.drawRoundedRect(QRectF(2, 20, 56, 8), 3, 3);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const qreal x = 8 + i * 17;
        p.setPen(QPen(QColor(110, 110, 120), 3));
        p.drawArc(QRectF(x, 2, 10, 30), 0, 180 * 16);
        p.setPen(QPen(QColor(220, 220, 230), 1));
        p.drawArc(QRectF(x + 1, 3, 8, 28), 20 * 16, 120 * 16);
    }
    return img;
}

QImage makePad()
{
    QImage img(70, 33, QImage::Format_ARGB32);
    img.fill(0);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A strip of tape holding the sheet.
    p.setPen(QPen(QColor(180, 170, 140, 200), 1));
    p.setBrush(QColor(240, 230, 190, 190));
    const QPointF pts[] = {{3, 4}, {67, 1}, {66, 29}, {4, 32}};
    p.drawPolygon(pts, 4);
    return img;
}

} // namespace

const QImage &NoteBindPicture()
{
    // Painted once on first use and shared by every note.
    static const QImage img = makeBind();
    return img;
}

const QImage &NotePadPicture()
{
    static const QImage img = makePad();
    return img;
}

QImage BuildNotePicture(const QSize &size, const NoteLook &look, qreal scale)
{
    const QSize s = pictureSize(size);
    const int W = s.width(), H = s.height();
    const qreal sc = deviceScale(s, scale);
    const QSize d = deviceSize(s, sc);
    const int g = look.graphic;
    // Codes 13 and 14 put a picture on the top edge. A corner code sets two sides; e.g. 3 sets
    // left and top.
    const bool bindOrPad = g == 13 || g == 14;
    const bool left = g >= 0 && g <= 3;
    const bool top = (g >= 3 && g <= 6) || bindOrPad;
    const bool right = g >= 6 && g <= 9;
    const bool bottom = g == 0 || (g >= 9 && g <= 11);
    // The body is inset 22 on each side that holds an arrow or top picture, and 5 elsewhere.
    const QRect body(QPoint(left ? 22 : 5, top ? 22 : 5),
                     QPoint(W - (right ? 22 : 5) - 1, H - (bottom ? 22 : 5) - 1));
    const qreal round = clampInt(look.round, 0, 2 * kMaxSide) / 2.0;
    const QColor c = rgbOf(look.backColor);

    // image takes the colours. black and white get the same body over black and over white
    // backgrounds, and comparing them afterwards yields alpha.
    QImage image(d, QImage::Format_ARGB32);
    image.fill(0);
    QImage black(d, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage white(d, QImage::Format_RGB32);
    white.fill(Qt::white);
    {
        QPainter pi(&image), pb(&black), pw(&white);
        for (QPainter *p : {&pi, &pb, &pw}) {
            p->setPen(Qt::NoPen);
            p->scale(sc, sc);
        }
        const auto paintBody = [&](QPainter &p, int k, int extra, const QColor &colour) {
            p.setBrush(colour);
            const QRect r = body.adjusted(k, k, -k, -k).translated(extra, extra);
            if (r.width() > 0 && r.height() > 0)
                p.drawRoundedRect(r, round, round);
            const QPolygon arrow = noteArrow(g, W, H, k, extra);
            if (!arrow.isEmpty())
                p.drawPolygon(arrow);
        };
        if (look.shadow) {
            static const QColor kGreys[] = {QColor(0x20, 0x20, 0x20), QColor(0x40, 0x40, 0x40),
                                            QColor(0x60, 0x60, 0x60), QColor(0x80, 0x80, 0x80)};
            // The shadow goes only on the black copy, offset by 4, with the outer ring darkest.
            // Its alpha later comes out as 32 on the outer ring rising to 128 inside.
            for (int k = 0; k < 4; ++k)
                paintBody(pb, k, 4, kGreys[k]);
        }
        if (!look.flat) {
            // Each ring is one pixel smaller and drawn over the last: 10 percent darker, then 50
            // and 25 percent lighter, then the plain colour. This gives a bevel.
            static constexpr int kTints[] = {-10, 50, 25};
            for (int k = 0; k < 4; ++k) {
                const QColor colour = k < 3 ? tint(c, kTints[k]) : c;
                for (QPainter *p : {&pi, &pb, &pw})
                    paintBody(*p, k, 0, colour);
            }
        } else {
            for (QPainter *p : {&pi, &pb, &pw})
                paintBody(*p, 0, 0, c);
        }
    }
    for (int y = 0; y < d.height(); ++y) {
        const auto *b = reinterpret_cast<const QRgb *>(black.constScanLine(y));
        const auto *w = reinterpret_cast<const QRgb *>(white.constScanLine(y));
        auto *o = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < d.width(); ++x) {
            // Pixels that match in both copies were painted by the body and are opaque. Elsewhere
            // the black copy's blue becomes alpha: 0 where nothing was painted, the shadow grey
            // where only the shadow was.
            const int a = (b[x] & 0xFFFFFF) == (w[x] & 0xFFFFFF) ? 255 : qBlue(b[x]);
            o[x] = (o[x] & 0x00FFFFFFu) | (QRgb(a) << 24);
        }
    }
    const int m = clampInt(look.margin, -kMaxSide, kMaxSide);
    QRect text(QPoint(m, m), QPoint(W - m - 1, H - m - 1));
    // Layout 0 is passed, so note captions are always top-aligned.
    text.adjust(left ? 17 : 0, top ? 17 : 0, right ? -17 : 0, bottom ? -17 : 0);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Scaled explicitly, because the device pixel ratio is set only at the end.
    p.scale(sc, sc);
    DrawAlignedCaption(p, look.caption, text, true, 0, look.alignment, look.captionStyle);
    p.end();
    if (bindOrPad) {
        const QImage &fixed = g == 13 ? NoteBindPicture() : NotePadPicture();
        // The fixed pictures are painted artwork, so they are scaled smoothly, unlike the pixel
        // builders.
        const QImage pic = sc == 1.0
                               ? fixed
                               : fixed.scaled(deviceSize(fixed.size(), sc), Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation);
        // Centred horizontally in logical pixels and then scaled; e.g. W = 200 and the 60-wide
        // bind give 70, which is 105 at scale 1.5. The picture always starts at the top row.
        const int x0 = int(std::lround(((W - fixed.width()) / 2) * sc));
        for (int y = 0; y < pic.height() && y < d.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                const int tx = x0 + x;
                if (tx < 0 || tx >= d.width())
                    continue;
                const QRgb src = pic.pixel(x, y);
                QRgb &dst = reinterpret_cast<QRgb *>(image.scanLine(y))[tx];
                const int sa = qAlpha(src);
                // Source-over blend done by hand; the result's alpha is the larger of the two, so
                // tape with alpha 190 over an opaque body stays opaque.
                const int r = (qRed(src) * sa + qRed(dst) * (255 - sa)) / 255;
                const int gg = (qGreen(src) * sa + qGreen(dst) * (255 - sa)) / 255;
                const int bb = (qBlue(src) * sa + qBlue(dst) * (255 - sa)) / 255;
                dst = qRgba(r, gg, bb, std::max(sa, qAlpha(dst)));
            }
    }
    image.setDevicePixelRatio(sc);
    return image;
}

// --- Grid ---------------------------------------------------------------------

void PaintGridDots(QImage &image, int gx, int gy)
{
    if (gx < 1 || gy < 1 || image.isNull())
        return;
    const QRgb black = qRgb(0, 0, 0);
    // The dots start at (0, 0) and step in image pixels, ignoring any device pixel ratio. The
    // 64-bit counters cannot wrap when adding a large spacing.
    for (qint64 y = 0; y < image.height(); y += gy)
        for (qint64 x = 0; x < image.width(); x += gx)
            image.setPixel(int(x), int(y), black);
}

} // namespace pw
