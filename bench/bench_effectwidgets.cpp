// Painted objects on a page: CPU time at rest against an empty page, and a
// tiny tiled picture against a plain fill.
#include "ratioreporter.h"

#include "host/objectfactory.h"
#include "objects/props/objectcodec.h"
#include "objects/widgets/picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>

using namespace pw;

namespace {

// Gives the factory somewhere to send object events; every event is ignored.
class NoEvents : public ObjectEventSink
{
public:
    void objectEvent(TAuObject &, EventKind, const QPoint &) override {}
    void objectCustomEvent(TAuObject &, const QString &) override {}
};

double processSeconds()
{
    // std::clock measures the process's CPU time, not wall time, so sleeping adds nothing.
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// CPU time of the event loop over half a second with `count` painted objects.
double restingPage(int count)
{
    NoEvents sink;
    ObjectFactory factory(&sink, false);
    QWidget page;
    page.resize(1000, 800);
    // A deque keeps earlier objects in place as new ones are added, so objects already given to
    // createControl are not moved.
    std::deque<TAuObject> objects;
    const TObjectType kinds[] = {otFadeButton, otShape, otBalloon, otNote, otLabel, otText};
    for (int i = 0; i < count; ++i) {
        TAuObject &o = objects.emplace_back();
        o.ObjectType = kinds[i % 6];
        // Twenty per row, 50 px apart, rows 70 px apart: i = 45 sits at 250, 140, and 200 objects
        // end within the 1000 x 800 page.
        o.Left = (i % 20) * 50;
        o.Top = (i / 20) * 70;
        o.Width = 48;
        o.Height = 60;
        o.Properties = ObjectCodec().create(o.ObjectType);
        factory.createControl(o, &page);
    }
    page.show();
    QElapsedTimer settle;
    settle.start();
    // 300 ms of events first, so showing and the first painting fall outside the measurement.
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double start = processSeconds();
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The short sleep keeps the loop from spinning, so the CPU measured is what the objects
        // use at rest.
        QThread::msleep(1);
    }
    return processSeconds() - start;
}

QImage &target()
{
    static QImage t(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    return t;
}

void BM_PlainFill(benchmark::State &state)
{
    for (auto _ : state) {
        QPainter p(&target());
        p.fillRect(target().rect(), QColor(20, 120, 200));
    }
}

void BM_TiledDot(benchmark::State &state)
{
    QImage dot(1, 1, QImage::Format_ARGB32);
    dot.fill(QColor(20, 120, 200));
    for (auto _ : state) {
        QPainter p(&target());
        // The same colour tiled from a 1 x 1 picture over the whole target, against the single
        // fillRect above.
        PaintPicture(p, target().rect(), dot, psTile);
    }
}

BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiledDot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Initialize rewrites the count it gets; a copy leaves argc, which QApplication holds by
    // reference, unchanged.
    int count = argc;
    benchmark::Initialize(&count, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double fill = reporter.cpuSecondsOf("BM_PlainFill");
    const double tiled = reporter.cpuSecondsOf("BM_TiledDot");
    if (fill > 0)
        std::printf("\n1x1 picture tiled / plain fill = %.2f (target <= 3)\n", tiled / fill);
    // The empty page is measured first as the baseline; e.g. 0.022 s against 0.020 s gives 1.10,
    // right at target.
    const double empty = restingPage(0);
    const double busy = restingPage(200);
    std::printf("200 objects at rest: %.3f s CPU, empty page %.3f s (ratio %.2f, target <= 1.1)\n",
                busy, empty, empty > 0 ? busy / empty : 0.0);
    return 0;
}
