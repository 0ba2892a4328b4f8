#pragma once

#include "objects/widgets/control.h"

#include <QPixmap>
#include <QTreeWidget>

namespace pw {

struct TTreeNode;
class TAuListView;

// The item records stay in the props; the views show them and say which one
// is selected. Each view has an icon list of its own, rebuilt from the
// records' icons, or shows another object's images by the records' indexes.

class TAuTreeView : public QTreeWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuTreeView(QWidget *parent = nullptr);
    // The record of a shown node, or null.
    TListViewItem *itemRecord(QTreeWidgetItem *item) const;
    // The rows an associated list view shows for a node: deep copies of the
    // node's list items, each linked to and captioned by the node's child at
    // its position.
    static OwnedList<TListViewItem> listViewRows(QTreeWidgetItem *node);

    // What a list row keeps of its tree node: a number never used again, so
    // that a row whose node has gone finds none.
    static void *nodeHandle(QTreeWidgetItem *node);
    static QTreeWidgetItem *liveNode(void *handle);
    static TAuTreeView *viewOf(QTreeWidgetItem *node);

    // Nodes and icons again from the records; with expand, the nodes above
    // ExpandLevels open and all others closed.
    void Rebuild(bool expand);
    void ClearItems();
    // Frees the node's records and its children's; false for a node not ours.
    bool DeleteItem(QTreeWidgetItem *node);
    // A new node with an empty record under the parent (at the top level for
    // none), shown at once; null for a parent not ours.
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent);
    // The node shows the image at that index (none for an index past the list).
    void setItemImage(QTreeWidgetItem *item, int index);
    // Each node shows the image at its record's ImageIndex.
    void UpdateItemImageIndexes();
    // The list view shows the current node's rows, then rebuilds.
    void BuildListView(TAuListView *listView);

    // The images of another object (an image list) used in place of the own
    // icons, until useOwnIcons.
    void setImageList(const QList<QPixmap> &images);
    void useOwnIcons();
    const QList<QPixmap> &ownIcons() const { return m_icons; }
    int imageIndex(QTreeWidgetItem *item) const;

protected:
    void doApply() override;

private:
    void showIcon(QTreeWidgetItem *item, int index);
    QList<QPixmap> m_icons;
    QList<QPixmap> m_images;
    bool m_foreign = false;
};

class TAuListView : public QTreeWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuListView(QWidget *parent = nullptr);
    TListViewItem *itemRecord(QTreeWidgetItem *item) const;
    // Shows rows of its own in place of the stored items (a tree view's
    // selected node) and rebuilds; its change event stays quiet meanwhile.
    void showRows(OwnedList<TListViewItem> rows);

    void Rebuild();
    void ClearItems();
    // Frees the row's record; false for a row not ours.
    bool DeleteItem(QTreeWidgetItem *row);
    // Appends a row with an empty record, shown at once.
    QTreeWidgetItem *AddItem();
    void setItemImage(QTreeWidgetItem *item, int index);
    void UpdateItemImageIndexes();
    void setImageList(const QList<QPixmap> &images);
    void useOwnIcons();
    const QList<QPixmap> &ownIcons() const { return m_icons; }
    int imageIndex(QTreeWidgetItem *item) const;

    // Selects the tree node linked to the current row; false when it has none
    // (never linked, or deleted since).
    bool selectLinkedNode();

protected:
    void doApply() override;
    void doStore() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    OwnedList<TListViewItem> *records();
    void showIcon(QTreeWidgetItem *item, int index);
    OwnedList<TListViewItem> m_rows; // shown in place of the stored items
    bool m_showingRows = false;
    QList<QPixmap> m_icons;
    QList<QPixmap> m_images;
    bool m_foreign = false;
};

} // namespace pw
