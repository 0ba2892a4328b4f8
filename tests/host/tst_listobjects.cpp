// List and tree views, image lists with their tray icon, timers and variable
// lists as page objects.
#include "host/objectfactory.h"
#include "methods/objectregistry.h"
#include "methods/variablelist.h"
#include "objects/props/containerprops.h"
#include "objects/props/listprops.h"
#include "objects/props/subrecords.h"
#include "objects/widgets/containers.h"
#include "objects/widgets/imagelist.h"
#include "objects/widgets/listwidgets.h"
#include "objects/widgets/variablelistobject.h"
#include "storage/streams.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace pw;

namespace {

QByteArray bmpOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

TPicture solid(QColor color)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    return {QStringLiteral("TBitmap"), bmpOf(image)};
}

TTreeNode &addNode(OwnedList<TTreeNode> &list, const QString &caption)
{
    TTreeNode &node = list.append();
    node.Data.Caption = caption;
    return node;
}

TListViewItem &addRow(OwnedList<TListViewItem> &list, const QString &caption)
{
    TListViewItem &row = list.append();
    row.Caption = caption;
    return row;
}

// A page of objects built by the factory, outside the designer.
struct Page
{
    QWidget panel;
    ObjectFactory factory;
    OwnedList<TAuObject> objects;

    template <class P> P &add(TObjectType type, const QString &name)
    {
        TAuObject &o = objects.append();
        o.ObjectType = type;
        o.ObjectName = name;
        o.Width = 193;
        o.Height = 193;
        auto props = std::make_unique<P>();
        P &p = *props;
        o.Properties = std::move(props);
        return p;
    }
    template <class W> W *build(int index)
    {
        TAuObject &o = objects[std::size_t(index)];
        EXPECT_TRUE(factory.createControl(o, &panel));
        return qobject_cast<W *>(o.ObjectControl.data());
    }
};

// Root "A" (children "A1", "A2"; A1 has "A1a"), root "B". A carries three
// list rows for its two children.
void fillTree(TAuTreeViewProps &p)
{
    TTreeNode &a = addNode(p.Nodes, "A");
    TTreeNode &a1 = addNode(a.Nodes, "A1");
    a1.Data.Icon = solid(Qt::blue);
    addNode(a1.Nodes, "A1a");
    addNode(a.Nodes, "A2");
    addNode(p.Nodes, "B");
    TListViewItem &r0 = addRow(a.Data.ListViewItems, "row0");
    r0.ObjectItemActions.OnSelectActions.Actions.append();
    addRow(a.Data.ListViewItems, "row1").Icon = solid(Qt::red);
    addRow(a.Data.ListViewItems, "row2");
}

QRgb centre(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

TEST(TreeView, RebuildNumbersIconsInDisplayOrderAndExpandsByLevel)
{
    struct Case
    {
        int levels;
        bool aOpen, a1Open;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        Page page;
        auto &p = page.add<TAuTreeViewProps>(otTreeView, "Tree");
        fillTree(p);
        p.ExpandLevels = c.levels;
        auto *tree = page.build<TAuTreeView>(0);
        ASSERT_TRUE(tree);
        QTreeWidgetItem *a = tree->topLevelItem(0);
        EXPECT_EQ(a->isExpanded(), c.aOpen) << c.levels;
        EXPECT_EQ(a->child(0)->isExpanded(), c.a1Open) << c.levels;
        EXPECT_EQ(tree->topLevelItem(1)->isExpanded(), c.aOpen); // a leaf, but below the levels
        // A, A1, A1a, A2, B: one icon each, numbered in display order.
        ASSERT_EQ(tree->ownIcons().size(), 5);
        EXPECT_EQ(tree->imageIndex(a->child(0)->child(0)), 2);
        EXPECT_EQ(tree->imageIndex(tree->topLevelItem(1)), 4);
        // A1's blue picture sits one pixel inside fuchsia made transparent.
        const QImage icon = tree->ownIcons()[1].toImage();
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(QColor(icon.pixel(9, 9)), QColor(Qt::blue));
        // Without a picture: a silver frame, transparent inside.
        const QImage blank = tree->ownIcons()[0].toImage();
        EXPECT_EQ(QColor(blank.pixel(1, 1)), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(qAlpha(blank.pixel(9, 9)), 0);
    }
}

TEST(TreeView, BuildListViewCopiesRowsAndLinksThemToTheChildren)
{
    Page page;
    auto &tp = page.add<TAuTreeViewProps>(otTreeView, "Tree");
    fillTree(tp);
    page.add<TAuListViewProps>(otListView, "List");
    auto *tree = page.build<TAuTreeView>(0);
    auto *list = page.build<TAuListView>(1);
    ASSERT_TRUE(tree && list);
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->BuildListView(list);

    // Three rows for two children: the third keeps its caption, unlinked.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QStringList captions;
    for (int i = 0; i < 3; ++i)
        captions << list->topLevelItem(i)->text(0);
    EXPECT_EQ(captions, QStringList({"A1", "A2", "row2"}));
    EXPECT_EQ(TAuTreeView::liveNode(list->itemRecord(list->topLevelItem(0))->TreeNode),
              tree->topLevelItem(0)->child(0));
    EXPECT_EQ(list->itemRecord(list->topLevelItem(2))->TreeNode, nullptr);
    // Deep copies: the rows own their actions; the node's stay as they were.
    TListViewItem *row0 = list->itemRecord(list->topLevelItem(0));
    ASSERT_NE(row0, &tp.Nodes[0].Data.ListViewItems[0]);
    EXPECT_EQ(row0->ObjectItemActions.OnSelectActions.Actions.count(), 1);
    row0->ObjectItemActions.OnSelectActions.Actions.clear();
    EXPECT_EQ(tp.Nodes[0].Data.ListViewItems[0].ObjectItemActions.OnSelectActions.Actions.count(),
              1);

    // Icons: the row's own, else the linked node's, else a silver frame.
    ASSERT_EQ(list->ownIcons().size(), 3);
    EXPECT_EQ(QColor(centre(list->ownIcons()[0])), QColor(Qt::blue)); // node A1's
    EXPECT_EQ(QColor(centre(list->ownIcons()[1])), QColor(Qt::red));  // its own
    EXPECT_EQ(QColor(list->ownIcons()[2].toImage().pixel(0, 0)), QColor(0xC0, 0xC0, 0xC0));

    // Enter on a linked row opens its node; the stored items stay untouched.
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(1));
}

// A row whose tree node is freed (by DeleteItem, ClearItems or a rebuild)
// reads as having none: rebuilding and opening it touch no freed node.
TEST(TreeView, RowsOutliveTheirNodesSafely)
{
    enum Free
    {
        DeleteChild,
        DeleteParent,
        ClearAll,
        RebuildTree
    };
    for (Free how : {DeleteChild, DeleteParent, ClearAll, RebuildTree}) {
        Page page;
        auto &tp = page.add<TAuTreeViewProps>(otTreeView, "Tree");
        fillTree(tp);
        page.add<TAuListViewProps>(otListView, "List");
        auto *tree = page.build<TAuTreeView>(0);
        auto *list = page.build<TAuListView>(1);
        tree->setCurrentItem(tree->topLevelItem(0));
        tree->BuildListView(list);
        QTreeWidgetItem *a = tree->topLevelItem(0);
        switch (how) {
        case DeleteChild:
            ASSERT_TRUE(tree->DeleteItem(a->child(0)));
            ASSERT_EQ(tp.Nodes[0].Nodes.count(), 1);
            EXPECT_EQ(tp.Nodes[0].Nodes[0].Data.Caption, "A2");
            break;
        case DeleteParent:
            ASSERT_TRUE(tree->DeleteItem(a));
            EXPECT_EQ(tp.Nodes.count(), 1);
            break;
        case ClearAll:
            tree->ClearItems();
            EXPECT_TRUE(tp.Nodes.isEmpty());
            EXPECT_TRUE(tree->ownIcons().isEmpty());
            break;
        case RebuildTree:
            tree->Rebuild(true);
            break;
        }
        const TListViewItem *row0 = list->itemRecord(list->topLevelItem(0));
        EXPECT_EQ(TAuTreeView::liveNode(row0->TreeNode), nullptr) << how;
        list->Rebuild();
        list->setCurrentItem(list->topLevelItem(0));
        EXPECT_FALSE(list->selectLinkedNode()) << how;
    }
    // A node of another view is not deleted by this one.
    Page page;
    fillTree(page.add<TAuTreeViewProps>(otTreeView, "T1"));
    fillTree(page.add<TAuTreeViewProps>(otTreeView, "T2"));
    auto *t1 = page.build<TAuTreeView>(0);
    auto *t2 = page.build<TAuTreeView>(1);
    EXPECT_FALSE(t1->DeleteItem(t2->topLevelItem(0)));
    EXPECT_FALSE(t1->DeleteItem(nullptr));
    EXPECT_EQ(t2->topLevelItemCount(), 2);
}

TEST(ListView, DeleteAndClearFreeTheRecords)
{
    Page page;
    auto &p = page.add<TAuListViewProps>(otListView, "List");
    for (const char *c : {"a", "b", "c"})
        addRow(p.Items, c);
    auto *list = page.build<TAuListView>(0);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    ASSERT_TRUE(list->DeleteItem(list->topLevelItem(1)));
    ASSERT_EQ(p.Items.count(), 2);
    EXPECT_EQ(p.Items[1].Caption, "c");
    EXPECT_EQ(list->itemRecord(list->topLevelItem(1)), &p.Items[1]);
    EXPECT_FALSE(list->DeleteItem(nullptr));
    list->ClearItems();
    EXPECT_TRUE(p.Items.isEmpty());
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(list->ownIcons().isEmpty());
}

TEST(ImageList, TransparentColourAndForeignIndexes)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(0, 128, 0));
    Page page;
    auto &ip = page.add<TAuImageListProps>(otImageList, "Images");
    ip.Images = {bmpOf(image), QByteArray("not a bitmap"), bmpOf(image)};
    auto &lp = page.add<TAuListViewProps>(otListView, "List");
    lp.ImageListName = "Images";
    addRow(lp.Items, "x").ImageIndex = 2;
    addRow(lp.Items, "y").ImageIndex = 7;
    auto *images = page.build<TAuImageList>(0);
    auto *list = page.build<TAuListView>(1);
    ASSERT_TRUE(images && list);
    // A damaged image keeps its place, so the others keep their indexes.
    ASSERT_EQ(images->images().size(), 3);
    EXPECT_TRUE(images->images()[1].isNull());
    const QImage decoded = images->images()[0].toImage();
    EXPECT_EQ(qAlpha(decoded.pixel(0, 0)), 0); // clWhite is transparent
    EXPECT_EQ(QColor(decoded.pixel(1, 0)), QColor(0, 128, 0));

    list->setImageList(images->images());
    list->UpdateItemImageIndexes();
    EXPECT_EQ(list->imageIndex(list->topLevelItem(0)), 2);
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(list->topLevelItem(1)->icon(0).isNull()); // past the list
}

TEST(ImageList, TraySettingsAreStoredWithoutATrayHost)
{
    QApplication::setApplicationDisplayName("Tray App");
    Page page;
    auto &p = page.add<TAuImageListProps>(otImageList, "Images");
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    p.Images = {bmpOf(image), bmpOf(image)};
    auto *images = page.build<TAuImageList>(0);
    ASSERT_TRUE(images);
    struct Case
    {
        int interval, stored;
    };
    for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{250, 250}}) {
        images->TraySetAnimateInterval(c.interval);
        EXPECT_EQ(p.Tray_AnimateInterval, c.stored);
    }
    EXPECT_EQ(images->balloonTitle(), "Tray App");
    EXPECT_EQ(images->balloonHint(), "Tray App");
    images->TraySetBalloonTitle("Title");
    EXPECT_EQ(images->balloonTitle(), "Title");

    // Visible or not, with or without a notification area: no error.
    images->TraySetIconIndex(9); // stored, not shown
    EXPECT_EQ(p.Tray_IconIndex, 9);
    images->TraySetVisible(true);
    ASSERT_TRUE(images->trayIcon());
    EXPECT_EQ(images->shownIndex(), 0);
    images->TraySetIconIndex(1);
    EXPECT_EQ(images->shownIndex(), 1);
    images->TrayShowBalloonHint();
    images->TraySetVisible(false);
    EXPECT_EQ(images->trayIcon(), nullptr);
    EXPECT_FALSE(p.Tray_Visible);
}

// The list the methods reach through the object is the object's own, and
// the file operations keep the file and the list when they fail.
TEST(VariableListObject, MethodsFindTheObjectsListAndFailuresKeepData)
{
    Page page;
    page.add<TAuVariableListProps>(otVariableList, "Vars");
    auto *object = page.build<TAuVariableList>(0);
    ASSERT_TRUE(object);
    void *identity = page.objects[0].ObjectControl.data();
    auto *list =
        static_cast<TSubVariableList *>(FindMethodObject(identity, MethodObjectKind::VariableList));
    ASSERT_EQ(list, &object->VariableList());

    TVariable value;
    value.VarType = vtString;
    value.StringValue = "kept";
    list->Add(value);
    QTemporaryDir dir;
    const QString file = dir.filePath("v.pwv");
    ASSERT_TRUE(list->SaveToFile(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    f.close();

    // A file of another kind: false, the list as it was.
    QFile other(dir.filePath("other"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("PK\x03\x04 not a list");
    other.close();
    EXPECT_FALSE(list->LoadFromFile(other.fileName()));
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->Variables[0].StringValue, "kept");
    // A save that cannot finish leaves the old file whole.
    EXPECT_FALSE(list->SaveToFile(dir.filePath("v.pwv/inside")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), saved);

    delete object;
    EXPECT_EQ(FindMethodObject(identity, MethodObjectKind::VariableList), nullptr);
}

// A tick whose list waits (a message box) lets the next ticks go instead of
// running the list inside itself.
TEST(Timer, ATickDoesNotReenterItsList)
{
    struct Sink : ObjectEventSink
    {
        int running = 0, deepest = 0, ticks = 0;
        void objectEvent(TAuObject &, EventKind, const QPoint &) override {}
        void objectCustomEvent(TAuObject &, const QString &) override
        {
            ++ticks;
            deepest = std::max(deepest, ++running);
            if (ticks == 1) {
                QEventLoop wait;
                QTimer::singleShot(200, &wait, &QEventLoop::quit);
                wait.exec();
            }
            --running;
        }
    } sink;
    QWidget panel;
    ObjectFactory factory(&sink);
    TAuObject o;
    o.ObjectType = otTimer;
    o.ObjectName = "Timer1";
    auto props = std::make_unique<TAuTimerProps>();
    props->Interval = 10;
    o.Properties = std::move(props);
    ASSERT_TRUE(factory.createControl(o, &panel));
    PW_WAIT_UNTIL(sink.ticks >= 3);
    EXPECT_EQ(sink.deepest, 1);
    delete o.ObjectControl.data();
}

} // namespace

namespace {

// The viewer libraries come with their modules: a page of other objects, the
// list objects among them, maps none of them.
TEST(ViewerLibraries, APageWithoutViewersLoadsNoneOfThem)
{
    Page page;
    fillTree(page.add<TAuTreeViewProps>(otTreeView, "Tree"));
    page.add<TAuListViewProps>(otListView, "List");
    page.add<TAuImageListProps>(otImageList, "Images");
    page.add<TAuTimerProps>(otTimer, "Timer");
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(page.build<QWidget>(i));
    page.panel.show();
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this system does not list a process's libraries";
    const QByteArray mapped = maps.readAll();
    for (const char *library : {"libQt6WebEngine", "libQt6Pdf", "libQt6Multimedia"})
        EXPECT_FALSE(mapped.contains(library)) << library;
}

} // namespace
