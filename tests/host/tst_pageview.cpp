// The page view on its own, as the design surface and the preview use it:
// the panel and its objects in the scroll box, the menu, the status bar.

#include "host/pageview.h"
#include "objects/props/objectcodec.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace pw;

namespace {

class NoEvents : public ObjectEventSink
{
public:
    void objectEvent(TAuObject &, EventKind, const QPoint &) override {}
    void objectCustomEvent(TAuObject &, const QString &) override {}
};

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
    EXPECT_EQ(panel.ObjectName, "PagePanel");
    EXPECT_EQ(view.scrollBox()->widget(), panelWidget);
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
    view.buildMenu(page.MainMenu, [&](TMenuItemData &item) { triggered << item.Caption; });
    ASSERT_EQ(view.menuBar()->actions().size(), 1);
    QMenu *fileMenu = view.menuBar()->actions().first()->menu();
    ASSERT_TRUE(fileMenu);
    ASSERT_EQ(fileMenu->actions().size(), 1);
    fileMenu->actions().first()->trigger();
    EXPECT_EQ(triggered, QStringList{"Open"});

    view.buildStatusBar(page);
    EXPECT_TRUE(view.statusBar()->isHidden()) << "no panels, no status bar";
    for (const char *text : {"one", "two"})
        page.StatusPanels.append().Text = QString::fromLatin1(text);
    view.buildStatusBar(page);
    view.setStatusPanelText(1, QStringLiteral("changed"));
    view.setStatusPanelText(5, QStringLiteral("ignored"));
    QStringList texts;
    for (const QLabel *label : view.statusBar()->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{"one", "changed"}));
}

} // namespace
