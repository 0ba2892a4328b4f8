/*
 * Shows a folder as a lazily loaded tree whose items can be dragged out as file URLs. Each item
 * keeps its path, folder flag, loaded flag and type name in item data roles. Folders get a
 * placeholder child so they can be expanded, and loadChildren replaces it with the real entries on
 * first expansion. setFolder rebuilds the tree and expands again the folders that were open, which
 * loads them once more level by level. The context menu offers refresh, whether drags carry file
 * names as text, the drag icon size, and copying the current item's path.
 */
#include "designer/cdfoldertab.h"

#include "common/paths.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace pw {

namespace {

// Roles follow Qt::UserRole one after another and are all stored on column 0.
enum Role
{
    PathRole = Qt::UserRole,
    FolderRole,
    LoadedRole,
    TypeRole,
};

// Text of the placeholder child a folder gets before its contents are read.
const QString kDummy = QStringLiteral("...");

QFileIconProvider &icons()
{
    // One provider shared by every tree, made on first use.
    static QFileIconProvider provider;
    return provider;
}

} // namespace

TCDFolderTree::TCDFolderTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("CDFolderTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemExpanded, this, &TCDFolderTree::loadChildren);

    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("Refresh"), this, &TCDFolderTree::refresh);
    m_menu->addSeparator();
    m_withFileName = m_menu->addAction(QStringLiteral("DragDrop with File Name"));
    m_withFileName->setCheckable(true);
    auto *group = new QActionGroup(this);
    m_large = m_menu->addAction(QStringLiteral("DragDrop with Large Icon"));
    m_small = m_menu->addAction(QStringLiteral("DragDrop with Small Icon"));
    m_noIcon = m_menu->addAction(QStringLiteral("DragDrop without Icon"));
    for (QAction *a : {m_large, m_small, m_noIcon}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    m_large->setChecked(true);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Copy Relative Path"), this,
                      [this] { QApplication::clipboard()->setText(relativePathOfCurrent()); });
    m_menu->addAction(QStringLiteral("Copy Absolute Path"), this,
                      [this] { QApplication::clipboard()->setText(absolutePathOfCurrent()); });
    // A right click first selects the item under the cursor so the path actions use it; on empty
    // space the current item stays.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QTreeWidgetItem *item = itemAt(pos))
            setCurrentItem(item);
        m_menu->popup(viewport()->mapToGlobal(pos));
    });
}

TCDFolderTree::DragIcon TCDFolderTree::dragIcon() const
{
    // The three icon actions are exclusive; Large is the answer when neither other is checked.
    return m_small->isChecked() ? DragIcon::Small
                                : (m_noIcon->isChecked() ? DragIcon::None : DragIcon::Large);
}

QTreeWidgetItem *TCDFolderTree::makeNode(QTreeWidgetItem *parent, const QString &path,
                                         bool isFolder)
{
    const QFileInfo info(path);
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    // A root path such as "/" has an empty file name, so the native path is shown instead.
    item->setText(0, info.fileName().isEmpty() ? QDir::toNativeSeparators(path) : info.fileName());
    item->setIcon(0, icons().icon(info));
    item->setData(0, PathRole, path);
    item->setData(0, FolderRole, isFolder);
    item->setData(0, LoadedRole, false);
    item->setData(0, TypeRole, icons().type(info));
    item->setToolTip(0, QDir::toNativeSeparators(path));
    // The placeholder gives the folder an expand arrow before its contents are read.
    if (isFolder)
        new QTreeWidgetItem(item, {kDummy}); // loaded when opened
    return item;
}

void TCDFolderTree::loadChildren(QTreeWidgetItem *item)
{
    // Only a folder's first expansion reads the disk; later expansions keep the children until a
    // refresh rebuilds the tree.
    if (!item || !item->data(0, FolderRole).toBool() || item->data(0, LoadedRole).toBool())
        return;
    item->setData(0, LoadedRole, true);
    // Removes the placeholder before the real entries are added.
    qDeleteAll(item->takeChildren());
    const QDir dir(item->data(0, PathRole).toString());
    // Sub-folders first, then files; links are shown but never entered.
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        makeNode(item, info.absoluteFilePath(), !info.isSymLink());
    // Files include system and hidden ones.
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name))
        makeNode(item, info.absoluteFilePath(), false);
}

void TCDFolderTree::setFolder(const QString &folder)
{
    // Keep the open folders open across a refresh.
    QStringList open;
    // Open paths are collected before clear, which deletes the items.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded())
            open << (*it)->data(0, PathRole).toString();
    clear();
    m_folder = folder;
    // An empty or non-folder path leaves the tree empty but keeps m_folder, so a later refresh
    // tries it again.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QTreeWidgetItem *root = makeNode(nullptr, folder, true);
    root->setText(0, QFileInfo(folder).fileName() + QStringLiteral(" [CDROM]"));
    root->setExpanded(true);
    // The iterator walks parents before their children, so each parent is expanded, and its
    // children loaded, before findPath looks for them.
    for (const QString &path : std::as_const(open))
        if (QTreeWidgetItem *item = findPath(path))
            item->setExpanded(true);
}

void TCDFolderTree::refresh()
{
    setFolder(m_folder);
}

TShellFileInfo TCDFolderTree::infoOf(const QTreeWidgetItem *item) const
{
    TShellFileInfo info;
    if (!item)
        return info;
    info.Icon = item->icon(0);
    info.DisplayName = item->text(0);
    info.TypeName = item->data(0, TypeRole).toString();
    info.IsFolder = item->data(0, FolderRole).toBool();
    info.Path = item->data(0, PathRole).toString();
    info.Loaded = item->data(0, LoadedRole).toBool();
    return info;
}

QTreeWidgetItem *TCDFolderTree::findPath(const QString &path) const
{
    // Linear search over every loaded item; the const_cast is needed because the iterator takes a
    // non-const tree.
    for (QTreeWidgetItemIterator it(const_cast<TCDFolderTree *>(this)); *it; ++it)
        if ((*it)->data(0, PathRole).toString() == path)
            return *it;
    return nullptr;
}

QStringList TCDFolderTree::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData *TCDFolderTree::dragData(const QList<QTreeWidgetItem *> &items) const
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    QStringList names;
    for (const QTreeWidgetItem *item : items) {
        const QString path = item->data(0, PathRole).toString();
        // Items without a path, such as placeholders, add nothing.
        if (path.isEmpty())
            continue;
        urls << QUrl::fromLocalFile(path);
        names << QFileInfo(path).fileName();
    }
    data->setUrls(urls);
    // When checked, the text holds the file names, one per line.
    if (m_withFileName->isChecked())
        data->setText(names.join(QLatin1Char('\n')));
    return data;
}

QMimeData *TCDFolderTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // Qt's own drag data comes from the same builder as startDrag's.
    return dragData(items);
}

void TCDFolderTree::startDrag(Qt::DropActions actions)
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    if (items.isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData(items));
    // 32 pixels for Large, 16 for Small, scaled by the device pixel ratio, taken from the first
    // selected item.
    const int size = dragIcon() == DragIcon::Large ? 32 : 16;
    if (dragIcon() != DragIcon::None)
        drag->setPixmap(items.first()->icon(0).pixmap(QSize(size, size), devicePixelRatioF()));
    // Copy is used whenever it is offered; otherwise the offered actions pass as they are.
    drag->exec(actions & Qt::CopyAction ? Qt::CopyAction : actions);
}

QString TCDFolderTree::relativePathOfCurrent() const
{
    const QString path = currentItem() ? currentItem()->data(0, PathRole).toString() : QString();
    // Relative to the tree's folder, compared case-sensitively; empty when there is no current
    // item or it has no path.
    return path.isEmpty() ? QString() : MakeRelativePathTo(path, m_folder, Qt::CaseSensitive);
}

QString TCDFolderTree::absolutePathOfCurrent() const
{
    return currentItem() ? QDir::toNativeSeparators(currentItem()->data(0, PathRole).toString())
                         : QString();
}

} // namespace pw
