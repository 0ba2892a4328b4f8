// The painted objects as the page host runs them: pointer opacity, fades on
// the real timer and stepped, and content that changes at the darkest point.

#include "host/objectfactory.h"
#include "objects/props/basicprops.h"
#include "objects/props/effectprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "objects/widgets/containers.h"
#include "objects/widgets/effectwidgets.h"
#include "objects/widgets/picture.h"

#include <QAbstractButton>
#include <QDir>
#include <QEnterEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>

using namespace pw;

namespace {

// Records what the page host's lists would see.
class Recorder : public ObjectEventSink
{
public:
    // Optional hook called for each pointer event, so a test can read the widget's state at the
    // moment the host's list for that event would run. When it is empty, events are dropped.
    std::function<void(TAuObject &, EventKind)> onEvent;
    // Names of custom events in arrival order, such as the slide show's "OnChange".
    QStringList custom;
    void objectEvent(TAuObject &object, EventKind kind, const QPoint &) override
    {
        if (onEvent)
            onEvent(object, kind);
    }
    void objectCustomEvent(TAuObject &, const QString &name) override { custom << name; }
};

// The cast is unchecked, so the caller must name the props type that matches the object's
// ObjectType.
template <class P> P &propsOf(TAuObject &object)
{
    return *static_cast<P *>(object.Properties.get());
}

// One object on a shown page, made by the page host's factory.
struct Page
{
    Recorder sink;
    ObjectFactory factory{&sink, false};
    QWidget window;
    // The record the factory builds from; after createControl its ObjectControl holds the widget.
    TAuObject object;

    // Properties start as the codec's defaults for the type. Tests change them through propsOf
    // before create(), because the widget is built from whatever they hold then.
    explicit Page(TObjectType type)
    {
        object.ObjectType = type;
        object.ObjectName = QStringLiteral("Object1");
        object.Width = 120;
        object.Height = 60;
        object.Properties = ObjectCodec().create(type);
        window.resize(300, 200);
    }
    // Returns nullptr both when the factory fails and when the control is not a W. Calling it
    // again builds a new control from the current properties.
    template <class W> W *create()
    {
        if (!factory.createControl(object, &window))
            return nullptr;
        window.show();
        return qobject_cast<W *>(object.ObjectControl.data());
    }
};

// Sends the enter event straight to the widget, so the hover state changes without a real pointer;
// (5, 5) lies inside the 120 x 60 object.
void sendEnter(QWidget *w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(w, &e);
}

void sendLeave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// A 4 x 4 image of one colour, saved as a slide; any pixel of the scaled picture then shows that
// colour.
QImage solid(const QColor &c)
{
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

} // namespace

class TestEffectWidgets : public QObject
{
    Q_OBJECT

private slots:
    void pointerChangesOpacity_data();
    void pointerChangesOpacity();
    void captionChangesAtTheTurningPoint();
    void switchingFadeOffAppliesThePendingCaption();
    void realTimerShowsEveryStep();
    void slideShowLoadsThroughTheFade();
    void pictureIsRebuiltOnlyOnRealChanges();
    void imageButtonSlidesWhenDown_data();
    void imageButtonSlidesWhenDown();
    void tiledPictureCoversColumnsZeroToWDivW();
    void panelGridModeDrawsBackgroundAndGridOnly();
};

// The three alphas differ in every row, so each compare shows which state's alpha is in effect.
void TestEffectWidgets::pointerChangesOpacity_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("over");
    QTest::addColumn<int>("down");
    QTest::newRow("fade button") << int(otFadeButton) << 10 << 50 << 30;
    QTest::newRow("label") << int(otLabel) << 40 << 90 << 20;
}

void TestEffectWidgets::pointerChangesOpacity()
{
    QFETCH(int, type);
    QFETCH(int, normal);
    QFETCH(int, over);
    QFETCH(int, down);
    Page page{TObjectType(type)};
    // The label and the fade button keep FadeParam in different props types. This is a reference,
    // so the change made further down reaches the second create().
    TFadeParam &f = type == otLabel ? propsOf<TAuLabelProps>(page.object).FadeParam
                                    : propsOf<TAuFadeButtonProps>(page.object).FadeParam;
    // With Fade off the alpha jumps at once, so it can be compared straight after each event
    // without ticking. Fields not named keep their defaults.
    f = {.NormalAlpha = normal,
         .MouseAlphaEnabled = true,
         .MouseOverAlpha = over,
         .Fade = false,
         .MouseDownAlpha = down};
    auto *w = page.create<TFadeObject>();
    QVERIFY(w);
    QCOMPARE(w->fadeAlpha(), normal);
    // Stays -1 if no Enter event reaches the sink.
    int alphaSeenByEnterList = -1;
    page.sink.onEvent = [&](TAuObject &, EventKind kind) {
        if (kind == EventKind::Enter)
            alphaSeenByEnterList = w->fadeAlpha();
    };
    sendEnter(w);
    QVERIFY(w->isMouseOver());
    QCOMPARE(w->fadeAlpha(), over);
    QCOMPARE(alphaSeenByEnterList, over); // own handling first, then the list
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(w->fadeAlpha(), down);
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(w->fadeAlpha(), over);
    sendLeave(w);
    QVERIFY(!w->isMouseOver());
    QCOMPARE(w->fadeAlpha(), normal);
    // A release after leaving keeps the normal look.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(w->fadeAlpha(), down);

    // Without pointer opacity only the hover mark follows the pointer.
    f.MouseAlphaEnabled = false;
    // The old callback reads w, the first widget; clearing it keeps Enter on the new widget from
    // touching it.
    page.sink.onEvent = nullptr;
    // A fresh control is built from the changed FadeParam.
    auto *plain = page.create<TFadeObject>();
    sendEnter(plain);
    QVERIFY(plain->isMouseOver());
    QCOMPARE(plain->fadeAlpha(), normal);
}

void TestEffectWidgets::captionChangesAtTheTurningPoint()
{
    Page page(otLabel);
    auto &props = propsOf<TAuLabelProps>(page.object);
    // With out-steps of 25 and in-steps of 50, the alpha goes 100, 75, 50, 25, 0, then the turning
    // tick, then 50 and 100.
    props.FadeParam.FadeOutStep = 25;
    props.FadeParam.FadeInStep = 50;
    auto *w = page.create<TAuLabel>();
    QVERIFY(w);
    QSignalSpy over(w, &TFadeObject::fadeOver);
    // The way the page host sets a caption.
    w->setProperty("text", QStringLiteral("Second"));
    QCOMPARE(props.Caption, QStringLiteral("New Label"));
    QVERIFY(w->hasPendingChange());
    // Four ticks down from 100 in steps of 25. The caption stays the old one even at 0, because
    // the change is applied only on the next tick.
    const int expected[] = {75, 50, 25, 0};
    for (int a : expected) {
        w->fadeTick();
        QCOMPARE(w->fadeAlpha(), a);
        QCOMPARE(props.Caption, QStringLiteral("New Label"));
    }
    w->fadeTick(); // the turning point
    // fadeOver is emitted once, at the turning point, together with the caption change.
    QCOMPARE(over.count(), 1);
    QCOMPARE(props.Caption, QStringLiteral("Second"));
    QVERIFY(!w->hasPendingChange());
    // Fading back in at 50 per tick: 0, 50, 100.
    for (int a : {50, 100}) {
        w->fadeTick();
        QCOMPARE(w->fadeAlpha(), a);
    }
    // The tick at full alpha ends the fade: no second fadeOver, and the timer stops.
    w->fadeTick();
    QCOMPARE(over.count(), 1);
    QVERIFY(!w->fadeTimerActive());

    // A label already invisible takes the caption at once, without a fade.
    w->setAlpha(0);
    while (w->fadeAlpha() != 0)
        w->fadeTick();
    // At alpha 0 the caption is applied at once; fadeOver staying at 1 shows that no fade cycle
    // ran.
    w->setProperty("text", QStringLiteral("Third"));
    QCOMPARE(props.Caption, QStringLiteral("Third"));
    QCOMPARE(over.count(), 1);
}

void TestEffectWidgets::switchingFadeOffAppliesThePendingCaption()
{
    Page page(otShape);
    auto *w = page.create<TAuShape>();
    QVERIFY(w);
    // Build count before the change, so only the rebuild caused by setFade is measured.
    const int builds = w->builds();
    w->setContentText(QStringLiteral("Later"));
    // One tick starts the fade out; the caption is still pending, so the props hold the empty
    // default.
    w->fadeTick();
    QCOMPARE(propsOf<TAuShapeProps>(page.object).Caption, QString());
    // Turning the fade off applies the pending caption at once with one rebuild, and restores full
    // alpha.
    w->setFade(false);
    QCOMPARE(propsOf<TAuShapeProps>(page.object).Caption, QStringLiteral("Later"));
    QCOMPARE(w->builds(), builds + 1);
    QCOMPARE(w->fadeAlpha(), 100);
    QVERIFY(!w->hasPendingChange());
}

void TestEffectWidgets::realTimerShowsEveryStep()
{
    Page page(otBalloon);
    // Steps of 20 give the values 80, 60, 40 and 20 between full and 0.
    propsOf<TAuBalloonProps>(page.object).FadeParam.FadeOutStep = 20;
    auto *w = page.create<TAuBalloon>();
    QVERIFY(w);
    // Paint events come only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));
    std::set<int> painted;
    // Records the picture's blend alpha at each paint of the balloon. Returning false lets the
    // paint go on as usual.
    struct PaintSpy : QObject
    {
        TAuBalloon *w;
        std::set<int> *seen;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                seen->insert(w->picture().alphaBlend());
            return false;
        }
    } spy;
    spy.w = w;
    spy.seen = &painted;
    w->installEventFilter(&spy);
    w->setAlpha(0);
    QVERIFY(w->fadeTimerActive());
    // QTRY_ macros spin the event loop, so the real fade timer drives the ticks here.
    QTRY_COMPARE(w->fadeAlpha(), 0);
    QTRY_VERIFY(painted.count(0));
    // The set holds each painted alpha once. Counting the values strictly between 0 and 100 shows
    // the steps reached the screen, not only the end points.
    int between = 0;
    for (int a : painted)
        between += a > 0 && a < 100;
    QVERIFY2(between >= 2, "intermediate frames are painted");
    QTRY_VERIFY(!w->fadeTimerActive());
}

void TestEffectWidgets::slideShowLoadsThroughTheFade()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(solid(Qt::red).save(QDir(dir.path()).filePath("A.png")));
    QVERIFY(solid(Qt::green).save(QDir(dir.path()).filePath("b.png")));
    {
        // The braces close the file before the show reads the folder. Its text content cannot be
        // decoded as a picture.
        QFile bad(QDir(dir.path()).filePath("c.png"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
    }
    Page page(otSlideShow);
    auto &props = propsOf<TAuSlideShowProps>(page.object);
    props.Folder = dir.path();
    // With Play and Loop off, only the do* calls move the show, and it stops at the ends.
    props.Play = false;
    props.Loop = false;
    props.FadeParam.Fade = false;
    auto *w = page.create<TAuSlideShow>();
    QVERIFY(w);
    QCOMPARE(w->fileList(), (QStringList{"A.png", "b.png", "c.png"}));
    // (60, 30) is the middle of the 120 x 60 object, into which the 4 x 4 slide is scaled.
    const auto centre = [&] { return w->picture().source().pixel(60, 30); };

    // Without a fade the picture changes at once and OnChange comes at once.
    w->doNext();
    QCOMPARE(w->index(), 0);
    QCOMPARE(centre(), qRgb(255, 0, 0));
    QCOMPARE(page.sink.custom, QStringList{"OnChange"});

    // Through the fade: the old picture until the turning point.
    w->setFade(true);
    // The index moves at once, but the red picture stays until the fade's turning point.
    w->doNext();
    QCOMPARE(w->index(), 1);
    QCOMPARE(centre(), qRgb(255, 0, 0));
    QSignalSpy over(w, &TFadeObject::fadeOver);
    // The loop ends at fadeOver, or when the timer stops, so a fade that never turns cannot spin
    // forever.
    while (over.isEmpty() && w->fadeAlpha() >= 0 && w->fadeTimerActive())
        w->fadeTick();
    QCOMPARE(over.count(), 1);
    QCOMPARE(centre(), qRgb(0, 255, 0));
    // The second OnChange comes at the turning point, with the green picture.
    QCOMPARE(page.sink.custom.size(), 2);

    // A file that cannot be read keeps the picture; no OnChange, no message.
    w->setFade(false);
    // The index still advances to the unreadable c.png.
    w->doNext();
    QCOMPARE(w->index(), 2);
    QCOMPARE(centre(), qRgb(0, 255, 0));
    QCOMPARE(page.sink.custom.size(), 2);
    // On the last slide without Loop the show stays.
    w->doNext();
    QCOMPARE(w->index(), 2);
    w->doFirst();
    QCOMPARE(w->index(), 0);
    // doPrior at index 0 stays at 0.
    w->doPrior();
    QCOMPARE(w->index(), 0);
    w->doLast();
    QCOMPARE(w->index(), 2);
}

void TestEffectWidgets::pictureIsRebuiltOnlyOnRealChanges()
{
    Page page(otNote);
    auto *w = page.create<TAuNote>();
    QVERIFY(w);
    const int builds = w->builds();
    // The fade is ticked by hand until the timer stops; the target 40 ends up as the picture's
    // blend alpha.
    w->setAlpha(40);
    while (w->fadeTimerActive())
        w->fadeTick();
    QCOMPARE(w->picture().alphaBlend(), 40);
    QCOMPARE(w->builds(), builds); // a tick only rescales alpha
    // A resize to the same size does not rebuild; only a real size change does, and the new source
    // matches the widget.
    w->resize(w->size());
    QCOMPARE(w->builds(), builds);
    w->resize(150, 90);
    QCOMPARE(w->builds(), builds + 1);
    QCOMPARE(w->picture().source().size(), QSize(150, 90));
}

void TestEffectWidgets::imageButtonSlidesWhenDown_data()
{
    QTest::addColumn<bool>("slide");
    QTest::addColumn<QPoint>("shift");
    // With Slide on, a pressed button draws its content 2 pixels right and 2 down.
    QTest::newRow("slide") << true << QPoint(2, 2);
    QTest::newRow("no slide") << false << QPoint(0, 0);
}

void TestEffectWidgets::imageButtonSlidesWhenDown()
{
    QFETCH(bool, slide);
    QFETCH(QPoint, shift);
    Page page(otImageButton);
    auto &props = propsOf<TAuImageButtonProps>(page.object);
    props.ButtonStyle = bsTransparent;
    props.Slide = slide;
    auto *w = page.create<QAbstractButton>();
    QVERIFY(w);
    // The top-left corner of the caption's ink.
    const auto ink = [&] {
        const QImage img = w->grab().toImage();
        QPoint first(img.width(), img.height());
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 80)
                    first = QPoint(std::min(first.x(), x), std::min(first.y(), y));
        return first;
    };
    const QPoint up = ink();
    QVERIFY(up.x() < w->width());
    w->setDown(true);
    QCOMPARE(ink() - up, shift);
    w->setDown(false);
    // A checked checkable button counts as down, so it shows the same shift as setDown(true).
    w->setCheckable(true);
    w->setChecked(true); // latched down
    QCOMPARE(ink() - up, shift);
}

void TestEffectWidgets::tiledPictureCoversColumnsZeroToWDivW()
{
    // Columns 0 .. W div w: a picture 15 wide in a panel 20 wide is drawn twice.
    QImage tile(15, 4, QImage::Format_ARGB32);
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 4; ++y)
            tile.setPixel(x, y, qRgb(x * 10, 0, 0));
    QImage canvas(50, 10, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        // Columns 0..20 div 15 and rows 0..6 div 4 give two of each. Tiles are drawn whole: the
        // second row covers y 5 to 8, past the rect's bottom at 6, which the check at (20, 7)
        // relies on.
        PaintPicture(p, QRect(2, 1, 20, 6), tile, psTile);
    }
    QCOMPARE(canvas.pixel(2, 1), tile.pixel(0, 0));
    QCOMPARE(canvas.pixel(2 + 15 + 3, 1 + 4 + 2), tile.pixel(3, 2)); // second column and row
    QCOMPARE(canvas.pixel(2 + 30, 1), qRgb(255, 255, 255));          // no third column
    QCOMPARE(canvas.pixel(2, 1 + 8), qRgb(255, 255, 255));           // no third row

    // A 1 x 1 picture fills the whole area.
    QImage dot(1, 1, QImage::Format_ARGB32);
    dot.fill(Qt::blue);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        // With a 1 x 1 tile the counts are 0..50 and 0..10, so the far corner (49, 9) is covered.
        PaintPicture(p, QRect(0, 0, 50, 10), dot, psTile);
    }
    QCOMPARE(canvas.pixel(49, 9), qRgb(0, 0, 255));
}

void TestEffectWidgets::panelGridModeDrawsBackgroundAndGridOnly()
{
    Page page(otPanel);
    auto &props = propsOf<TAuPanelProps>(page.object);
    // The low byte holds red, as the check against qRgb(255, 0, 0) below shows.
    props.Color = 0x0000FF; // red
    // Dark caption ink would count as wrong pixels, so a clean grid shot proves the caption is not
    // drawn.
    props.Back.Caption = QStringLiteral("WWWWWWWW");
    auto *panel = page.create<TAuPanel>();
    QVERIFY(panel);
    const auto shot = [panel] {
        return panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Counts pixels that differ from the expected grid: black where x is a multiple of 8 and y a
    // multiple of 6, the background colour elsewhere.
    const auto wrongPixels = [](const QImage &img, QRgb back) {
        int wrong = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                wrong += img.pixel(x, y) != (x % 8 == 0 && y % 6 == 0 ? qRgb(0, 0, 0) : back);
        return wrong;
    };

    // Grid mode: the colour and the dots, no caption and no border.
    panel->setPaintGrid(true, QSize(8, 6));
    QCOMPARE(wrongPixels(shot(), qRgb(255, 0, 0)), 0);
    // The grid bitmap's build count, so a later rebuild can be seen.
    const int builds = panel->gridPicture().builds();

    // During a quick refresh the cached bitmap is drawn as it is.
    props.Color = 0x00FF00; // green
    // The new colour is taken into the props; with quick refresh on, the cached red bitmap is
    // drawn and not rebuilt.
    panel->applyProps();
    panel->setQuickRefresh(true);
    QCOMPARE(wrongPixels(shot(), qRgb(255, 0, 0)), 0);
    QCOMPARE(panel->gridPicture().builds(), builds);
    // Leaving quick refresh rebuilds the bitmap once, in the new colour.
    panel->setQuickRefresh(false);
    QCOMPARE(wrongPixels(shot(), qRgb(0, 255, 0)), 0);
    QCOMPARE(panel->gridPicture().builds(), builds + 1);

    // Out of grid mode the border is back and the dots are gone.
    panel->setPaintGrid(false, {});
    const QImage plain = shot();
    // (1, 0) is on the border, so it differs from the background; (8, 6) was a grid dot and now
    // shows the background.
    QVERIFY(plain.pixel(1, 0) != qRgb(0, 255, 0));
    QCOMPARE(plain.pixel(8, 6), qRgb(0, 255, 0));
}

QTEST_MAIN(TestEffectWidgets)
#include "tst_effectwidgets.moc"
