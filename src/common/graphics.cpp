/*
 * Colour helpers for TColor, which packs red in the low byte, then green, then blue, and uses
 * negative values for system colours, plus a gradient painter that fills one row or column at a
 * time with colours from BlendColor.
 */
#include "common/graphics.h"

#include "platform/system.h"

#include <QPainter>

#include <cmath>

namespace pw {

TColor ColorToRGB(TColor color)
{
    if (color >= 0)
        return color;
    // The low byte of a negative colour picks the system colour; its current value is then packed
    // like any other colour.
    return FromQColor(platform::SystemColor(color & 0xFF));
}

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQColor(const QColor &color)
{
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

TColor BlendColor(TColor color1, TColor color2, int steps, int position)
{
    const TColor a = ColorToRGB(color1);
    const TColor b = ColorToRGB(color2);
    // Zero or negative steps divide by 1, so position then acts as a plain multiplier.
    const double divisor = std::max(steps, 1);
    TColor result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = (a >> shift) & 0xFF;
        const int cb = (b >> shift) & 0xFF;
        // nearbyint rounds half to even in the default rounding mode.
        const long channel = ca + std::lround(std::nearbyint((cb - ca) * position / divisor));
        result |= static_cast<TColor>((channel & 0xFF) << shift);
    }
    return result;
}

void PaintGradient(QPainter &painter, TGradientStyle style, TColor color1, const QRect &rect,
                   TColor color2)
{
    if (rect.isEmpty())
        return;
    const int L = rect.left();
    const int T = rect.top();
    const int R = rect.left() + rect.width(); // exclusive
    const int B = rect.top() + rect.height(); // exclusive
    const int W = R - L;
    const int H = B - T;
    const int my = (T + B) / 2;
    const int mx = (L + R) / 2;
    const int hH = H / 2;
    const int hW = W / 2;
    auto row = [&](int y, TColor c) { painter.fillRect(QRect(L, y, W, 1), ToQColor(c)); };
    auto column = [&](int x, TColor c) { painter.fillRect(QRect(x, T, 1, H), ToQColor(c)); };

    switch (style) {
    case gsNone:
        break;
    case gsTopBottom:
        for (int y = T; y < B; ++y)
            row(y, BlendColor(color1, color2, H, y - T));
        break;
    case gsBottomTop:
        for (int y = T; y < B; ++y)
            row(y, BlendColor(color2, color1, H, y - T));
        break;
    case gsLeftRight:
        for (int x = L; x < R; ++x)
            column(x, BlendColor(color1, color2, W, x - L));
        break;
    case gsRightLeft:
        for (int x = L; x < R; ++x)
            column(x, BlendColor(color2, color1, W, x - L));
        break;
    case gsMiddleTopBottom: // colour 2 at the edges, colour 1 in the middle
        for (int y = T; y < my; ++y)
            row(y, BlendColor(color2, color1, hH, y - T));
        // With T = 0 and B = 5, my = 2 and hH = 2: rows 0 and 1 take positions 0 and 1, rows 2 to
        // 4 take 0 to 2, so the odd row falls in the lower half and the bottom row reaches colour
        // 2 fully.
        for (int y = my; y < B; ++y)
            row(y, BlendColor(color1, color2, hH, y - my));
        break;
    case gsMiddleLeftRight: // colour 1 at the edges, colour 2 in the middle
        for (int y = T; y < my; ++y)
            row(y, BlendColor(color1, color2, hH, y - T));
        for (int y = my; y < B; ++y)
            row(y, BlendColor(color2, color1, hH, y - my));
        break;
    case gsTopBottomMiddle:   // colour 1 in the middle, colour 2 at the sides
    case gsLeftRightMiddle: { // the colours exchanged
        const TColor a = style == gsTopBottomMiddle ? color1 : color2;
        const TColor b = style == gsTopBottomMiddle ? color2 : color1;
        // The left half is filled from the middle outward, so columns mx - 1 and mx both get
        // position 0 and the halves mirror each other.
        for (int i = 0; i <= mx - L - 1; ++i)
            column(mx - 1 - i, BlendColor(a, b, hW, i));
        for (int x = mx; x < R; ++x)
            column(x, BlendColor(a, b, hW, x - mx));
        break;
    }
    }
}

QString GraphicTypeName(const TPicture &picture)
{
    if (picture.isEmpty())
        return QStringLiteral("None");
    QString name = picture.ClassName;
    if (name.startsWith(QLatin1Char('T')))
        name.remove(0, 1);
    return name;
}

} // namespace pw
