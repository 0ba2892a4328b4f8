/*
 * Undo commands of the design surface that keep changes as object paths with before and after
 * values, then replay them through TEditForm. Each command is pushed after its change has already
 * been made, so the first redo, the one QUndoStack makes on push, only clears m_applied; later
 * redos apply the stored after state. Objects are looked up again from the page root on every undo
 * or redo, and a path that no longer resolves is skipped. Geometry and children commands refresh
 * the surface after applying, while the frame command only sets the page size and marks the page
 * changed.
 */
#include "designer/undocommands.h"

#include "designer/editform.h"

#include <set>

namespace pw {

GeometryCommand::GeometryCommand(TEditForm &surface, const QString &text, std::vector<Item> items,
                                 int mergeId)
    : QUndoCommand(text), m_surface(surface), m_items(std::move(items)), m_mergeId(mergeId)
{}

void GeometryCommand::undo()
{
    for (const Item &item : m_items)
        if (TAuObject *o = ObjectAt(m_surface.pageRoot(), item.path))
            m_surface.setObjectRect(*o, item.before);
    m_surface.setEditChanged();
    m_surface.DoRefresh(false);
}

void GeometryCommand::redo()
{
    if (m_applied) {
        m_applied = false;
        return;
    }
    for (const Item &item : m_items)
        if (TAuObject *o = ObjectAt(m_surface.pageRoot(), item.path))
            m_surface.setObjectRect(*o, item.after);
    m_surface.setEditChanged();
    m_surface.DoRefresh(false);
}

bool GeometryCommand::mergeWith(const QUndoCommand *other)
{
    // QUndoStack only calls mergeWith with a command of the same id.
    const auto *next = static_cast<const GeometryCommand *>(other);
    // Merging needs the same objects in the same order, each starting where this command left it;
    // e.g. a move from (10,10) to (11,10) followed by one from (11,10) to (12,10) folds into one
    // command from (10,10) to (12,10), keeping the first before rectangles.
    if (next->m_items.size() != m_items.size())
        return false;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].path != next->m_items[i].path || m_items[i].after != next->m_items[i].before)
            return false;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i].after = next->m_items[i].after;
    return true;
}

ChildrenCommand::ChildrenCommand(TEditForm &surface, const QString &text, ObjectPath container,
                                 QByteArray before, QByteArray after,
                                 SurfaceSelection selectionBefore, SurfaceSelection selectionAfter)
    : QUndoCommand(text), m_surface(surface), m_container(std::move(container)),
      m_before(std::move(before)), m_after(std::move(after)),
      m_selectionBefore(std::move(selectionBefore)), m_selectionAfter(std::move(selectionAfter))
{}

void ChildrenCommand::undo()
{
    // When the container's path no longer resolves, neither the children nor the selection change,
    // but the page is still marked changed and refreshed.
    if (TAuObject *container = ObjectAt(m_surface.pageRoot(), m_container)) {
        m_surface.restoreChildren(*container, m_before);
        m_surface.applySelection(m_selectionBefore, true);
    }
    m_surface.setEditChanged();
    m_surface.DoRefresh(false);
}

void ChildrenCommand::redo()
{
    if (m_applied) {
        m_applied = false;
        return;
    }
    if (TAuObject *container = ObjectAt(m_surface.pageRoot(), m_container)) {
        m_surface.restoreChildren(*container, m_after);
        m_surface.applySelection(m_selectionAfter, true);
    }
    m_surface.setEditChanged();
    m_surface.DoRefresh(false);
}

FrameCommand::FrameCommand(TEditForm &surface, QSize before, QSize after)
    : QUndoCommand(QStringLiteral("Resize Form")), m_surface(surface), m_before(before),
      m_after(after)
{}

void FrameCommand::undo()
{
    // Unlike the other commands, no DoRefresh follows; only the size and the changed flag are set.
    m_surface.setPageSize(m_before);
    m_surface.setEditChanged();
}

void FrameCommand::redo()
{
    if (m_applied) {
        m_applied = false;
        return;
    }
    m_surface.setPageSize(m_after);
    m_surface.setEditChanged();
}

} // namespace pw
