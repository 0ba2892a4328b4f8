// The project tree of the main window: the project, its pages and the
// objects of the loaded page (an outline for the other pages), and what
// selecting a node does.

#include "designer/mainform.h"
#include "designer/mainform_p.h"
#include "designer/propertygrid.h"

#include "designer/designerdialogs.h"
#include "designer/editform.h"
#include "host/autorunform.h"
#include "model/appstate.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace pw {

namespace {

// Two icons are cached, slot 0 for an unchanged page and slot 1 for a changed one, and each is
// drawn only on its first request. A changed page adds a filled circle in the lower right corner.
QIcon pageIcon(bool changed)
{
    static QIcon icons[2];
    QIcon &icon = icons[changed ? 1 : 0];
    if (icon.isNull()) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setPen(QColor(0x505050));
        p.setBrush(Qt::white);
        p.drawRect(2, 1, 11, 13);
        p.fillRect(3, 2, 10, 3, QColor(0x2F6FB5));
        if (changed) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xD03030));
            p.drawEllipse(QRectF(9, 9, 6, 6));
        }
        icon = QIcon(pixmap);
    }
    return icon;
}

// A small tile with the first letters of the type's name stem.
QIcon objectIcon(TObjectType type)
{
    // The icons are cached per type and drawn on first use. Each type's hue is type times 37
    // modulo 360, so type 3 gets hue 111 and type 10 gets hue 10.
    static QHash<int, QIcon> icons;
    auto it = icons.constFind(int(type));
    if (it != icons.constEnd())
        return *it;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor color = QColor::fromHsv((int(type) * 37) % 360, 110, 200);
    p.setBrush(color);
    p.setPen(color.darker(150));
    p.drawRect(0, 1, 15, 13);
    QFont f = p.font();
    f.setPixelSize(8);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 1, 16, 14), Qt::AlignCenter, ObjectTypeStem(int(type)).left(2));
    return *icons.insert(int(type), QIcon(pixmap));
}

} // namespace

// --- Tree ----------------------------------------------------------------------

QTreeWidgetItem *TMainForm::rootNode() const
{
    // The project node is the only top-level item. This is null while the tree is empty, before
    // ShowTree has built it.
    return m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0) : nullptr;
}

// Page nodes are the root's children in the order of Project.Forms. An index out of range, or a
// missing root, gives null.
QTreeWidgetItem *TMainForm::pageNode(int index) const
{
    QTreeWidgetItem *root = rootNode();
    return root && index >= 0 && index < root->childCount() ? root->child(index) : nullptr;
}

// Climbs until the node's parent is the root, which is a parent that has no parent of its own, and
// returns that ancestor's position among the pages. For the root, or a detached node, the result
// is -1. An object two levels below page 2 climbs to the page node and gives 2.
int TMainForm::pageIndexOf(QTreeWidgetItem *node) const
{
    if (!node)
        return -1;
    while (node->parent() && node->parent()->parent())
        node = node->parent();
    return node->parent() ? node->parent()->indexOfChild(node) : -1;
}

// Outline nodes of unloaded pages are also marked ObjectNode but have no ObjectRole. Their value
// reads as 0, so the result is null for them too.
TAuObject *TMainForm::objectOf(QTreeWidgetItem *node) const
{
    if (!node || node->data(0, KindRole).toInt() != ObjectNode)
        return nullptr;
    return reinterpret_cast<TAuObject *>(node->data(0, ObjectRole).value<quintptr>());
}

int TMainForm::GetObjectImageIndex(TObjectType type)
{
    // Images 0 to 9 are the project and page images; the types follow.
    return 10 + int(type);
}

void TMainForm::AddObjectTreeNode(QTreeWidgetItem *parentNode, TAuObject &object)
{
    auto *node = new QTreeWidgetItem(parentNode);
    ShowAuObjectSubTreeNode(node, object);
}

// Refreshes the node in place and links the object back to it. Existing children are reused in
// order, so nodes at unchanged positions keep their expansion. Extra objects get new nodes, and
// surplus nodes are deleted from the end. Example: with 3 child nodes and 2 objects, the first two
// are updated and the third is deleted.
void TMainForm::ShowAuObjectSubTreeNode(QTreeWidgetItem *node, TAuObject &object)
{
    node->setText(0, object.ObjectName);
    node->setIcon(0, objectIcon(object.ObjectType));
    node->setData(0, KindRole, ObjectNode);
    node->setData(0, ObjectRole, QVariant::fromValue(quintptr(&object)));
    object.TreeNode = node;
    int i = 0;
    for (TAuObject &child : object.Objects) {
        if (i < node->childCount())
            ShowAuObjectSubTreeNode(node->child(i), child);
        else
            AddObjectTreeNode(node, child);
        ++i;
    }
    while (node->childCount() > i)
        delete node->takeChild(node->childCount() - 1);
}

// The loaded page's node has no object address, so its objects are those of the page's
// PanelObject.
void TMainForm::ReRangeTreeNode(QTreeWidgetItem *node)
{
    TAuObject *object = objectOf(node);
    if (!object && pageIndexOf(node) == m_loadedPage && node && node->parent() == rootNode())
        object = m_host.page().PanelObject.get();
    if (!object)
        return;
    // Reattaches the detached children in the order of object->Objects by matching stored
    // addresses. A node whose object is gone is deleted. An object that has no node gets none
    // here.
    QList<QTreeWidgetItem *> children = node->takeChildren();
    for (TAuObject &child : object->Objects)
        for (QTreeWidgetItem *c : children)
            if (objectOf(c) == &child) {
                node->addChild(c);
                children.removeOne(c);
                break;
            }
    qDeleteAll(children);
}

void TMainForm::fillPageNode(int index)
{
    QTreeWidgetItem *node = pageNode(index);
    if (!node)
        return;
    // Signals are blocked so that deleting children, which may include the current item, does not
    // run onCurrentNodeChanged.
    const bool blocked = m_tree->blockSignals(true);
    qDeleteAll(node->takeChildren());
    TFormData &page = m_state.Project.Forms[std::size_t(index)];
    page.TreeNode = node;
    // Only the loaded page gets nodes that point to live objects. The other pages show an outline
    // built from their stored ObjectInfo, and selecting an outline node loads its page.
    if (index == m_loadedPage) {
        for (TAuObject &object : m_host.page().PanelObject->Objects)
            AddObjectTreeNode(node, object);
    } else if (page.ObjectInfo) {
        const std::function<void(QTreeWidgetItem *, const TObjectInfo &)> outline =
            [&](QTreeWidgetItem *parent, const TObjectInfo &info) {
                for (const TObjectInfo &child : info.Objects) {
                    auto *item = new QTreeWidgetItem(parent, {child.ObjectName});
                    item->setIcon(0, objectIcon(child.ObjectType));
                    item->setData(0, KindRole, ObjectNode);
                    outline(item, child);
                }
            };
        outline(node, *page.ObjectInfo);
    }
    m_tree->blockSignals(blocked);
}

void TMainForm::ShowTree()
{
    // The flag makes onCurrentNodeChanged ignore the current-item changes that clear() and the
    // rebuild cause.
    m_changingSelection = true;
    m_editForm->clearHistory();
    m_tree->clear();
    auto *root = new QTreeWidgetItem(m_tree);
    root->setData(0, KindRole, RootNode);
    for (int i = 0; i < m_state.Project.Forms.count(); ++i) {
        auto *node = new QTreeWidgetItem(root);
        node->setData(0, KindRole, PageNode);
        fillPageNode(i);
    }
    UpdateTreeNodeTexts();
    UpdateTreeNodeImages();
    root->setExpanded(true);
    if (QTreeWidgetItem *first = pageNode(0))
        first->setExpanded(true);
    m_changingSelection = false;
    // setCurrentItem emits nothing when the item is already current, so in that case selectNode is
    // called directly.
    QTreeWidgetItem *select = pageNode(0) ? pageNode(0) : root;
    if (m_tree->currentItem() == select)
        selectNode(select);
    else
        m_tree->setCurrentItem(select);
}

void TMainForm::UpdateTreeNodeTexts()
{
    QTreeWidgetItem *root = rootNode();
    if (!root)
        return;
    root->setText(0, m_state.Project.AppTitle + QStringLiteral(" [Project]"));
    for (int i = 0; i < root->childCount() && i < m_state.Project.Forms.count(); ++i)
        root->child(i)->setText(0, m_state.Project.Forms[std::size_t(i)].FormName +
                                       (i == 0 ? QStringLiteral(" [Main]") : QString()));
    updateCaption();
}

void TMainForm::UpdateTreeNodeImages()
{
    if (QTreeWidgetItem *root = rootNode()) {
        const TAutoRunProject &p = m_state.Project;
        root->setIcon(0, ProjectKindImage(ProjectKindIcon(p.ApplicationType, p.AppScriptType,
                                                          p.ApplicationTypeDetail),
                                          m_state.ProjectChanged));
        for (int i = 0; i < root->childCount() && i < p.Forms.count(); ++i) {
            // A page counts as changed when it has FormInfoData, or when it is the loaded page and
            // the editor reports unsaved edits.
            const bool changed =
                p.Forms[std::size_t(i)].FormInfoData || (i == m_loadedPage && EditChanged());
            root->child(i)->setIcon(0, pageIcon(changed));
        }
    }
    updateCaption();
}

void TMainForm::onCurrentNodeChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_changingSelection || !current)
        return;
    // Refuses the move while a report is being built, or when the value editor cannot accept its
    // pending value. The previous item is restored with signals blocked so this handler does not
    // run again.
    if (ReportConstructing > 0 || !UpdateValueEdit()) {
        const bool blocked = m_tree->blockSignals(true);
        m_tree->setCurrentItem(previous);
        m_tree->blockSignals(blocked);
        return;
    }
    selectNode(current);
}

void TMainForm::selectNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (node == rootNode()) {
        m_editForm->hide();
        updateMenuStates();
        m_grid->ShowProperties();
        return;
    }
    const int index = pageIndexOf(node);
    // The page background is redrawn when another page is loaded, or when the editor was hidden,
    // as it is after the root was selected.
    const bool reload = index != m_loadedPage || m_editForm->isHidden();
    if (index != m_loadedPage) {
        m_editForm->hide();
        // The node may be part of the outline that the load replaces: find
        // it again by its path below the page.
        QList<int> path;
        // Collects child indices from the page down to the node. For the third child of the page's
        // first object, the path is [0, 2].
        for (QTreeWidgetItem *n = node; n->parent() && n->parent() != rootNode(); n = n->parent())
            path.prepend(n->parent()->indexOfChild(n));
        if (!loadPage(index))
            return;
        node = pageNode(index);
        // The path is followed in the rebuilt subtree, stopping early where the new tree is
        // shallower.
        for (int i : path)
            if (node && i < node->childCount())
                node = node->child(i);
        // Signals are blocked so that moving the current item does not re-enter selectNode.
        const bool blocked = m_tree->blockSignals(true);
        m_tree->setCurrentItem(node);
        m_tree->blockSignals(blocked);
    }
    // Clears Selected on every object of the page, so that at most the chosen object ends up
    // selected.
    const std::function<void(TAuObject &)> unselect = [&](TAuObject &o) {
        o.Selected = false;
        for (TAuObject &c : o.Objects)
            unselect(c);
    };
    unselect(*m_host.page().PanelObject);
    if (TAuObject *object = objectOf(node)) {
        object->Selected = true;
        showTabSheetsOf(*object);
    }
    // A new selection on the page on screen keeps the page's background.
    if (reload)
        refreshDesignImage();
    else
        m_editForm->DoRefresh(true);
    updateMenuStates();
    m_grid->ShowProperties();
}

void TMainForm::showTabSheetsOf(TAuObject &object)
{
    // The path from the page's panel down to the object.
    std::vector<TAuObject *> path;
    // A depth-first search that leaves in path the chain of objects from the panel's child down to
    // the target, including the target itself.
    const std::function<bool(TAuObject &)> find = [&](TAuObject &parent) {
        for (TAuObject &child : parent.Objects) {
            path.push_back(&child);
            if (&child == &object || find(child))
                return true;
            path.pop_back();
        }
        return false;
    };
    if (!find(*m_host.page().PanelObject))
        return;
    // Every tab sheet on the way becomes the current page of its notebook.
    for (TAuObject *o : path) {
        if (o->ObjectType != otTabSheet)
            continue;
        // Walks up from the sheet's control. A widget counts as a tab page when its grandparent is
        // a QTabWidget that lists it, because the tab widget keeps its pages inside an inner
        // container. The first such match is made current.
        for (auto *w = qobject_cast<QWidget *>(o->ObjectControl.data()); w; w = w->parentWidget()) {
            QWidget *stack = w->parentWidget();
            auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
            if (tabs && tabs->indexOf(w) >= 0) {
                tabs->setCurrentWidget(w);
                break;
            }
        }
    }
}

} // namespace pw
