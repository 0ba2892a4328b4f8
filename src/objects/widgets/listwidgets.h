#pragma once

#include "objects/widgets/control.h"

#include <QTreeWidget>

namespace pw {

// The item records stay in the props; the views show them and say which one
// is selected.

class TAuTreeView : public QTreeWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuTreeView(QWidget *parent = nullptr);
    // The record of a shown node, or null.
    TListViewItem *itemRecord(QTreeWidgetItem *item) const;
    // The rows an associated list view shows for a node: deep copies of the
    // node's list items, each captioned by the node's child at its position.
    static OwnedList<TListViewItem> listViewRows(QTreeWidgetItem *node);

protected:
    void doApply() override;
};

class TAuListView : public QTreeWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuListView(QWidget *parent = nullptr);
    TListViewItem *itemRecord(QTreeWidgetItem *item) const;
    // Shows rows of its own in place of the stored items (a tree view's
    // selected node); its change event stays quiet meanwhile.
    void showRows(OwnedList<TListViewItem> rows);

protected:
    void doApply() override;
    void doStore() override;

private:
    void fillRows(OwnedList<TListViewItem> &records);
    OwnedList<TListViewItem> m_rows; // shown in place of the stored items
};

} // namespace pw
