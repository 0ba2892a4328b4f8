/*
 * Paints each gradient style from black to red 160 into a white RGB32 image and checks every
 * pixel. paint() makes a fresh image and painter per call; expectLines requires every pixel inside
 * the rectangle to have its row's or column's red value with no green or blue, and every pixel
 * outside to stay white.
 */
#include "common/graphics.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace pw;

namespace {

constexpr TColor kColor1 = 0x000000;
constexpr TColor kColor2 = 0x0000A0; // red 160: blends land on whole numbers

QImage paint(TGradientStyle style, const QRect &rect, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintGradient(painter, style, kColor1, rect, kColor2);
    return image;
}

// Every pixel of the rectangle has the red value of its row (or column) and
// no green or blue; every pixel outside stays white.
void expectLines(const QImage &image, const QRect &rect, bool rows, const std::vector<int> &reds)
{
    // The list must have one value per row or column, so no index past its end is read.
    ASSERT_EQ(static_cast<int>(reds.size()), rows ? rect.height() : rect.width());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (!rect.contains(x, y)) {
                ASSERT_EQ(c, QColor(Qt::white)) << x << "," << y;
                continue;
            }
            const int i = rows ? y - rect.top() : x - rect.left();
            ASSERT_EQ(c, QColor(reds[static_cast<std::size_t>(i)], 0, 0)) << x << "," << y;
        }
}

} // namespace

TEST(Gradient, EveryStyleOnATenByTenSquare)
{
    const QRect rect(0, 0, 10, 10);
    struct Case
    {
        TGradientStyle style;
        bool rows;
        std::vector<int> reds;
    };
    // Ten lines from 0 to 160 step by 16, so the last line stops one step short at 144. The middle
    // styles step by 32 because each half spans five lines; gsMiddleLeftRight still varies by row
    // and gsTopBottomMiddle by column.
    const Case cases[] = {
        {gsTopBottom, true, {0, 16, 32, 48, 64, 80, 96, 112, 128, 144}},
        {gsBottomTop, true, {160, 144, 128, 112, 96, 80, 64, 48, 32, 16}},
        {gsLeftRight, false, {0, 16, 32, 48, 64, 80, 96, 112, 128, 144}},
        {gsRightLeft, false, {160, 144, 128, 112, 96, 80, 64, 48, 32, 16}},
        {gsMiddleTopBottom, true, {160, 128, 96, 64, 32, 0, 32, 64, 96, 128}},
        {gsMiddleLeftRight, true, {0, 32, 64, 96, 128, 160, 128, 96, 64, 32}},
        {gsTopBottomMiddle, false, {128, 96, 64, 32, 0, 0, 32, 64, 96, 128}},
        {gsLeftRightMiddle, false, {32, 64, 96, 128, 160, 160, 128, 96, 64, 32}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        expectLines(paint(c.style, rect, {10, 10}), rect, c.rows, c.reds);
    }
}

TEST(Gradient, OddSizesInsideALargerImage)
{
    // The rectangle is offset inside a larger image, so pixels around it must stay white.
    const QRect rect(2, 1, 7, 5);
    const QSize size(12, 8);
    // Five rows give 160, 80, 0, 80, 160; seven columns give 160 / 3 = 53.3 rounded to 53 and
    // 106.7 rounded to 107.
    expectLines(paint(gsMiddleTopBottom, rect, size), rect, true, {160, 80, 0, 80, 160});
    expectLines(paint(gsTopBottomMiddle, rect, size), rect, false, {107, 53, 0, 0, 53, 107, 160});
    expectLines(paint(gsTopBottom, rect, size), rect, true, {0, 32, 64, 96, 128});
}

TEST(Gradient, NothingIsPaintedForNoStyleOrAnEmptyRectangle)
{
    // gsNone and a zero-width rectangle both leave the image untouched.
    const QImage none = paint(gsNone, QRect(0, 0, 10, 10), {10, 10});
    const QImage empty = paint(gsTopBottom, QRect(3, 3, 0, 5), {10, 10});
    for (const QImage *image : {&none, &empty})
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(image->pixelColor(x, y), QColor(Qt::white));
}
