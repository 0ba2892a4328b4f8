#pragma once

#include "designer/designsurface.h"

#include <QByteArray>
#include <QUndoCommand>

#include <vector>

namespace pw {

class TEditForm;

// What is selected, by path: commands outlive the records (a page load
// rebuilds every record), so they never hold pointers.
struct SurfaceSelection
{
    QList<ObjectPath> selected;
    ObjectPath tree; // the tree-selected object; empty for the page
    bool treeIsPage = true;
};

// Moves and resizes: each object's rectangle before and after.
class GeometryCommand : public QUndoCommand
{
public:
    struct Item
    {
        ObjectPath path;
        QRect before;
        QRect after;
    };
    // mergeId: keyboard moves (1) and resizes (2) of one selection fold into
    // one command; -1 never merges.
    GeometryCommand(TEditForm &surface, const QString &text, std::vector<Item> items,
                    int mergeId = -1);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    TEditForm &m_surface;
    std::vector<Item> m_items;
    int m_mergeId;
    bool m_applied = true; // pushed after the edit was made
};

// Edits of a container's list of children (add, paste, delete, z-order, new
// tab sheet): the list before and after, kept as records.
class ChildrenCommand : public QUndoCommand
{
public:
    ChildrenCommand(TEditForm &surface, const QString &text, ObjectPath container,
                    QByteArray before, QByteArray after, SurfaceSelection selectionBefore,
                    SurfaceSelection selectionAfter);

    void undo() override;
    void redo() override;

private:
    TEditForm &m_surface;
    ObjectPath m_container;
    QByteArray m_before;
    QByteArray m_after;
    SurfaceSelection m_selectionBefore;
    SurfaceSelection m_selectionAfter;
    bool m_applied = true;
};

// The page window's outer size, changed by dragging the surface's frame.
class FrameCommand : public QUndoCommand
{
public:
    FrameCommand(TEditForm &surface, QSize before, QSize after);

    void undo() override;
    void redo() override;

private:
    TEditForm &m_surface;
    QSize m_before;
    QSize m_after;
    bool m_applied = true;
};

} // namespace pw
