/*
 * Tests how ObjectFactory turns a TAuObject record into a Qt widget, links the widget back to its
 * record and control, copies props onto the widget with applyProps and back with storeTree, and
 * forwards mouse and custom events to an ObjectEventSink. The helpers build records with default
 * or seeded props, turn props into saved bytes so two states compare byte for byte, render widgets
 * to images, and send enter and leave events by hand. Each test creates the controls with
 * createControl or createTree before reading ObjectControl. It calls storeTree before checking
 * props, since user changes live only in the widget until then.
 */
#include "objects/propfill.h"

#include "host/objectfactory.h"
#include "model/appstate.h"
#include "objects/props/basicprops.h"
#include "objects/props/containerprops.h"
#include "objects/props/inputprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "objects/props/typeregistry.h"
#include "objects/widgets/control.h"
#include "platform/messagebox.h"
#include "storage/streams.h"
#include "support/wmfbuilder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace pw;

namespace {

// One sink call: the name of the record that raised it and the event kind.
struct Recorded
{
    QString object;
    EventKind kind;
};

// Keeps every mouse event in arrival order, and keeps custom events as "object:event" strings;
// has() asks whether any recorded event matches a name and kind.
class RecordingSink : public ObjectEventSink
{
public:
    void objectEvent(TAuObject &object, EventKind kind, const QPoint &) override
    {
        events.push_back({object.ObjectName, kind});
    }
    void objectCustomEvent(TAuObject &object, const QString &name) override
    {
        custom << object.ObjectName + ":" + name;
    }
    std::vector<Recorded> events;
    QStringList custom;

    bool has(const QString &name, EventKind kind) const
    {
        return std::any_of(events.begin(), events.end(),
                           [&](const Recorded &r) { return r.object == name && r.kind == kind; });
    }
};

// Saves the props through the codec, so comparing two results compares every field that the codec
// writes. A failed save fails the test, but the bytes are still returned.
QByteArray blockOf(const TObjectProps &props)
{
    QByteArray bytes;
    OutStream out(&bytes);
    EXPECT_TRUE(ObjectCodec().save(out, props));
    return bytes;
}

// With a positive seed and known type info, the props are filled with values derived from the
// seed; otherwise, including the default seed 0, the codec's defaults are used.
std::unique_ptr<TAuObject> record(TObjectType type, const QString &name, int seed = 0)
{
    auto object = std::make_unique<TAuObject>();
    object->ObjectType = type;
    object->ObjectName = name;
    if (const TypeInfo *info = FindTypeInfo(type); info && seed > 0)
        object->Properties = pw::testing::filledProps(*info, seed);
    else
        object->Properties = ObjectCodec().create(type);
    return object;
}

// Filled with magenta first, so that pixels the widget leaves unpainted stay distinguishable from
// what it drew.
QImage render(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    w->render(&image);
    return image;
}

// Used both to build a picture and to check afterwards that its stored bytes were left unchanged.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sends the event straight to the widget at local point (1, 1), with the matching screen point,
// without moving the real cursor.
void enter(QWidget *w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &e);
}

void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Every type: the right class, the back-pointer, bounds and state from the
// record, and filled props through the widget and back without a change.
TEST(ObjectFactory, EveryTypeRoundTripsThroughItsWidget)
{
    // The flags vary by type: Enable alternates (odd types enabled), and Visible is false for
    // every third type, starting with type 0, so both states are covered across the loop.
    for (int t = 0; t < ObjectTypeCount; ++t) {
        const auto type = static_cast<TObjectType>(t);
        SCOPED_TRACE(ObjectClassName(t).toStdString());
        QWidget page;
        page.resize(800, 600);
        ObjectFactory factory;
        auto object = record(type, QStringLiteral("Obj"), 7 + t);
        object->Left = 11;
        object->Top = 13;
        object->Width = 150;
        object->Height = 90;
        object->Enable = t % 2;
        object->Visible = t % 3 != 0;
        // The snapshot is taken before any widget exists, so it shows the record's props alone.
        const QByteArray before = blockOf(*object->Properties);

        ASSERT_TRUE(factory.createControl(*object, &page));
        QWidget *w = qobject_cast<QWidget *>(object->ObjectControl.data());
        ASSERT_TRUE(w);
        // The namespace qualifier is cut off, so that for example "a::B" compares as "B".
        EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()).section("::", -1),
                  ObjectClassName(t));
        TAuControl *control = ControlOf(w);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->AuObject, object.get());
        EXPECT_EQ(ObjectFactory::objectOf(w), object.get());

        // Markers are hidden outside the design surface and get a fixed 24 by 24 size; the bounds
        // stored back below keep the origin but take that size.
        if (control->isMarker()) {
            EXPECT_TRUE(w->isHidden()); // markers only on the design surface
            EXPECT_EQ(w->size(), QSize(24, 24));
        } else {
            EXPECT_EQ(w->geometry(), QRect(11, 13, 150, 90));
            EXPECT_EQ(w->isHidden(), !object->Visible);
        }
        // Report types, from otReport through otRepImage plus otRepContainer, are left out of the
        // enable check; the range test relies on the enum order.
        if (!(type >= otReport && type <= otRepImage) && type != otRepContainer) {
            EXPECT_EQ(w->isEnabled(), object->Enable);
        }

        // The first store checks widget to props. applyProps then pushes the props onto the widget
        // again, and the second store checks that this round trip changes no saved byte either.
        ObjectFactory::storeTree(*object);
        EXPECT_EQ(blockOf(*object->Properties), before) << "widget -> props";
        control->applyProps();
        ObjectFactory::storeTree(*object);
        EXPECT_EQ(blockOf(*object->Properties), before) << "props -> widget -> props";
        EXPECT_EQ(QRect(object->Left, object->Top, object->Width, object->Height),
                  control->isMarker() ? QRect(11, 13, 24, 24) : QRect(11, 13, 150, 90));
    }
}

TEST(ObjectFactory, DesignSurfaceShowsEveryControlAndMarkers)
{
    QWidget page;
    // The second argument turns on the design surface: there even records marked invisible,
    // markers such as the timer included, are shown.
    ObjectFactory factory(nullptr, true);
    for (TObjectType type : {otTimer, otDBTable, otStandardButton}) {
        auto object = record(type, QStringLiteral("X"));
        object->Visible = false;
        ASSERT_TRUE(factory.createControl(*object, &page));
        EXPECT_FALSE(qobject_cast<QWidget *>(object->ObjectControl.data())->isHidden());
    }
}

// Each widget is changed the way a user would change it; only storeTree copies those changes into
// the props. One click on an unchecked box gives Checked true and State 1.
TEST(ObjectFactory, UserChangesReachTheProps)
{
    QWidget page;
    ObjectFactory factory;
    auto edit = record(otEdit, QStringLiteral("Edit1"));
    auto memo = record(otMemo, QStringLiteral("Memo1"));
    auto check = record(otCheckBox, QStringLiteral("Check1"));
    for (TAuObject *o : {edit.get(), memo.get(), check.get()})
        ASSERT_TRUE(factory.createControl(*o, &page));
    QTest::keyClicks(qobject_cast<QWidget *>(edit->ObjectControl.data()), "typed");
    qobject_cast<QPlainTextEdit *>(memo->ObjectControl.data())->setPlainText("a\nb");
    qobject_cast<QAbstractButton *>(check->ObjectControl.data())->click();
    for (TAuObject *o : {edit.get(), memo.get(), check.get()})
        ObjectFactory::storeTree(*o);
    EXPECT_EQ(static_cast<TAuEditProps &>(*edit->Properties).Text, "typed");
    EXPECT_EQ(static_cast<TAuMemoProps &>(*memo->Properties).Lines, QStringList({"a", "b"}));
    EXPECT_TRUE(static_cast<TAuCheckBoxProps &>(*check->Properties).Checked);
    EXPECT_EQ(static_cast<TAuCheckBoxProps &>(*check->Properties).State, 1);
}

TEST(ObjectFactory, UnknownTypeFails)
{
    QWidget page;
    ObjectFactory factory;
    TAuObject object;
    // A type number beyond the known types.
    object.ObjectType = static_cast<TObjectType>(200);
    QStringList shown;
    // Captures the message instead of showing it, answers Ok, and is reset to an empty handler
    // right after the call so later tests do not inherit it.
    platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown << r.caption + ": " + r.text;
        return platform::MessageResult::Ok;
    });
    // With this flag set, the failure is expected to be reported as the message checked below. The
    // failed object is left without a control.
    App().IsDesigner = true;
    EXPECT_FALSE(factory.createControl(object, &page));
    platform::SetMessageHandler({});
    EXPECT_EQ(shown, QStringList({"Error: Unknown object type, maybe file version has problem."}));
    EXPECT_TRUE(object.ObjectControl.isNull());
}

// Mouse events reach the sink with the record and the kind; types that the
// wiring leaves out stay silent.
TEST(ObjectFactory, MouseEventsReachTheSink)
{
    QWidget page;
    page.resize(600, 400);
    RecordingSink sink;
    ObjectFactory factory(&sink);
    auto button = record(otStandardButton, QStringLiteral("Button1"));
    auto panel = record(otPanel, QStringLiteral("Panel1"));
    auto shape = record(otShape, QStringLiteral("Shape1"));
    auto progress = record(otProgressBar, QStringLiteral("Progress1"));
    auto grid = record(otDBGrid, QStringLiteral("Grid1"));
    // Positions are spread apart so that no widget covers another and each click lands on the
    // widget meant.
    panel->Left = 200;
    shape->Top = 250;
    progress->Left = 300;
    progress->Top = 300;
    grid->Left = 400;
    for (TAuObject *o : {button.get(), panel.get(), shape.get(), progress.get(), grid.get()})
        ASSERT_TRUE(factory.createTree(*o, &page));
    page.show();
    auto widget = [](const std::unique_ptr<TAuObject> &o) {
        return qobject_cast<QWidget *>(o->ObjectControl.data());
    };

    // One left click is expected to give the press, the release and the click.
    QTest::mouseClick(widget(button), Qt::LeftButton);
    EXPECT_TRUE(sink.has("Button1", EventKind::Click));
    EXPECT_TRUE(sink.has("Button1", EventKind::MouseDown));
    EXPECT_TRUE(sink.has("Button1", EventKind::MouseUp));

    sink.events.clear();
    QTest::mouseDClick(widget(panel), Qt::LeftButton);
    EXPECT_TRUE(sink.has("Panel1", EventKind::DblClick));
    QTest::mouseClick(widget(shape), Qt::LeftButton);
    EXPECT_TRUE(sink.has("Shape1", EventKind::Click));
    // The right click is not checked; the events are cleared just after.
    QTest::mouseClick(widget(shape), Qt::RightButton);

    sink.events.clear();
    // Exactly two events, in order: nothing other than the enter and the leave is raised.
    enter(widget(panel));
    leave(widget(panel));
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].kind, EventKind::Enter);
    EXPECT_EQ(sink.events[1].kind, EventKind::Leave);
    EXPECT_EQ(sink.events[1].object, "Panel1");

    // A progress bar passes on buttons but no clicks; a grid only enter and leave.
    sink.events.clear();
    QTest::mouseClick(widget(progress), Qt::LeftButton);
    EXPECT_TRUE(sink.has("Progress1", EventKind::MouseDown));
    EXPECT_FALSE(sink.has("Progress1", EventKind::Click));
    // The grid gets a click at (50, 50) and an enter, yet exactly one Grid1 event may appear, and
    // that is the Enter.
    QTest::mouseClick(widget(grid), Qt::LeftButton, {}, QPoint(50, 50));
    enter(widget(grid));
    ASSERT_EQ(std::count_if(sink.events.begin(), sink.events.end(),
                            [](const Recorded &r) { return r.object == "Grid1"; }),
              1);
    EXPECT_TRUE(sink.has("Grid1", EventKind::Enter));
}

// A handler may free the object its event came from (a list that closes the
// page): what is left of the event must not touch the freed widget.
TEST(ObjectFactory, HandlerMayFreeTheControlMidEvent)
{
    // Deletes the widget from inside the handler on the first press, while Qt is still delivering
    // the double click.
    class FreeingSink : public ObjectEventSink
    {
    public:
        void objectEvent(TAuObject &object, EventKind kind, const QPoint &) override
        {
            kinds.push_back(kind);
            if (kind == EventKind::MouseDown)
                delete object.ObjectControl.data();
        }
        void objectCustomEvent(TAuObject &, const QString &) override {}
        std::vector<EventKind> kinds;
    };
    for (TObjectType type : {otPanel, otMemo}) {
        QWidget page;
        page.resize(300, 300);
        FreeingSink sink;
        ObjectFactory factory(&sink);
        auto object = record(type, QStringLiteral("Object1"));
        ASSERT_TRUE(factory.createTree(*object, &page));
        page.show();
        auto *w = qobject_cast<QWidget *>(object->ObjectControl.data());
        ASSERT_NE(w, nullptr);
        // A memo's clicks arrive on its inner viewport, a panel's on itself.
        QWidget *target = w->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"));
        QTest::mouseDClick(target ? target : w, Qt::LeftButton);
        EXPECT_TRUE(object->ObjectControl.isNull());
        ASSERT_FALSE(sink.kinds.empty());
        // A double click starts with a press, so MouseDown must be the last event seen: nothing,
        // and above all no DblClick, is raised for the deleted widget.
        EXPECT_EQ(sink.kinds.back(), EventKind::MouseDown) << int(type);
        EXPECT_EQ(std::count(sink.kinds.begin(), sink.kinds.end(), EventKind::DblClick), 0);
    }
}

// Docked objects keep their own height or width when their container is
// smaller for a moment, and have it again once the container grows.
TEST(ObjectFactory, DockedObjectsKeepTheirSizeInASmallContainer)
{
    // The container starts at 100 by 30, smaller than the top child's 50 height and the left
    // child's 120 width. After the resize to 500 by 360, top spans 500 by 50. Left keeps its 120
    // width under top and gets 360 - 50 = 310 of height. Client gets the rest: x 120 and width 500
    // - 120 = 380.
    QWidget page;
    page.resize(600, 400);
    ObjectFactory factory(nullptr);
    auto panel = record(otPanel, QStringLiteral("Panel1"));
    panel->Width = 100;
    panel->Height = 30;
    TAuObject &top = panel->Objects.append(record(otPanel, QStringLiteral("Top")));
    top.Align = alTop;
    top.Height = 50;
    TAuObject &left = panel->Objects.append(record(otPanel, QStringLiteral("Left")));
    left.Align = alLeft;
    left.Width = 120;
    TAuObject &client = panel->Objects.append(record(otPanel, QStringLiteral("Client")));
    client.Align = alClient;
    page.show();
    ASSERT_TRUE(factory.createTree(*panel, &page));
    auto widget = [](TAuObject &o) { return qobject_cast<QWidget *>(o.ObjectControl.data()); };
    widget(*panel)->resize(500, 360);
    EXPECT_EQ(widget(top)->geometry(), QRect(0, 0, 500, 50));
    EXPECT_EQ(widget(left)->geometry(), QRect(0, 50, 120, 310));
    EXPECT_EQ(widget(client)->geometry(), QRect(120, 50, 380, 310));
}

// A window that loads page after page keeps nothing of the freed controls.
TEST(ObjectFactory, FreedControlsAreNotKept)
{
    QWidget page;
    ObjectFactory factory(nullptr);
    // 200 rounds of 11 controls each create 2200 controls in all; the factory's tracked count must
    // stay at most 128 regardless.
    for (int round = 0; round < 200; ++round) {
        auto panel = record(otPanel, QStringLiteral("Panel1"));
        for (int i = 0; i < 10; ++i)
            panel->Objects.append(record(otStandardButton, QStringLiteral("B%1").arg(i)));
        ASSERT_TRUE(factory.createTree(*panel, &page));
    }
    EXPECT_LE(factory.trackedControls(), 2 * 64);
}

TEST(ObjectFactory, ChangeOfAnEditRaisesOnChangeByName)
{
    QWidget page;
    RecordingSink sink;
    auto edit = record(otEdit, QStringLiteral("Edit1"));
    {
        // The factory lives only inside this block, so the later edits test what happens once it
        // is gone.
        ObjectFactory factory(&sink);
        ASSERT_TRUE(factory.createControl(*edit, &page));
        auto *line = qobject_cast<QLineEdit *>(edit->ObjectControl.data());
        EXPECT_TRUE(sink.custom.isEmpty()); // applying the props raises nothing
        QTest::keyClick(line, Qt::Key_A);
        EXPECT_EQ(sink.custom, QStringList({"Edit1:OnChange"}));
    }
    // The factory is gone: its widgets no longer report to it.
    qobject_cast<QLineEdit *>(edit->ObjectControl.data())->setText("x");
    EXPECT_EQ(sink.custom.size(), 1);

    // On the design surface nothing is raised.
    ObjectFactory design(&sink, true);
    ASSERT_TRUE(design.createControl(*edit, &page));
    qobject_cast<QLineEdit *>(edit->ObjectControl.data())->setText("y");
    EXPECT_EQ(sink.custom.size(), 1);
}

TEST(ObjectFactory, PanelPaintsItsGradient)
{
    // Border none and an empty caption keep anything but the gradient off column 20.
    QWidget page;
    ObjectFactory factory;
    auto panel = record(otPanel, QStringLiteral("P"));
    auto &props = static_cast<TAuPanelProps &>(*panel->Properties);
    props.Color = clRed;
    props.Back.GradientStyle = gsTopBottom;
    props.Back.GradientColor = clBlue;
    props.Back.Border = pbbNone;
    props.Back.Caption.clear();
    panel->Width = 40;
    panel->Height = 100;
    ASSERT_TRUE(factory.createControl(*panel, &page));
    const QImage image = render(qobject_cast<QWidget *>(panel->ObjectControl.data()));
    // Over 100 rows from red to blue: row 0 is pure red, row 99 is nearly blue, and row 50 has
    // about half the red (127, within 3).
    EXPECT_EQ(image.pixelColor(20, 0), QColor(255, 0, 0));
    const QColor last = image.pixelColor(20, 99);
    EXPECT_LE(last.red(), 5);
    EXPECT_GE(last.blue(), 250);
    const QColor middle = image.pixelColor(20, 50);
    EXPECT_NEAR(middle.red(), 127, 3);
}

TEST(ObjectFactory, ImagePlacesItsPicture)
{
    // A 10 by 10 green picture goes into a 50 by 50 image. Stretched, it fills the image, so (45,
    // 45) is green. Centred, it covers 20 to 29, so (25, 25) is green and (3, 3) is not. Neither,
    // it stays at the corner, so (5, 5) is green and (25, 25) is not. An outside x of -1 skips the
    // negative check.
    QImage green(10, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    const TPicture picture{QStringLiteral("TPngImage"), png(green)};
    struct Case
    {
        bool stretch, center;
        QPoint inside, outside;
    };
    for (const Case &c :
         {Case{true, false, {45, 45}, {-1, -1}}, Case{false, true, {25, 25}, {3, 3}},
          Case{false, false, {5, 5}, {25, 25}}}) {
        QWidget page;
        ObjectFactory factory;
        auto image = record(otImage, QStringLiteral("I"));
        auto &props = static_cast<TAuImageProps &>(*image->Properties);
        props.Picture = picture;
        props.Stretch = c.stretch;
        props.Center = c.center;
        image->Width = image->Height = 50;
        ASSERT_TRUE(factory.createControl(*image, &page));
        const QImage shot = render(qobject_cast<QWidget *>(image->ObjectControl.data()));
        EXPECT_EQ(shot.pixelColor(c.inside), QColor(Qt::green));
        if (c.outside.x() >= 0) {
            EXPECT_NE(shot.pixelColor(c.outside), QColor(Qt::green));
        }
    }
    EXPECT_EQ(picture.Data, png(green)); // the stored bytes stay as they were
}

// Objects keep their own stored fonts: one equal to its container's is
// inherited, yet a later change of the container's font leaves it alone.
TEST(ObjectFactory, FontOfAContainerLeavesItsChildrenAlone)
{
    // The edit has default props, and its font starts equal to the panel's. The panel then grows
    // to size 20 while the edit keeps its font. Only the edit's own size 14 changes it.
    QWidget page;
    ObjectFactory factory;
    auto panel = record(otPanel, QStringLiteral("Panel1"));
    TAuObject &edit = panel->Objects.append(record(otEdit, QStringLiteral("Edit1")));
    ASSERT_TRUE(factory.createTree(*panel, &page));
    auto *panelW = qobject_cast<QWidget *>(panel->ObjectControl.data());
    auto *editW = qobject_cast<QWidget *>(edit.ObjectControl.data());
    const QFont before = editW->font();
    EXPECT_EQ(before, panelW->font());

    static_cast<TAuPanelProps &>(*panel->Properties).Font.Size = 20;
    ControlOf(panelW)->applyProps();
    EXPECT_EQ(panelW->font().pointSize(), 20);
    EXPECT_EQ(editW->font(), before);

    static_cast<TAuEditProps &>(*edit.Properties).Font.Size = 14;
    ControlOf(editW)->applyProps();
    EXPECT_EQ(editW->font().pointSize(), 14);
}

// A stretched metafile is drawn again at the size shown: its one-pixel frame
// stays one pixel wide instead of being scaled up with the picture.
TEST(ObjectFactory, StretchedMetafileIsDrawnAtItsSize)
{
    // The window is 1000 units wide and the rectangle runs from 100 to 900, so in a 400 pixel
    // widget its left side falls at 100 * 400 / 1000 = 40.
    wmftest::Wmf wmf;
    wmf.rec(0x020C, {1000, 1000});                     // window extent
    wmf.rec(0x02FA, {0, 0, 0, 0, 0}).rec(0x012D, {0}); // black pen, width 0
    wmf.rec(0x02FC, {1, 0, 0, 0}).rec(0x012D, {1});    // hollow brush
    wmf.rec(0x041B, {900, 900, 100, 100});             // rectangle
    const TPicture picture{QStringLiteral("TMetafile"), wmf.bytes()};
    // The same metafile is checked once as a stretched panel background on white, and once as a
    // stretched image.
    for (bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "panel background" : "image");
        QWidget page;
        ObjectFactory factory;
        auto object = record(panel ? otPanel : otImage, QStringLiteral("P"));
        if (panel) {
            auto &props = static_cast<TAuPanelProps &>(*object->Properties);
            props.Back.Picture = picture;
            props.Back.BackImageStyle = psStretch;
            props.Back.Border = pbbNone;
            props.Color = clWhite;
        } else {
            auto &props = static_cast<TAuImageProps &>(*object->Properties);
            props.Picture = picture;
            props.Stretch = true;
        }
        object->Width = object->Height = 400;
        ASSERT_TRUE(factory.createControl(*object, &page));
        const QImage shot = render(qobject_cast<QWidget *>(object->ObjectControl.data()));
        // The frame's left side lies near x = 40; scaled up it would be six wide.
        int frameColumns = 0;
        // Counts the columns from 20 to 59 on row 200 that differ from the background at x 5; one
        // or two columns allow for the frame landing between pixels.
        for (int x = 20; x < 60; ++x)
            frameColumns += shot.pixel(x, 200) != shot.pixel(5, 200);
        EXPECT_GE(frameColumns, 1);
        EXPECT_LE(frameColumns, 2);
    }
    EXPECT_EQ(picture.Data, wmf.bytes());
}

// A page holding one object of every type, filled with odd values and
// damaged pictures, is built and painted; the picture goes to /tmp.
TEST(ObjectFactory, PageOfEveryTypeRenders)
{
    TAuObject root;
    root.ObjectType = otPanel;
    root.Width = 1620;
    root.Height = 1000;
    root.Properties = ObjectCodec().create(otPanel);
    static_cast<TAuPanelProps &>(*root.Properties).Back.Caption.clear();
    TAuObject *notebook = nullptr;
    // Objects sit in a grid of 8 per row, 200 pixels across and 110 down: for example type 10 goes
    // to Left 8 + 2 * 200 = 408 and Top 8 + 1 * 110 = 118. Every fourth type gets seeded odd
    // values (seed t + 1); the rest keep defaults.
    for (int t = 0; t < ObjectTypeCount; ++t) {
        const auto type = static_cast<TObjectType>(t);
        // Tab sheets are only placed inside the notebook, below, so they are skipped here.
        if (type == otTabSheet)
            continue;
        std::unique_ptr<TAuObject> o =
            record(type, ObjectTypeStem(t) + "1", t % 4 == 0 ? t + 1 : 0);
        o->Left = 8 + (t % 8) * 200;
        o->Top = 8 + (t / 8) * 110;
        o->Width = 190;
        o->Height = 100;
        TAuObject &added = root.Objects.append(std::move(o));
        if (type == otTabNotebook)
            notebook = &added;
    }
    // Relies on the loop above having met the notebook type, which is what set the pointer.
    for (int i = 0; i < 2; ++i) {
        auto sheet = record(otTabSheet, QStringLiteral("Sheet%1").arg(i));
        static_cast<TAuTabSheetProps &>(*sheet->Properties).Caption =
            QStringLiteral("Page %1").arg(i + 1);
        sheet->Objects.append(record(otStandardButton, QStringLiteral("InSheet%1").arg(i)));
        notebook->Objects.append(std::move(sheet));
    }
    QWidget window;
    window.resize(1620, 1000);
    ObjectFactory factory(nullptr, true);
    ASSERT_TRUE(factory.createTree(root, &window));
    window.show();
    const QImage shot = render(&window);
    EXPECT_TRUE(shot.save(QStringLiteral("/tmp/pw_f7_page.png")));
    ObjectFactory::storeTree(root);
    // The object at index 2 must still have the Left it was placed at after storeTree; its
    // position comes from its type number, since the skipped tab sheet takes no slot.
    EXPECT_EQ(root.Objects[2].Left, 8 + otGroupBox * 200); // the tab sheet is not on the page
}

// A splitter docked left resizes the panel docked left before it, the client
// panel takes the rest; below the minimum it snaps shut or holds, and the
// line style moves the neighbour only on release.
TEST(ObjectFactory, SplitterResizesItsDockedNeighbour)
{
    struct Case
    {
        bool autoSnap;
        quint8 style; // 1 line, 2 update
        int drag;
        int whileDragging; // neighbour width before the release
        int after;
    };
    // Start: left is 100 wide, the splitter 5 wide at x 100, the client from 105 to 400. A drag of
    // +40 gives 140. A drag of -95 gives 5, under the minimum of 10. A drag of +500 stops where
    // the client keeps 10: 400 - 5 - 10 = 385.
    const Case cases[] = {
        {true, 2, 40, 140, 140},  // follows the mouse
        {true, 2, -95, 0, 0},     // below the minimum of 10: snaps shut
        {false, 2, -95, 10, 10},  // held at the minimum
        {true, 2, 500, 385, 385}, // the client keeps the minimum
        {true, 1, 40, 100, 140},  // line style: applied on release
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "autoSnap " << c.autoSnap << " style " << int(c.style)
                                          << " drag " << c.drag);
        QWidget page;
        page.resize(400, 200);
        ObjectFactory factory(nullptr);
        auto root = record(otPanel, QStringLiteral("Root"));
        root->Width = 400;
        root->Height = 200;
        root->Align = alClient;
        auto add = [&](TObjectType type, const QString &name, TAlign align, int width) {
            auto child = record(type, name);
            child->Align = align;
            child->Width = width;
            child->Height = 50;
            return &root->Objects.append(std::move(child));
        };
        TAuObject *left = add(otPanel, QStringLiteral("Left"), alLeft, 100);
        TAuObject *split = add(otSplitter, QStringLiteral("Split"), alLeft, 5);
        TAuObject *client = add(otPanel, QStringLiteral("Client"), alClient, 50);
        auto *props = dynamic_cast<TAuSplitterProps *>(split->Properties.get());
        ASSERT_TRUE(props);
        props->MinSize = 10;
        props->AutoSnap = c.autoSnap;
        props->ResizeStyle = c.style;
        ASSERT_TRUE(factory.createTree(*root, &page));
        page.show();
        auto *leftW = qobject_cast<QWidget *>(left->ObjectControl.data());
        auto *splitW = qobject_cast<QWidget *>(split->ObjectControl.data());
        auto *clientW = qobject_cast<QWidget *>(client->ObjectControl.data());
        ASSERT_EQ(splitW->x(), 100);

        // The target is fixed in screen coordinates before the press, so mapping it from the
        // splitter's later position still aims at the same spot.
        const QPoint target = splitW->mapToGlobal(QPoint(2 + c.drag, 10));
        QTest::mousePress(splitW, Qt::LeftButton, {}, QPoint(2, 10));
        QTest::mouseMove(splitW, splitW->mapFromGlobal(target));
        EXPECT_EQ(leftW->width(), c.whileDragging);
        // The splitter may have moved with its neighbour: release where the mouse is.
        QTest::mouseRelease(splitW, Qt::LeftButton, {}, splitW->mapFromGlobal(target));
        // After the release, the splitter sits right after its neighbour, and the client takes
        // what is left. For 140, the client is at x 145 and 400 - 140 - 5 = 255 wide.
        EXPECT_EQ(leftW->width(), c.after);
        EXPECT_EQ(splitW->x(), c.after);
        EXPECT_EQ(clientW->x(), c.after + 5);
        EXPECT_EQ(clientW->width(), 400 - c.after - 5);
    }
}
