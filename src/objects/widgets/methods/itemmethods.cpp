// List-view items (ListItem) and tree nodes (TreeNode) as objects: each is
// its shown row or node, with the item record behind it.

#include "engine/variables.h"
#include "methods/catalog.h"
#include "methods/objectregistry.h"
#include "objects/widgets/listwidgets.h"
#include "objects/widgets/methods/widgetmethods_p.h"

#include <QTreeWidgetItemIterator>

namespace pw::widgetmethods {

namespace {

// This message is raised when a value argument is missing a typed variable, or when its type
// differs from the record's.
const QString kIncompatible = QStringLiteral("Incompatible variable type!");

// A row or node still shown by the view it was handed out by.
template <class View> struct Item
{
    // This is the row or node that the script object refers to.
    QTreeWidgetItem *item;
    // This is the view the item is in, already checked to be the right widget type.
    View *view;
    // This is the data record the view keeps for the item; it holds the caption, image, sub-items,
    // selection and value.
    TListViewItem *record;
};

// The item must still be in a tree widget of type View, and that widget must be the owner
// registered for it. Otherwise all three fields come back null, which covers an item that has left
// its view.
template <class View> Item<View> itemOf(MethodContext &c, MethodObjectKind kind)
{
    auto *item = static_cast<QTreeWidgetItem *>(FindMethodObject(c.object(), kind));
    auto *view = item ? dynamic_cast<View *>(item->treeWidget()) : nullptr;
    if (!view || MethodObjectOwner(item) != static_cast<QObject *>(view))
        return {nullptr, nullptr, nullptr};
    // The record can still be null if the view has no record for the item. addOn checks for that.
    return {item, view, view->itemRecord(item)};
}

// This is a plain function pointer, so every body has to be a captureless lambda.
template <class View> using ItemBody = void (*)(MethodContext &, const Item<View> &);

template <class View>
void addOn(MethodCatalog &catalog, int family, MethodObjectKind kind, const char *name,
           ItemBody<View> body)
{
    catalog.setBody(family, QString::fromLatin1(name), [family, kind, body](MethodContext &c) {
        // When handledAsWeb takes the call, the item lookup is skipped entirely.
        if (handledAsWeb(c, family))
            return;
        const Item<View> item = itemOf<View>(c, kind);
        // Checking only the record is enough, because itemOf nulls all three fields on failure.
        // Calls on a stale item do nothing.
        if (item.record)
            body(c, item);
    });
}

// The record's value from a typed variable; a literal or an untyped variable
// is refused.
void setRecordValue(MethodContext &c, int i, TListViewItem &record)
{
    // An omitted argument leaves the record's value untouched and raises nothing.
    if (!c.present(i))
        return;
    const TVariable *source = c.variable(i);
    // A literal gives no variable, and an untyped variable has vtNil. Both are refused.
    if (!source || source->VarType == vtNil) {
        c.raise(kIncompatible);
        return;
    }
    // The record's own variable name is saved before the copy and restored after it, so the copy
    // carries only the type and value.
    const QString name = record.Variable.VarName;
    CopyVariable(record.Variable, *source);
    record.Variable.VarName = name;
}

void getRecordValue(MethodContext &c, int i, const TListViewItem &record)
{
    TVariable *target = c.variable(i);
    if (!target)
        return;
    // The types must match exactly; no conversion is tried.
    if (target->VarType != record.Variable.VarType) {
        c.raise(kIncompatible);
        return;
    }
    // The target variable keeps its own name after the copy.
    const QString name = target->VarName;
    CopyVariable(*target, record.Variable);
    target->VarName = name;
}

void makeVisible(QTreeWidgetItem *item)
{
    // Ancestors are expanded before scrolling, because a node under a collapsed parent cannot be
    // brought into view.
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    item->treeWidget()->scrollToItem(item);
}

void addListItems(MethodCatalog &catalog)
{
    const auto add = [&](const char *name, ItemBody<TAuListView> body) {
        addOn<TAuListView>(catalog, mfListItem, MethodObjectKind::ListItem, name, body);
    };
    add("SetProperties", [](MethodContext &c, const Item<TAuListView> &i) {
        QString s;
        if (c.readString(0, s)) {
            i.record->Caption = s;
            i.item->setText(0, s);
        }
        qint32 image = 0;
        // The image index is stored and shown without a range check here.
        if (c.readInteger(1, image)) {
            i.record->ImageIndex = image;
            i.view->setItemImage(i.item, image);
        }
        if (c.readString(2, s)) {
            // Sub-item k is shown in column k+1. With three columns and the single line "x",
            // column 1 shows "x" and column 2 shows "". Lines beyond the last column are kept in
            // the record but not shown.
            const QStringList sub = ArgumentLines(s);
            i.record->SubItems = sub.join(QStringLiteral("\r\n"));
            for (int col = 1; col < i.view->columnCount(); ++col)
                i.item->setText(col, sub.value(col - 1));
        }
        bool on = false;
        if (c.readBoolean(3, on)) {
            i.record->Selected = on;
            i.item->setSelected(on);
        }
        setRecordValue(c, 4, *i.record);
    });
    add("GetProperties", [](MethodContext &c, const Item<TAuListView> &i) {
        c.writeString(0, i.record->Caption);
        c.writeInteger(1, i.record->ImageIndex);
        c.writeString(2, i.record->SubItems);
        // The selection is read from the live row, not from record.Selected, so a change made by
        // the user in the view is reported.
        c.writeBoolean(3, i.item->isSelected());
        getRecordValue(c, 4, *i.record);
    });
    add("GetIndex", [](MethodContext &c, const Item<TAuListView> &i) {
        // List rows are all top-level, so this is the row number; it is -1 if the row is not
        // found.
        c.writeInteger(0, i.view->indexOfTopLevelItem(i.item));
    });
    add("MakeVisible",
        [](MethodContext &, const Item<TAuListView> &i) { i.view->scrollToItem(i.item); });
    add("Delete", [](MethodContext &, const Item<TAuListView> &i) { i.view->DeleteItem(i.item); });
}

void addTreeNodes(MethodCatalog &catalog)
{
    const auto add = [&](const char *name, ItemBody<TAuTreeView> body) {
        addOn<TAuTreeView>(catalog, mfTreeNode, MethodObjectKind::TreeNode, name, body);
    };
    add("SetProperties", [](MethodContext &c, const Item<TAuTreeView> &i) {
        QString s;
        if (c.readString(0, s)) {
            i.record->Caption = s;
            i.item->setText(0, s);
        }
        qint32 image = 0;
        if (c.readInteger(1, image)) {
            i.record->ImageIndex = image;
            i.view->setItemImage(i.item, image);
        }
        bool on = false;
        if (c.readBoolean(2, on)) {
            i.record->Selected = on;
            i.item->setSelected(on);
        }
        setRecordValue(c, 3, *i.record);
    });
    add("GetProperties", [](MethodContext &c, const Item<TAuTreeView> &i) {
        c.writeString(0, i.record->Caption);
        c.writeInteger(1, i.record->ImageIndex);
        c.writeBoolean(2, i.item->isSelected());
        getRecordValue(c, 3, *i.record);
    });
    add("GetLevel", [](MethodContext &c, const Item<TAuTreeView> &i) {
        int level = 0;
        // The level counts ancestors: a top-level node is 0 and its child is 1.
        for (QTreeWidgetItem *p = i.item->parent(); p; p = p->parent())
            ++level;
        c.writeInteger(0, level);
    });
    add("GetChildCount", [](MethodContext &c, const Item<TAuTreeView> &i) {
        c.writeInteger(0, i.item->childCount());
    });
    add("GetChildNode", [](MethodContext &c, const Item<TAuTreeView> &i) {
        qint32 index = 0;
        // A target variable in argument 0 and an index from 0 to childCount-1 are both required.
        // Otherwise nothing is written.
        if (!c.variable(0) || !c.readInteger(1, index) || index < 0 ||
            index >= i.item->childCount())
            return;
        QTreeWidgetItem *child = i.item->child(index);
        // The child is registered with this view as its owner, so a later itemOf call on it passes
        // the owner check.
        RegisterMethodObject(child, MethodObjectKind::TreeNode, child,
                             static_cast<QObject *>(i.view));
        c.writeObject(0, child);
    });
    add("GetIndex", [](MethodContext &c, const Item<TAuTreeView> &i) {
        QTreeWidgetItem *parent = i.item->parent();
        c.writeInteger(0,
                       parent ? parent->indexOfChild(i.item) : i.view->indexOfTopLevelItem(i.item));
    });
    add("GetAbsoluteIndex", [](MethodContext &c, const Item<TAuTreeView> &i) {
        int index = 0;
        // The iteration runs in pre-order. For a root A with children B and C, followed by a root
        // D, C gets 2 and D gets 3. An item that is not found yields the total count.
        for (QTreeWidgetItemIterator it(i.view); *it; ++it, ++index)
            if (*it == i.item)
                break;
        c.writeInteger(0, index);
    });
    // Expand and Collapse change only this node, not its children.
    add("Expand", [](MethodContext &, const Item<TAuTreeView> &i) { i.item->setExpanded(true); });
    add("Collapse",
        [](MethodContext &, const Item<TAuTreeView> &i) { i.item->setExpanded(false); });
    add("MakeVisible", [](MethodContext &, const Item<TAuTreeView> &i) { makeVisible(i.item); });
    add("Delete", [](MethodContext &, const Item<TAuTreeView> &i) { i.view->DeleteItem(i.item); });
}

} // namespace

void addItemMethods(MethodCatalog &catalog)
{
    addListItems(catalog);
    addTreeNodes(catalog);
}

} // namespace pw::widgetmethods
