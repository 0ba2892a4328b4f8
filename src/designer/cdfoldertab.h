#pragma once

// The "CD Folder" tab: the project's folder as a tree that reads each folder
// only when it is opened. Nodes drag out as file URLs, which the design
// surface takes like files dropped from the desktop.
#include <QTreeWidget>

class QAction;

namespace pw {

// What a node stands for.
struct TShellFileInfo
{
    QIcon Icon;
    QString DisplayName;
    QString TypeName;
    bool IsFolder = false;
    QString Path;
    bool Loaded = false;
};

class TCDFolderTree : public QTreeWidget
{
    Q_OBJECT
public:
    enum class DragIcon
    {
        Large,
        Small,
        None
    };

    explicit TCDFolderTree(QWidget *parent = nullptr);

    // Shows `folder` (empty: nothing); expanded folders stay expanded.
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    void refresh();

    TShellFileInfo infoOf(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *findPath(const QString &path) const;
    QMimeData *dragData(const QList<QTreeWidgetItem *> &items) const;

    QAction *withFileNameAction() const { return m_withFileName; }
    DragIcon dragIcon() const;
    // The paths of the pop-up menu's copy items, for the current node.
    QString relativePathOfCurrent() const;
    QString absolutePathOfCurrent() const;
    QMenu *popupMenu() const { return m_menu; }

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void startDrag(Qt::DropActions actions) override;

private:
    QTreeWidgetItem *makeNode(QTreeWidgetItem *parent, const QString &path, bool isFolder);
    void loadChildren(QTreeWidgetItem *item);

    QString m_folder;
    QMenu *m_menu = nullptr;
    QAction *m_withFileName = nullptr;
    QAction *m_large = nullptr;
    QAction *m_small = nullptr;
    QAction *m_noIcon = nullptr;
};

} // namespace pw
