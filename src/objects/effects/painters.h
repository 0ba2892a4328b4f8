#pragma once

#include "model/records.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

namespace pw {

// The font and colour a caption is drawn in.
struct CaptionStyle
{
    QFont font;
    QColor color = Qt::black;
};

// The caption painter of the painted objects. Layout 0 top, 1 centre,
// 2 bottom; alignment 0 left, 1 right, 2 centre. The text is measured with the
// drawing flags and the rectangle moved by whole halves of the difference, so
// a caption taller than its box grows equally up and down. An ampersand is
// always itself.
void DrawAlignedCaption(QPainter &painter, const QString &text, const QRect &rect, bool wordWrap,
                        int layout, int alignment, const CaptionStyle &style);

// What the shape picture is built from (the slide show uses the same).
struct ShapeLook
{
    TColor color = 0x00FFFF;
    qint32 gradient = 0; // 0 solid, 1001 clear, 1..8 gradient styles
    TColor gradientColor = 0;
    qint32 round = 30;
    qint32 shape = 0;
    qint32 borderWidth = 4;
    TColor borderColor = 0x02C5FD;
    QString caption;
    CaptionStyle captionStyle;
    int alignment = 2;
    int layout = 1;
    qint32 margin = 10;
    QImage picture;               // empty: none
    bool pictureHasAlpha = false; // a PNG: its alpha gives the shape of code -1
};

// The builders take the object's size in logical pixels; with a scale above 1
// the picture is made at device pixels (its device pixel ratio says so).
QImage BuildShapePicture(const QSize &size, const ShapeLook &look, qreal scale = 1.0);

// The fade button's background; caption and icon are painted on top of it.
QImage BuildFadeButtonPicture(const QSize &size, TColor backColor, TColor borderColor,
                              qreal scale = 1.0);

struct BalloonLook
{
    TColor color = 0x02C5FD;
    TColor borderColor = 0;
    qint32 arrow = 7;
    QString caption;
    CaptionStyle captionStyle;
    int alignment = 2;
    int layout = 1;
    qint32 margin = 12;
};

QImage BuildBalloonPicture(const QSize &size, const BalloonLook &look, qreal scale = 1.0);

struct NoteLook
{
    TColor backColor = 0xFF3E00;
    qint32 round = 3;
    bool flat = false;
    bool shadow = true;
    qint32 graphic = 13;
    QString caption;
    CaptionStyle captionStyle;
    int alignment = 0;
    qint32 margin = 20;
};

QImage BuildNotePicture(const QSize &size, const NoteLook &look, qreal scale = 1.0);

// The fixed pictures drawn at the top of a note (Bind 60 x 37, Pad 70 x 33).
const QImage &NoteBindPicture();
const QImage &NotePadPicture();

// The designer's grid: black dots every gx, gy pixels; a spacing below 1
// draws no grid.
void PaintGridDots(QImage &image, int gx, int gy);

} // namespace pw
