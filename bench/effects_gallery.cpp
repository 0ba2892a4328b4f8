// A page with every painted object in several settings, for looking at them
// (at rest, or with --mid halfway through a fade-out). Run under a display.
#include "host/objectfactory.h"
#include "objects/props/basicprops.h"
#include "objects/props/effectprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "objects/widgets/effectwidgets.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <deque>

using namespace pw;

namespace {

// Receives every event and custom event the created controls send and drops them, so the gallery
// can show objects without any page or script to answer them.
class NoEvents : public ObjectEventSink
{
public:
    void objectEvent(TAuObject &, EventKind, const QPoint &) override {}
    void objectCustomEvent(TAuObject &, const QString &) override {}
};

// Appends an object with the given type and box to the list, and returns its property record cast
// to P so that the caller can set the fields that record type has. P must be the record class that
// the codec creates for the given type, because the cast at the end is not checked.
template <class P>
P &add(std::deque<TAuObject> &objects, TObjectType type, int x, int y, int w, int h)
{
    // A deque keeps its earlier elements in place when a new one is added, so the references
    // already handed out stay valid while the later rows are built.
    TAuObject &o = objects.emplace_back();
    o.ObjectType = type;
    o.Left = x;
    o.Top = y;
    o.Width = w;
    o.Height = h;
    o.Properties = ObjectCodec().create(type);
    return *static_cast<P *>(o.Properties.get());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // QApplication has already taken its own options out of argv at this point, so only a first
    // remaining argument of exactly "--mid" turns the mid-fade mode on.
    const bool mid = argc > 1 && std::strcmp(argv[1], "--mid") == 0;
    QWidget page;
    page.setWindowTitle(QStringLiteral("Painted objects"));
    page.setStyleSheet(QStringLiteral("background: #d8dde4"));
    page.resize(1260, 700);
    std::deque<TAuObject> objects;

    // Shapes: codes and brushes.
    int x = 10;
    // Eight shapes are placed 110 pixels apart, starting at x 10. The last one starts at 780 and
    // ends at 880, all on one row at y 10.
    for (auto [shape, gradient] :
         {std::pair{0, 0}, {1, 0}, {2, 3}, {3, 1001}, {34, 0}, {35, 0}, {5, 0}, {1, 6}}) {
        auto &p = add<TAuShapeProps>(objects, otShape, x, 10, 100, 80);
        p.Shape = shape;
        p.Gradient = gradient;
        p.GradientColor = 0xFF0000;
        p.Caption = QStringLiteral("Shape %1").arg(shape);
        x += 110;
    }
    // Balloons with each arrow.
    x = 10;
    // Nine balloons are placed 136 pixels apart, so the last one starts at 1098 and ends at 1228,
    // inside the 1260-pixel page.
    for (int arrow = 0; arrow <= 8; ++arrow) {
        auto &p = add<TAuBalloonProps>(objects, otBalloon, x, 100, 130, 80);
        p.Arrow = arrow;
        p.Caption = QStringLiteral("Arrow %1").arg(arrow);
        // Odd arrow numbers get one colour and even ones the other, so balloons next to each other
        // differ.
        p.Color = arrow % 2 ? 0x02C5FD : 0xE0FFE0;
        x += 136;
    }
    // Notes: arrows, binding, pad, flat, no shadow.
    x = 10;
    // Each tuple gives the graphic code, the flat flag and the shadow flag. Only the sixth note is
    // flat and has no shadow.
    for (auto [graphic, flat, shadow] : {std::tuple{0, false, true},
                                         {4, false, true},
                                         {8, false, true},
                                         {13, false, true},
                                         {14, false, true},
                                         {12, true, false},
                                         {10, false, true}}) {
        auto &p = add<TAuNoteProps>(objects, otNote, x, 190, 160, 150);
        p.Graphic = graphic;
        p.Flat = flat;
        p.Shadow = shadow;
        p.Caption = QStringLiteral("Note %1").arg(graphic);
        // The colour follows the graphic's parity. Only graphic 13 is odd, so it is the one note
        // with the first colour.
        p.BackColor = graphic % 2 ? 0x80FFFF : 0xFF3E00;
        x += 170;
    }
    // Fade buttons in each layout (fully opaque so they can be seen).
    x = 10;
    // Layout 0 gets a normal alpha of 100, and each later layout loses 10, down to 50 for layout
    // 5. The six buttons are 200 pixels apart, ending at 1200.
    for (int layout = 0; layout < 6; ++layout) {
        auto &p = add<TAuFadeButtonProps>(objects, otFadeButton, x, 350, 190, 40);
        p.Layout = TImageLayout(layout);
        p.Caption = QStringLiteral("Button layout %1").arg(layout);
        p.FadeParam.NormalAlpha = 100 - layout * 10;
        x += 200;
    }
    // Labels with each effect at 8 and 20 pt.
    int column[2] = {10, 10};
    // Labels go into one of two rows by size: 8 pt labels are 140×20 and advance 150, and 20 pt
    // labels are 200×40 and advance 205. Each row keeps its own next x in column. The setup
    // callback fills the effect and the caption.
    const auto label = [&](int y, int size, auto setup) {
        const int row = size == 8 ? 0 : 1;
        auto &p = add<TAuLabelProps>(objects, otLabel, column[row], y, size == 8 ? 140 : 200,
                                     size == 8 ? 20 : 40);
        p.Font.Size = size;
        p.Font.Color = 0x400000;
        p.AutoSize = false;
        setup(p.Effect, p.Caption);
        column[row] += size == 8 ? 150 : 205;
    };
    for (int size : {8, 20}) {
        const int y = size == 8 ? 400 : 425;
        // The effect is left as the properties record was created, and the cast to void only keeps
        // the unused parameter from being reported.
        label(y, size, [](TTextEffect &e, QString &c) {
            c = "Shadow";
            (void)e;
        });
        label(y, size, [](TTextEffect &e, QString &c) {
            c = "Gradient";
            e.GradualEnabled = true;
            e.GradualStartColor = 0x0000FF;
            e.GradualEndColor = 0xFF0000;
        });
        label(y, size, [](TTextEffect &e, QString &c) {
            c = "Outline";
            e.Outline = true;
        });
        label(y, size, [](TTextEffect &e, QString &c) {
            c = "Blur";
            e.Blur = 40;
        });
        label(y, size, [](TTextEffect &e, QString &c) {
            c = "Noise";
            e.Noise = 60;
        });
        label(y, size, [](TTextEffect &e, QString &c) {
            c = "Mirror";
            e.HorzMirror = true;
        });
    }
    // The text object sits at x 10 under both label rows. The panels and image buttons start at x
    // 330, to its right.
    auto &text = add<TAuTextProps>(objects, otText, 10, 480, 300, 100);
    text.Lines = {"A text object with several rows,", "word wrap, a shadow", "and a row pitch"};
    text.RowPitch = 4;
    text.Font.Size = 11;
    // Panels: borders, gradients and picture styles; image buttons.
    QImage tile(24, 16, QImage::Format_ARGB32);
    // A newly constructed QImage holds undefined pixels, so it is cleared first and everything
    // outside the circle stays transparent.
    tile.fill(Qt::transparent);
    {
        // The painter has to be destroyed before the image is saved, which is why it lives in its
        // own block.
        QPainter p(&tile);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(255, 120, 0));
        p.drawEllipse(2, 2, 12, 12);
    }
    QByteArray png;
    {
        // The buffer writes into png, and closing the block ends the buffer before the bytes are
        // used.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
    }
    x = 330;
    int border = 1;
    for (auto [style, gradient, picture] : {std::tuple{pbbsRaised, gsNone, psTile},
                                            {pbbsLowered, gsTopBottom, psCenter},
                                            {pbbsFlat, gsLeftRightMiddle, psNormal},
                                            {pbbsRaised, gsMiddleTopBottom, psStretch},
                                            {pbbsLowered, gsNone, psTile},
                                            {pbbsRaised, gsBottomTop, psNormal}}) {
        // Each of the six panels gets its border number, its bevel style, its gradient and how the
        // picture is placed. All of them share the same PNG tile.
        auto &p = add<TAuPanelProps>(objects, otPanel, x, 480, 100, 80);
        p.Back.Border = TPanelBackBorder(border);
        p.Back.BorderStyle = style;
        p.Back.GradientStyle = gradient;
        p.Back.GradientColor = 0xFFC080;
        p.Back.BackImageStyle = picture;
        p.Back.Picture = {QStringLiteral("TPngImage"), png};
        p.Back.Caption = QStringLiteral("Border %1").arg(border);
        // The border number runs 1, 2, …, 6 and then back to 1. With six panels, each border from
        // 1 to 6 appears once.
        border = border % 6 + 1;
        x += 110;
    }
    x = 330;
    // Four image buttons, 160 pixels apart from x 330, one for each button style.
    for (TButtonStyle style : {bsNormal, bsThemes, bsNormalFlat, bsTransparent}) {
        auto &p = add<TAuImageButtonProps>(objects, otImageButton, x, 580, 150, 40);
        p.ButtonStyle = style;
        p.Image = {QStringLiteral("TPngImage"), png};
        p.Caption = QStringLiteral("Image button %1").arg(int(style));
        x += 160;
    }

    NoEvents sink;
    ObjectFactory factory(&sink, false);
    // Every object gets its widget created as a child of the page, which also fills in its
    // ObjectControl used below.
    for (TAuObject &o : objects)
        factory.createControl(o, &page);
    page.show();
    // The fade is driven by hand after the page is shown. qobject_cast gives null for controls
    // that are not fade objects, so those stay at rest.
    if (mid) {
        for (TAuObject &o : objects)
            if (auto *f = qobject_cast<TFadeObject *>(o.ObjectControl.data())) {
                f->setFade(true);
                f->doFadeCirculate(false);
                for (int i = 0; i < 5; ++i)
                    f->fadeTick();
                // The alpha reached after five ticks is set again as the fixed value, so the
                // window keeps showing that frame.
                f->setAlpha(f->fadeAlpha()); // hold the frame
            }
    }
    // The program quits after 8 seconds whether or not anyone closes the window.
    QTimer::singleShot(8000, &app, &QApplication::quit);
    return app.exec();
}
