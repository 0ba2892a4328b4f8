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

protected:
    void doApply() override;
};

class TAuListView : public QTreeWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuListView(QWidget *parent = nullptr);
    TListViewItem *itemRecord(QTreeWidgetItem *item) const;

protected:
    void doApply() override;
    void doStore() override;
};

} // namespace pw
