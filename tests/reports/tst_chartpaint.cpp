// The chart painter: every kind in every view draws, axes stay bounded
// whatever their settings, and pictures come out the same from any thread.

#include "objects/props/chartprops.h"
#include "reports/chartpaint_p.h"
#include "reports/chartpainter.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace pw;

namespace {

// Builds a chart with one series of four points. A view of 0 is flat, 1 is orthogonal 3D, and 2 is
// 3D with perspective. The gradient is off and the background is white, so only the series paints
// strongly red pixels. The line kind gets a 3-wide pen so a thin line still covers enough pixels
// to count.
TAuDBChartProps chartOf(TSeriesType kind, int view)
{
    TAuDBChartProps c;
    c.Title.Text = QStringLiteral("Title");
    c.GradientVisible = false;
    c.Color = clWhite;
    c.View3D = view > 0;
    c.Orthogonal = view == 1;
    c.Rotation = 330;
    c.Elevation = 340;
    c.Perspective = 40;
    TAuChartSeriesProps &s = *AddChartSeries(c, kind);
    s.DataString = QStringLiteral("0,10,a\r\n1,30,b\r\n2,20,c\r\n3,45,d\r\n");
    s.common().SeriesColor = 0x0000FF; // pure red, easy to count
    s.common().ColorEachPoint = false;
    s.common().MarksVisible = true;
    if (kind == stLine)
        std::get<TLineSeriesProps>(s.Settings).LinePen.Width = 3;
    return c;
}

// Counts the pixels whose red channel is above 120 while green and blue both stay below 60. The
// comparison yields a bool that adds 0 or 1, so pale anti-aliased edges and white background are
// never counted.
int reddish(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 120 && c.green() < 60 && c.blue() < 60;
        }
    return n;
}

TEST(ChartPaint, EveryKindDrawsInEveryView)
{
    // Walks every kind from stLine to stPie, which relies on the kinds lying next to each other in
    // the enum.
    for (int kind = stLine; kind <= stPie; ++kind)
        for (int view = 0; view < 3; ++view) {
            const TAuDBChartProps chart = chartOf(TSeriesType(kind), view);
            const QImage image = ChartPicture(chart, DataStringValues(chart), QSize(300, 200));
            ASSERT_FALSE(image.isNull());
            // The series' colour covers a fair part of the picture (legend
            // swatches alone are far less).
            EXPECT_GT(reddish(image), 600) << "kind " << kind << " view " << view;
        }
}

TEST(ChartPaint, PicturesRefuseBadSizesAndScaleSharply)
{
    const TAuDBChartProps chart = chartOf(stBar, 0);
    const ChartValues values = DataStringValues(chart);
    // Zero width, zero height, a width of 16385 and negative sizes must all give a null image
    // rather than a picture.
    for (QSize size : {QSize(0, 10), QSize(10, 0), QSize(16385, 10), QSize(-1, -1)})
        EXPECT_TRUE(ChartPicture(chart, values, size).isNull()) << size.width();
    // A scale of 2 doubles the pixel size to 600 x 400 while the device-independent size stays the
    // requested 300 x 200.
    const QImage hi = ChartPicture(chart, values, QSize(300, 200), 2);
    EXPECT_EQ(hi.size(), QSize(600, 400));
    EXPECT_EQ(hi.deviceIndependentSize(), QSizeF(300, 200));
    // A 1 x 1 request is not refused: the smallest positive size still gives an image.
    const QImage tiny = ChartPicture(chart, values, QSize(1, 1));
    EXPECT_EQ(tiny.size(), QSize(1, 1));
}

TEST(ChartPaint, AxisTicksStayBounded)
{
    struct Case
    {
        double min, max, increment;
        bool log;
        int most; // ticks at most
        double first;
    };
    // The first case stresses the limit: stepping 0..1e6 by 1e-9 would need 1e15 ticks, yet at
    // most 11 may come back. The decade case runs 1, 10, ..., 1e6, which is 7 ticks. The
    // 1e-300..1e300 case spans 601 decades but must still stay at 11 or fewer. In the
    // stored-increment case, 0..100 by 25 gives 0, 25, 50, 75, 100.
    const Case cases[] = {
        {0, 1e6, 1e-9, false, 11, 0},  // a tiny increment is widened
        {0, 100, 0, false, 11, 0},      // automatic
        {0, 100, 25, false, 5, 0},      // the stored increment when it fits
        {0.5, 1e6, 0, true, 7, 1},      // decades
        {1e-300, 1e300, 0, true, 11, 1e-300},
        {3, 3, 0, false, 1, 3},         // empty range: one tick
    };
    for (const Case &c : cases) {
        chartpaint::AxisScale s;
        s.min = c.min;
        s.max = c.max;
        s.log = c.log;
        // The axis maps onto a 500-unit span.
        s.from = 0;
        s.to = 500;
        TChartAxis a;
        a.Increment = c.increment;
        QElapsedTimer t;
        t.start();
        const QList<double> ticks = chartpaint::axisTicks(s, a, 50);
        // The one-second limit catches a loop that would step through a tiny increment one tick at
        // a time.
        EXPECT_LT(t.elapsed(), 1000);
        ASSERT_FALSE(ticks.isEmpty()) << c.min << ".." << c.max;
        EXPECT_LE(ticks.size(), c.most) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(ticks.first(), c.first) << c.min << ".." << c.max;
        // On a logarithmic axis no tick may be zero or negative.
        for (double v : ticks)
            EXPECT_TRUE(!c.log || v > 0);
    }
}

TEST(ChartPaint, LogarithmicAxisSkipsWhatItCannotShow)
{
    TAuDBChartProps chart = chartOf(stLine, 0);
    chart.LeftAxis.Logarithmic = true;
    chart.LeftAxis.Increment = 1e-12;
    // Of these values, 0, -5 and 1e-250 cannot appear on a log axis, and the 1e-12 increment is
    // far too fine. The picture must still finish within 5 s and show the points that remain, 100
    // and 1000.
    chart.Series[0].DataString = QStringLiteral("0,0\r\n1,-5\r\n2,100\r\n3,1000\r\n4,1e-250\r\n");
    QElapsedTimer t;
    t.start();
    const QImage image = ChartPicture(chart, DataStringValues(chart), QSize(400, 300));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_GT(reddish(image), 100);
    // Fixed ranges that a log axis cannot show fall back to the data.
    chart.LeftAxis.Automatic = chart.LeftAxis.AutomaticMinimum = false;
    chart.LeftAxis.Minimum = -10;
    EXPECT_FALSE(ChartPicture(chart, DataStringValues(chart), QSize(400, 300)).isNull());
}

TEST(ChartPaint, PicturesFromTwoThreadsMatchTheMainThread)
{
    TAuDBChartProps chart = chartOf(stBar, 1);
    // A line series is added to the bar chart in orthogonal 3D, so both kinds are drawn together.
    AddChartSeries(chart, stLine);
    const ChartValues values = DataStringValues(chart);
    // The main-thread picture is drawn before either thread starts.
    const QImage expected = ChartPicture(chart, values, QSize(320, 240));
    QImage a, b;
    // Each thread draws five times and keeps only its last picture. a is written only by thread
    // one and b only by thread two, and both are read only after the joins.
    std::thread one([&] {
        for (int i = 0; i < 5; ++i)
            a = ChartPicture(chart, values, QSize(320, 240));
    });
    std::thread two([&] {
        for (int i = 0; i < 5; ++i)
            b = ChartPicture(chart, values, QSize(320, 240));
    });
    one.join();
    two.join();
    // QImage equality compares every pixel, so any difference between threads fails here.
    EXPECT_EQ(a, expected);
    EXPECT_EQ(b, expected);
}

TEST(ChartPaint, PdfKeepsTextAsText)
{
    QTemporaryDir dir;
    const TAuDBChartProps chart = chartOf(stPie, 0);
    const QString file = dir.filePath("chart.pdf");
    {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pdf);
        // The chart is drawn from a 300 x 200 design size into the full A4 page rectangle.
        PaintChartFitted(p, QRectF(0, 0, pdf.width(), pdf.height()), QSizeF(300, 200), chart,
                         DataStringValues(chart));
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // A font resource and no image object mean the text stayed vector text rather than being
    // rasterised into a picture.
    EXPECT_TRUE(bytes.contains("/Font"));
    EXPECT_FALSE(bytes.contains("/Subtype /Image")) << "the chart was printed as a picture";
}

TEST(ChartPaint, DataStringErrorsAreReportedWithTheirSeries)
{
    TAuDBChartProps chart = chartOf(stLine, 0);
    // The second series, at index 1, has an empty second line.
    AddChartSeries(chart, stBar)->DataString = QStringLiteral("1,2\r\n\r\n3,4\r\n");
    int series = 0, line = 0;
    const ChartValues values = DataStringValues(chart, &series, &line);
    EXPECT_EQ(series, 1);
    EXPECT_EQ(line, 2);
    // Only the point before the bad line is kept; "3,4" after it is dropped.
    EXPECT_EQ(values.series[1].size(), 1);
}

} // namespace
