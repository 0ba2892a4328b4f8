#pragma once

#include "designer/designsurface.h"
#include "designer/undocommands.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class QMenu;
class QUndoGroup;
class QUndoStack;

namespace pw {

class TAutoRunForm;
class TMainForm;
struct TFormData;

// The design surface: a picture of the page being edited (the page itself
// lives in a page host that is never shown) inside a mirror of its window
// frame, with the selection drawn on top. Mouse and keyboard input become
// edits of the page's records and controls, each one undoable.
class TEditForm : public QWidget
{
    Q_OBJECT

public:
    TEditForm(TMainForm &main, TAutoRunForm &host, QWidget *parent = nullptr);
    ~TEditForm() override;

    // Mirrors the page's frame and repaints everything.
    void UpdateForm();
    // Repaints; selectionOnly keeps the page background's cached rendering.
    void DoRefresh(bool selectionOnly = false);
    // Repaints only where objects were and are now (a drag step).
    void refreshRegion(const QRegion &dirty);
    // The page as the surface draws it (the host's size), optionally with the
    // grid and the selection.
    QImage pagePicture(bool withGrid, bool withSelection);

    // Page-client coordinates: (0, 0) is the top-left of the page's panel.
    QPoint clientOrigin() const; // in this widget
    QPoint GetControlPoint(const TAuObject &object) const;
    QRect objectRect(const TAuObject &object) const;
    QRect GetControlAuObjectVisibleRect(TAuObject &object);
    int GetPointAtAuObject(int x, int y, TAuObject &object);
    TAuObject *GetTopObject(int x, int y);
    TAuObject *GetTopParentObject(int x, int y);

    // The palette's tool; none is the select tool.
    void setTool(std::optional<TObjectType> tool) { m_tool = tool; }
    std::optional<TObjectType> tool() const { return m_tool; }
    // into: the parent chosen by the caller (the palette's Enter) instead of
    // the one under the point.
    bool DoAddAuObject(int x, int y, TAuObject *into = nullptr);
    void addAtSelection(TObjectType type);
    void NewTabSheet();

    // A file or folder dropped on an object; false when refused.
    bool DoFileDrop(TAuObject &object, const QString &path, bool isFolder);
    // Appends to the object's click actions a call that opens the file or
    // browses the folder; false when cancelled or refused.
    bool SetLinkFile(TAuObject &object, const QString &path, bool isFolder);

    void DoSelect();
    void MoveSelectedObject(int dx, int dy);
    void ResizeSelectedObject(int dx, int dy);
    void AlignSelectedObjects(AlignMode mode);
    void AlignToGrid();
    void BringToFront();
    void SendToBack();
    void Copy();
    void Cut();
    void Paste();
    void Delete();

    // Edit menu enabling.
    bool canEditObject() const;
    bool canPaste() const;
    bool canAlign() const;
    bool canNewTabSheet() const;

    QMenu *popupMenu() const { return m_popup; }
    QUndoGroup *undoGroup() const { return m_undo; }
    QUndoStack *undoStack() const;
    // New and Open start without history; a save marks every history clean.
    void clearHistory();
    void markSaved();

    // Used by the undo commands.
    TAuObject &pageRoot() const;
    void setObjectRect(TAuObject &object, const QRect &rect);
    QByteArray saveChildren(TAuObject &container) const;
    void restoreChildren(TAuObject &container, const QByteArray &records);
    SurfaceSelection selection() const;
    void applySelection(const SurfaceSelection &selection, bool rebuildTree);
    void setEditChanged();
    void setPageSize(QSize size);

    // What the drag is doing.
    int mouseDownGraphic() const { return m_mouseDownGraphic; }
    QSize gridSize() const;

signals:
    // An add ended (placed or refused): the palette presses its select tool.
    void toolReset();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool openFrameEditor(const QPoint &pos);
    void restackTreeSelected(bool toFront);
    void pushGeometry(const QString &text, std::vector<GeometryCommand::Item> items, int mergeId,
                      bool selectionOnly);
    // dirty: the page-client region that changed; empty for all of it.
    void mirrorFrame();
    void composePicture(bool rebuildBackground, const QRegion &dirty = QRegion());
    void paintFrame(QPainter &p);
    void PaintMenu(QPainter &p, const QRect &strip);
    // The CD folder tree's "DragDrop with ..." settings applied to a linked object.
    void applyDropSettings(TAuObject &object, const QString &dropped);
    void PaintSelectFocus(QPainter &p, QPoint origin);
    bool keyPress(QKeyEvent *event);
    void startDrag();
    void endDragCommand();
    TAuObject *treeSelected() const;
    TAuObject *selectedParent() const; // the container of the tree-selected object
    QList<TAuObject *> selectedSiblings() const;
    void unselectAll();
    void pushChildren(const QString &text, TAuObject &container, const QByteArray &before,
                      const SurfaceSelection &selectionBefore);
    bool readAndPlacePasted(TAuObject &target, const QByteArray &data);
    void regroupAndShow(TAuObject &container);
    void cycleSibling(int step);
    void selectParent();
    void updateCursor(QPoint client);
    QWidget *widgetOf(const TAuObject &object) const;

    TMainForm &m_main;
    QPointer<QWidget> m_focusSink; // the main window's hidden edit box
    TAutoRunForm &m_host;
    QUndoGroup *m_undo = nullptr;
    QHash<const TFormData *, QUndoStack *> m_stacks;
    const TFormData *m_mirrored = nullptr; // the page whose frame is mirrored
    QMenu *m_popup = nullptr;
    QAction *m_newTabSheet = nullptr;
    QAction *m_newTabSheetSeparator = nullptr;
    std::optional<TObjectType> m_tool;

    QImage m_background; // the page panel with the grid, without its children
    QImage m_picture;    // the whole page as the host shows it
    int m_border = 4;
    int m_captionHeight = 22;

    // Drag state.
    int m_mouseDownGraphic = -1;
    int m_mouseDownLocate = -1;
    QPoint m_press;
    QPoint m_last;
    bool m_graphicMoved = false;
    QRect m_band;
    bool m_cancelLeftMouseUp = false;
    bool m_frameResize = false;
    QSize m_frameStart;
    std::vector<GeometryCommand::Item> m_dragItems;

    // Copy and paste.
    int m_pasteOff = 8;
    QPoint m_pasteOrigin;
};

} // namespace pw
