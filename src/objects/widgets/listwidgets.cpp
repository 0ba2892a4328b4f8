/*
 * Shows tree and list records from object props in QTreeWidget-based views, keeping each shown
 * item linked to its record. The tree view builds one NodeItem per TTreeNode. Each NodeItem
 * registers a serial number in a process-wide table, so a handle kept in a list record finds the
 * live node, or nothing once that node is deleted. The list view shows either its props' Items or
 * rows copied from the tree's current node through showRows; records() picks between the two, and
 * rows point to their records through Qt::UserRole. Both views build one icon per item in display
 * order, or use an image list given by setImageList, and store the chosen index under kImageRole.
 * Deleting or clearing removes the item and then the record, with signals blocked, and fires
 * OnChange once afterwards.
 */
#include "objects/widgets/listwidgets.h"

#include "common/graphics.h"
#include "methods/objectregistry.h"
#include "objects/props/listprops.h"
#include "objects/props/subrecords.h"
#include "objects/widgets/picture.h"
#include "objects/widgets/widgetutil.h"
#include "storage/streams.h"

#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace pw {

namespace {

// The custom event fired whenever either view's current item changes.
const QString kOnChange = QStringLiteral("OnChange");
// makeNode adds children only while depth is below 64. A node built at depth 64 shows no children,
// although its records stay in the props.
constexpr int kMaxDepth = 64;
// A distinct item type, so nodeItem can tell NodeItems from rows and other items before it casts.
constexpr int kNodeType = QTreeWidgetItem::UserType + 1;
// Keeps the image index apart from Qt::UserRole, which holds a row's record pointer.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr QRgb kFuchsia = 0xFFFF00FF;

// A shown tree node. It leaves the table of live nodes when it is deleted,
// whoever deletes it (the view's clear, a parent, DeleteItem).
class NodeItem : public QTreeWidgetItem
{
public:
    explicit NodeItem(TTreeNode *node);
    ~NodeItem() override;
    NodeItem(const NodeItem &) = delete;
    NodeItem &operator=(const NodeItem &) = delete;

    // Points into an OwnedList inside the props, which owns the record; the item does not.
    TTreeNode *node;
    // The value handed out as a handle. Serials only increase and are never reused, so a stale
    // handle cannot match a newer node.
    quintptr serial;
};

QHash<quintptr, NodeItem *> &liveNodes()
{
    // A function-local static, built on first use and shared by every tree view.
    static QHash<quintptr, NodeItem *> nodes;
    return nodes;
}

// Starts at 1, so serial 0, the null handle nodeHandle returns for non-nodes, never names a live
// node.
quintptr g_nextSerial = 1;

NodeItem::NodeItem(TTreeNode *n) : QTreeWidgetItem(kNodeType), node(n), serial(g_nextSerial++)
{
    liveNodes().insert(serial, this);
}

NodeItem::~NodeItem()
{
    liveNodes().remove(serial);
    // A node object a variable still holds finds nothing from now on.
    UnregisterMethodObject(static_cast<QTreeWidgetItem *>(this));
}

// A shown list row; as a node, it is forgotten as an object when it goes.
class RowItem : public QTreeWidgetItem
{
public:
    // Keeps the default item type, so nodeItem returns null for rows.
    RowItem() = default;
    ~RowItem() override { UnregisterMethodObject(static_cast<QTreeWidgetItem *>(this)); }
    RowItem(const RowItem &) = delete;
    RowItem &operator=(const RowItem &) = delete;
};

NodeItem *nodeItem(QTreeWidgetItem *item)
{
    // Any item that is not a NodeItem, including a null one, gives null.
    return item && item->type() == kNodeType ? static_cast<NodeItem *>(item) : nullptr;
}

void setRecord(QTreeWidgetItem *item, TListViewItem *record)
{
    // Stores a raw pointer into the records() list. It stays valid only while that list keeps the
    // record, which is why DeleteItem and ClearItems remove the item before the record.
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(record)));
}

TListViewItem *rowRecord(QTreeWidgetItem *item)
{
    // An item without this data gives a null pointer, since an invalid QVariant yields a default
    // void pointer.
    return item ? static_cast<TListViewItem *>(item->data(0, Qt::UserRole).value<void *>())
                : nullptr;
}

QSize iconSizeOf(qint32 width, qint32 height)
{
    return QSize(Bounded(width, 1, 256), Bounded(height, 1, 256));
}

// Fuchsia is the icon lists' transparent colour.
QPixmap withoutFuchsia(QImage &image)
{
    // Reads each scan line as 32-bit pixels, which holds because both callers build Format_ARGB32
    // images. Only exact opaque fuchsia becomes fully transparent.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == kFuchsia)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

// The icon of an item without a picture: a silver frame, the same pixmap for
// every item of a size and background.
QPixmap blankIcon(const QSize &size, QRect frame, const QColor &fill)
{
    // Rebuilds ask for the same one again and again: keep the last.
    static QSize lastSize;
    static QRect lastFrame;
    static QRgb lastFill = 0;
    static QPixmap last;
    // The last pixmap is reused only when size, frame and fill all match. The isNull check covers
    // the first call, when nothing is cached yet.
    if (!last.isNull() && size == lastSize && frame == lastFrame && fill.rgba() == lastFill)
        return last;
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    {
        QPainter painter(&image);
        painter.setPen(ToQColor(clSilver));
        // A one-pixel pen on drawRect covers width plus one pixels, so shrinking by one keeps the
        // frame inside: a 16x16 frame at 0,0 draws from 0 to 15.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    // For tree icons the fill is fuchsia, so the whole ground turns transparent; a list fill stays
    // unless it is fuchsia itself.
    last = withoutFuchsia(image);
    lastSize = size;
    lastFrame = frame;
    lastFill = fill.rgba();
    return last;
}

QPixmap pictureIcon(const QSize &size, const QRect &area, const QColor &fill,
                    const TPicture &picture)
{
    const QImage img = DecodePicture(picture, area.size());
    // A picture that cannot be decoded gives a null pixmap, and both callers then fall back to the
    // blank icon.
    if (img.isNull())
        return {};
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    {
        QPainter painter(&image);
        painter.drawImage(area, img);
    }
    return withoutFuchsia(image);
}

// Tree icons: fuchsia ground, the picture one pixel inside the edges.
QPixmap treeIcon(const QSize &size, const TPicture &picture)
{
    // For a 16x16 icon the inner rect is 1,1,14,14; std::max keeps a side of at least one for
    // icons of size 1 or 2.
    const QRect inner(1, 1, std::max(size.width() - 2, 1), std::max(size.height() - 2, 1));
    const QColor fuchsia = QColor::fromRgba(kFuchsia);
    if (!picture.isEmpty())
        if (QPixmap pixmap = pictureIcon(size, inner, fuchsia, picture); !pixmap.isNull())
            return pixmap;
    return blankIcon(size, inner, fuchsia);
}

// List icons: the view's colour, the picture over all of it.
QPixmap listIcon(const QSize &size, const QColor &fill, const TPicture *picture)
{
    const QRect all(QPoint(0, 0), size);
    if (picture)
        if (QPixmap pixmap = pictureIcon(size, all, fill, *picture); !pixmap.isNull())
            return pixmap;
    return blankIcon(size, all, fill);
}

QIcon shownIcon(const QList<QPixmap> &list, int index)
{
    // Out-of-range indexes, such as the -1 that new items get, show no icon.
    if (index < 0 || index >= list.size())
        return {};
    // Items that show the same pixmap share one icon.
    static qint64 lastKey = 0;
    static QIcon last;
    // blankIcon hands back copies of one pixmap, which share a cacheKey, so a run of blank items
    // reuses a single QIcon. Only the most recent icon is kept.
    if (list[index].cacheKey() != lastKey) {
        last = QIcon(list[index]);
        lastKey = list[index].cacheKey();
    }
    return last;
}

QTreeWidgetItem *makeNode(TTreeNode &node, int depth)
{
    auto *item = new NodeItem(&node);
    item->setText(0, node.Data.Caption);
    // Items are built detached and added as a whole batch by the caller.
    if (depth < kMaxDepth) {
        QList<QTreeWidgetItem *> children;
        children.reserve(node.Nodes.count());
        for (TTreeNode &child : node.Nodes)
            children.append(makeNode(child, depth + 1));
        item->addChildren(children);
    }
    return item;
}

void expandLevels(QTreeWidgetItem *item, int level, int levels)
{
    // With levels 0 all nodes stay closed; with 2 the top nodes and their children open.
    if (level >= levels)
        return; // closed, as every new node is
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        expandLevels(item->child(i), level + 1, levels);
}

void selectStored(QTreeWidgetItem *item)
{
    // Restores the selection saved in each record's Selected flag, at every depth.
    if (auto *n = nodeItem(item); n && n->node->Data.Selected)
        item->setSelected(true);
    for (int i = 0; i < item->childCount(); ++i)
        selectStored(item->child(i));
}

} // namespace

// --- Tree view ------------------------------------------------------------------------

TAuTreeView::TAuTreeView(QWidget *parent) : QTreeWidget(parent), TAuControl(this)
{
    resize(193, 193);
    setHeaderHidden(true);
    relayFrom(viewport());
    // Fires on every current-item change, including changes made by code.
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { fireCustomEvent(kOnChange); });
}

TListViewItem *TAuTreeView::itemRecord(QTreeWidgetItem *item) const
{
    NodeItem *n = nodeItem(item);
    return n ? &n->node->Data : nullptr;
}

void *TAuTreeView::nodeHandle(QTreeWidgetItem *node)
{
    NodeItem *n = nodeItem(node);
    // The handle is the serial, not the item's address, so it can still be checked after the node
    // is deleted.
    return n ? reinterpret_cast<void *>(n->serial) : nullptr;
}

QTreeWidgetItem *TAuTreeView::liveNode(void *handle)
{
    // Unknown or stale handles give null.
    return liveNodes().value(reinterpret_cast<quintptr>(handle), nullptr);
}

TAuTreeView *TAuTreeView::viewOf(QTreeWidgetItem *node)
{
    // qobject_cast gives null when the item lives in some other kind of QTreeWidget.
    return node ? qobject_cast<TAuTreeView *>(node->treeWidget()) : nullptr;
}

// Copies the node's list records and pairs the i-th record with the i-th child node, which gives
// its handle and caption. Records past the last child keep a null handle and their stored caption.
// A failed write or read stops the copy and returns the rows made so far.
OwnedList<TListViewItem> TAuTreeView::listViewRows(QTreeWidgetItem *node)
{
    OwnedList<TListViewItem> rows;
    NodeItem *n = nodeItem(node);
    if (!n)
        return rows;
    int position = 0;
    for (const TListViewItem &item : n->node->Data.ListViewItems) {
        // Through the stored form: icon, actions and children are copies.
        QByteArray bytes;
        OutStream out(&bytes);
        if (!WriteListItem(out, item))
            break;
        auto copy = std::make_unique<TListViewItem>();
        InStream in(bytes);
        if (!ReadListItem(in, *copy))
            break;
        copy->TreeNode = nullptr;
        if (position < node->childCount()) {
            copy->TreeNode = nodeHandle(node->child(position));
            copy->Caption = node->child(position)->text(0);
        }
        rows.append(std::move(copy));
        ++position;
    }
    return rows;
}

void TAuTreeView::doApply()
{
    auto *p = propsAs<TAuTreeViewProps>();
    if (!p)
        return;
    ApplyFont(this, p->Font);
    ApplyBackground(this, p->Color, QPalette::Base);
    setFrameShape(p->BorderStyle ? QFrame::StyledPanel : QFrame::NoFrame);
    setIconSize(iconSizeOf(p->IconWidth, p->IconHeight));
    setRootIsDecorated(p->ShowRoot || p->ShowButtons);
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    // Passing true lets applying props open nodes to ExpandLevels.
    Rebuild(true);
}

void TAuTreeView::Rebuild(bool expand)
{
    auto *p = propsAs<TAuTreeViewProps>();
    if (!p)
        return;
    // Sorting stays off while items are inserted, so the icon indexes follow record order; it is
    // turned on afterwards only for SortType 2 or 3.
    setSortingEnabled(false);
    // Deleting the NodeItems takes them out of liveNodes, so handles held by list rows resolve to
    // nothing from here on.
    clear();
    m_icons.clear();
    QList<QTreeWidgetItem *> top;
    top.reserve(p->Nodes.count());
    for (TTreeNode &node : p->Nodes)
        top.append(makeNode(node, 0));
    // The icons follow the display order over all levels, open or not.
    const QSize size = iconSizeOf(p->IconWidth, p->IconHeight);
    int index = 0;
    std::function<void(QTreeWidgetItem *)> number = [&](QTreeWidgetItem *item) {
        // The cast holds because every item here was made by makeNode.
        m_icons.append(treeIcon(size, static_cast<NodeItem *>(item)->node->Data.Icon));
        showIcon(item, index++);
        for (int i = 0; i < item->childCount(); ++i)
            number(item->child(i));
    };
    for (QTreeWidgetItem *item : std::as_const(top))
        number(item);
    addTopLevelItems(top);
    setSortingEnabled(p->SortType == 2 || p->SortType == 3);
    if (expand)
        for (QTreeWidgetItem *item : std::as_const(top))
            expandLevels(item, 0, p->ExpandLevels);
    for (QTreeWidgetItem *item : std::as_const(top))
        selectStored(item);
}

void TAuTreeView::showIcon(QTreeWidgetItem *item, int index)
{
    item->setData(0, kImageRole, index);
    // With a foreign list set, the index refers to that list rather than to the built icons.
    item->setIcon(0, shownIcon(m_foreign ? m_images : m_icons, index));
}

int TAuTreeView::imageIndex(QTreeWidgetItem *item) const
{
    // An item that never went through showIcon reads as 0, because toInt on empty data gives 0.
    return item ? item->data(0, kImageRole).toInt() : -1;
}

void TAuTreeView::ClearItems()
{
    // Blocks signals while clearing so no event fires mid-clear, then fires OnChange once if there
    // was a current item.
    QTreeWidgetItem *before = currentItem();
    {
        const QSignalBlocker quiet(this);
        clear();
    }
    if (auto *p = propsAs<TAuTreeViewProps>())
        p->Nodes.clear();
    m_icons.clear();
    if (before)
        fireCustomEvent(kOnChange);
}

bool TAuTreeView::DeleteItem(QTreeWidgetItem *item)
{
    NodeItem *n = nodeItem(item);
    auto *p = propsAs<TAuTreeViewProps>();
    // Only a node shown in this view can be deleted.
    if (!n || !p || n->treeWidget() != this)
        return false;
    NodeItem *parent = nodeItem(item->parent());
    OwnedList<TTreeNode> &siblings = parent ? parent->node->Nodes : p->Nodes;
    const TTreeNode *record = n->node;
    QTreeWidgetItem *before = currentItem();
    {
        // The change is told once the node and its records are gone.
        const QSignalBlocker quiet(this);
        // Deleting the item also deletes its child NodeItems and unregisters them. The record is
        // removed only afterwards, since the item points to it.
        delete item;
    }
    // The record is found by address, so equal-looking sibling records are never confused.
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (&siblings[i] == record) {
            siblings.take(i);
            break;
        }
    if (currentItem() != before)
        fireCustomEvent(kOnChange);
    return true;
}

QTreeWidgetItem *TAuTreeView::AddNode(QTreeWidgetItem *parent)
{
    auto *p = propsAs<TAuTreeViewProps>();
    NodeItem *under = nodeItem(parent);
    // A null parent means a top-level node; a non-null parent must be a NodeItem of this view.
    if (!p || (parent && (!under || under->treeWidget() != this)))
        return nullptr;
    OwnedList<TTreeNode> &siblings = under ? under->node->Nodes : p->Nodes;
    // The new default record is appended to the matching props list, and the item points to it.
    auto *item = new NodeItem(&siblings.append());
    showIcon(item, -1);
    if (under)
        under->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

void TAuTreeView::setItemImage(QTreeWidgetItem *item, int index)
{
    if (item && item->treeWidget() == this)
        showIcon(item, index);
}

void TAuTreeView::UpdateItemImageIndexes()
{
    // The iterator visits every item, collapsed ones too.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (NodeItem *n = nodeItem(*it))
            showIcon(n, n->node->Data.ImageIndex);
}

void TAuTreeView::BuildListView(TAuListView *listView)
{
    if (listView)
        listView->showRows(listViewRows(currentItem()));
}

void TAuTreeView::setImageList(const QList<QPixmap> &images)
{
    m_images = images;
    // Icons already shown stay until showIcon runs again, through a Rebuild or
    // UpdateItemImageIndexes.
    m_foreign = true;
}

void TAuTreeView::useOwnIcons()
{
    m_images.clear();
    m_foreign = false;
}

// --- List view ------------------------------------------------------------------------

TAuListView::TAuListView(QWidget *parent) : QTreeWidget(parent), TAuControl(this)
{
    resize(193, 193);
    setRootIsDecorated(false);
    relayFrom(viewport());
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { fireCustomEvent(kOnChange); });
}

TListViewItem *TAuListView::itemRecord(QTreeWidgetItem *item) const
{
    return rowRecord(item);
}

OwnedList<TListViewItem> *TAuListView::records()
{
    // While rows copied from a tree are shown, edits go to those copies, not to the props.
    if (m_showingRows)
        return &m_rows;
    auto *p = propsAs<TAuListViewProps>();
    return p ? &p->Items : nullptr;
}

void TAuListView::doApply()
{
    auto *p = propsAs<TAuListViewProps>();
    if (!p)
        return;
    ApplyFont(this, p->Font);
    ApplyBackground(this, p->Color, QPalette::Base);
    setFrameShape(p->BorderStyle ? QFrame::StyledPanel : QFrame::NoFrame);
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    const bool report = p->ViewStyle == 3;
    // Report style shows between 1 and 100 columns; with no columns defined there is one column
    // with an empty title.
    const int columns = report ? int(std::clamp<qsizetype>(p->Columns.size(), 1, 100)) : 1;
    setColumnCount(columns);
    QStringList titles;
    for (int i = 0; i < columns; ++i)
        titles << (i < p->Columns.size() ? p->Columns[i].Caption : QString());
    setHeaderLabels(titles);
    for (int i = 0; i < columns && i < p->Columns.size(); ++i)
        setColumnWidth(i, Bounded(p->Columns[i].Width, 0, 4000));
    setHeaderHidden(!report || !p->ShowColumnHeaders);
    // The square icon uses IconWidth only for ViewStyle 0; every other style uses 16.
    const int icon = p->ViewStyle == 0 ? Bounded(p->IconWidth, 1, 256) : 16;
    setIconSize(QSize(icon, icon));
    setSelectionBehavior(p->RowSelect ? SelectRows : SelectItems);
    // Applying props always returns the view to its props' Items, dropping any copied rows.
    m_rows.clear();
    m_showingRows = false;
    Rebuild();
}

void TAuListView::Rebuild()
{
    auto *p = propsAs<TAuListViewProps>();
    OwnedList<TListViewItem> *list = records();
    if (!p || !list)
        return;
    clear();
    m_icons.clear();
    const bool report = p->ViewStyle == 3;
    const int columns = columnCount();
    const QSize size = iconSizeOf(p->IconWidth, p->IconHeight);
    const QColor fill = ToQColor(p->Color);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(list->count());
    int index = 0;
    for (TListViewItem &record : *list) {
        auto *item = new RowItem;
        item->setText(0, record.Caption);
        if (report) {
            // Sub-item texts are split at CRLF and start at column 1: "a\r\nb" with three columns
            // puts a in column 1 and b in column 2.
            const QStringList sub = record.SubItems.split(QStringLiteral("\r\n"));
            for (int c = 1; c < columns && c - 1 < sub.size(); ++c)
                item->setText(c, sub[c - 1]);
        }
        // A row without an icon of its own shows its tree node's, while
        // that node is there.
        const TPicture *picture = record.Icon.isEmpty() ? nullptr : &record.Icon;
        // Falls back to the linked tree node's icon, but only while that node is still live.
        if (!picture)
            if (QTreeWidgetItem *node = TAuTreeView::liveNode(record.TreeNode))
                if (TAuTreeView *tree = TAuTreeView::viewOf(node))
                    if (TListViewItem *r = tree->itemRecord(node); r && !r->Icon.isEmpty())
                        picture = &r->Icon;
        // One icon per row, in row order, so the row's index points at its own icon.
        m_icons.append(listIcon(size, fill, picture));
        showIcon(item, index++);
        if (p->Checkboxes)
            item->setCheckState(0, Qt::Unchecked);
        setRecord(item, &record);
        rows.append(item);
    }
    addTopLevelItems(rows);
    // Selection is restored after the rows are added, since an item outside a view cannot be
    // selected.
    for (QTreeWidgetItem *item : std::as_const(rows))
        if (rowRecord(item)->Selected)
            item->setSelected(true);
}

void TAuListView::showIcon(QTreeWidgetItem *item, int index)
{
    item->setData(0, kImageRole, index);
    item->setIcon(0, shownIcon(m_foreign ? m_images : m_icons, index));
}

int TAuListView::imageIndex(QTreeWidgetItem *item) const
{
    return item ? item->data(0, kImageRole).toInt() : -1;
}

void TAuListView::showRows(OwnedList<TListViewItem> rows)
{
    const QSignalBlocker quiet(this);
    clear();
    // The view is cleared before the old rows are replaced, so no item is left pointing at a
    // record being destroyed.
    m_rows = std::move(rows);
    m_showingRows = true;
    Rebuild();
}

void TAuListView::ClearItems()
{
    QTreeWidgetItem *before = currentItem();
    {
        const QSignalBlocker quiet(this);
        clear();
    }
    if (OwnedList<TListViewItem> *list = records())
        list->clear();
    m_icons.clear();
    if (before)
        fireCustomEvent(kOnChange);
}

bool TAuListView::DeleteItem(QTreeWidgetItem *row)
{
    OwnedList<TListViewItem> *list = records();
    TListViewItem *record = rowRecord(row);
    // Only a row of this view that carries a record can be deleted.
    if (!list || !record || row->treeWidget() != this)
        return false;
    QTreeWidgetItem *before = currentItem();
    {
        const QSignalBlocker quiet(this);
        delete row;
    }
    for (std::size_t i = 0; i < list->size(); ++i)
        if (&(*list)[i] == record) {
            list->take(i);
            break;
        }
    if (currentItem() != before)
        fireCustomEvent(kOnChange);
    return true;
}

QTreeWidgetItem *TAuListView::AddItem()
{
    OwnedList<TListViewItem> *list = records();
    if (!list)
        return nullptr;
    auto *item = new RowItem;
    // The record goes into whichever list records() chooses, so while copied rows are shown it is
    // added to them.
    setRecord(item, &list->append());
    showIcon(item, -1);
    if (auto *p = propsAs<TAuListViewProps>(); p && p->Checkboxes)
        item->setCheckState(0, Qt::Unchecked);
    addTopLevelItem(item);
    return item;
}

void TAuListView::setItemImage(QTreeWidgetItem *item, int index)
{
    if (item && item->treeWidget() == this)
        showIcon(item, index);
}

void TAuListView::UpdateItemImageIndexes()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (TListViewItem *record = rowRecord(topLevelItem(i)))
            showIcon(topLevelItem(i), record->ImageIndex);
}

void TAuListView::setImageList(const QList<QPixmap> &images)
{
    m_images = images;
    m_foreign = true;
}

void TAuListView::useOwnIcons()
{
    m_images.clear();
    m_foreign = false;
}

bool TAuListView::selectLinkedNode()
{
    const TListViewItem *record = rowRecord(currentItem());
    QTreeWidgetItem *node = record ? TAuTreeView::liveNode(record->TreeNode) : nullptr;
    TAuTreeView *tree = TAuTreeView::viewOf(node);
    if (!tree)
        return false;
    // The tree's change may fill this view again: nothing here is used after.
    tree->setCurrentItem(node);
    return true;
}

void TAuListView::keyPressEvent(QKeyEvent *event)
{
    // The base class handles the key first; the linked node is then looked up from the current
    // row.
    QTreeWidget::keyPressEvent(event);
    const int key = event->key();
    // Only outside design mode.
    if (!designMode() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space))
        selectLinkedNode();
}

void TAuListView::doStore()
{
    // Copied rows are not stored; only the props' Items keep a selection.
    if (m_showingRows)
        return;
    // The selection the user made is the records' Selected flag.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        if (TListViewItem *record = rowRecord(item))
            record->Selected = item->isSelected();
    }
}

} // namespace pw
