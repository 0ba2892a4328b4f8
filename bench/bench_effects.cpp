// The painted objects' fades against plain painting of the same ready picture.
#include "ratioreporter.h"

#include "objects/effects/alphapicture.h"
#include "objects/effects/fade.h"
#include "objects/effects/painters.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace pw;

namespace {

const QSize kFull(1920, 1080);

QImage &target()
{
    static QImage t(kFull, QImage::Format_ARGB32_Premultiplied);
    return t;
}

const AlphaPicture &readyPicture()
{
    static AlphaPicture p = [] {
        AlphaPicture a;
        ShapeLook look;
        look.shape = 1;
        look.gradient = 3;
        a.setSource(BuildShapePicture(kFull, look));
        a.setAlphaBlend(60);
        return a;
    }();
    return p;
}

void paint(const AlphaPicture &picture)
{
    target().fill(Qt::white);
    QPainter p(&target());
    picture.paint(p);
}

// The reference: painting the same ready picture, premultiplied, as it is.
void BM_PaintReady(benchmark::State &state)
{
    const QImage ready =
        readyPicture().source().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target().fill(Qt::white);
        QPainter p(&target());
        p.drawImage(0, 0, ready);
    }
}

// One fade tick: the alpha is rescaled over the whole picture, then painted.
void BM_FadeTick(benchmark::State &state)
{
    AlphaPicture p = readyPicture();
    FadeState fade;
    fade.reset(100);
    for (auto _ : state) {
        if (fade.atRest())
            fade.setAlpha(fade.alpha() == 0 ? 100 : 0);
        fade.tick(10, 10);
        p.setAlphaBlend(fade.fadeAlpha());
        paint(p);
    }
}

// The turning point of a slide show: the next picture was decoded and built
// while the old one faded out (not timed); this frame swaps it in and paints.
void BM_SlideTurningPoint(benchmark::State &state)
{
    QImage next(1600, 900, QImage::Format_RGB32);
    next.fill(QColor(20, 120, 200));
    ShapeLook look;
    look.gradient = 1001;
    look.shape = -1;
    look.borderWidth = 0;
    look.picture = next;
    AlphaPicture shown = readyPicture();
    for (auto _ : state) {
        state.PauseTiming();
        AlphaPicture prepared;
        prepared.setSource(BuildShapePicture(kFull, look));
        state.ResumeTiming();
        std::swap(shown, prepared);
        shown.setAlphaBlend(10); // the first frame after the turn
        shown.reset();
        paint(shown);
        state.PauseTiming();
        prepared = AlphaPicture(); // the old picture goes after the frame
        state.ResumeTiming();
    }
}

// Painting the same ready picture at the opacity of the first frame after the
// turn: any frame below full opacity blends every pixel, where a fully opaque
// picture at 100 % is mostly copied.
void BM_PaintReadyAtTurnAlpha(benchmark::State &state)
{
    AlphaPicture p = readyPicture();
    p.setAlphaBlend(10);
    for (auto _ : state)
        paint(p);
}

BENCHMARK(BM_PaintReady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintReadyAtTurnAlpha)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeTick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlideTurningPoint)->Unit(benchmark::kMillisecond);

// A real fade through the event loop: the intervals between ticks of the
// 25 ms timer while each tick rescales and paints a full-screen picture.
void realFade()
{
    AlphaPicture p = readyPicture();
    FadeState fade;
    fade.reset(100);
    fade.setAlpha(0);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QElapsedTimer clock;
    std::vector<double> intervals;
    qint64 last = -1;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            intervals.push_back((now - last) / 1e6);
        last = now;
        if (fade.atRest())
            fade.setAlpha(fade.alpha() == 0 ? 100 : 0);
        fade.tick(5, 5);
        p.setAlphaBlend(fade.fadeAlpha());
        paint(p);
        if (intervals.size() >= 200)
            QCoreApplication::quit();
    });
    clock.start();
    timer.start(25);
    QCoreApplication::exec();
    std::sort(intervals.begin(), intervals.end());
    const double p95 = intervals[intervals.size() * 95 / 100];
    std::printf("real fade: %zu ticks, median interval %.1f ms, 95th percentile %.1f ms "
                "(target <= 30)\n",
                intervals.size(), intervals[intervals.size() / 2], p95);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RatioReporter reporter;
    RunInterleaved(argc, argv, reporter);
    const double ready = reporter.cpuSecondsOf("BM_PaintReady");
    const double tick = reporter.cpuSecondsOf("BM_FadeTick");
    const double turn = reporter.cpuSecondsOf("BM_SlideTurningPoint");
    if (ready > 0) {
        std::printf("\nfade tick / plain painting          = %.2f (target <= 2)\n", tick / ready);
        std::printf("slide turning point / plain painting = %.2f (target <= 2)\n", turn / ready);
    }
    const double faint = reporter.cpuSecondsOf("BM_PaintReadyAtTurnAlpha");
    if (faint > 0)
        std::printf("slide turning point / plain painting at the same opacity = %.2f\n",
                    turn / faint);
    realFade();
    return 0;
}
