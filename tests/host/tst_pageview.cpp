// The page view on its own, as the design surface and the preview use it:
// the panel and its objects in the scroll box, the menu, the status bar.

#include "common/shortcuts.h"
#include "host/pageview.h"
#include "objects/props/objectcodec.h"
#include "support/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Both overrides are empty, so object and custom events from the built widgets go nowhere and no
// page is needed behind the view.
class NoEvents : public ObjectEventSink
{
public:
    void objectEvent(TAuObject &, EventKind, const QPoint &) override {}
    void objectCustomEvent(TAuObject &, const QString &) override {}
};

// buildPanel places the panel's widget in the scroll box and its objects' widgets inside it;
// releasePanel takes the panel out of the scroll box again and destroys those widgets.
TEST(PageView, BuildsAndReleasesThePanelWithItsObjects)
{
    NoEvents sink;
    PageView view(&sink, false);
    TAuObject panel;
    panel.Properties = ObjectCodec().create(otPanel);
    TAuObject &button = panel.Objects.append();
    button.ObjectType = otStandardButton;
    button.ObjectName = QStringLiteral("Button1");
    button.Width = 80;
    button.Height = 30;
    button.Properties = ObjectCodec().create(otStandardButton);

    view.buildPanel(panel);
    auto *panelWidget = qobject_cast<QWidget *>(panel.ObjectControl.data());
    ASSERT_TRUE(panelWidget);
    // The test never names the panel, so buildPanel itself gives it the name "PagePanel".
    EXPECT_EQ(panel.ObjectName, "PagePanel");
    EXPECT_EQ(view.scrollBox()->widget(), panelWidget);
    // A QPointer turns null when its QObject is deleted, which is how the check after releasePanel
    // sees that the button's widget is gone.
    QPointer<QObject> buttonWidget = button.ObjectControl.data();
    ASSERT_TRUE(buttonWidget);
    EXPECT_TRUE(panelWidget->isAncestorOf(qobject_cast<QWidget *>(buttonWidget.data())));

    view.releasePanel(panel);
    EXPECT_FALSE(view.scrollBox()->widget());
    EXPECT_TRUE(buttonWidget.isNull());
}

TEST(PageView, MenuItemsCallBackAndStatusPanelsShowText)
{
    NoEvents sink;
    PageView view(&sink, false);
    TPageData page;
    TMenuItemData &file = page.MainMenu.append();
    file.Caption = QStringLiteral("File");
    file.Items.append().Caption = QStringLiteral("Open");
    QStringList triggered;
    // The callback receives the item data of the triggered entry, so the test records captions
    // rather than actions.
    view.buildMenu(page.MainMenu, [&](TMenuItemData &item) { triggered << item.Caption; });
    ASSERT_EQ(view.menuBar()->actions().size(), 1);
    QMenu *fileMenu = view.menuBar()->actions().first()->menu();
    ASSERT_TRUE(fileMenu);
    ASSERT_EQ(fileMenu->actions().size(), 1);
    fileMenu->actions().first()->trigger();
    EXPECT_EQ(triggered, QStringList{"Open"});

    view.buildStatusBar(page);
    // With an empty StatusPanels list, buildStatusBar hides the bar.
    EXPECT_TRUE(view.statusBar()->isHidden()) << "no panels, no status bar";
    for (const char *text : {"one", "two"})
        page.StatusPanels.append().Text = QString::fromLatin1(text);
    // Building a second time with two panels must leave exactly two labels; the expected list
    // below has no trace of the first build.
    view.buildStatusBar(page);
    view.setStatusPanelText(1, QStringLiteral("changed"));
    // Index 5 is past the two panels, so the call changes nothing and adds no label.
    view.setStatusPanelText(5, QStringLiteral("ignored"));
    QStringList texts;
    for (const QLabel *label : view.statusBar()->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{"one", "changed"}));
}

// What the menu editor sets reaches the page: a shortcut runs its item, a
// picture shows, radio items of one group exclude each other, the default
// item is bold.
TEST(PageView, MenuItemShortcutsPicturesRadioGroupsAndDefault)
{
    // The item data set here stands for what the menu editor produces; each field is checked on
    // the built action below.
    NoEvents sink;
    PageView view(&sink, false);
    TPageData page;
    TMenuItemData &file = page.MainMenu.append();
    file.Caption = QStringLiteral("&File");
    TMenuItemData &save = file.Items.append();
    save.Caption = QStringLiteral("&Save");
    // scCtrl combined with the letter becomes the key sequence Ctrl+S, as the shortcut check below
    // expects.
    save.ShortCut = scCtrl | 'S';
    save.Default = true;
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The picture is kept as PNG bytes in Bitmap.Data, and the class name tells the view how to
    // read them; the action's icon is then not null.
    QBuffer buffer(&save.Bitmap.Data);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    save.Bitmap.ClassName = QStringLiteral("TPngImage");
    for (const char *caption : {"One", "Two"}) {
        TMenuItemData &radio = file.Items.append();
        radio.Caption = QString::fromLatin1(caption);
        radio.RadioItem = true;
        radio.GroupIndex = 3;
    }
    // Items[0] is Save, so Items[1] is the radio item "One".
    file.Items[1].Checked = true;
    QStringList triggered;
    view.buildMenu(page.MainMenu, [&](TMenuItemData &item) { triggered << item.Caption; });
    // buildMenu runs twice: the second build must replace the first, otherwise the File menu would
    // have six actions and Ctrl+S would be bound twice.
    view.buildMenu(page.MainMenu, [&](TMenuItemData &item) { triggered << item.Caption; });
    QMenu *fileMenu = view.menuBar()->actions().first()->menu();
    ASSERT_TRUE(fileMenu);
    const QList<QAction *> actions = fileMenu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_TRUE(actions[0]->font().bold());
    // Triggering "Two" unchecks "One" on the action and also writes Checked back into the item
    // data of both items.
    actions[2]->trigger();
    EXPECT_FALSE(actions[1]->isChecked());
    EXPECT_FALSE(file.Items[1].Checked);
    EXPECT_TRUE(file.Items[2].Checked);

    view.show();
    view.activateWindow();
    // The shortcut is only delivered once the view is the active window, so the key is not sent
    // before then.
    PW_WAIT_UNTIL(QApplication::activeWindow() == &view);
    triggered.clear();
    QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier);
    // The caption reaches the callback as stored, ampersand included.
    EXPECT_EQ(triggered, QStringList{"&Save"});
}

} // namespace
