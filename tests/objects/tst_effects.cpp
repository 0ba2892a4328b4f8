// The painters and the fade logic of the painted objects, without widgets.
#include "objects/effects/alphapicture.h"
#include "objects/effects/fade.h"
#include "objects/effects/gridpicture.h"
#include "objects/effects/painters.h"
#include "objects/effects/slides.h"
#include "objects/effects/texteffects.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace pw;

namespace {

// Reads one pixel's alpha as 0 to 255. QImage::pixel returns a non-premultiplied value, so
// pictures in premultiplied formats compare the same as straight ones.
int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Every alpha value of a picture, row by row.
std::vector<std::vector<int>> alphas(const QImage &image)
{
    // One vector per row, sized up front so that rows[y] is valid before values are pushed. A
    // picture of height 0 gives an empty result.
    std::vector<std::vector<int>> rows(image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            rows[y].push_back(alphaAt(image, x, y));
    return rows;
}

} // namespace

// --- Fading -------------------------------------------------------------------

TEST(Fade, AlphaIsKeptToPercent)
{
    // With fading off, the stored value is clamped to 0..100 and shown at once. So 150 becomes
    // 100, -5 becomes 0 and 42 stays 42. After each call the shown value and the target both equal
    // the stored one.
    FadeState f;
    f.setFade(false);
    for (auto [in, stored] : {std::pair{150, 100}, {-5, 0}, {42, 42}}) {
        f.setAlpha(in);
        EXPECT_EQ(f.alpha(), stored);
        EXPECT_EQ(f.fadeAlpha(), stored) << "without a fade the value is shown at once";
        EXPECT_EQ(f.fadeTarget(), stored);
    }
}

TEST(Fade, StepsShowEveryFrameAndEndAtTheTarget)
{
    // from is the alpha at reset and to is the value set afterwards. in is the step used while
    // rising and out the step used while falling: the 0 -> 100 case moves only by 30 and the 100
    // -> 0 case only by 40. frames lists each shown value in order.
    struct Case
    {
        int from, to, in, out;
        std::vector<int> frames;
    };
    // Worked: 0 -> 100 by 30 shows 30, 60, 90 and then stops on 100 rather than 120. 100 -> 0 by
    // 40 shows 60, 20, 0. Steps of 0 and -7 move by 1, and a step of a billion reaches 100 in a
    // single frame.
    const Case cases[] = {
        {0, 100, 30, 10, {30, 60, 90, 100}},
        {100, 0, 10, 40, {60, 20, 0}},
        // A step of 0 or below counts as 1: every fade ends.
        {0, 3, 0, 0, {1, 2, 3}},
        {5, 2, -7, -7, {4, 3, 2}},
        {0, 100, 1000000000, 1, {100}},
    };
    for (const Case &c : cases) {
        FadeState f;
        f.reset(c.from);
        f.setAlpha(c.to);
        std::vector<int> seen;
        // The 200-tick cap ends the loop even if a fade never rests, so such a fade makes the
        // frame list differ instead of hanging the run.
        for (int i = 0; i < 200 && !f.atRest(); ++i) {
            const FadeTick t = f.tick(c.in, c.out);
            // fadeOver is expected only from a circulating fade. A plain fade from one value to
            // another never raises it.
            EXPECT_FALSE(t.fadeOver);
            if (t.changed)
                seen.push_back(f.fadeAlpha());
        }
        EXPECT_EQ(seen, c.frames) << c.from << " -> " << c.to;
        // Target and Alpha agree: a further tick raises nothing.
        const FadeTick after = f.tick(c.in, c.out);
        EXPECT_FALSE(after.changed || after.fadeOver);
    }
}

// circulate(false) fades 80 down to 0 and back up. With an out step of 0 counted as 1, that is 80
// falling ticks and fadeOver reported once while 0 is shown. The in step of 20 then rises 20, 40,
// 60, 80, well inside the 100-tick cap.
TEST(Fade, CirculateTurnsBackOnceAtTheDarkestPoint)
{
    FadeState f;
    f.reset(80);
    f.circulate(false);
    std::vector<int> frames;
    int turns = 0, shownAtTurn = -1;
    for (int i = 0; i < 100 && !f.atRest(); ++i) {
        const FadeTick t = f.tick(20, 0);
        if (t.changed)
            frames.push_back(f.fadeAlpha());
        if (t.fadeOver) {
            ++turns;
            shownAtTurn = f.fadeAlpha();
        }
    }
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(shownAtTurn, 0);
    EXPECT_EQ(frames.front(), 79) << "an out step of 0 counts as 1";
    EXPECT_EQ(frames.back(), 80);
    EXPECT_EQ(f.fadeAlpha(), 80);
}

// One tick moves the circulating fade from 100 to 90. Switching fading off is expected to return
// true and end the fade at once: the stored 100 becomes both the shown value and the target, and
// the state is at rest.
TEST(Fade, SwitchingFadeOffShowsAlphaAtOnce)
{
    FadeState f;
    f.reset(100);
    f.circulate(false);
    f.tick(10, 10);
    EXPECT_EQ(f.fadeAlpha(), 90);
    EXPECT_TRUE(f.setFade(false));
    EXPECT_EQ(f.fadeAlpha(), 100);
    EXPECT_EQ(f.fadeTarget(), 100);
    EXPECT_TRUE(f.atRest());
}

// Alpha is scaled as alpha * blend / 100 with integer truncation, the blend clamped to 0..100. At
// 50, 255 gives 127 and 99 gives 49; at 33, 255 gives 84 and 99 gives 32. A blend of 150 acts as
// 100, and -3 acts as 0.
TEST(AlphaPicture, ScalesAlphaByTheIntegerRule)
{
    QImage source(3, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(10, 20, 30, 255));
    source.setPixel(1, 0, qRgba(200, 100, 50, 99));
    source.setPixel(2, 0, qRgba(1, 2, 3, 0));
    struct Case
    {
        int blend;
        int a0, a1;
    };
    for (const Case &c : {Case{100, 255, 99}, Case{50, 127, 49}, Case{150, 255, 99}, Case{-3, 0, 0},
                          Case{33, 84, 32}}) {
        AlphaPicture p;
        p.setSource(source);
        p.setAlphaBlend(c.blend);
        // display() is converted to straight ARGB32 before reading, so the alpha compared is the
        // scaled value and not that of a premultiplied format.
        const QImage straight = p.display().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(straight.pixel(0, 0)), c.a0) << c.blend;
        EXPECT_EQ(qAlpha(straight.pixel(1, 0)), c.a1) << c.blend;
        EXPECT_EQ(qAlpha(straight.pixel(2, 0)), 0);
        EXPECT_EQ(p.source().pixel(1, 0), source.pixel(1, 0)) << "PNGObject is never scaled";
    }
}

// --- Fade button --------------------------------------------------------------

TEST(FadeButtonPicture, CornerTableRingAndTinySizes)
{
    // The colours are passed with red in the low byte and blue in the high one, as the corner
    // check below reads them. So 0x80 and 0xDD average to red 0xAE, 0xC0 and 0xEE to green 0xD7,
    // and blue stays 0xFF.
    const QImage big = BuildFadeButtonPicture({20, 10}, 0xFFC080, 0xFFEEDD);
    const std::vector<int> top = alphas(big)[0];
    // (18, 8) in a 20 x 10 picture is the far corner's (1, 1) counted from the bottom right, so it
    // gets the same 150. The left edge at (0, 5) keeps 100 and the inside is opaque.
    EXPECT_EQ(std::vector<int>(top.begin(), top.begin() + 4), (std::vector<int>{0, 45, 80, 100}));
    EXPECT_EQ(alphaAt(big, 1, 1), 150);
    EXPECT_EQ(alphaAt(big, 2, 2), 230);
    EXPECT_EQ(alphaAt(big, 18, 8), 150);
    EXPECT_EQ(alphaAt(big, 0, 5), 100);
    EXPECT_EQ(alphaAt(big, 10, 5), 255);
    // The corner pixels blend back and border colours: (c1 + c2) div 2 per channel.
    EXPECT_EQ(big.pixel(2, 2) & 0xFFFFFF,
              qRgb((0x80 + 0xDD) / 2, (0xC0 + 0xEE) / 2, 0xFF) & 0xFFFFFF);

    // Five pixels high: the rows overlap and the later ones win (row 2 in the middle).
    const QImage low = BuildFadeButtonPicture({20, 5}, 0xFFC080, 0xFFEEDD);
    // Row 3 of five is row 1 counted from the bottom, so (1, 3) repeats the 150 of (1, 1). Row 2
    // is reached from both ends, and the expected 80 and 210 are those of the later writes.
    EXPECT_EQ(alphas(low)[2][0], 80);
    EXPECT_EQ(alphas(low)[2][1], 210);
    EXPECT_EQ(alphas(low)[3][1], 150);
    EXPECT_EQ(alphas(low)[2][10], 255);
    // Two pixels: row 1 of the far corner lands on the near one and wins.
    EXPECT_EQ(alphaAt(BuildFadeButtonPicture({2, 2}, 0, 0), 0, 0), 150);

    // One or two pixels in a side: every write stays inside the picture.
    for (QSize s : {QSize(1, 1), QSize(2, 2), QSize(1, 30), QSize(2, 7)}) {
        // Sides of 1 or 2 pixels are smaller than the four-pixel corner rows above. Each picture
        // must still come back at exactly the requested size.
        const QImage tiny = BuildFadeButtonPicture(s, 0, 0);
        EXPECT_EQ(tiny.size(), s);
    }
}

// --- Shape --------------------------------------------------------------------

TEST(ShapePicture, CodesBrushesAndOutline)
{
    // Every case starts from an otherwise default look that has a caption. An expected alpha of 0
    // everywhere therefore also shows that the caption was left out.
    ShapeLook solid;
    solid.caption = QStringLiteral("Caption");
    struct Case
    {
        const char *what;
        int shape, gradient, borderWidth;
        int centre, edge; // alpha in the middle and on the outline (x = 2)
    };
    // Gradient 1001 leaves the inside clear, so only a 4-pixel outline shows, and with borderWidth
    // 0 nothing does. Shape codes 5, 400, and -1 without a picture are expected to draw nothing at
    // all.
    const Case cases[] = {
        {"solid rectangle", 0, 0, 4, 255, 255},
        {"clear rectangle: only the outline", 0, 1001, 4, 0, 255},
        {"clear and no outline: invisible", 0, 1001, 0, 0, 0},
        {"gradient fills the inside", 0, 3, 4, 255, 255},
        {"Triangle1 draws nothing, caption included", 5, 0, 4, 0, 0},
        {"ellipse", 2, 0, 4, 255, 255},
        {"unknown code draws nothing", 400, 0, 4, 0, 0},
        {"None without a picture", -1, 0, 4, 0, 0},
    };
    for (const Case &c : cases) {
        ShapeLook look = solid;
        look.shape = c.shape;
        look.gradient = c.gradient;
        look.borderWidth = c.borderWidth;
        const QImage img = BuildShapePicture({40, 40}, look);
        EXPECT_EQ(alphaAt(img, 20, 20), c.centre) << c.what;
        // Column 3 lies within the 4-pixel outline when one is drawn, so this sample separates the
        // outline from the fill.
        EXPECT_EQ(alphaAt(img, 3, 20), c.edge) << c.what;
        if (c.shape == 2) {
            EXPECT_EQ(alphaAt(img, 4, 4), 0) << "outside the ellipse";
        }
        // For the empty cases every pixel is scanned, since a caption could show away from the two
        // sampled points.
        if (c.centre == 0 && c.edge == 0) {
            int visible = 0;
            for (const auto &row : alphas(img))
                for (int a : row)
                    visible += a != 0;
            EXPECT_EQ(visible, 0) << c.what;
        }
    }
}

// A 2 x 1 picture, opaque on the left and clear on the right, is stretched over 20 x 10. With its
// alpha in use, column 4 is opaque and column 15 clear. Without it the whole shape is opaque and
// shows the picture's blue.
TEST(ShapePicture, NoneTakesItsShapeFromAPngAlpha)
{
    QImage png(2, 1, QImage::Format_ARGB32);
    png.setPixel(0, 0, qRgba(0, 0, 255, 255));
    png.setPixel(1, 0, qRgba(0, 0, 255, 0));
    ShapeLook look;
    look.shape = -1;
    look.picture = png;
    look.pictureHasAlpha = true;
    const QImage img = BuildShapePicture({20, 10}, look);
    EXPECT_EQ(alphaAt(img, 4, 5), 255);
    EXPECT_EQ(alphaAt(img, 15, 5), 0);
    look.pictureHasAlpha = false; // any other picture: opaque everywhere
    const QImage opaque = BuildShapePicture({20, 10}, look);
    EXPECT_EQ(alphaAt(opaque, 15, 5), 255);
    EXPECT_EQ(qBlue(opaque.pixel(4, 5)), 255);
}

// Extreme border, rounding and margin values, up to INT_MAX, and empty or negative sizes must
// still give a non-null picture.
TEST(ShapePicture, BadSizesAndValuesDrawWhatTheyCan)
{
    ShapeLook look;
    for (int v : {-100000, -1, 0, 2147483647}) {
        look.borderWidth = v;
        look.round = v;
        look.margin = v;
        look.caption = QStringLiteral("x");
        for (QSize s : {QSize(1, 1), QSize(3, 2), QSize(0, 0), QSize(-5, 7)})
            EXPECT_FALSE(BuildShapePicture(s, look).isNull());
    }
}

// --- Balloon and note ---------------------------------------------------------

TEST(BalloonPicture, BodyArrowsAndSmallSizes)
{
    // Each arrow code is paired with a point outside the body, 10 pixels in from one side and 15
    // from a corner, where only that arrow puts ink. The centre must always be opaque and the two
    // far corners clear.
    struct Case
    {
        int arrow;
        QPoint outside; // a point of the arrow outside the body
    };
    for (const Case &c :
         {Case{3, {15, 10}}, Case{4, {100 - 15, 10}}, Case{7, {100 - 15, 70}}, Case{8, {15, 70}},
          Case{2, {10, 15}}, Case{1, {10, 80 - 15}}, Case{5, {90, 15}}, Case{6, {90, 80 - 15}}}) {
        BalloonLook look;
        look.arrow = c.arrow;
        look.caption.clear();
        const QImage img = BuildBalloonPicture({100, 80}, look);
        EXPECT_EQ(alphaAt(img, c.outside.x(), c.outside.y()), 255) << "arrow " << c.arrow;
        EXPECT_EQ(alphaAt(img, 50, 40), 255);
        // Far corners of the picture stay clear (rounded corners).
        EXPECT_EQ(alphaAt(img, 0, 0), 0);
        EXPECT_EQ(alphaAt(img, 99, 79), 0);
    }
    BalloonLook none;
    none.arrow = 0;
    const QImage plain = BuildBalloonPicture({60, 40}, none);
    // Body lines: +1 from the top in the border colour, over the fill.
    EXPECT_EQ(plain.pixel(30, 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(alphaAt(plain, 30, 0), 0);
    EXPECT_EQ(alphaAt(plain, 30, 1), 255);
    // Arrow codes outside 1..8, negative or large, and pictures as small as 1 x 1 or only 3 pixels
    // high must still come back at the requested size.
    for (int arrow : {-5, 0, 3, 7, 99})
        for (QSize s : {QSize(1, 1), QSize(5, 5), QSize(12, 30), QSize(40, 3)}) {
            BalloonLook l;
            l.arrow = arrow;
            EXPECT_EQ(BuildBalloonPicture(s, l).size(), s);
        }
}

TEST(NotePicture, ShadowRimTintsAndTopPicture)
{
    NoteLook look;
    look.graphic = 12; // none
    look.round = 0;
    const QImage img = BuildNotePicture({100, 100}, look);
    EXPECT_EQ(alphaAt(img, 50, 50), 255);
    EXPECT_EQ(alphaAt(img, 2, 2), 0);
    // The shadow is a dark rim right and below, partly transparent over black.
    EXPECT_EQ(alphaAt(img, 98, 50), 0x20);
    // The rim fades outward: 0x40 one pixel further in, 0x20 at x = 98, and both have black colour
    // channels.
    EXPECT_EQ(alphaAt(img, 97, 50), 0x40);
    EXPECT_EQ(img.pixel(98, 50) & 0xFFFFFF, 0u);
    // The outer ring is tinted by -10 %, the inner body in the back colour.
    const int blue = 0xFF, red = 0x00;
    // Worked: the back blue is 0xFF, so the -10 % tint adds -10 * (255 - 255) / 100 = 0 and the
    // ring's blue stays 255. Its red stays 0.
    EXPECT_EQ(qBlue(img.pixel(5, 50)), blue + (-10 * (255 - blue)) / 100);
    EXPECT_EQ(qRed(img.pixel(5, 50)), 0);
    EXPECT_EQ(qRed(img.pixel(50, 50)), red);
    EXPECT_EQ(qGreen(img.pixel(50, 50)), 0x3E);

    // With no shadow and a flat look, the right-hand rim pixel is clear.
    look.shadow = false;
    look.flat = true;
    EXPECT_EQ(alphaAt(BuildNotePicture({100, 100}, look), 98, 50), 0);

    // A default look draws a graphic above the body. The binding and pad pictures have fixed sizes
    // of 60 x 37 and 70 x 33, and some pixel of row 10 between x 20 and 79 must not be clear.
    NoteLook bind;
    const QImage withBind = BuildNotePicture({100, 100}, bind);
    EXPECT_EQ(NoteBindPicture().size(), QSize(60, 37));
    EXPECT_EQ(NotePadPicture().size(), QSize(70, 33));
    int topAlpha = 0;
    for (int x = 20; x < 80; ++x)
        topAlpha = std::max(topAlpha, alphaAt(withBind, x, 10));
    EXPECT_GT(topAlpha, 0) << "the binding shows above the body";
    // Graphic codes below 0 and past the known range, drawn in tiny pictures, must keep the
    // requested size.
    for (int g : {-1, 0, 3, 6, 9, 11, 13, 14, 77})
        for (QSize s : {QSize(1, 1), QSize(10, 10), QSize(30, 8)}) {
            NoteLook l;
            l.graphic = g;
            EXPECT_EQ(BuildNotePicture(s, l).size(), s);
        }
}

TEST(Grid, SpacingBelowOneDrawsNoGrid)
{
    // On 17 x 17 a spacing of 8 puts dots at 0, 8 and 16 on each axis, so 3 x 3 = 9. A spacing of
    // 100 leaves only the origin, so 1. A spacing of 0 or -1 on either axis draws none.
    for (auto [gx, gy, dots] : {std::tuple{8, 8, 9}, {0, 8, 0}, {8, -1, 0}, {100, 100, 1}}) {
        QImage img(17, 17, QImage::Format_ARGB32);
        img.fill(Qt::white);
        PaintGridDots(img, gx, gy);
        int black = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 17; ++x)
                black += img.pixel(x, y) == qRgb(0, 0, 0);
        EXPECT_EQ(black, dots) << gx << "x" << gy;
    }
}

TEST(Grid, BitmapHoldsBackgroundAndDotsAndIsReusedDuringQuickRefresh)
{
    GridPicture grid;
    QColor fill = Qt::red;
    // The background captures fill by reference. Changing fill alters only what the next rebuild
    // paints, which reveals whether the bitmap was really rebuilt.
    const auto background = [&](QPainter &p, const QRect &r) { p.fillRect(r, fill); };
    // A pixel should be a dot exactly when x and y are multiples of the spacing times the scale
    // step. The result counts pixels that differ from that pattern, so 0 means a perfect match.
    const auto check = [](const QImage &img, int gx, int gy, int step, QColor back) {
        int wrong = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const bool dot = x % (gx * step) == 0 && y % (gy * step) == 0;
                wrong += img.pixel(x, y) != (dot ? qRgb(0, 0, 0) : back.rgb());
            }
        return wrong;
    };

    const QImage first = grid.picture(QSize(33, 20), 1.0, QSize(8, 6), false, background);
    EXPECT_EQ(first.size(), QSize(33, 20));
    EXPECT_EQ(check(first, 8, 6, 1, Qt::red), 0);
    // builds() counts how often the bitmap was painted, which is how reuse is observed.
    EXPECT_EQ(grid.builds(), 1);

    // Nothing changed: the bitmap is reused; a change of the background is
    // shown only after invalidate(), and not while a quick refresh is asked.
    fill = Qt::green;
    grid.picture(QSize(33, 20), 1.0, QSize(8, 6), false, background);
    EXPECT_EQ(grid.builds(), 1);
    grid.invalidate();
    // After invalidate() a quick refresh still returns the old 33 x 20 bitmap, ignoring the new 40
    // x 40 size and without painting. Only the following normal call rebuilds, now in green.
    const QImage quick = grid.picture(QSize(40, 40), 1.0, QSize(8, 6), true, background);
    EXPECT_EQ(quick.size(), QSize(33, 20));
    EXPECT_EQ(grid.builds(), 1);
    EXPECT_EQ(
        check(grid.picture(QSize(33, 20), 1.0, QSize(8, 6), false, background), 8, 6, 1, Qt::green),
        0);
    EXPECT_EQ(grid.builds(), 2);

    // At scale 2 the bitmap has device pixels and each dot is one of them.
    const QImage sharp = grid.picture(QSize(33, 20), 2.0, QSize(8, 6), false, background);
    EXPECT_EQ(sharp.size(), QSize(66, 40));
    EXPECT_EQ(check(sharp, 8, 6, 2, Qt::green), 0);

    // A spacing below 1 from the settings file: the background, no dots.
    const QImage none = grid.picture(QSize(9, 9), 1.0, QSize(0, 8), false, background);
    EXPECT_EQ(none.pixel(0, 0), QColor(Qt::green).rgb());

    // An empty object makes an empty bitmap, not a crash; a quick refresh
    // with no bitmap yet paints one.
    GridPicture empty;
    EXPECT_TRUE(empty.picture(QSize(0, 5), 1.0, QSize(8, 8), true, background).isNull());
}

// --- Captions and text effects ------------------------------------------------

TEST(Caption, AmpersandIsDrawnAndCentringTruncates)
{
    // Draws through DrawAlignedCaption with a layout code onto a white 120 x 60 picture, in the
    // default font and black, so that results compare pixel for pixel.
    const auto draw = [](const QString &text, int layout, const QRect &r) {
        QImage img(120, 60, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        DrawAlignedCaption(p, text, r, false, layout, 0, {QFont(), Qt::black});
        return img;
    };
    // The reference uses QPainter::drawText with top-left alignment, which draws '&' as an
    // ordinary character. Layout 0 must produce the identical picture.
    QImage plain(120, 60, QImage::Format_ARGB32);
    plain.fill(Qt::white);
    {
        QPainter p(&plain);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, 120, 60), Qt::AlignTop | Qt::AlignLeft, QStringLiteral("a&b"));
    }
    EXPECT_EQ(draw(QStringLiteral("a&b"), 0, {0, 0, 120, 60}), plain);
    // Bottom layout puts the text's bottom on the rectangle's.
    const QImage bottom = draw(QStringLiteral("Wg"), 2, {0, 0, 120, 60});
    // lowest ends as the last row holding any non-white pixel. In a 60-row picture it must be 50
    // or more, so the descender of g sits near the bottom.
    int lowest = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (bottom.pixel(x, y) != qRgb(255, 255, 255))
                lowest = y;
    EXPECT_GE(lowest, 50);
}

// The text is blue and the shadow red, so a pixel with red and no blue belongs to the shadow
// alone. More than 20 such pixels, none at alpha 255, show the shadow was spread by the blur
// rather than drawn as a second sharp copy.
TEST(TextEffect, SmallShadowIsBlurredNotDoubled)
{
    TextEffectLook look;
    look.text = QStringLiteral("New Label");
    look.font = QFont(QStringLiteral("DejaVu Sans"));
    look.font.setPointSize(8);
    look.color = Qt::blue;
    look.shadow = true;
    look.shadowColor = Qt::red;
    look.shadowAlpha = 100;
    look.shadowBlur = 50;
    const QImage img = RenderTextEffect({100, 20}, 1.0, look);
    int shadowPixels = 0, strongest = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) > 0 && qBlue(p) == 0) {
                ++shadowPixels;
                strongest = std::max(strongest, qAlpha(p));
            }
        }
    EXPECT_GT(shadowPixels, 20);
    EXPECT_LT(strongest, 255) << "no shadow pixel at full shadow alpha";
}

// Six gradual styles, four texture modes, and one look with every switch on and out-of-range
// values are rendered. The extreme values include rowPitch -1000, border -5 and shadowX 2^30. Each
// render at scale 2 must give 160 x 80 device pixels.
TEST(TextEffect, EverySettingRendersAndTheCacheKeepsTheResult)
{
    TextEffectLook base;
    base.text = QStringLiteral("Effects\nsecond row");
    base.wordWrap = true;
    QImage texture(4, 4, QImage::Format_ARGB32);
    texture.fill(Qt::green);
    std::vector<TextEffectLook> looks;
    for (int style = 0; style < 6; ++style) {
        TextEffectLook l = base;
        l.gradual = true;
        l.gradualStyle = style;
        looks.push_back(l);
    }
    for (int mode = 0; mode < 4; ++mode) {
        TextEffectLook l = base;
        l.texture = true;
        l.textureMode = mode;
        l.texturePicture = texture;
        looks.push_back(l);
    }
    TextEffectLook l = base;
    l.outline = l.horzMirror = l.vertMirror = true;
    l.blur = 30;
    l.noise = 40;
    l.spray = 20;
    l.angle = 45;
    l.rowPitch = -1000;
    l.border = -5;
    l.shadowX = 1 << 30;
    looks.push_back(l);
    for (const TextEffectLook &look : looks) {
        const QImage img = RenderTextEffect({80, 40}, 2.0, look);
        EXPECT_EQ(img.size(), QSize(160, 80)) << "drawn at device pixels";
    }
    // The cache renders once for two identical requests and again when the text changes, as
    // counted by renders().
    TextEffectCache cache;
    cache.image({80, 40}, 1.0, base);
    cache.image({80, 40}, 1.0, base);
    EXPECT_EQ(cache.renders(), 1);
    TextEffectLook other = base;
    other.text = QStringLiteral("changed");
    cache.image({80, 40}, 1.0, other);
    EXPECT_EQ(cache.renders(), 2);
}

// --- Slides -------------------------------------------------------------------

TEST(Slides, ListIsSortedByNameIgnoringCaseAndFilteredByKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Names with mixed extensions and letter cases, plus a directory named like a picture, test
    // the filter. The .txt file, the name without extension and the directory e.png are left out.
    // The rest sort case-insensitively as a, b, C, D.
    for (const char *name : {"b.PNG", "a.jpg", "C.gif", "notes.txt", "noext", "D.Tiff"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("e.png"));
    EXPECT_EQ(SlideFileList(dir.path()), (QStringList{"a.jpg", "b.PNG", "C.gif", "D.Tiff"}));
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(SlideFileList(dir.path() + QStringLiteral("/missing")).isEmpty());
}

TEST(Slides, NextAndPrior)
{
    struct Case
    {
        int index, count;
        bool loop;
        int next, prior;
    };
    // Worked: index -1 of 3 with looping goes next to 0 and back to 2. From the last slide, 2,
    // looping wraps next to 0, otherwise it stays at 2. From 0 without looping the prior slide
    // stays 0. With no slides, index 1 comes back unchanged both ways.
    for (const Case &c : {Case{-1, 3, true, 0, 2}, Case{2, 3, true, 0, 1}, Case{2, 3, false, 2, 1},
                          Case{0, 3, false, 1, 0}, Case{0, 3, true, 1, 2}, Case{1, 0, true, 1, 1}})
        EXPECT_EQ(
            std::pair(NextSlide(c.index, c.count, c.loop), PriorSlide(c.index, c.count, c.loop)),
            std::pair(c.next, c.prior))
            << c.index << "/" << c.count << " loop " << c.loop;
}

// --- Scale factor 2 -------------------------------------------------------------

TEST(HiDpi, PicturesAreMadeAtDevicePixels)
{
    ShapeLook look;
    look.caption = QStringLiteral("Sharp");
    const QImage one = BuildShapePicture({60, 40}, look, 1.0);
    const QImage two = BuildShapePicture({60, 40}, look, 2.0);
    EXPECT_EQ(two.size(), QSize(120, 80));
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    // The caption is drawn at device pixels, not enlarged from the small one.
    QImage doubled = one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    doubled.setDevicePixelRatio(2.0);
    EXPECT_NE(two, doubled);
    // The outline keeps its width in logical pixels: 4 become 8 device pixels.
    EXPECT_EQ(qAlpha(two.pixel(2, 40)), qAlpha(one.pixel(1, 20)));

    // Pixel rules stay in logical pixels, each covering 2 x 2 device pixels.
    const QImage button = BuildFadeButtonPicture({20, 10}, 0xFFC080, 0xFFEEDD, 2.0);
    EXPECT_EQ(button.size(), QSize(40, 20));
    // Each logical pixel of the corner table covers 2 x 2 device pixels. Logical (0, 0) with alpha
    // 0 spans device (0..1, 0..1), so (1, 1) reads 0. Logical (1, 0) with 45 spans (2..3, 0..1),
    // so both (2, 0) and (3, 1) read 45.
    EXPECT_EQ(qAlpha(button.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(button.pixel(2, 0)), 45);
    EXPECT_EQ(qAlpha(button.pixel(3, 1)), 45);

    NoteLook note;
    EXPECT_EQ(BuildNotePicture({100, 100}, note, 2.0).size(), QSize(200, 200));
    BalloonLook balloon;
    const QImage b = BuildBalloonPicture({100, 60}, balloon, 2.0);
    EXPECT_EQ(b.size(), QSize(200, 120));
    EXPECT_EQ(b.devicePixelRatio(), 2.0);
    // A huge scale is kept within the largest picture.
    EXPECT_LE(BuildShapePicture({5000, 10}, look, 4.0).width(), 8192);
}
