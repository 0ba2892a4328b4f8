// The item lists of list and combo boxes, the list and tree views, and their
// items and nodes as objects (the ListItem and TreeNode families).

#include "engine/variables.h"
#include "methods/objectregistry.h"
#include "objects/props/dataawareprops.h"
#include "objects/widgets/dataawarewidgets.h"
#include "objects/widgets/inputwidgets.h"
#include "objects/widgets/listwidgets.h"
#include "objects/widgets/methods/widgetmethods_p.h"

#include <QTreeWidgetItemIterator>

namespace pw::widgetmethods {

namespace {

// Skips disabled, hidden or NoFocus widgets, so SetFocus on such a control does nothing.
void focus(QWidget &w)
{
    if (w.isEnabled() && w.isVisible() && w.focusPolicy() != Qt::NoFocus)
        w.setFocus(Qt::OtherFocusReason);
}

// --- Items lists ----------------------------------------------------------------------

QStringList itemsOf(TAuControl &control)
{
    // Reads the items from whichever kind the control is: a list widget, a combo box, or the radio
    // group's stored props; any other control yields an empty list.
    QStringList items;
    if (auto *list = dynamic_cast<QListWidget *>(&control)) {
        for (int i = 0; i < list->count(); ++i)
            items.append(list->item(i)->text());
    } else if (auto *combo = dynamic_cast<QComboBox *>(&control)) {
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
    } else if (auto *p = control.propsAs<TAuDBRadioGroupProps>()) {
        items = p->Items;
    }
    return items;
}

// Counts the same sources in the same order as itemsOf, so an index below this count is valid for
// itemsOf; other controls count 0, which makes every index check below fail.
int itemCount(TAuControl &control)
{
    if (auto *list = dynamic_cast<QListWidget *>(&control))
        return list->count();
    if (auto *combo = dynamic_cast<QComboBox *>(&control))
        return combo->count();
    if (auto *p = control.propsAs<TAuDBRadioGroupProps>())
        return int(p->Items.size());
    return 0;
}

// The radio group builds its buttons from the props.
template <class Change> void changeRadioItems(TAuControl &control, Change change)
{
    // Only a control with radio group props is edited; for any other the change is dropped.
    if (auto *p = control.propsAs<TAuDBRadioGroupProps>()) {
        // The widget's state goes into the props first and the change lands between the two steps,
        // so applyProps rebuilds the buttons from props that hold both.
        control.storeProps();
        change(p->Items);
        control.applyProps();
    }
}

// Replaces the whole list, clearing first so no old item survives; anything that is neither a list
// nor a combo box falls to the radio path.
void setItems(TAuControl &control, const QStringList &items)
{
    if (auto *list = dynamic_cast<QListWidget *>(&control)) {
        list->clear();
        list->addItems(items);
    } else if (auto *combo = dynamic_cast<QComboBox *>(&control)) {
        combo->clear();
        combo->addItems(items);
    } else {
        changeRadioItems(control, [&](QStringList &stored) { stored = items; });
    }
}

void addItem(TAuControl &control, const QString &item)
{
    if (auto *list = dynamic_cast<QListWidget *>(&control))
        list->addItem(item);
    else if (auto *combo = dynamic_cast<QComboBox *>(&control))
        combo->addItem(item);
    else
        changeRadioItems(control, [&](QStringList &stored) { stored.append(item); });
}

// takeItem detaches the item and leaves it to the caller, so it is deleted here; callers check the
// index range first.
void deleteItem(TAuControl &control, int index)
{
    if (auto *list = dynamic_cast<QListWidget *>(&control))
        delete list->takeItem(index);
    else if (auto *combo = dynamic_cast<QComboBox *>(&control))
        combo->removeItem(index);
    else
        changeRadioItems(control, [&](QStringList &stored) { stored.removeAt(index); });
}

// Registers one set of item-list methods for a family; W is the class the call must run on, and
// each body sees it as TAuControl so the helpers above pick the kind at run time.
template <class W> void addItemsLists(MethodCatalog &catalog, int family)
{
    addAs<W, TAuControl>(catalog, family, "SetItemsText", [](MethodContext &c, TAuControl &w) {
        QString text;
        // The text goes through ArgumentLines and the result replaces all items; an unreadable
        // argument leaves them as they were.
        if (c.readString(0, text))
            setItems(w, ArgumentLines(text));
    });
    addAs<W, TAuControl>(catalog, family, "GetItemsText", [](MethodContext &c, TAuControl &w) {
        QString text;
        // Every item, the last included, is followed by CR LF: items a and b give "a\r\nb\r\n", no
        // items an empty string.
        for (const QString &item : itemsOf(w))
            text += item + QStringLiteral("\r\n");
        c.writeString(0, text);
    });
    addAs<W, TAuControl>(catalog, family, "GetItemCount",
                         [](MethodContext &c, TAuControl &w) { c.writeInteger(0, itemCount(w)); });
    addAs<W, TAuControl>(catalog, family, "GetItem", [](MethodContext &c, TAuControl &w) {
        qint32 index = 0;
        // Argument 0 must be a variable to receive the item and argument 1 the index; with 3
        // items, index 3 or -1 returns without writing.
        if (!c.variable(0) || !c.readInteger(1, index) || index < 0 || index >= itemCount(w))
            return;
        c.writeString(0, itemsOf(w)[index]);
    });
    addAs<W, TAuControl>(catalog, family, "AddItem", [](MethodContext &c, TAuControl &w) {
        QString item;
        if (c.readString(0, item))
            addItem(w, item);
    });
    addAs<W, TAuControl>(catalog, family, "DeleteItem", [](MethodContext &c, TAuControl &w) {
        qint32 index = 0;
        // Out-of-range indices are ignored, so deleteItem never sees one.
        if (c.readInteger(0, index) && index >= 0 && index < itemCount(w))
            deleteItem(w, index);
    });
    // Clearing is setting an empty list, which for the radio group also rebuilds its buttons.
    addAs<W, TAuControl>(catalog, family, "ClearItems",
                         [](MethodContext &, TAuControl &w) { setItems(w, {}); });
}

void addListBoxes(MethodCatalog &catalog)
{
    addAs<TAuListBox, QListWidget>(catalog, otListBox, "GetText",
                                   [](MethodContext &c, QListWidget &l) {
                                       QListWidgetItem *item = l.currentItem();
                                       // No current item gives an empty string.
                                       c.writeString(0, item ? item->text() : QString());
                                   });
    addAs<TAuListBox, QListWidget>(
        catalog, otListBox, "SetItemIndex", [](MethodContext &c, QListWidget &l) {
            qint32 index = 0;
            // -1 is accepted as no current row; with 4 rows, -1 to 3 are taken, while 4 or -2
            // leave the row as it was.
            if (!c.readInteger(0, index) || index < -1 || index >= l.count())
                return;
            l.setCurrentRow(index);
            // Besides dropping the current row, the selection is cleared so no item stays
            // highlighted.
            if (index < 0)
                l.clearSelection();
        });
    addAs<TAuListBox, QListWidget>(
        catalog, otListBox, "GetItemIndex",
        [](MethodContext &c, QListWidget &l) { c.writeInteger(0, l.currentRow()); });
    addAs<TAuListBox, QListWidget>(catalog, otListBox, "SetFocus",
                                   [](MethodContext &, QListWidget &l) { focus(l); });
    addItemsLists<TAuListBox>(catalog, otListBox);

    addAs<TAuComboBox, QComboBox>(catalog, otComboBox, "SetText",
                                  [](MethodContext &c, QComboBox &b) {
                                      QString s;
                                      if (!c.readString(0, s))
                                          return;
                                      // An editable box takes any text; a fixed one selects the
                                      // matching item, and for unknown text findText gives -1,
                                      // which leaves no item selected.
                                      if (b.isEditable())
                                          b.setEditText(s);
                                      else
                                          b.setCurrentIndex(b.findText(s));
                                  });
    addAs<TAuComboBox, QComboBox>(
        catalog, otComboBox, "GetText",
        [](MethodContext &c, QComboBox &b) { c.writeString(0, b.currentText()); });
    addAs<TAuComboBox, QComboBox>(
        catalog, otComboBox, "SetItemIndex", [](MethodContext &c, QComboBox &b) {
            qint32 index = 0;
            // Same range rule as the list box: -1 clears the selection, anything past the last
            // item is ignored.
            if (c.readInteger(0, index) && index >= -1 && index < b.count())
                b.setCurrentIndex(index);
        });
    addAs<TAuComboBox, QComboBox>(
        catalog, otComboBox, "GetItemIndex",
        [](MethodContext &c, QComboBox &b) { c.writeInteger(0, b.currentIndex()); });
    addAs<TAuComboBox, QComboBox>(catalog, otComboBox, "SetFocus",
                                  [](MethodContext &, QComboBox &b) { focus(b); });
    addItemsLists<TAuComboBox>(catalog, otComboBox);

    // The data-aware lists and the radio group get only the item-list methods, no text, index or
    // focus methods.
    addItemsLists<TAuDBListBox>(catalog, otDBListBox);
    addItemsLists<TAuDBComboBox>(catalog, otDBComboBox);
    addItemsLists<TAuDBRadioGroup>(catalog, otDBRadioGroup);
}

// --- Views ----------------------------------------------------------------------------

// Hands out a node or row as an object owned by its view: the view's clear
// and its own deletion make it stale.
void writeItemObject(MethodContext &c, int i, QTreeWidgetItem *item, MethodObjectKind kind)
{
    // Only an item still attached to a tree is registered, owned by that tree so its Clear can
    // drop it; a null or detached item is written without registration.
    if (item && item->treeWidget())
        RegisterMethodObject(item, kind, item, static_cast<QObject *>(item->treeWidget()));
    c.writeObject(i, item);
}

QTreeWidgetItem *nodeAt(QTreeWidget &tree, int index)
{
    // A negative index finds nothing.
    if (index < 0)
        return nullptr;
    // Nodes are numbered in the iterator's pre-order over all levels: with A holding child A1,
    // then B, index 0 is A, 1 is A1 and 2 is B.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if (index-- == 0)
            return *it;
    return nullptr;
}

int nodeCount(QTreeWidget &tree)
{
    int count = 0;
    // Counts every node at every level, matching the indices nodeAt accepts.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++count;
    return count;
}

void addViews(MethodCatalog &catalog)
{
    add<TAuTreeView>(catalog, otTreeView, "GetSelectedName", [](MethodContext &c, TAuTreeView &t) {
        // A missing current item or record gives an empty name.
        const TListViewItem *record = t.itemRecord(t.currentItem());
        c.writeString(0, record ? record->Name : QString());
    });
    add<TAuTreeView>(catalog, otTreeView, "GetSelected", [](MethodContext &c, TAuTreeView &t) {
        writeItemObject(c, 0, t.currentItem(), MethodObjectKind::TreeNode);
    });
    add<TAuTreeView>(catalog, otTreeView, "GetCount",
                     [](MethodContext &c, TAuTreeView &t) { c.writeInteger(0, nodeCount(t)); });
    add<TAuTreeView>(catalog, otTreeView, "GetNode", [](MethodContext &c, TAuTreeView &t) {
        qint32 index = 0;
        // The node goes to argument 1; an index past the last node writes a null object.
        if (c.readInteger(0, index))
            writeItemObject(c, 1, nodeAt(t, index), MethodObjectKind::TreeNode);
    });
    add<TAuTreeView>(catalog, otTreeView, "AddNode", [](MethodContext &c, TAuTreeView &t) {
        void *object = nullptr;
        QTreeWidgetItem *parent = nullptr;
        // With argument 0 absent the node is added at the top level.
        if (c.present(0)) {
            if (!c.readObject(0, object))
                return;
            // Only a node of this tree; another tree's node adds nothing.
            parent = static_cast<QTreeWidgetItem *>(FindOwnedMethodObject(
                object, MethodObjectKind::TreeNode, static_cast<QObject *>(&t)));
            // A null object also means the top level; a non-null object that is not a node of this
            // tree stops the call.
            if (object && !parent)
                return;
        }
        // Argument 1 receives the new node only when AddNode made one.
        if (QTreeWidgetItem *node = t.AddNode(parent))
            writeItemObject(c, 1, node, MethodObjectKind::TreeNode);
    });
    add<TAuTreeView>(catalog, otTreeView, "DeleteNode", [](MethodContext &c, TAuTreeView &t) {
        qint32 index = 0;
        // Uses the same all-level numbering as GetNode.
        if (c.readInteger(0, index))
            if (QTreeWidgetItem *node = nodeAt(t, index))
                t.DeleteItem(node);
    });
    add<TAuTreeView>(catalog, otTreeView, "Clear", [](MethodContext &, TAuTreeView &t) {
        // Items go first, then every object registered as owned by this tree is dropped, so node
        // objects handed out earlier no longer resolve.
        t.ClearItems();
        UnregisterMethodObjectsOf(static_cast<QObject *>(&t));
    });

    add<TAuListView>(catalog, otListView, "GetSelectedName", [](MethodContext &c, TAuListView &l) {
        const TListViewItem *record = l.itemRecord(l.currentItem());
        c.writeString(0, record ? record->Name : QString());
    });
    add<TAuListView>(catalog, otListView, "GetSelected", [](MethodContext &c, TAuListView &l) {
        writeItemObject(c, 0, l.currentItem(), MethodObjectKind::ListItem);
    });
    add<TAuListView>(catalog, otListView, "GetCount", [](MethodContext &c, TAuListView &l) {
        // Only top-level rows count, so list view indices are row numbers, unlike the tree's
        // all-level count.
        c.writeInteger(0, l.topLevelItemCount());
    });
    add<TAuListView>(catalog, otListView, "GetItem", [](MethodContext &c, TAuListView &l) {
        qint32 index = 0;
        // topLevelItem gives null for an index out of range, which is written as a null object.
        if (c.readInteger(0, index))
            writeItemObject(c, 1, l.topLevelItem(index), MethodObjectKind::ListItem);
    });
    add<TAuListView>(catalog, otListView, "AddItem", [](MethodContext &c, TAuListView &l) {
        // The new row goes to argument 0, not 1 as in the tree's AddNode, since AddItem takes no
        // parent.
        if (QTreeWidgetItem *row = l.AddItem())
            writeItemObject(c, 0, row, MethodObjectKind::ListItem);
    });
    add<TAuListView>(catalog, otListView, "DeleteItem", [](MethodContext &c, TAuListView &l) {
        qint32 index = 0;
        if (c.readInteger(0, index))
            if (QTreeWidgetItem *row = l.topLevelItem(index))
                l.DeleteItem(row);
    });
    add<TAuListView>(catalog, otListView, "Clear", [](MethodContext &, TAuListView &l) {
        l.ClearItems();
        // As for the tree: the rows' objects stop resolving after the clear.
        UnregisterMethodObjectsOf(static_cast<QObject *>(&l));
    });
}

} // namespace

// Both groups register into the same catalog.
void addListMethods(MethodCatalog &catalog)
{
    addListBoxes(catalog);
    addViews(catalog);
}

} // namespace pw::widgetmethods
