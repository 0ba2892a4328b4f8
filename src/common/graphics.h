#pragma once

#include "model/records.h"
#include "model/types.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace pw {

// A system colour becomes the current value of that system colour; other
// values are returned unchanged.
TColor ColorToRGB(TColor color);

QColor ToQColor(TColor color);
TColor FromQColor(const QColor &color);

// Each channel becomes c1 + round((c2 - c1) * position / max(steps, 1)),
// rounded half to even and kept to its low eight bits.
TColor BlendColor(TColor color1, TColor color2, int steps, int position);

// Paints a gradient background, one row or column at a time.
void PaintGradient(QPainter &painter, TGradientStyle style, TColor color1, const QRect &rect,
                   TColor color2);

// "None" for an empty picture, else its class name without the leading "T".
QString GraphicTypeName(const TPicture &picture);

} // namespace pw
