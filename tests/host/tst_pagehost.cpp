// The page host: placement, fades, timers, opening and replacing pages, the
// close rules, the login step and the start of a built desktop application.

#include "engine/executor.h"
#include "host/autorunform.h"
#include "host/loginform.h"
#include "model/appstate.h"
#include "objects/props/listprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "platform/messagebox.h"
#include "storage/projectfile.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Fixed geometry makes placement results independent of the machine's real screens. The desktop is
// twice the screen's width.
class FixedScreen : public ScreenGeometry
{
public:
    QRect screen() const override { return {0, 0, 1920, 1080}; }
    // A taskbar of 40 pixels at the top.
    QRect workArea() const override { return {0, 40, 1920, 1040}; }
    QRect desktop() const override { return {0, 0, 3840, 1080}; }
};

// Every object starts at 8,8 with size 80 by 30 and the codec's default props, so tests that need
// separate hit areas move them through Left and Top.
TAuObject &addObject(TAuObject &parent, TObjectType type, const QString &name)
{
    TAuObject &o = parent.Objects.append();
    o.ObjectType = type;
    o.ObjectName = name;
    o.Left = 8;
    o.Top = 8;
    o.Width = 80;
    o.Height = 30;
    o.Properties = ObjectCodec().create(type);
    return o;
}

// The caption is always "Test", and the fixture's handler records "caption: text", so recorded
// entries read like "Test: clicked".
TAuAction &addMessage(TAuActions &list, const QString &text)
{
    TAuAction &a = list.Actions.append();
    a.Command = ctMessage;
    a.Param1 = text;
    a.Param2 = QStringLiteral("Test");
    a.OptionInt = 1;
    return a;
}

// The fixture resets the global App state around each test, replaces the screen and message box,
// and makes fades run without delay.
class PageHost : public ::testing::Test
{
protected:
    // Every field of App that the tests touch is reset here. The login test calls SetUp again for
    // each of its rows.
    void SetUp() override
    {
        AppState &s = App();
        s.Project = TAutoRunProject();
        s.Project.AppScriptType = apstNone;
        s.IsDesigner = false;
        PageExecutor().session().restart();
        s.DataFileName.clear();
        SetScreenGeometry(&m_screen);
        SetFadeStepDelayForTesting(0);
        // Messages are recorded in call order and answered with Ok at once, so message actions
        // never wait for a user.
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            messages << r.caption + ": " + r.text;
            return platform::MessageResult::Ok;
        });
    }
    // Restores the globals that SetUp replaced, including the fade delay of 25. Leftover page
    // windows are deleted so the next test's openWindow cannot find them.
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TAutoRunForm *>(w))
                delete w;
        TAutoRunForm::setMainPage(nullptr);
        platform::SetMessageHandler({});
        SetScreenGeometry(nullptr);
        SetFadeStepDelayForTesting(25);
        App().Project = TAutoRunProject();
    }

    // Stores a page into the project (in memory, as the designer keeps it).
    int addPage(TPageData &page, const QString &name)
    {
        // A page whose panel has no props gets the panel type's defaults before it is stored.
        if (!page.PanelObject->Properties)
            page.PanelObject->Properties = ObjectCodec().create(otPanel);
        TFormData &form = App().Project.Forms.append();
        form.FormName = name;
        // A failed store is recorded, and the index is still returned.
        EXPECT_TRUE(StorePage(form, page, 0, DefaultStorageContext()));
        // The new form is last, so its index is count minus one, which is the index openPage and
        // openWindow take.
        return App().Project.Forms.count() - 1;
    }

    // Returns the first top-level page window that shows that form and is not marked Closed, or
    // nullptr if there is none.
    static TAutoRunForm *openWindow(int index)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TAutoRunForm *>(w); f && f->FormIndex == index && !f->Closed)
                return f;
        return nullptr;
    }

    Executor &executor() { return PageExecutor(); }

    // Returns once a timer of the given interval, started now, has fired: by
    // then every timer started earlier with a shorter interval has fired too,
    // however slow the machine is.
    static void waitPastTimersOf(int milliseconds)
    {
        // PreciseTimer keeps this timer from firing early, so timers with shorter intervals
        // started before it have fired by then.
        bool fired = false;
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, [&fired] { fired = true; });
        PW_WAIT_UNTIL(fired);
    }

    FixedScreen m_screen;
    // Each entry is "caption: text", in the order the message actions ran.
    QStringList messages;
};

// All fourteen rules on a 1920 by 1080 screen with a margin of 10 and a 696 by 480 window.
TEST(Placement, EveryRuleOnAFullHdScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(696, 480);
    struct Row
    {
        TFormPosition rule;
        QRect expected;
    };
    // Worked values: centre x is (1920-696)/2 = 612 and y is (1080-480)/2 = 300. The right edge is
    // 1920-696-10 = 1214 and the bottom is 1080-480-10 = 590. Stretched sides lose both margins:
    // 1080-20 = 1060 and 1920-20 = 1900. Designed adds the offset to the margin: 10+5, 10+7.
    const Row rows[] = {
        {fpDesigned, {10 + 5, 10 + 7, 696, 480}},
        {fpCenter, {612, 300, 696, 480}},
        {fpLeftCenter, {10, 300, 696, 480}},
        {fpTopCenter, {612, 10, 696, 480}},
        {fpRightCenter, {1214, 300, 696, 480}},
        {fpBottomCenter, {612, 590, 696, 480}},
        {fpLeft, {10, 10, 696, 1060}},
        {fpTop, {10, 10, 1900, 480}},
        {fpRight, {1214, 10, 696, 1060}},
        {fpBottom, {10, 590, 1900, 480}},
        {fpLeftTopCorner, {10, 10, 696, 480}},
        {fpTopRightCorner, {1214, 10, 696, 480}},
        {fpRightBottomCorner, {1214, 590, 696, 480}},
        {fpBottomLeftCorner, {10, 590, 696, 480}},
    };
    // The rule's number is printed on failure, since the row has no name.
    for (const Row &r : rows)
        EXPECT_EQ(PlaceWindow(r.rule, screen, size, 10, QPoint(5, 7)), r.expected) << int(r.rule);
}

TEST(Fading, StepsAndTarget)
{
    // A step of 0 still fades, one value at a time, and 50 % ends at 127.
    const std::vector<int> half = FadeInValues(50, 0);
    // Values 0 through 127 inclusive make 128 entries.
    ASSERT_EQ(half.size(), 128u);
    EXPECT_EQ(half.front(), 0);
    EXPECT_EQ(half[1], 1);
    EXPECT_EQ(half.back(), 127);

    const std::vector<int> full = FadeInValues(100, 10);
    // Values rise by 25, and the last step stops at 255 instead of reaching 275.
    EXPECT_EQ(full, (std::vector<int>{0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 255}));

    const std::vector<int> out = FadeOutValues(127, 50);
    // Fading out from 127 with step 50 drops straight to 0; starting at 0 yields only that value.
    EXPECT_EQ(out, (std::vector<int>{127, 0}));
    EXPECT_EQ(FadeOutValues(0, 10), std::vector<int>{0});
}

// Form1 sits in the screen's bottom right corner. Form2 stretches down the right side of the work
// area, which starts below the 40 pixel taskbar.
TEST_F(PageHost, PlacedOnTheScreenItIsGiven)
{
    TPageData page;
    page.FormPosition = fpRightBottomCorner;
    page.FormPositionMargin = 10;
    addPage(page, "Form1");
    TPageData right;
    right.FormPosition = fpRight;
    right.FormPositionType = fptWorkArea;
    right.FormPositionMargin = 10;
    addPage(right, "Form2");

    TAutoRunForm host(App(), executor());
    host.openPage(0, PageOpenMode::Normal, false, 0);
    host.openPage(1, PageOpenMode::Normal, false, 0);
    TAutoRunForm *corner = openWindow(0);
    TAutoRunForm *side = openWindow(1);
    ASSERT_TRUE(corner && side);
    // 1920-696-10 = 1214 and 1080-480-10 = 590, with the size 696 by 480 that neither page sets.
    EXPECT_EQ(corner->pos(), QPoint(1214, 590));
    EXPECT_EQ(corner->size(), QSize(696, 480));
    // In the work area below a taskbar at the top.
    EXPECT_EQ(side->pos(), QPoint(1920 - 696 - 10, 40 + 10));
    // Both margins come off the work area's height: 1040-20 = 1020.
    EXPECT_EQ(side->height(), 1040 - 20);
}

// Opacity 50 maps to alpha 127, and step 0 fades one value at a time.
TEST_F(PageHost, FadeEndsAtThePagesOpacity)
{
    TPageData page;
    page.FormAlpha = 50;
    page.FormFadeInStep = 0;
    addPage(page, "Form1");
    TAutoRunForm host(App(), executor());
    host.openPage(0, PageOpenMode::Normal, false, 0);
    TAutoRunForm *w = openWindow(0);
    ASSERT_TRUE(w);
    // The window opens fully transparent, and the fade then runs from the event loop.
    EXPECT_EQ(w->alpha(), 0); // before the fade
    PW_WAIT_UNTIL(w->alpha() == 127);
    EXPECT_TRUE(w->alphaBlend());
}

// A close delay of exactly 100 leaves the window open, while 101 closes it after roughly that
// time.
TEST_F(PageHost, CloseAfterMsActsAbove100Only)
{
    TPageData page;
    page.FormFade = false;
    addPage(page, "Form1");
    addPage(page, "Form2");
    TAutoRunForm host(App(), executor());
    // Both windows open at once: the one that must not close is checked at the
    // moment the other one closes, and again after a later timer has fired.
    QElapsedTimer clock;
    clock.start();
    host.openPage(0, PageOpenMode::Normal, false, 100);
    host.openPage(1, PageOpenMode::Normal, false, 101);
    QPointer<TAutoRunForm> stays = openWindow(0);
    QPointer<TAutoRunForm> closes = openWindow(1);
    ASSERT_TRUE(stays && closes);
    qint64 closedAfter = -1;
    // Records when the window is destroyed, measured from before both pages opened.
    QObject::connect(closes.data(), &QObject::destroyed, [&] { closedAfter = clock.elapsed(); });
    PW_WAIT_UNTIL(closes.isNull());
    EXPECT_GE(closedAfter, 90); // not before its time (timers may fire a little early)
    EXPECT_TRUE(stays && !stays->closed());
    // By the time this fires, any close timer of 100 ms started at opening has fired, so stays is
    // checked after it.
    waitPastTimersOf(400);
    EXPECT_TRUE(stays && !stays->closed());
}

// A full screen background is frameless and disabled. Opening a second one makes it the
// background, and the first is then destroyed, not just hidden.
TEST_F(PageHost, SecondFullScreenBackgroundReplacesTheFirst)
{
    TPageData page;
    page.FormFade = false;
    addPage(page, "Back1");
    addPage(page, "Back2");
    TAutoRunForm host(App(), executor());
    host.openPage(0, PageOpenMode::FullScreenBackground, false, 0);
    QPointer<TAutoRunForm> first = openWindow(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(TAutoRunForm::fullScreenBackgroundPage(), first.data());
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);

    host.openPage(1, PageOpenMode::FullScreenBackground, false, 0);
    QPointer<TAutoRunForm> second = openWindow(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(TAutoRunForm::fullScreenBackgroundPage(), second.data());
    // The first window's destruction is waited for, not required at once.
    PW_WAIT_UNTIL(first.isNull());
    EXPECT_TRUE(second);
}

// Going to another page keeps the same window: caption, objects and form index change. The size
// stays 696 by 480 instead of the second page's 300 by 200, the window stays framed despite
// BorderStyle 0, and the second page's show list does not run.
TEST_F(PageHost, GoToPageKeepsTheWindowAndSkipsTheShowList)
{
    TPageData first;
    first.Caption = "First";
    first.FormFade = false;
    addMessage(first.OnShowActions, "shown first");
    TAuObject &button = addObject(*first.PanelObject, otStandardButton, "Go");
    TAuAction &go = button.OnClickActions.Actions.append();
    go.Command = ctGoToPage;
    go.Param1 = "Second";
    addPage(first, "First");

    TPageData second;
    second.Caption = "Second";
    second.Width = 300;
    second.Height = 200;
    second.BorderStyle = 0;
    addMessage(second.OnShowActions, "shown second");
    addObject(*second.PanelObject, otSimpleText, "Label");
    addPage(second, "Second");

    TAutoRunForm host(App(), executor());
    host.openPage(0, PageOpenMode::Normal, false, 0);
    TAutoRunForm *w = openWindow(0);
    ASSERT_TRUE(w);
    EXPECT_EQ(messages, QStringList{"Test: shown first"});
    // Sends the click straight to the object, without mouse events.
    w->objectEvent(*w->GetAuObjectFromName("Go"), EventKind::Click, {});
    PW_WAIT_UNTIL(w->FormIndex == 1);
    EXPECT_EQ(w->windowTitle(), "Second");
    EXPECT_EQ(w->size(), QSize(696, 480));
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->GetAuObjectFromName("Label"));
    EXPECT_FALSE(w->GetAuObjectFromName("Go"));
    // Allows any short timer started by the page change to fire before the show list's absence is
    // checked.
    waitPastTimersOf(50);
    EXPECT_EQ(messages, QStringList{"Test: shown first"});
}

// The click list runs at once, inside objectEvent. The close, with the page's close list, follows
// later from the event loop.
TEST_F(PageHost, AnyKeyCloseRunsTheClickListThenCloses)
{
    TPageData page;
    page.FormFade = false;
    TAuObject &panel = addObject(*page.PanelObject, otPanel, "Panel1");
    TAuObject &text = addObject(panel, otSimpleText, "Text1");
    addMessage(text.OnClickActions, "clicked");
    addMessage(page.OnCloseActions, "closing");
    addPage(page, "Form1");

    TAutoRunForm host(App(), executor());
    host.openPage(0, PageOpenMode::Normal, true, 0);
    QPointer<TAutoRunForm> w = openWindow(0);
    ASSERT_TRUE(w);
    // A nested object is looked up by its parent's name and its own, joined with " - ".
    w->objectEvent(*w->GetAuObjectFromName("Panel1 - Text1"), EventKind::Click, {});
    EXPECT_EQ(messages, QStringList{"Test: clicked"});
    PW_WAIT_UNTIL(w.isNull());
    EXPECT_EQ(messages, (QStringList{"Test: clicked", "Test: closing"}));
}

// The show list sets result 7 and closes the page. openPage returns the closed host with that
// result, and releasePage hands it back.
TEST_F(PageHost, ModalPageReturnsItsResult)
{
    TPageData page;
    page.FormFade = false;
    TAuAction &result = page.OnShowActions.Actions.append();
    result.Command = ctSetModalResult;
    result.OptionInt = 7;
    page.OnShowActions.Actions.append().Command = ctClosePage;
    addPage(page, "Dialog");
    TAutoRunForm host(App(), executor());
    ActionHost *closed = host.openPage(0, PageOpenMode::Modal, false, 0);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->isModal());
    EXPECT_EQ(closed->formResult(), 7);
    host.releasePage(closed);
}

// First row: a wrong password, one with a different letter case, and one with a trailing space
// give three refusals and no start. Second row: one refusal, then the right password starts the
// application.
TEST_F(PageHost, ThreeWrongLoginsEndWithoutPageOrStartActions)
{
    struct Row
    {
        QStringList passwords;
        bool started;
    };
    const Row rows[] = {
        {{"wrong", "Secret", "secret "}, false},
        {{"bad", "secret"}, true},
    };
    for (const Row &row : rows) {
        // The fixture ran SetUp once before the test; each further row resets App state itself.
        SetUp();
        messages.clear();
        TPageData page;
        page.FormFade = false;
        addPage(page, "Main");
        TAutoRunProject &p = App().Project;
        p.UserName = "admin";
        p.Password = "secret";
        p.LoginErrorMessage = "No.";
        p.AppTitle = "App";
        addMessage(p.OnStartActions, "started");

        // Queued before StartDesktopApplication, the lambda runs from the event loop, which
        // reaches it while the login window is visible. It types every password of the row in
        // turn.
        QTimer::singleShot(0, [&] {
            TLoginForm *login = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<TLoginForm *>(w); f && f->isVisible())
                    login = f;
            ASSERT_TRUE(login);
            for (const QString &password : row.passwords) {
                login->userEdit()->setText("admin");
                login->passwordEdit()->setText(password);
                login->tryLogin();
            }
        });
        // Returns the main page window when login succeeds and nullptr when it fails.
        std::unique_ptr<TAutoRunForm> main = StartDesktopApplication(App(), executor());
        EXPECT_EQ(main != nullptr, row.started);
        EXPECT_EQ(executor().session().StopRequested, !row.started);
        EXPECT_EQ(messages.contains("Test: started"), row.started);
        // One "App: No." per refused try: 3 for the first row, 2-1 = 1 for the second.
        EXPECT_EQ(messages.count("App: No."), row.passwords.size() - (row.started ? 1 : 0));
        for (const QString &m : std::as_const(messages))
            EXPECT_FALSE(m.contains("secret")); // never shown
        if (main) {
            EXPECT_EQ(main->FormIndex, 0);
        }
        // The window is destroyed before the static main page pointer is cleared for the next row.
        main.reset();
        TAutoRunForm::setMainPage(nullptr);
    }
}

// Checks only the comparison's results: letter case, a trailing space, empty against non-empty,
// and an equal non-ASCII string.
TEST(Login, ConstantTimeComparison)
{
    EXPECT_TRUE(EqualsConstantTime("", ""));
    EXPECT_TRUE(EqualsConstantTime("pässword", "pässword"));
    EXPECT_FALSE(EqualsConstantTime("secret", "Secret"));
    EXPECT_FALSE(EqualsConstantTime("secret", "secret "));
    EXPECT_FALSE(EqualsConstantTime("", "x"));
}

// Real mouse events on a sample of types run the objects' lists in the order
// the user caused them; a check box has toggled before its click list runs.
TEST_F(PageHost, MouseEventsRunTheWiredListsInOrder)
{
    // The panel is 200 by 100 at 8,8. The button (x 250), the shape (y 150) and the check box
    // (250,150), each 80 by 30, lie outside it and do not overlap one another.
    TPageData page;
    page.FormFade = false;
    TAuObject &panel = addObject(*page.PanelObject, otPanel, "Panel1");
    panel.Width = 200;
    panel.Height = 100;
    TAuObject &button = addObject(*page.PanelObject, otStandardButton, "Button1");
    button.Left = 250;
    TAuObject &shape = addObject(*page.PanelObject, otShape, "Shape1");
    shape.Top = 150;
    TAuObject &check = addObject(*page.PanelObject, otCheckBox, "Check1");
    check.Left = 250;
    check.Top = 150;
    addMessage(panel.OnEnterActions, "panel enter");
    addMessage(panel.OnDblClickActions, "panel double");
    addMessage(panel.OnLeaveActions, "panel leave");
    addMessage(button.OnMouseDownActions, "button down");
    addMessage(button.OnMouseUpActions, "button up");
    addMessage(button.OnClickActions, "button click");
    addMessage(shape.OnClickActions, "shape click");
    // The click list of the check box shows its state through a condition.
    TAuAction &test = check.OnClickActions.Actions.append();
    test.Command = ctIfThenElse;
    test.OptionInt = 4; // ObjectSelected
    test.Param1 = "Check1";
    addMessage(test.Actions1, "checked");
    addMessage(test.Actions2, "not checked");
    addPage(page, "Form1");

    TAutoRunForm host(App(), executor());
    host.openPage(0, PageOpenMode::Normal, false, 0);
    TAutoRunForm *w = openWindow(0);
    ASSERT_TRUE(w);
    // Returns the Qt widget that shows the named object.
    auto widget = [&](const char *name) {
        return qobject_cast<QWidget *>(w->GetAuObjectFromName(name)->ObjectControl.data());
    };
    QWidget *p = widget("Panel1");
    // Enter and Leave are sent straight to the panel as events, not produced by moving the mouse.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), p->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(p, &enter);
    QTest::mouseDClick(p, Qt::LeftButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(p, &leave);
    QTest::mouseClick(widget("Button1"), Qt::LeftButton);
    QTest::mouseClick(widget("Shape1"), Qt::LeftButton);
    QTest::mouseClick(widget("Check1"), Qt::LeftButton, {},
                      QPoint(8, widget("Check1")->height() / 2));
    // The double click yields only the double click message, since the panel has no click list.
    EXPECT_EQ(messages, (QStringList{"Test: panel enter", "Test: panel double", "Test: panel leave",
                                     "Test: button down", "Test: button up", "Test: button click",
                                     "Test: shape click", "Test: checked"}));
}

// Selecting a tree node fills the associated list view with copies of the
// node's items, captioned by its children, and runs the node's select list.
TEST_F(PageHost, TreeSelectionFillsTheListViewAndRunsTheNodesActions)
{
    // The folder has two child nodes and two stored list items; "Other" has neither and has no
    // select list.
    TPageData page;
    page.FormFade = false;
    TAuObject &tree = addObject(*page.PanelObject, otTreeView, "Tree1");
    TAuObject &list = addObject(*page.PanelObject, otListView, "List1");
    list.Left = 200;
    auto &treeProps = static_cast<TAuTreeViewProps &>(*tree.Properties);
    treeProps.AssociatedListView = "List1";
    TTreeNode &folder = treeProps.Nodes.append();
    folder.Data.Caption = "Folder";
    addMessage(folder.Data.ObjectItemActions.OnSelectActions, "folder selected");
    for (const char *name : {"first", "second"}) {
        folder.Nodes.append().Data.Caption = QString(name) + " child";
        TListViewItem &row = folder.Data.ListViewItems.append();
        row.Caption = name;
        row.SubItems = "detail";
    }
    treeProps.Nodes.append().Data.Caption = "Other";
    addPage(page, "Form1");

    TAutoRunForm host(App(), executor());
    host.openPage(0, PageOpenMode::Normal, false, 0);
    TAutoRunForm *w = openWindow(0);
    ASSERT_TRUE(w);
    // The tree and the list view are both shown by QTreeWidget.
    auto *treeView = qobject_cast<QTreeWidget *>(w->GetAuObjectFromName("Tree1")->ObjectControl);
    auto *listView = qobject_cast<QTreeWidget *>(w->GetAuObjectFromName("List1")->ObjectControl);
    ASSERT_TRUE(treeView && listView);
    // The rows are captioned from the children ("first child"), not from the stored items'
    // captions ("first").
    treeView->setCurrentItem(treeView->topLevelItem(0));
    ASSERT_EQ(listView->topLevelItemCount(), 2);
    EXPECT_EQ(listView->topLevelItem(0)->text(0), "first child");
    EXPECT_EQ(listView->topLevelItem(1)->text(0), "second child");
    EXPECT_EQ(messages, QStringList{"Test: folder selected"});

    // A node without items empties the list; the stored items stay as they were.
    treeView->setCurrentItem(treeView->topLevelItem(1));
    // The stored items stay at 2, and no message is added, since "Other" has no select list.
    EXPECT_EQ(listView->topLevelItemCount(), 0);
    EXPECT_EQ(folder.Data.ListViewItems.count(), 2);
    EXPECT_EQ(messages.size(), 1);
}

// The page's own naming routines and lookups.
TEST_F(PageHost, NamesAndLookupsOnThePage)
{
    // Button1 sits inside Panel1, so name checks must search below the top level.
    TPageData page;
    TAuObject &panel = addObject(*page.PanelObject, otPanel, "Panel1");
    addObject(panel, otStandardButton, "Button1");
    addObject(*page.PanelObject, otImageList, "Images");
    addObject(*page.PanelObject, otDBTable, "Table1");
    TAutoRunForm host(App(), executor());
    host.LoadPageData(std::move(page), false);

    EXPECT_FALSE(host.IsNewObjectName("button1")) << "any depth, letter case ignored";
    EXPECT_TRUE(host.IsNewObjectName("Button2"));
    // The lowest free number after the type's base name: Button1 is taken, so the result is
    // Button2.
    EXPECT_EQ(host.GetNewObjectName(otStandardButton), "Button2");

    // A pasted panel: names in use are cleared, then every empty one filled,
    // also apart from each other.
    TAuObject pasted;
    pasted.ObjectType = otPanel;
    pasted.ObjectName = "PANEL1";
    for (const char *name : {"Button1", "", "Mine"}) {
        TAuObject &b = pasted.Objects.append();
        b.ObjectType = otStandardButton;
        b.ObjectName = name;
    }
    // true only clears names already used on the page, in any letter case: PANEL1 clashes with
    // Panel1, and Button1 with itself. "Mine" is free, so it stays.
    host.SetPasteObjectName(pasted, true);
    EXPECT_EQ(pasted.ObjectName, "");
    EXPECT_EQ(pasted.Objects[0].ObjectName, "");
    EXPECT_EQ(pasted.Objects[2].ObjectName, "Mine");
    // false fills the empty names. Button3 follows because Button2 was just given to a sibling in
    // the same paste.
    host.SetPasteObjectName(pasted, false);
    EXPECT_EQ(pasted.ObjectName, "Panel2");
    EXPECT_EQ(pasted.Objects[0].ObjectName, "Button2");
    EXPECT_EQ(pasted.Objects[1].ObjectName, "Button3");
    EXPECT_EQ(pasted.Objects[2].ObjectName, "Mine");

    // Lookups check the object's type as well as its name: a panel is no image list, and an image
    // list is no data source.
    EXPECT_TRUE(host.GetImageListFromName("Images"));
    EXPECT_FALSE(host.GetImageListFromName("Panel1"));
    EXPECT_FALSE(host.GetDataSourceFromName("Images"));
    EXPECT_FALSE(host.GetDataSourceFromName("Nothing"));
}

// A new page: its panel has no caption and no border, white on the web.
TEST_F(PageHost, NewPageDefaults)
{
    // The same checks run for a desktop and a web application; only the panel colour differs.
    for (TApplicationType type : {atNormal, atWebStandAlone}) {
        App().Project.ApplicationType = type;
        TAutoRunForm host(App(), executor());
        host.InitForm("New");
        EXPECT_EQ(host.page().Caption, "New");
        auto *panel = dynamic_cast<TAuPanelProps *>(host.page().PanelObject->Properties.get());
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->Back.Caption.isEmpty());
        EXPECT_EQ(panel->Back.Border, pbbNone);
        EXPECT_EQ(panel->Color, type == atWebStandAlone ? clWhite : clBtnFace);
        // A new page carries one custom event group, named OnCloseQuery.
        ASSERT_EQ(host.page().CustomEvents.ActionsGroup.count(), 1);
        EXPECT_EQ(host.page().CustomEvents.ActionsGroup[0].StringParam, "OnCloseQuery");
    }
}

// With IsDesigner set, neither the show list nor a click list runs, and closing leaves the page's
// objects in place.
TEST_F(PageHost, DesignerRoleRunsNoPageLists)
{
    App().IsDesigner = true;
    TPageData page;
    addMessage(page.OnShowActions, "shown");
    TAuObject &button = addObject(*page.PanelObject, otStandardButton, "B");
    addMessage(button.OnClickActions, "clicked");
    TAutoRunForm host(App(), executor());
    host.LoadPageData(std::move(page), false);
    host.show();
    host.objectEvent(*host.GetAuObjectFromName("B"), EventKind::Click, {});
    host.close();
    // Gives any deferred list run time to record a message before the list is checked.
    waitPastTimersOf(30);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(host.GetAuObjectFromName("B")); // the designer's page stays
}

// A key released anywhere in a page opened with the any-key switch closes
// it; the same key in another page window does not.
TEST_F(PageHost, AnyKeyCloseOnAKeyRelease)
{
    // Both pages contain Edit1, and only the first is opened with the any-key switch.
    TPageData page;
    page.FormFade = false;
    addObject(*page.PanelObject, otEdit, "Edit1");
    addPage(page, "Closes");
    addPage(page, "Stays");
    TAutoRunForm host(App(), executor());
    host.openPage(0, PageOpenMode::Normal, true, 0);
    host.openPage(1, PageOpenMode::Normal, false, 0);
    QPointer<TAutoRunForm> closes = openWindow(0);
    QPointer<TAutoRunForm> stays = openWindow(1);
    ASSERT_TRUE(closes && stays);
    // stays gets the key first, while closes still exists, so its surviving proves the switch
    // belongs to each page.
    for (TAutoRunForm *w : {stays.data(), closes.data()}) {
        QApplication::setActiveWindow(w);
        // Activation can take effect later than setActiveWindow, so it is waited for up to a
        // second.
        QTRY_VERIFY_WITH_TIMEOUT(w->isActiveWindow(), 1000);
        auto *edit = qobject_cast<QWidget *>(w->GetAuObjectFromName("Edit1")->ObjectControl.data());
        ASSERT_TRUE(edit);
        QTest::keyRelease(edit, Qt::Key_A);
    }
    QTRY_VERIFY_WITH_TIMEOUT(closes.isNull(), 1000);
    EXPECT_TRUE(stays && !stays->closed());
}

// The project's start and exit lists run on the application itself: no
// window is made for them, and the main page's close runs the exit list
// after the page's own close list.
TEST_F(PageHost, StartAndExitListsRunWithoutAWindow)
{
    TPageData page;
    page.FormFade = false;
    addMessage(page.OnCloseActions, "closing");
    addPage(page, "Main");
    addMessage(App().Project.OnStartActions, "start");
    addMessage(App().Project.OnExitActions, "exit");
    QList<int> pageWindows;
    // Replaces the fixture's handler: it records text without caption and counts the page windows
    // open at each message.
    platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        messages << r.text;
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TAutoRunForm *>(w))
                ++count;
        pageWindows << count;
        return platform::MessageResult::Ok;
    });
    std::unique_ptr<TAutoRunForm> main = StartDesktopApplication(App(), executor());
    ASSERT_TRUE(main);
    EXPECT_EQ(TAutoRunForm::mainPage(), main.get());
    // Closing is finished only when the window is closed and no longer holds its page.
    main->closePage();
    QTRY_VERIFY_WITH_TIMEOUT(main->closed() && !main->hasPage(), 1000);
    EXPECT_EQ(messages, (QStringList{"start", "closing", "exit"}));
    // None while starting; only the main page itself while closing.
    EXPECT_EQ(pageWindows, (QList<int>{0, 1, 1}));
    // Handles pending events before the main window is destroyed.
    QCoreApplication::processEvents();
    main.reset();
    // Destroying the main page window clears the static main page.
    EXPECT_FALSE(TAutoRunForm::mainPage());
}

} // namespace
