#pragma once

#include "model/records.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPalette>
#include <QStringList>

class QWidget;
class QPainter;

namespace pw {

// Stored font -> Qt font; absurd sizes are kept to a sane range.
QFont ToQFont(const TFont &font);
// Gives the widget the font. A widget that would inherit an equal font from
// its parent keeps inheriting (setting fonts is costly); before a widget's
// font changes, its child controls that inherit keep the font they show, as
// every object keeps its own stored font.
void SetControlFont(QWidget *widget, const TFont &font);
// Sets the widget's font and its text colour.
void ApplyFont(QWidget *widget, const TFont &font);
// Fills the widget's background in the colour; clNone leaves it transparent.
// Filling the Base role also gives Window the colour (the frame and corner
// of scroll areas), unless `baseOnly` (a line edit paints nothing else).
void ApplyBackground(QWidget *widget, TColor color, QPalette::ColorRole role = QPalette::Window,
                     bool baseOnly = false);
Qt::CursorShape CursorShapeOf(qint16 cursor);

// Lines as an editor shows them and back; an empty text is no lines.
QString LinesToText(const QStringList &lines);
QStringList TextToLines(const QString &text);

// Alignment and layout bytes (left/right/centre, top/centre/bottom).
Qt::Alignment TextAlignment(quint8 alignment, quint8 layout = 1);

// Caption painter of the painted objects: word wrap, no accelerator prefix.
void DrawAlignedText(QPainter &painter, const QString &text, const QRect &rect, bool wordWrap,
                     quint8 layout, quint8 alignment, const TFont &font);

// The dotted frame painted objects show on the design surface.
void DrawDesignFrame(QPainter &painter, const QRect &rect);

// A clamped value for Qt ranges.
inline int Bounded(qint64 v, int lo, int hi)
{
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

} // namespace pw

namespace pw {

// Stored date-times are days since 1899-12-30 with the time as the fraction.
QDateTime DaysToDateTime(double days);
double DateTimeToDays(const QDateTime &dateTime);

} // namespace pw
