// The design surface driven by mouse and key events under the offscreen
// platform: selecting, dragging, adding, aligning, ordering, copying and
// pasting, each edit undone to the exact page and redone.

#include "common/clipboardstream.h"
#include "designer/cdfoldertab.h"
#include "designer/designsurface.h"
#include "designer/editform.h"
#include "designer/mainform.h"
#include "designer/palette.h"
#include "editors/menueditorform.h"
#include "editors/modaldriver.h"
#include "editors/statusbarform.h"
#include "host/autorunform.h"
#include "host/objectfactory.h"
#include "host/pageview.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "objects/props/basicprops.h"
#include "objects/props/effectprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/reportitemprops.h"
#include "objects/props/reportprops.h"
#include "objects/props/typeregistry.h"
#include "objects/widgets/picture.h"
#include "platform/messagebox.h"
#include "storage/objectclip.h"
#include "storage/pageblock.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

using namespace pw;

namespace {

// One top-level object for page(): its type, its exact rectangle on the page and whether it is
// locked.
struct Box
{
    TObjectType type;
    QRect rect;
    bool locked = false;
};

} // namespace

// Each test gets a fresh host form and designer main form over a blank project on page 0, with
// grid snapping on at 8 pixels. Edits are driven through synthetic mouse and key events, and
// pageBytes serialises the page so undo and redo can be checked byte for byte.
class tst_EditForm : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QStringList m_messages;
    // Answer to any message box that offers more than OK; No unless a test sets it, as
    // aReportAsksForItsBands does with Yes.
    platform::MessageResult m_answer = platform::MessageResult::No;
    std::unique_ptr<TAutoRunForm> m_host;
    std::unique_ptr<TMainForm> m_form;

    TEditForm *surface() const { return m_form->editForm(); }
    TAuObject &root() const { return *m_host->page().PanelObject; }
    // The i-th direct child of the page panel; after z-order edits the same index names a
    // different object.
    TAuObject &top(int i) const { return root().Objects[std::size_t(i)]; }

    // Takes a point in page coordinates, adds the surface's clientOrigin to get a surface point,
    // and sends the event straight to the surface. A move reports no changing button but the
    // button as held, and a release reports none held, as Qt does during a real drag.
    void mouse(QEvent::Type type, QPoint client, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at = client + surface()->clientOrigin();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent e(type, QPointF(at), surface()->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
        QApplication::sendEvent(surface(), &e);
    }
    // Press, one move, release: the whole offset arrives in a single move, so snapping sees all of
    // it at once.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, from, mods);
        mouse(QEvent::MouseMove, to, mods);
        mouse(QEvent::MouseButtonRelease, to, mods);
    }
    // A press and release at the same point, with a zero move between them.
    void click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) { drag(at, at, mods); }
    // Key presses go to the form's hidden line edit, through which the surface's keyboard handling
    // is reached.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(m_form->findChild<QLineEdit *>("HiddenEdit"), &e);
    }

    // The palette's tool pressed, then a click on the surface.
    TAuObject *add(TObjectType type, QPoint at)
    {
        // Presses the palette's tool, clicks the surface, and returns the first selected object,
        // which after a successful add is the new one.
        m_form->palette()->toolButton(type)->click();
        click(at);
        return findSelected();
    }
    TAuObject *findSelected()
    {
        // Depth-first with a parent before its children, so the first selected object in that
        // order wins.
        TAuObject *found = nullptr;
        std::function<void(TAuObject &)> walk = [&](TAuObject &o) {
            for (TAuObject &c : o.Objects) {
                if (c.Selected && !found)
                    found = &c;
                walk(c);
            }
        };
        walk(root());
        return found;
    }
    // A page of top-level objects placed exactly, with no history.
    void page(const QList<Box> &boxes)
    {
        // Adds each box with the surface's own add, then sets its exact rectangle, so snapping
        // during the add leaves no trace.
        for (const Box &b : boxes) {
            surface()->setTool(b.type);
            surface()->DoAddAuObject(b.rect.x(), b.rect.y(), &root());
            TAuObject *o = findSelected(); // the new object, wherever z-order put it
            QVERIFY(o);
            surface()->setObjectRect(*o, b.rect);
            o->Locked = b.locked;
        }
        // Clears the commands the setup pushed, so a test's first edit is the only one on the
        // stack, and redraws the surface with the new objects.
        surface()->undoStack()->clear();
        surface()->DoRefresh(false);
    }
    QByteArray pageBytes()
    {
        // Writes the live objects back into the page data first, so the block reflects them as
        // they stand now; equal bytes then mean equal pages.
        ObjectFactory::storeTree(root());
        QByteArray block;
        OutStream out(&block);
        WritePageBlock(out, m_host->page(), DefaultStorageContext());
        out.flush();
        return block;
    }
    QRect rectOf(const TAuObject &o) const { return {o.Left, o.Top, o.Width, o.Height}; }
    QAction *edit(const QString &item) { return m_form->menuAction("Edit", item); }
    // updateEditActions brings the enabled states up to date before the item is checked; a failure
    // message names the item.
    void trigger(const QString &item)
    {
        m_form->updateEditActions();
        QAction *a = edit(item);
        QVERIFY2(a && a->isEnabled(), qPrintable(item));
        a->trigger();
    }
    // Undo gives back the page as it was before the edit, redo the edited one.
    void checkUndoRedo(const QByteArray &before, const QString &undoText)
    {
        const QByteArray after = pageBytes();
        QVERIFY(after != before);
        QUndoStack *stack = surface()->undoStack();
        QCOMPARE(stack->count(), 1);
        // The stack's text has no "Undo " prefix, so it is added here to match the menu wording
        // the callers pass.
        QCOMPARE(QStringLiteral("Undo ") + stack->undoText(), undoText);
        stack->undo();
        QCOMPARE(pageBytes(), before);
        stack->redo();
        QCOMPARE(pageBytes(), after);
    }

private slots:
    // Points folders and settings into the temporary directory, answers Ok-only boxes with Ok and
    // others with m_answer, then builds the forms, starts an empty project and checks the default
    // grid: snapping on, 8 pixels.
    void init()
    {
        AppState &s = App();
        s.IsDesigner = true;
        s.DataFileName.clear();
        s.ProjectChanged = false;
        s.ProgramFolder = m_dir.filePath("bin");
        s.SettingsFile = m_dir.filePath("settings/Pagewright.ini");
        s.LocalSettingsFile = m_dir.filePath("bin/Pagewright.ini");
        s.DocumentsFolder = m_dir.filePath("docs");
        QDir().mkpath(s.ProgramFolder);
        QDir().mkpath(m_dir.filePath("settings"));
        m_messages.clear();
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            m_messages << r.caption + u'\t' + r.text;
            return r.buttons == platform::MessageButtons::Ok ? platform::MessageResult::Ok
                                                             : m_answer;
        });
        m_host = std::make_unique<TAutoRunForm>(App(), PageExecutor());
        m_form = std::make_unique<TMainForm>(App(), *m_host);
        m_form->setTemplateFolder(m_dir.filePath("templates"));
        m_form->startUp(QString());
        QCOMPARE(m_form->loadedPage(), 0);
        QVERIFY(!surface()->isHidden());
        QVERIFY(m_form->settings().SnapToGrid);
        QCOMPARE(m_form->settings().GridSizeX, 8);
    }
    void cleanup()
    {
        m_form.reset();
        m_host.reset();
        platform::SetMessageHandler({});
        // Returns the shared state to a blank normal project for the next test.
        ResetProject(App(), false, atNormal, apstNone, 0);
        App().IsDesigner = false;
    }

    // Rows of drag start, drag end, lock state, the panel's rectangle afterwards and the expected
    // undo text, empty when no command may be pushed. A move counts in whole 8-pixel steps and
    // drops the rest: 7 pixels gives 0, 12 gives 8 and 17 gives 16.
    void dragsSnapClampAndUndo_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<QString>("undoText");
        // The object sits at (80, 80), 64 x 40; the page is larger.
        QTest::newRow("7 px does nothing")
            << QPoint(100, 100) << QPoint(107, 100) << false << QRect(80, 80, 64, 40) << QString();
        QTest::newRow("12 px moves 8") << QPoint(100, 100) << QPoint(112, 100) << false
                                       << QRect(88, 80, 64, 40) << "Undo Move";
        // 17 across gives 16 and 5 down gives 0, so only Left changes: 80 + 16 = 96.
        QTest::newRow("diagonal, one axis quantised to 0")
            << QPoint(100, 100) << QPoint(117, 105) << false << QRect(96, 80, 64, 40)
            << "Undo Move";
        // The press lands on the bottom-right corner, at 80 + 64 and 80 + 40; dragged far up and
        // left, the size stops at one 8-pixel step each way.
        QTest::newRow("resize below the grid stops at one step")
            << QPoint(144, 120) << QPoint(24, 24) << false << QRect(80, 80, 8, 8) << "Undo Resize";
        // Moving the top-left corner by (-16, -8) keeps the bottom-right at (144, 120), so the
        // panel grows to 80 x 48.
        QTest::newRow("top-left handle")
            << QPoint(80, 80) << QPoint(64, 72) << false << QRect(64, 72, 80, 48) << "Undo Resize";
        // The panel keeps 8 pixels on the page: Left -56 = 8 - 64 and Top -32 = 8 - 40.
        QTest::newRow("off the page keeps one step inside")
            << QPoint(100, 100) << QPoint(-900, -900) << false << QRect(-56, -32, 64, 40)
            << "Undo Move";
        // A locked panel ignores the mouse drag, and no command is pushed.
        QTest::newRow("locked objects stay")
            << QPoint(100, 100) << QPoint(140, 140) << true << QRect(80, 80, 64, 40) << QString();
    }
    void dragsSnapClampAndUndo()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, locked);
        QFETCH(QRect, expected);
        QFETCH(QString, undoText);
        page({{otPanel, QRect(80, 80, 64, 40), locked}});
        click(QPoint(100, 100)); // select first, so handles can be hit
        QVERIFY(top(0).Selected);
        const QByteArray before = pageBytes();
        drag(from, to);
        QCOMPARE(rectOf(top(0)), expected);
        if (undoText.isEmpty())
            QCOMPARE(surface()->undoStack()->count(), 0);
        else
            checkUndoRedo(before, undoText);
    }

    // The 12-pixel move applies one step and keeps 4 pending; the next 4 pixels complete a second
    // step, so the remainder carries across the moves of one drag.
    void pendingRemainderCarriesOver()
    {
        page({{otPanel, QRect(80, 80, 64, 40)}});
        mouse(QEvent::MouseButtonPress, QPoint(100, 100));
        mouse(QEvent::MouseMove, QPoint(112, 100)); // 8 applied, 4 pending
        QCOMPARE(top(0).Left, 88);
        mouse(QEvent::MouseMove, QPoint(116, 100)); // 8 more from the pending 4
        QCOMPARE(top(0).Left, 96);
        mouse(QEvent::MouseButtonRelease, QPoint(116, 100));
        // A whole drag is one command.
        QCOMPARE(surface()->undoStack()->count(), 1);
    }

    void selectingByClickCtrlAndBand()
    {
        page({{otPanel, QRect(16, 16, 64, 40)},
              {otPanel, QRect(120, 16, 64, 40)},
              {otGroupBox, QRect(16, 120, 160, 100)}});
        TAuObject *inner = nullptr;
        {
            // Clicking the group box first selects it, and the new panel then goes inside it, as
            // ParentOf confirms.
            click(QPoint(40, 160));
            inner = add(otPanel, QPoint(40, 160)); // inside the group box
            QVERIFY(inner);
            QCOMPARE(ParentOf(root(), *inner), &top(2));
        }
        click(QPoint(30, 30));
        QVERIFY(top(0).Selected && !top(1).Selected);
        // Ctrl+click adds the second panel to the selection instead of replacing it.
        click(QPoint(130, 30), Qt::ControlModifier);
        QVERIFY(top(0).Selected && top(1).Selected);
        // The body of a selected object drags the whole selection.
        drag(QPoint(30, 30), QPoint(46, 30));
        // Both selected panels move by the same 16 pixels: 16 to 32 and 120 to 136.
        QCOMPARE(top(0).Left, 32);
        QCOMPARE(top(1).Left, 136);
        // A band over the group box selects it, not what is inside it.
        drag(QPoint(2, 100), QPoint(300, 300));
        QVERIFY(top(2).Selected);
        QVERIFY(!inner->Selected);
        QVERIFY(!top(0).Selected);
        // Ctrl toggles inside the band.
        drag(QPoint(2, 2), QPoint(300, 300), Qt::ControlModifier);
        // The Ctrl band covers all three: the two panels toggle on and the group box, selected
        // before, toggles off.
        QVERIFY(top(0).Selected && top(1).Selected && !top(2).Selected);
        // The tree follows the first selected object, visiting last to first.
        QCOMPARE(m_form->projectTree()->currentItem()->text(0), top(1).ObjectName);
    }

    void keyboardMovesMergeAndResizeStopsAtTwo()
    {
        page({{otPanel, QRect(40, 40, 6, 5), true}});
        click(QPoint(42, 42));
        QVERIFY(top(0).Selected);
        const QByteArray before = pageBytes();
        // Each Ctrl+arrow moves the 6 x 5 panel one pixel, so two Right and one Down take (40, 40)
        // to (42, 41), and the three presses merge into one Move command.
        key(Qt::Key_Right, Qt::ControlModifier);
        key(Qt::Key_Right, Qt::ControlModifier);
        key(Qt::Key_Down, Qt::ControlModifier);
        // The keyboard moves locked objects.
        QCOMPARE(rectOf(top(0)), QRect(42, 41, 6, 5));
        checkUndoRedo(before, "Undo Move");
        surface()->undoStack()->clear();
        // Ten presses each of Shift+Left and Shift+Up would take 10 from each side, but the size
        // stops at 2 x 2, and all twenty presses merge into one Resize command.
        for (int i = 0; i < 10; ++i) {
            key(Qt::Key_Left, Qt::ShiftModifier);
            key(Qt::Key_Up, Qt::ShiftModifier);
        }
        QCOMPARE(rectOf(top(0)), QRect(42, 41, 2, 2));
        QCOMPARE(surface()->undoStack()->count(), 1);
        QCOMPARE(surface()->undoStack()->undoText(), "Resize");
        // Esc selects the parent: here the page.
        key(Qt::Key_Escape);
        QVERIFY(!top(0).Selected);
    }

    // Each row adds onto the page panel an object type that may not sit there, with the exact
    // message that the refusal must show, caption and text joined by a tab.
    void refusalsLeaveTheSelectToolPressed_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("splitter") << int(otSplitter)
                                  << "Add Splitter Object\tForm or Panel object can not be "
                                     "container (parent) for Splitter object, please try to add "
                                     "the Splitter to the ScrollBox, GroupBox or TabSheet object.";
        QTest::newRow("band") << int(otRepBand)
                              << "Add RepBand object\tOnly the Report object can be container "
                                 "(parent) for RepBand object.";
        QTest::newRow("element") << int(otRepLabel)
                                 << "Add RepLabel object\tOnly the Report or RepBand or "
                                    "RepSubDetail object can be container (parent) for RepLabel "
                                    "object.";
    }
    // After a refusal the palette's select button is checked again, the surface has no tool, and
    // neither the page nor the history has changed.
    void refusalsLeaveTheSelectToolPressed()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        const QByteArray before = pageBytes();
        add(TObjectType(type), QPoint(50, 50));
        QCOMPARE(m_messages, QStringList{message});
        QVERIFY(m_form->palette()->toolButton(std::nullopt)->isChecked());
        QVERIFY(!surface()->tool());
        QCOMPARE(pageBytes(), before);
        QCOMPARE(surface()->undoStack()->count(), 0);
    }

    // The click at (21, 43) lands on the nearest grid points, 24 and 40; the tree follows the new
    // button, and the add is one command that marks the edit as changed.
    void addingIsOneCommand()
    {
        const QByteArray before = pageBytes();
        TAuObject *o = add(otStandardButton, QPoint(21, 43));
        QVERIFY(o);
        QCOMPARE(QPoint(o->Left, o->Top), QPoint(24, 40)); // snapped
        QCOMPARE(m_form->projectTree()->currentItem()->text(0), o->ObjectName);
        checkUndoRedo(before, "Undo Add Button");
        QVERIFY(m_form->EditChanged());
    }

    void aReportAsksForItsBands()
    {
        // Yes to the band question, so the report gets its six bands within the same command.
        m_answer = platform::MessageResult::Yes;
        const QByteArray before = pageBytes();
        TAuObject *report = add(otReport, QPoint(40, 40));
        QVERIFY(report);
        QCOMPARE(m_messages, QStringList{"Confirm\tAdd RepBand objects (Header, Title, Column "
                                         "Header, Detail, Summary and Footer) to the report "
                                         "object?"});
        QList<int> types;
        for (const TAuObject &band : report->Objects)
            types << int(static_cast<const TAuRepBandProps &>(*band.Properties).BandType);
        QCOMPARE(types, (QList<int>{rbPageHeader, rbTitle, rbColumnHeader, rbDetail, rbSummary,
                                    rbPageFooter}));
        // The title band is the second child, after the page header.
        const TAuObject &title = report->Objects[1];
        QCOMPARE(title.Height, 60);
        QCOMPARE(title.Objects.count(), 1);
        const auto &label = static_cast<const TAuRepLabelProps &>(*title.Objects[0].Properties);
        QCOMPARE(label.Caption, "Here is the Title");
        QCOMPARE(label.Font.Size, 24);
        QCOMPARE(title.Objects[0].Top, 15);
        // The report and its bands are one edit.
        checkUndoRedo(before, "Undo Add Report");
    }

    // The reference is the object the tree shows, the first one clicked, at (16, 16), 80 x 40; the
    // other is 40 x 20. Right gives 16 + 80 - 40 = 56, Center 16 + (80 - 40) / 2 = 36, Bottom 16 +
    // 40 - 20 = 36 and Middle 16 + (40 - 20) / 2 = 26.
    void alignsMoveOthersToTheTreeSelected_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("index"); // which "Align Center" among equals
        QTest::addColumn<QPoint>("expected");
        // Reference (16, 16, 80, 40); the other (120, 96, 40, 20).
        QTest::newRow("left") << "Align Left" << 0 << QPoint(16, 96);
        QTest::newRow("right") << "Align Right" << 0 << QPoint(56, 96);
        QTest::newRow("center") << "Align Center" << 0 << QPoint(36, 96);
        QTest::newRow("top") << "Align Top" << 0 << QPoint(120, 16);
        QTest::newRow("bottom") << "Align Bottom" << 0 << QPoint(120, 36);
        // The menu has two "Align Center" entries; the second is the vertical one, whose undo text
        // is "Align Middle".
        QTest::newRow("middle") << "Align Center" << 1 << QPoint(120, 26);
        // Align to Grid moves the reference itself, set to (19, 13) for this row, to the nearest
        // grid points (16, 16).
        QTest::newRow("grid") << "Align to Grid" << 0 << QPoint(16, 16);
    }
    void alignsMoveOthersToTheTreeSelected()
    {
        QFETCH(QString, item);
        QFETCH(int, index);
        QFETCH(QPoint, expected);
        page({{otPanel, QRect(17, 19, 80, 40)}, {otPanel, QRect(120, 96, 40, 20)}});
        surface()->setObjectRect(top(0), QRect(16, 16, 80, 40));
        if (item == "Align to Grid")
            surface()->setObjectRect(top(0), QRect(19, 13, 80, 40));
        // The plain click makes top(0) the tree's object, and the Ctrl+click adds top(1) without
        // moving the tree.
        click(QPoint(20, 20));
        click(QPoint(125, 100), Qt::ControlModifier);
        QCOMPARE(m_form->projectTree()->currentItem()->text(0), top(0).ObjectName);
        m_form->updateEditActions();
        const QByteArray before = pageBytes();
        QMenu *align = m_form->menuAction("Edit", "Align")->menu();
        QAction *action = nullptr;
        int seen = 0;
        // Takes the index-th action whose text matches, counting from 0.
        for (QAction *a : align->actions())
            if (a->text() == item && seen++ == index)
                action = a;
        QVERIFY(action && action->isEnabled());
        action->trigger();
        // Only the reference snaps; the other object keeps its place.
        if (item == "Align to Grid") {
            QCOMPARE(QPoint(top(0).Left, top(0).Top), expected);
            QCOMPARE(QPoint(top(1).Left, top(1).Top), QPoint(120, 96));
        } else {
            QCOMPARE(QPoint(top(1).Left, top(1).Top), expected);
            // Aligning moves the other object without resizing it.
            QCOMPARE(QSize(top(1).Width, top(1).Height), QSize(40, 20));
        }
        checkUndoRedo(before, "Undo " + (index == 1 ? QString("Align Middle") : item));
    }

    // Bring to Front moves the object to the end of its parent's list and Send to Back to the
    // start; the list order is the z-order.
    void zOrderFrontAndBack()
    {
        page({{otPanel, QRect(16, 16, 40, 40)},
              {otPanel, QRect(64, 16, 40, 40)},
              {otPanel, QRect(112, 16, 40, 40)}});
        const QString first = top(0).ObjectName;
        click(QPoint(20, 20));
        QByteArray before = pageBytes();
        trigger("Bring to Front");
        QCOMPARE(top(2).ObjectName, first);
        checkUndoRedo(before, "Undo Bring to Front");
        surface()->undoStack()->clear();
        // Already last: nothing to undo.
        trigger("Bring to Front");
        QCOMPARE(surface()->undoStack()->count(), 0);
        before = pageBytes();
        trigger("Send to Back");
        QCOMPARE(top(0).ObjectName, first);
        checkUndoRedo(before, "Undo Send to Back");
    }

    void copyPasteOffsetsClampingAndTargets()
    {
        // The copied button is 40 x 30 at (40, 48); the group box is 60 x 50.
        page({{otStandardButton, QRect(40, 48, 40, 30)}, {otGroupBox, QRect(200, 16, 60, 50)}});
        click(QPoint(45, 50));
        trigger("Copy");
        QByteArray before = pageBytes();
        trigger("Paste");
        QCOMPARE(root().Objects.count(), 3);
        TAuObject *pasted = findSelected();
        QVERIFY(pasted && pasted != &top(0));
        // The paste at page level lands one grid step from the page's corner, not next to the
        // original, and under a new name; the next paste goes one step further, to (16, 16).
        QCOMPARE(QPoint(pasted->Left, pasted->Top), QPoint(8, 8));
        QVERIFY(pasted->ObjectName != top(0).ObjectName);
        checkUndoRedo(before, "Undo Paste");
        trigger("Paste");
        QCOMPARE(QPoint(findSelected()->Left, findSelected()->Top), QPoint(16, 16));

        // Into the small group box: pulled back inside, never negative.
        surface()->undoStack()->clear();
        // Selecting the group box makes it the paste target.
        click(QPoint(230, 40));
        QCOMPARE(m_form->projectTree()->currentItem()->text(0), top(1).ObjectName);
        before = pageBytes();
        trigger("Paste");
        QCOMPARE(top(1).Objects.count(), 1);
        const TAuObject &inBox = top(1).Objects[0];
        QCOMPARE(QPoint(inBox.Left, inBox.Top), QPoint(20, 20)); // 60 - 40, 50 - 30
        checkUndoRedo(before, "Undo Paste");

        // With a button selected the paste goes to the button's container.
        const int count = root().Objects.count();
        click(QPoint(45, 50));
        trigger("Paste");
        QCOMPARE(root().Objects.count(), count + 1);
    }

    void pasteRefusesMisplacedObjectsAndReadsHostileDataSafely()
    {
        const StorageContext ctx = DefaultStorageContext();
        // Builds a detached 30 x 20 object with the codec's default properties for its type, to be
        // written into clipboard data.
        auto make = [&](TObjectType type, const QString &name) {
            auto o = std::make_unique<TAuObject>();
            o->ObjectType = type;
            o->ObjectName = name;
            o->Width = 30;
            o->Height = 20;
            o->Properties = ObjectCodec().create(type);
            return o;
        };
        auto splitter = make(otSplitter, "Splitter1");
        auto element = make(otRepLabel, "RepLabel1");
        auto button = make(otStandardButton, "Button9");
        // A splitter and a report label may not sit on the page panel, so only the button between
        // them may be pasted.
        const QByteArray good = WriteObjectList({splitter.get(), button.get(), element.get()}, ctx);
        const QByteArray one = WriteObjectList({button.get()}, ctx);
        // Overwrites the first four bytes of a valid one-button list; in the case below the one
        // button still pastes and a message is shown.
        QByteArray huge = one;
        huge[0] = char(0xFF);
        huge[1] = char(0xFF);
        huge[2] = char(0xFF);
        huge[3] = char(0x7F);
        QByteArray unknownType = WriteObjectList({button.get(), button.get()}, ctx);
        // The second record's type byte: after its version, name and empty hint.
        unknownType[one.size() + 4 + (4 + 2 * 7) + 4] = char(200);
        // Cut 10 bytes into the second record of a two-button list.
        const QByteArray two = WriteObjectList({button.get(), button.get()}, ctx);
        struct Case
        {
            const char *name;
            QByteArray data;
            int pasted;
            int messages;
        };
        // Pasted counts are exact; message counts are minimums.
        const Case cases[] = {
            {"misplaced ones refused", good, 1, 2},
            {"count beyond the data", huge, 1, 1},
            {"short block", two.left(one.size() + 10), 1, 1},
            {"unknown type", unknownType, 1, 1},
            {"empty", QByteArray(), 0, 0},
        };
        for (const Case &c : cases) {
            m_messages.clear();
            const int count = root().Objects.count();
            QByteArray data = c.data;
            QBuffer buffer(&data);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            QVERIFY(PutStreamOnClipboard(buffer, ObjectsClipboardFormat));
            // The tree's first page item, so each paste targets the page panel rather than a
            // selected object.
            m_form->projectTree()->setCurrentItem(m_form->projectTree()->topLevelItem(0)->child(0));
            m_form->PasteClick();
            QCOMPARE(root().Objects.count() - count, c.pasted);
            QVERIFY2(m_messages.size() >= c.messages, c.name);
        }
        // Only the last case, empty data, ran after the final clear, so it showed no message.
        QVERIFY(m_messages.isEmpty());
    }

    void cutAndDeleteAreOneCommandEach()
    {
        // Both panels are selected before Cut, so one command removes two objects.
        page({{otPanel, QRect(16, 16, 40, 40)}, {otPanel, QRect(64, 16, 40, 40)}});
        click(QPoint(20, 20));
        click(QPoint(70, 20), Qt::ControlModifier);
        QByteArray before = pageBytes();
        trigger("Cut");
        QCOMPARE(root().Objects.count(), 0);
        checkUndoRedo(before, "Undo Cut");
        // checkUndoRedo left the cut redone, so one more undo brings both panels back before the
        // history is cleared.
        surface()->undoStack()->undo();
        surface()->undoStack()->clear();
        click(QPoint(300, 300)); // nothing there: nothing selected
        click(QPoint(30, 30));
        before = pageBytes();
        key(Qt::Key_Delete);
        QCOMPARE(root().Objects.count(), 1);
        checkUndoRedo(before, "Undo Delete");
    }

    void editMenuEnablingAndShortcutsPassTheHiddenEdit()
    {
        m_form->updateEditActions();
        // With nothing selected Cut is off; aligning needs at least two selected objects, so it
        // turns on only after the Ctrl+click.
        QVERIFY(!edit("Cut")->isEnabled());
        QVERIFY(!edit("Align Left")->isEnabled());
        page({{otPanel, QRect(16, 16, 40, 40)}, {otPanel, QRect(64, 16, 40, 40)}});
        click(QPoint(20, 20));
        m_form->updateEditActions();
        QVERIFY(edit("Cut")->isEnabled());
        QVERIFY(!edit("Align Left")->isEnabled());
        click(QPoint(70, 20), Qt::ControlModifier);
        m_form->updateEditActions();
        QVERIFY(edit("Align Left")->isEnabled());
        // For each shortcut, an override event left unaccepted shows that the hidden edit leaves
        // the keys alone, so they reach the form's own Copy, Paste and Undo rather than the line
        // edit's.
        for (const char *k : {"Ctrl+C", "Ctrl+V", "Ctrl+Z"}) {
            const QKeySequence seq(QString::fromLatin1(k));
            QKeyEvent e(QEvent::ShortcutOverride, seq[0].key(), seq[0].keyboardModifiers());
            e.ignore();
            QApplication::sendEvent(m_form->findChild<QLineEdit *>("HiddenEdit"), &e);
            QVERIFY2(!e.isAccepted(), k);
        }
    }

    void newTabSheetOnlyForNotebooks()
    {
        // A new notebook; its sheet count before the menu step is read from the object rather than
        // assumed.
        TAuObject *book = add(otTabNotebook, QPoint(16, 16));
        QVERIFY(book);
        const int sheets = book->Objects.count();
        m_form->updateEditActions();
        QMenu *popup = surface()->popupMenu();
        QAction *sheet = popup->findChild<QAction *>("NewTabSheet");
        QVERIFY(sheet && sheet->isVisible());
        // Clears the add's command so the new sheet is the only one.
        surface()->undoStack()->clear();
        const QByteArray before = pageBytes();
        sheet->trigger();
        QCOMPARE(book->Objects.count(), sheets + 1);
        checkUndoRedo(before, "Undo New TabSheet");
        // Selecting the page item instead hides the action, which applies to notebooks.
        m_form->projectTree()->setCurrentItem(m_form->projectTree()->topLevelItem(0)->child(0));
        m_form->updateEditActions();
        QVERIFY(!sheet->isVisible());
    }

    void undoingBackToTheSaveClearsTheUnsavedMark()
    {
        page({{otPanel, QRect(16, 16, 40, 40)},
              {otStandardButton, QRect(64, 16, 60, 24)},
              {otLabel, QRect(64, 80, 60, 24)}});
        // Edited through the surface: the label dragged, then sent to the back.
        click(QPoint(70, 84));
        drag(QPoint(70, 84), QPoint(86, 100));
        trigger("Send to Back");
        // DataFileName is set just before, and the save is given no name of its own; afterwards
        // nothing counts as unsaved.
        App().DataFileName = m_dir.filePath("saved.pwp");
        QVERIFY(m_form->SaveProjectFile(QString()));
        QVERIFY(!m_form->ProjectEditChanged());
        // The external tool dumps the saved project as JSON; the check reads the first page's
        // top-level objects in their stored order.
        QProcess tool;
        tool.start(PW_TOOL, {"dump", App().DataFileName});
        QVERIFY(tool.waitForFinished(60000));
        const QJsonArray objects = QJsonDocument::fromJson(tool.readAllStandardOutput())
                                       .object()["pages"][0]["Page"]["PanelObject"]["Objects"]
                                       .toArray();
        QStringList seen;
        for (const QJsonValue &o : objects)
            seen << QString("%1 %2,%3")
                        .arg(o["ObjectName"].toString())
                        .arg(o["Left"].toInt())
                        .arg(o["Top"].toInt());
        // The label (FadeLabel1, from the otLabel tool) comes first after Send to Back, at 64 +
        // 16, 80 + 16.
        QCOMPARE(seen, (QStringList{"FadeLabel1 80,96", "Panel1 16,16", "Button1 64,16"}));
        click(QPoint(30, 30));
        // A Ctrl+Right after saving marks the project edited; undoing it returns to the saved
        // state and clears both marks, and redo sets the mark again.
        key(Qt::Key_Right, Qt::ControlModifier);
        QVERIFY(m_form->ProjectEditChanged());
        surface()->undoStack()->undo();
        QVERIFY(!m_form->EditChanged());
        QVERIFY(!m_form->ProjectEditChanged());
        surface()->undoStack()->redo();
        QVERIFY(m_form->ProjectEditChanged());
    }

    void draggingTheFrameResizesThePage()
    {
        // A corner two pixels in from the surface's bottom-right; send uses surface coordinates
        // directly, unlike mouse, which adds clientOrigin.
        const QSize before(m_host->page().Width, m_host->page().Height);
        const QPoint corner(surface()->width() - 2, surface()->height() - 2);
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(at), surface()->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
            QApplication::sendEvent(surface(), &e);
        };
        const QByteArray bytes = pageBytes();
        send(QEvent::MouseButtonPress, corner, Qt::LeftButton);
        send(QEvent::MouseMove, corner + QPoint(-40, 24), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, corner + QPoint(-40, 24), Qt::NoButton);
        // Dragging by (-40, 24) changes both the page and the host form's size by the same amount,
        // as one Resize Form command.
        QCOMPARE(QSize(m_host->page().Width, m_host->page().Height), before + QSize(-40, 24));
        QCOMPARE(m_host->size(), before + QSize(-40, 24));
        checkUndoRedo(bytes, "Undo Resize Form");
    }

    void keyboardWalksTheTreeAndOpensThePopup()
    {
        page({{otPanel, QRect(16, 16, 64, 40)},
              {otPanel, QRect(120, 16, 64, 40)},
              {otGroupBox, QRect(16, 120, 160, 100)}});
        // Selecting the group box puts the added panel inside it.
        click(QPoint(40, 160));
        TAuObject *inner = add(otPanel, QPoint(40, 160));
        QVERIFY(inner);
        const QByteArray bytes = pageBytes();
        // Taken after the add, so the checks below show that walking the selection pushed nothing.
        const int pushed = surface()->undoStack()->count();
        // Esc selects the parent, then the page.
        key(Qt::Key_Escape);
        QVERIFY(top(2).Selected && !inner->Selected);
        key(Qt::Key_Escape);
        QVERIFY(!top(0).Selected && !top(1).Selected && !top(2).Selected);
        // Tab and Shift+Tab cycle through the siblings, wrapping round.
        key(Qt::Key_Tab);
        QVERIFY(top(0).Selected);
        key(Qt::Key_Tab);
        QVERIFY(top(1).Selected && !top(0).Selected);
        // From top(1), two Shift+Tab presses reach top(0) and then wrap round to top(2).
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(top(2).Selected && !top(0).Selected);
        QCOMPARE(m_form->projectTree()->currentItem()->text(0), top(2).ObjectName);
        // Shift+F10 opens the pop-up menu at the page.
        QMenu *popup = nullptr;
        // The popup is the last menu child of the surface that has actions.
        for (QMenu *m : surface()->findChildren<QMenu *>())
            if (!m->actions().isEmpty())
                popup = m;
        QVERIFY(popup);
        QVERIFY(!popup->isVisible());
        key(Qt::Key_F10, Qt::ShiftModifier);
        // Polls until the popup shows, then closes it so no menu is left open.
        QTRY_VERIFY(popup->isVisible());
        popup->close();
        // Walking the selection is no edit.
        QCOMPARE(surface()->undoStack()->count(), pushed);
        QCOMPARE(pageBytes(), bytes);
    }

    // A click on the mirrored menu strip or status bar opens its editor; OK
    // with a change is one command that undo takes back to the same bytes,
    // Cancel is none.
    void menuStripAndStatusBarClicksOpenTheirEditors()
    {
        m_host->page().MainMenu.append().Caption = QStringLiteral("&File");
        m_host->view()->buildMenu(m_host->page().MainMenu, [](TMenuItemData &) {});
        m_host->page().StatusPanels.append().Text = QStringLiteral("Ready");
        m_host->page().StatusBarHeight = 19;
        m_host->view()->buildStatusBar(m_host->page());
        surface()->DoRefresh();
        const QByteArray bytes = pageBytes();
        // Offset from host-form coordinates to surface coordinates: the client origin minus where
        // the page panel sits in the host, so a point on the mirrored menu bar or status bar maps
        // onto the surface.
        const QPoint hostAt =
            surface()->clientOrigin() - m_host->pagePanel()->mapTo(m_host.get(), QPoint());
        auto press = [&](const QWidget *w) {
            // Four pixels into the widget, so the press lands inside it rather than on its edge.
            const QPoint at = hostAt + w->mapTo(m_host.get(), QPoint(4, 4));
            QMouseEvent e(QEvent::MouseButtonPress, QPointF(at),
                          surface()->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(surface(), &e);
        };
        m_messages.clear();
        // Registers what to do once the menu editor is shown modally: add a root item and press
        // OK.
        testing::WhenModal<TMenuEditorForm>([](TMenuEditorForm &f) {
            f.addRootButton()->click();
            f.okButton()->click();
        });
        press(m_host->menuBar());
        // Two items after OK, with the original File still first.
        QCOMPARE(m_host->page().MainMenu.size(), 2u);
        QCOMPARE(m_host->page().MainMenu[0].Caption, QStringLiteral("&File"));
        QCOMPARE(surface()->undoStack()->count(), 1);
        surface()->undoStack()->undo();
        QCOMPARE(pageBytes(), bytes);

        // Add then Cancel: the page keeps its bytes.
        testing::WhenModal<TStatusBarForm>([](TStatusBarForm &f) {
            f.addButton()->click();
            f.cancelButton()->click();
        });
        press(m_host->statusBar());
        QCOMPARE(pageBytes(), bytes);
        // The undone menu command is still on the stack; a new command would have replaced it and
        // left the index at 1, so index 0 shows that none was pushed.
        QCOMPARE(surface()->undoStack()->index(), 0);

        // Clearing every panel hides the status bar.
        testing::WhenModal<TStatusBarForm>([](TStatusBarForm &f) {
            f.clearButton()->click();
            f.okButton()->click();
        });
        press(m_host->statusBar());
        QVERIFY(m_host->page().StatusPanels.isEmpty());
        QVERIFY(m_host->statusBar()->isHidden());
        surface()->undoStack()->undo();
        QCOMPARE(pageBytes(), bytes);
        QVERIFY(m_messages.isEmpty());
    }

    void eachPageKeepsItsHistoryAcrossReloads()
    {
        // The drag on page 0 leaves one Move command; adding a form loads page 1 with an empty
        // history of its own.
        page({{otPanel, QRect(16, 16, 40, 40)}});
        click(QPoint(30, 30));
        const QByteArray before = pageBytes();
        drag(QPoint(30, 30), QPoint(46, 30));
        const QByteArray moved = pageBytes();
        m_form->menuAction("Form", "Add Form")->trigger();
        QCOMPARE(m_form->loadedPage(), 1);
        QVERIFY(surface()->undoStack()->count() == 0);
        add(otPanel, QPoint(24, 24));
        QCOMPARE(surface()->undoStack()->count(), 1);
        // Back on the first page (rebuilt from its stored block): its own
        // history, whose commands find the objects again.
        QTreeWidgetItem *first = m_form->projectTree()->topLevelItem(0)->child(0);
        m_form->projectTree()->setCurrentItem(first);
        QCOMPARE(m_form->loadedPage(), 0);
        QCOMPARE(pageBytes(), moved);
        QCOMPARE(surface()->undoStack()->undoText(), "Move");
        // The stored Move still finds the panel in the rebuilt page and takes it back to its
        // place.
        surface()->undoStack()->undo();
        QCOMPARE(pageBytes(), before);
    }

    void paletteWebSubsetArrowsAndEnter()
    {
        TPaletteStrip *palette = m_form->palette();
        QVERIFY(palette->toolButton(otDBChart)->isVisibleTo(palette));
        QVERIFY(palette->toolButton(otTimer)->isVisibleTo(palette));
        // The web subset keeps DBChart and hides Timer.
        palette->configure(true);
        QVERIFY(palette->toolButton(otDBChart)->isVisibleTo(palette));
        QVERIFY(!palette->toolButton(otTimer)->isVisibleTo(palette));
        // Tool buttons are named apart from their types: otSimpleText's is "Label", otLabel's
        // "FadeLabel" and otRepExpr's "RepSUM".
        QCOMPARE(palette->toolButton(otSimpleText)->objectName(), "Label");
        QCOMPARE(palette->toolButton(otLabel)->objectName(), "FadeLabel");
        QCOMPARE(palette->toolButton(otRepExpr)->objectName(), "RepSUM");
        palette->configure(false);
        // Back to the full set at 400 wide; Right scrolls one ScrollStep and Left scrolls back to
        // 0.
        palette->resize(400, palette->height());
        palette->findChild<QToolButton *>("PaletteRight")->click();
        QCOMPARE(palette->scrollPosition(), TPaletteStrip::ScrollStep);
        palette->findChild<QToolButton *>("PaletteLeft")->click();
        QCOMPARE(palette->scrollPosition(), 0);

        // Enter on a tool adds at the selected container's top-left.
        page({{otGroupBox, QRect(40, 40, 160, 120)}});
        click(QPoint(100, 100));
        // Return on the button tool, with the group box selected, adds a button inside it at (0,
        // 0), the group box's top-left.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(palette->toolButton(otStandardButton), &enter);
        TAuObject *added = findSelected();
        QVERIFY(added && added->ObjectType == otStandardButton);
        QCOMPARE(ParentOf(root(), *added), &top(0));
        QCOMPARE(QPoint(added->Left, added->Top), QPoint(0, 0));
    }

    void fileDropsStayInTheProjectFolderAndQuotePaths()
    {
        // A CD menu project saved in <dir>/p; <dir>/p2 only shares a prefix.
        QDir root(m_dir.path());
        for (const char *folder : {"p/sub", "p2"})
            QVERIFY(root.mkpath(folder));
        auto touch = [&](const QString &name) {
            QFile f(root.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        touch("p/sub/a.txt");
        touch("p/sub/it's \"x\".txt");
        touch("p/sub/say \"hi\".txt");
        touch("p2/x.txt");
        App().Project.ApplicationTypeDetail = 2;
        App().DataFileName = root.filePath("p/menu.pwp");
        // "p2/x.txt" shares the text prefix of "p" yet is not inside it, so a plain prefix match
        // is not enough.
        QVERIFY(!PathInsideFolder(root.filePath("p2/x.txt"), root.filePath("p")));
        QVERIFY(PathInsideFolder(root.filePath("p/sub/a.txt"), root.filePath("p")));

        page({{otStandardButton, QRect(16, 16, 60, 24)}});
        struct Case
        {
            const char *file;
            bool accepted;
            QString param3;
            QString message;
        };
        const QString notInFolder =
            "File or Folder\tThe file or folder is not in the project folder.";
        // An accepted drop adds a Call Method action whose Param3 is the path relative to the
        // project folder, quoted: double quotes normally, single quotes when the name holds double
        // quotes. A name with both kinds is refused with a message, and the page is left
        // unchanged.
        const Case cases[] = {
            {"p2/x.txt", false, {}, notInFolder},
            {"p/sub/a.txt", true, "\"sub/a.txt\"", {}},
            {"p/sub/say \"hi\".txt", true, "'sub/say \"hi\".txt'", {}},
            {"p/sub/it's \"x\".txt",
             false,
             {},
             "File or Folder\tThe path holds both kinds of "
             "quotation marks, so a script can not name it."},
        };
        for (const Case &c : cases) {
            m_messages.clear();
            // Cleared for each case so checkUndoRedo sees only this drop's command.
            surface()->undoStack()->clear();
            const QByteArray before = pageBytes();
            const bool accepted = surface()->DoFileDrop(top(0), root.filePath(c.file), false);
            QCOMPARE(accepted, c.accepted);
            if (!c.accepted) {
                QCOMPARE(m_messages, QStringList{c.message});
                QCOMPARE(pageBytes(), before);
                continue;
            }
            const TAuAction &action = top(0).OnClickActions.Actions.last();
            QCOMPARE(action.Command, ctCallMethod);
            QCOMPARE(action.Param2, "Open");
            QCOMPARE(action.Param3, c.param3);
            QCOMPARE(action.OptionInt, -13);
            checkUndoRedo(before, "Undo Drop");
        }
        QVERIFY(IsAcceptFileDrop(otStandardButton, root.filePath("p/sub"), true, false));
        QVERIFY(!IsAcceptFileDrop(otStandardButton, root.filePath("p/sub"), true, true));
        QVERIFY(IsAcceptFileDrop(otImage, "a.PNG", false, true));
        QVERIFY(!IsAcceptFileDrop(otImage, "a.txt", false, false));
        QVERIFY(IsAcceptFileDrop(otSlideShow, root.filePath("p"), true, false));
    }

    void menuStripShowsTheItemsPictures()
    {
        // "File" has a red 16 x 16 picture, "Edit" none.
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && red.save(&buffer, "PNG"));
        OwnedList<TMenuItemData> &menu = m_host->page().MainMenu;
        TMenuItemData &file = menu.append();
        file.Caption = QStringLiteral("&File");
        // The picture pairs the class chosen from a .png file name with the PNG bytes of a red 16
        // x 16 image.
        file.Bitmap = {PictureClassForFile("a.png"), png};
        menu.append().Caption = QStringLiteral("Edit");
        m_host->view()->buildMenu(menu, [](TMenuItemData &) {});
        surface()->DoRefresh(false);
        const QImage picture = surface()->pagePicture(false, false);
        const QMenuBar *bar = m_host->menuBar();
        QVERIFY(bar && bar->isVisible());
        const QRect strip(bar->mapTo(m_host.get(), QPoint()), bar->size());
        // The row where a 16-pixel picture starts when it is centred in the strip's height.
        const int top = strip.top() + (strip.height() - 16) / 2;
        const auto isRed = [&](int x, int y) {
            return picture.pixel(strip.left() + x, y) == qRgb(255, 0, 0);
        };
        // Drawn 5 pixels into the strip, vertically centred, 16 x 16.
        QVERIFY(isRed(5, top) && isRed(20, top + 15));
        // One pixel past each side and each edge is not red.
        QVERIFY(!isRed(4, top + 8) && !isRed(21, top + 8));
        QVERIFY(!isRed(10, top - 1) && !isRed(10, top + 16));
        // Only the first item has a picture.
        int redPixels = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = 0; x < strip.width(); ++x)
                redPixels += isRed(x, y);
        // Exactly 256 red pixels in the strip: File's picture and nothing from Edit.
        QCOMPARE(redPixels, 16 * 16);
    }

    void fileDropsTakeTheNameAndIconSettings()
    {
        QDir root(m_dir.path());
        QFile f(root.filePath("intro clip.avi"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString dropped = root.filePath("intro clip.avi");
        TCDFolderTree *tree = m_form->cdFolderTree();
        QVERIFY(tree);
        // Checks the tree popup's action with the given text.
        const auto iconSetting = [tree](const QString &text) {
            for (QAction *a : tree->popupMenu()->actions())
                if (a->text() == text)
                    a->setChecked(true);
        };
        // A picture's side, taken as the width of its decoded image.
        const auto sideOf = [](const TPicture &picture) { return DecodePicture(picture).width(); };

        // With the name option on, the caption becomes the file name without its extension, "intro
        // clip". The large and small icon settings give 32- and 16-pixel pictures, and "without"
        // leaves the picture alone; an image button laid out centred gets no new image even with
        // the large icon setting.
        struct Case
        {
            TObjectType type;
            TImageLayout layout;
            bool withName;
            const char *icon;
            QString caption; // empty: unchanged
            int side;        // of the new picture; 0: unchanged
        } cases[] = {
            {otFadeButton, ilLeft, true, "DragDrop with Large Icon", "intro clip", 32},
            {otFadeButton, ilLeft, false, "DragDrop with Small Icon", {}, 16},
            {otImageButton, ilTop, false, "DragDrop with Large Icon", {}, 32},
            {otImageButton, ilCenter, true, "DragDrop with Large Icon", "intro clip", 0},
            {otSimpleText, ilLeft, true, "DragDrop without Icon", "intro clip", 0},
            {otFadeButton, ilLeft, false, "DragDrop without Icon", {}, 0},
        };
        for (const Case &c : cases) {
            page({{c.type, QRect(16, 16, 80, 40)}});
            QVERIFY(findSelected());
            TAuObject &o = *findSelected();
            auto *fade = dynamic_cast<TAuFadeButtonProps *>(o.Properties.get());
            auto *button = dynamic_cast<TAuImageButtonProps *>(o.Properties.get());
            if (button) {
                button->Layout = c.layout;
                // A non-empty over image, so the check below can see a new image clear it.
                button->ImageOver = {PictureClassForFile("a.png"), QByteArray("x")};
            }
            const QString captionBefore =
                PropsRoleValue(*o.Properties, PropRole::Caption).toString();
            tree->withFileNameAction()->setChecked(c.withName);
            iconSetting(QString::fromUtf8(c.icon));
            QVERIFY(surface()->DoFileDrop(o, dropped, false));
            QCOMPARE(o.OnClickActions.Actions.last().Param2, QString("Open"));
            QCOMPARE(PropsRoleValue(*o.Properties, PropRole::Caption).toString(),
                     c.caption.isEmpty() ? captionBefore : c.caption);
            // Types with neither picture property count as side 0.
            const int side = fade ? sideOf(fade->Picture) : (button ? sideOf(button->Image) : 0);
            QCOMPARE(side, c.side);
            if (button && c.side > 0)
                QVERIFY(button->ImageOver.isEmpty());
        }
    }

    void panelsOnThePageShowTheGrid()
    {
        page({{otPanel, QRect(20, 20, 40, 40)}});
        QVERIFY(m_form->settings().DisplayGrid);
        // The panel's corner in host coordinates, where pagePicture draws it.
        const QPoint at =
            m_host->pagePanel()->mapTo(m_host.get(), QPoint(20, 20)); // the panel's corner
        const auto black = [&](const QImage &picture, int x, int y) {
            return picture.pixel(at + QPoint(x, y)) == qRgb(0, 0, 0);
        };
        // The panel's own grid, counted from its corner, with no border drawn.
        const QImage withGrid = surface()->pagePicture(true, false);
        // Grid dots sit every 8 pixels from the corner: (0, 0), (8, 16) and (32, 32) are black
        // while (1, 0) and (9, 9) are not, and (39, 39), the panel's last pixel, shows no border.
        QVERIFY(black(withGrid, 0, 0) && black(withGrid, 8, 16) && black(withGrid, 32, 32));
        QVERIFY(!black(withGrid, 1, 0) && !black(withGrid, 9, 9) && !black(withGrid, 39, 39));
        // Without the grid the panel paints itself as at run time.
        const QImage plain = surface()->pagePicture(false, false);
        // Without the grid the same dot positions are not black.
        QVERIFY(!black(plain, 8, 16) && !black(plain, 32, 32));
    }
};

QTEST_MAIN(tst_EditForm)
#include "tst_editform.moc"
