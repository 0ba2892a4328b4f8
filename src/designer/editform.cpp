/*
 * Draws a live picture of the host page window inside a painted window frame, overlays selection
 * handles and a rubber band, and turns mouse, keyboard, clipboard and file-drop input into edits
 * of the page's object records. composePicture renders the host's widgets into cached images, and
 * paintEvent adds the frame, handles and band on top. Each edit changes the records and their
 * widgets at once, then pushes an undo command onto the loaded page's own stack in an undo group:
 * ChildrenCommand holds a container's serialised children before and after, GeometryCommand holds
 * rectangles before and after. Selection is kept in two places, the Selected flag of each record
 * and the main form's current tree item, and applySelection and DoSelect keep the two in step.
 * DoRefresh is the last step of most edits: it mirrors the frame again when the loaded page
 * changed, recomposes the picture and schedules a repaint.
 */
#include "designer/editform.h"

#include "common/clipboardstream.h"
#include "designer/cdfoldertab.h"
#include "designer/mainform.h"
#include "designer/propertygrid.h"
#include "host/autorunform.h"
#include "host/pageview.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "objects/props/basicprops.h"
#include "objects/props/effectprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/reportitemprops.h"
#include "objects/props/reportprops.h"
#include "objects/props/typeregistry.h"
#include "objects/widgets/containers.h"
#include "objects/widgets/picture.h"
#include "platform/clipboard.h"
#include "platform/messagebox.h"
#include "storage/objectclip.h"
#include "storage/pageblock.h"
#include "storage/streams.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUrl>

#include <functional>

namespace pw {

namespace {

// Visits the objects below root children first, last to first; the first
// object the visitor accepts is returned.
TAuObject *visitChildrenFirst(TAuObject &root, const std::function<bool(TAuObject &)> &accept)
{
    // Walks from the last child to the first and tests a child's descendants before the child
    // itself. Because restack raises controls in record order (last on top), the first accepted
    // object is the topmost one, and a control inside a panel wins over that panel.
    for (int i = root.Objects.count() - 1; i >= 0; --i) {
        TAuObject &child = root.Objects[std::size_t(i)];
        if (TAuObject *hit = visitChildrenFirst(child, accept))
            return hit;
        if (accept(child))
            return &child;
    }
    return nullptr;
}

// Pre-order walk, each parent before its children, first to last; root itself is not visited.
void forEachObject(TAuObject &root, const std::function<void(TAuObject &)> &visit)
{
    for (TAuObject &child : root.Objects) {
        visit(child);
        forEachObject(child, visit);
    }
}

// Stacks the controls as their records are ordered (first = bottom).
void restack(TAuObject &parent)
{
    // Raising each control in record order leaves the last record on top. Tab sheets are skipped,
    // as setObjectRect also leaves a sheet's widget geometry alone.
    for (TAuObject &child : parent.Objects)
        if (TAuControl *c = ControlOf(child.ObjectControl.data());
            c && child.ObjectType != otTabSheet)
            c->widget()->raise();
}

// The undo text of each align mode; the empty string after the switch is reached only for a value
// outside the enumeration.
QString alignText(AlignMode mode)
{
    switch (mode) {
    case AlignMode::Left:
        return QStringLiteral("Align Left");
    case AlignMode::Center:
        return QStringLiteral("Align Center");
    case AlignMode::Right:
        return QStringLiteral("Align Right");
    case AlignMode::Top:
        return QStringLiteral("Align Top");
    case AlignMode::Middle:
        return QStringLiteral("Align Middle");
    case AlignMode::Bottom:
        return QStringLiteral("Align Bottom");
    }
    return {};
}

} // namespace

// Mouse tracking lets move events arrive with no button down, so updateCursor can show resize
// cursors over handles. The opaque-paint attribute matches paintEvent, which fills the whole
// widget through paintFrame.
TEditForm::TEditForm(TMainForm &main, TAutoRunForm &host, QWidget *parent)
    : QWidget(parent), m_main(main), m_host(host), m_undo(new QUndoGroup(this))
{
    setObjectName(QStringLiteral("EditForm"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("SurfacePopup"));
    // The main form's hidden focus widget receives the keyboard focus on each press; filtering its
    // events routes keys to keyPress.
    m_focusSink = m_main.m_focusSink;
    if (m_focusSink)
        m_focusSink->installEventFilter(this);
}

TEditForm::~TEditForm()
{
    // The histories go before the surface their commands refer to.
    for (QUndoStack *stack : std::as_const(m_stacks))
        stack->disconnect(this);
    clearHistory();
}

// --- Geometry ------------------------------------------------------------------

TAuObject &TEditForm::pageRoot() const
{
    // The page panel's record is the root of every ObjectPath built here.
    return *m_host.page().PanelObject;
}

QWidget *TEditForm::widgetOf(const TAuObject &object) const
{
    // Null when the record has no control, or the control has no widget to give.
    if (TAuControl *c = ControlOf(object.ObjectControl.data()))
        return c->widget();
    return nullptr;
}

QSize TEditForm::gridSize() const
{
    // Each axis is at least 2 pixels, so the grid loop in composePicture and the snapping always
    // step forward; a stored GridSizeX of 0 becomes 2.
    return {std::max(m_main.settings().GridSizeX, 2), std::max(m_main.settings().GridSizeY, 2)};
}

QPoint TEditForm::clientOrigin() const
{
    // Panel coordinates from widget coordinates: frame border and caption, plus the panel's offset
    // inside the host (below a menu bar, for one). A mouse position minus this origin is in the
    // same coordinates as objectRect.
    QPoint origin(m_border, m_border + m_captionHeight);
    if (const QWidget *panel = m_host.pagePanel())
        origin += panel->mapTo(&m_host, QPoint(0, 0));
    return origin;
}

// A widget nested in containers is mapped up to the panel, so the result is in page coordinates
// rather than the record's Left and Top relative to its parent. The root and objects without a
// widget give (0,0).
QPoint TEditForm::GetControlPoint(const TAuObject &object) const
{
    const QWidget *panel = m_host.pagePanel();
    const QWidget *w = widgetOf(object);
    if (&object == &pageRoot() || !panel || !w)
        return {};
    if (panel->isAncestorOf(w))
        return w->mapTo(panel, QPoint(0, 0));
    // A widget that is not under the panel falls back to the record's own place.
    return {object.Left, object.Top};
}

// The page itself covers the whole panel from (0,0). Any other object's size comes from its widget
// when there is one, otherwise from the record.
QRect TEditForm::objectRect(const TAuObject &object) const
{
    if (&object == &pageRoot()) {
        const QWidget *panel = m_host.pagePanel();
        return QRect(QPoint(0, 0), panel ? panel->size() : QSize(object.Width, object.Height));
    }
    const QWidget *w = widgetOf(object);
    return QRect(GetControlPoint(object), w ? w->size() : QSize(object.Width, object.Height));
}

QRect TEditForm::GetControlAuObjectVisibleRect(TAuObject &object)
{
    const QWidget *panel = m_host.pagePanel();
    const QWidget *w = widgetOf(object);
    // Objects on a sheet that is not its notebook's active one are out of reach.
    if (!panel || !w || !w->isVisibleTo(panel))
        return {};
    QRect r = objectRect(object);
    for (TAuObject *p = ParentOf(pageRoot(), object); p && p != &pageRoot();
         p = ParentOf(pageRoot(), *p))
        r &= objectRect(*p);
    return r & objectRect(pageRoot());
}

// Returns 1..8 for a handle, 0 for the body, -1 for a miss. Handles are looked for only on
// selected objects and on the full rectangle, because they straddle the edge and may lie outside
// the visible part; they are tested before the body so a handle wins.
int TEditForm::GetPointAtAuObject(int x, int y, TAuObject &object)
{
    if (object.Selected) {
        const int handle = HandleAt(objectRect(object), QPoint(x, y));
        if (handle > 0)
            return handle;
    }
    return GetControlAuObjectVisibleRect(object).contains(x, y) ? 0 : -1;
}

// The topmost object under the point; the handles of a selected object count as part of it.
TAuObject *TEditForm::GetTopObject(int x, int y)
{
    return visitChildrenFirst(pageRoot(),
                              [&](TAuObject &o) { return GetPointAtAuObject(x, y, o) >= 0; });
}

// The container a new object placed at the point belongs in. A container hit on its body is itself
// the parent; a handle hit or a plain control gives the nearest containing ancestor; empty space
// gives the page.
TAuObject *TEditForm::GetTopParentObject(int x, int y)
{
    TAuObject *hit = GetTopObject(x, y);
    if (!hit)
        return &pageRoot();
    if (IsContainerType(hit->ObjectType) && GetPointAtAuObject(x, y, *hit) == 0)
        return hit;
    TAuObject *parent = ParentOf(pageRoot(), *hit);
    // A notebook holds only sheets: a control beside the sheets goes beside it.
    while (parent && parent != &pageRoot() && !IsContainerType(parent->ObjectType))
        parent = ParentOf(pageRoot(), *parent);
    return parent ? parent : &pageRoot();
}

// --- Pictures ------------------------------------------------------------------

void TEditForm::UpdateForm()
{
    // The menu and status bar as the page shows them, after an editor or an
    // undo changed them; their clicks do nothing while the page is edited.
    m_host.view()->buildMenu(m_host.page().MainMenu, [](TMenuItemData &) {});
    // Rebuilding the status bar from the page data picks up any change an editor or undo made.
    m_host.view()->buildStatusBar(m_host.page());
    // Forgetting the mirrored form makes DoRefresh run mirrorFrame again and redraw everything,
    // background included.
    m_mirrored = nullptr;
    DoRefresh(false);
}

// Sets the frame sizes from the page's border style (0 means no border and no caption; any other
// value a 4-pixel border and a 22-pixel caption), drops any press or band state of the previous
// page, and makes the loaded form's undo stack the active one.
void TEditForm::mirrorFrame()
{
    const TPageData &page = m_host.page();
    const bool noBorder = page.BorderStyle == 0;
    m_border = noBorder ? 0 : 4;
    m_captionHeight = noBorder ? 0 : 22;
    m_mouseDownGraphic = -1;
    m_mouseDownLocate = -1;
    m_band = QRect();
    // The page's own history becomes the active one.
    const TFormData *form = &m_main.m_state.Project.Forms[std::size_t(m_main.m_loadedPage)];
    m_mirrored = form;
    // Stacks are keyed by form address. A stack is kept while its key is still the address of one
    // of the project's forms; the others are deleted with their commands.
    for (auto it = m_stacks.begin(); it != m_stacks.end();) {
        bool alive = false;
        for (const TFormData &f : m_main.m_state.Project.Forms)
            alive = alive || &f == it.key();
        if (!alive) {
            delete it.value();
            it = m_stacks.erase(it);
        } else {
            ++it;
        }
    }
    // Taking a reference inserts a null entry for a form seen for the first time, which is then
    // filled with a new stack in the group.
    QUndoStack *&stack = m_stacks[form];
    if (!stack) {
        stack = new QUndoStack(m_undo);
        // Only the active stack may clear the host's changed mark, so a background page's history
        // reaching its clean state does not touch the shown page.
        connect(stack, &QUndoStack::cleanChanged, this, [this, stack](bool clean) {
            if (clean && stack == m_undo->activeStack()) {
                m_host.setChanged(false);
                m_main.UpdateTreeNodeImages();
            }
        });
    }
    m_undo->setActiveStack(stack);
}

void TEditForm::clearHistory()
{
    // The group gives up its active stack before the stacks are deleted, and the null mirror makes
    // the next DoRefresh create a fresh stack for the loaded page.
    m_mirrored = nullptr;
    m_undo->setActiveStack(nullptr);
    qDeleteAll(m_stacks);
    m_stacks.clear();
}

// After a save every page's current command becomes its clean point; undoing or redoing back to it
// later emits cleanChanged(true), which clears the host's changed mark.
void TEditForm::markSaved()
{
    for (QUndoStack *stack : std::as_const(m_stacks))
        if (!stack->isClean())
            stack->setClean();
}

QUndoStack *TEditForm::undoStack() const
{
    return m_undo->activeStack();
}

// Renders the host window into m_picture at the screen's pixel ratio. The page panel's own
// background, with the grid dots, is cached in m_background and rebuilt only on request or when
// its size changes; the panel's direct child widgets are then drawn over it, all of them or, given
// a dirty region, just those touching it.
void TEditForm::composePicture(bool rebuildBackground, const QRegion &dirty)
{
    // Changing the page's frame hides the window; it is shown again, off screen.
    if (!m_host.isVisible())
        m_host.show();
    if (m_host.layout())
        m_host.layout()->activate();
    const qreal dpr = devicePixelRatioF();
    QWidget *panel = m_host.pagePanel();
    const QSize hostSize = m_host.size();
    // A picture of a new size has undefined contents, so the background and host parts must be
    // drawn again.
    if (m_picture.size() != hostSize * dpr) {
        m_picture = QImage(hostSize * dpr, QImage::Format_ARGB32_Premultiplied);
        rebuildBackground = true;
    }
    m_picture.setDevicePixelRatio(dpr);
    QPainter p(&m_picture);
    // Without a page panel the whole host is rendered as it stands and nothing is cached.
    if (!panel) {
        m_host.render(&p);
        return;
    }
    const QPoint at = panel->mapTo(&m_host, QPoint(0, 0));
    if (rebuildBackground || m_background.size() != panel->size() * dpr) {
        // The rest of the host (menu bar, status bar) changes only with the frame.
        m_host.render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // The mirrored menu strip is painted by PaintMenu from the page's items instead of being
        // rendered from the menu bar.
        if (QMenuBar *menu = m_host.menuBar(); menu && menu->isVisible())
            PaintMenu(p, QRect(menu->mapTo(&m_host, QPoint(0, 0)), menu->size()));
        if (QStatusBar *status = m_host.statusBar(); status && status->isVisible())
            status->render(&p, status->mapTo(&m_host, QPoint(0, 0)));
        m_background = QImage(panel->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        m_background.setDevicePixelRatio(dpr);
        // White underneath lets transparent parts of the panel background show as white.
        m_background.fill(Qt::white);
        QPainter b(&m_background);
        panel->render(&b, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        if (m_main.settings().DisplayGrid) {
            // The grid belongs to the page's own background, under its objects.
            const QSize grid = gridSize();
            b.setPen(Qt::black);
            // One dot at every grid multiple from (0,0): an 8x8 grid on a 100x60 panel gives x
            // 0..96 and y 0..56, 13 by 8 dots.
            for (int y = 0; y < panel->height(); y += grid.height())
                for (int x = 0; x < panel->width(); x += grid.width())
                    b.drawPoint(x, y);
        }
    }
    // A rebuild always redraws everything; only a cached background with a given region takes the
    // partial path.
    const bool partial = !rebuildBackground && !dirty.isEmpty();
    // Panels on the page show the grid in their own background; a partial
    // refresh (selecting, dragging) draws their cached bitmaps as they are.
    const QSize grid = gridSize();
    for (TAuPanel *inner : panel->findChildren<TAuPanel *>()) {
        inner->setPaintGrid(m_main.settings().DisplayGrid, grid);
        inner->setQuickRefresh(partial);
    }
    // The region is in panel coordinates; moved by the panel's offset it clips the host picture,
    // so background and children are drawn only there.
    if (partial)
        p.setClipRegion(dirty.translated(at));
    p.drawImage(at, m_background);
    for (QObject *child : panel->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || !w->isVisibleTo(panel))
            continue;
        // Only the objects under the changed region are drawn again.
        const QRegion source = partial ? dirty.translated(-w->pos()) & w->rect() : QRegion();
        if (partial && source.isEmpty())
            continue;
        w->render(&p, at + w->pos(), source, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
}

// Used while dragging: only the rectangles an object left and entered are recomposed before the
// repaint.
void TEditForm::refreshRegion(const QRegion &dirty)
{
    composePicture(false, dirty);
    update();
}

// Gives a copy of the page picture for the caller. DisplayGrid is overridden only for this one
// full rebuild, so the grid appears only when both asked for and switched on, and is set back
// before returning.
QImage TEditForm::pagePicture(bool withGrid, bool withSelection)
{
    DesignerSettings &settings = m_main.m_settings;
    const bool grid = settings.DisplayGrid;
    settings.DisplayGrid = withGrid && grid;
    composePicture(true);
    settings.DisplayGrid = grid;
    QImage image = m_picture.copy();
    if (withSelection) {
        QPainter p(&image);
        const QWidget *panel = m_host.pagePanel();
        // The handles are painted at the panel's offset in host coordinates, because the copy has
        // no frame around it.
        PaintSelectFocus(p, panel ? panel->mapTo(&m_host, QPoint(0, 0)) : QPoint());
    }
    // The next repaint rebuilds the background with the grid as set.
    m_background = QImage();
    return image;
}

// Does nothing when no valid page is loaded. With selectionOnly the cached background is reused
// but every child widget is still drawn again.
void TEditForm::DoRefresh(bool selectionOnly)
{
    if (m_main.m_loadedPage < 0 || m_main.m_loadedPage >= m_main.m_state.Project.Forms.count())
        return;
    // Another page in the host (or a new frame): mirror it first.
    if (m_mirrored != &m_main.m_state.Project.Forms[std::size_t(m_main.m_loadedPage)]) {
        mirrorFrame();
        selectionOnly = false;
    }
    composePicture(!selectionOnly);
    // The widget is the host plus its frame: a 400x300 host with a 4-pixel border and a 22-pixel
    // caption gives 408x330.
    const QSize size = m_host.size() + QSize(2 * m_border, 2 * m_border + m_captionHeight);
    if (this->size() != size)
        resize(size);
    // A refresh ends any rubber band still shown.
    m_band = QRect();
    update();
}

// Paints the mirrored window frame: a face-coloured fill over the whole widget and, when the page
// has a caption, an outline, the caption bar, the window icon when the page has one, and the
// caption in bold.
void TEditForm::paintFrame(QPainter &p)
{
    const TPageData &page = m_host.page();
    const QRect outer = rect();
    p.fillRect(outer, QColor(0xD4D0C8));
    if (m_captionHeight > 0) {
        p.setPen(QColor(0x808080));
        p.drawRect(outer.adjusted(0, 0, -1, -1));
        const QRect caption(m_border, m_border, width() - 2 * m_border, m_captionHeight - 2);
        p.fillRect(caption, QColor(0x0A246A));
        int x = caption.left() + 4;
        if (!page.Icon.isEmpty()) {
            const QImage icon = m_host.windowIcon().pixmap(16, 16).toImage();
            p.drawImage(QPoint(x, caption.top() + (caption.height() - 16) / 2), icon);
            x += 20;
        }
        p.setPen(Qt::white);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(caption.adjusted(x - caption.left(), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   page.Caption);
    }
}

// Lays out the page's visible menu items left to right across the strip: 5 pixels, an optional
// 16-pixel bitmap, the caption with its ampersands removed, 5 pixels. An empty caption becomes a
// space so the item still takes a slot.
void TEditForm::PaintMenu(QPainter &p, const QRect &strip)
{
    p.fillRect(strip, palette().color(QPalette::Button));
    p.setPen(Qt::white);
    p.drawLine(strip.bottomLeft(), strip.bottomRight());
    p.setPen(Qt::black);
    int x = strip.left();
    for (const TMenuItemData &item : m_host.page().MainMenu) {
        if (!item.Visible)
            continue;
        QString caption = item.Caption;
        caption.remove(u'&');
        if (caption.isEmpty())
            caption = QStringLiteral(" ");
        x += 5;
        const QImage bitmap = DecodePicture(item.Bitmap);
        if (!bitmap.isNull()) {
            p.drawImage(QRect(x, strip.top() + (strip.height() - 16) / 2, 16, 16), bitmap);
            x += 16;
        }
        const int w = p.fontMetrics().horizontalAdvance(caption);
        p.drawText(QRect(x, strip.top(), w, strip.height()), Qt::AlignVCenter, caption);
        x += w + 5;
    }
}

// Draws eight 8x8 handles centred on the handle points of every selected object in the tree, the
// page record included. The tree's current object also gets four nested dotted outlines, 3 down to
// 0 pixels outside its rectangle.
void TEditForm::PaintSelectFocus(QPainter &p, QPoint origin)
{
    const TAuObject *tree = treeSelected();
    const std::function<void(TAuObject &)> paint = [&](TAuObject &o) {
        if (o.Selected) {
            const QRect r = objectRect(o).translated(origin);
            if (&o == tree) {
                QPen dotted(Qt::black, 1, Qt::DotLine);
                p.setPen(dotted);
                p.setBrush(Qt::NoBrush);
                for (int outset = 3; outset >= 0; --outset)
                    p.drawRect(r.adjusted(-outset, -outset, outset - 1, outset - 1));
            }
            // Handle colours: white on grey for a locked object, light grey on grey for one with
            // an Align setting, grey on black otherwise.
            QColor fill(Qt::gray), line(Qt::black);
            if (o.Locked) {
                fill = Qt::white;
                line = Qt::gray;
            } else if (o.Align != alNone) {
                fill = QColor(0xC0C0C0);
                line = Qt::gray;
            }
            p.setPen(line);
            p.setBrush(fill);
            for (int h = 1; h <= 8; ++h) {
                const QPoint c = HandleCentre(r, h);
                p.drawRect(QRect(c.x() - 4, c.y() - 4, 8, 8));
            }
        }
        for (TAuObject &child : o.Objects)
            paint(child);
    };
    paint(pageRoot());
}

// Paint order: frame, host picture, then handles and band in panel coordinates shifted into this
// widget, clipped to the host area so nothing spills onto the frame.
void TEditForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintFrame(p);
    const QPoint hostAt(m_border, m_border + m_captionHeight);
    p.drawImage(hostAt, m_picture);
    const QWidget *panel = m_host.pagePanel();
    const QPoint origin = hostAt + (panel ? panel->mapTo(&m_host, QPoint(0, 0)) : QPoint());
    p.setClipRect(QRect(hostAt, m_host.size()));
    PaintSelectFocus(p, origin);
    if (m_band.isValid()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_band.translated(origin).adjusted(0, 0, -1, -1));
    }
}

// --- Selection -----------------------------------------------------------------

TAuObject *TEditForm::treeSelected() const
{
    // The record behind the tree's current item; the code here takes null as no object chosen, the
    // page node included.
    return m_main.objectOf(m_main.m_tree->currentItem());
}

// The container of the tree's current object, which is the container of the whole selection
// because a mouse selection never spans two containers.
TAuObject *TEditForm::selectedParent() const
{
    TAuObject *tree = treeSelected();
    return tree ? ParentOf(pageRoot(), *tree) : nullptr;
}

// The selected children of that container in record order; empty whenever no object is current in
// the tree, even if some records are flagged Selected.
QList<TAuObject *> TEditForm::selectedSiblings() const
{
    QList<TAuObject *> list;
    if (TAuObject *parent = selectedParent())
        for (TAuObject &o : parent->Objects)
            if (o.Selected)
                list << &o;
    return list;
}

void TEditForm::unselectAll()
{
    forEachObject(pageRoot(), [](TAuObject &o) { o.Selected = false; });
}

// A snapshot of the selection as paths, so it still applies after records are rebuilt from bytes.
// tree and treeIsPage are set only when an object is current; otherwise they keep
// SurfaceSelection's defaults.
SurfaceSelection TEditForm::selection() const
{
    SurfaceSelection s;
    forEachObject(pageRoot(), [&](TAuObject &o) {
        if (o.Selected)
            s.selected << PathOf(pageRoot(), o);
    });
    if (TAuObject *tree = treeSelected()) {
        s.tree = PathOf(pageRoot(), *tree);
        s.treeIsPage = false;
    }
    return s;
}

// Restores the flags by path, skipping paths that no longer lead to an object.
void TEditForm::applySelection(const SurfaceSelection &s, bool rebuildTree)
{
    unselectAll();
    for (const ObjectPath &path : s.selected)
        if (TAuObject *o = ObjectAt(pageRoot(), path))
            o->Selected = true;
    QTreeWidget *tree = m_main.m_tree;
    // Signals are blocked so setting the current item does not run the tree's selection handlers
    // back into this form.
    const bool blocked = tree->blockSignals(true);
    // Refilling the page node first lets the lookup of s.tree find a node of the refilled tree;
    // when none is found the page node becomes current.
    if (rebuildTree)
        m_main.fillPageNode(m_main.m_loadedPage);
    QTreeWidgetItem *node = m_main.pageNode(m_main.m_loadedPage);
    if (!s.treeIsPage)
        if (TAuObject *o = ObjectAt(pageRoot(), s.tree); o && o->TreeNode)
            node = static_cast<QTreeWidgetItem *>(o->TreeNode);
    if (node)
        tree->setCurrentItem(node);
    tree->blockSignals(blocked);
}

// Moves the tree's current item to the topmost selected object, unless the current one is already
// selected; with nothing selected the page node is chosen.
void TEditForm::DoSelect()
{
    TAuObject *tree = treeSelected();
    if (tree && tree->Selected)
        return;
    TAuObject *first = visitChildrenFirst(pageRoot(), [](TAuObject &o) { return o.Selected; });
    QTreeWidgetItem *node = first && first->TreeNode
                                ? static_cast<QTreeWidgetItem *>(first->TreeNode)
                                : m_main.pageNode(m_main.m_loadedPage);
    const bool blocked = m_main.m_tree->blockSignals(true);
    m_main.m_tree->setCurrentItem(node);
    m_main.m_tree->blockSignals(blocked);
}

void TEditForm::setEditChanged()
{
    m_main.SetEditChanged(true);
}

// A host with equal minimum and maximum sizes is fixed-size and must have that fixed size changed;
// a resize alone would be held back.
void TEditForm::setPageSize(QSize size)
{
    TPageData &page = m_host.page();
    page.Width = size.width();
    page.Height = size.height();
    if (m_host.minimumSize() == m_host.maximumSize())
        m_host.setFixedSize(size);
    else
        m_host.resize(size);
    DoRefresh(false);
    m_main.RangeForm();
}

// --- Commands' helpers ---------------------------------------------------------

void TEditForm::setObjectRect(TAuObject &object, const QRect &r)
{
    object.Left = r.x();
    object.Top = r.y();
    object.Width = r.width();
    object.Height = r.height();
    if (QWidget *w = widgetOf(object); w && object.ObjectType != otTabSheet)
        w->setGeometry(r);
}

// Serialises the direct children, with what they hold, after storeTree has copied each widget's
// state back into its record. The bytes are the before and after of ChildrenCommand, and equal
// bytes mean an edit changed nothing.
QByteArray TEditForm::saveChildren(TAuObject &container) const
{
    ObjectFactory::storeTree(container);
    std::vector<const TAuObject *> list;
    for (const TAuObject &o : container.Objects)
        list.push_back(&o);
    return WriteObjectList(list, DefaultStorageContext());
}

// Replaces every child by the records read from the bytes; widgets are made again only when the
// container has a control to hold them.
void TEditForm::restoreChildren(TAuObject &container, const QByteArray &records)
{
    container.Objects.clear();
    for (auto &o : ReadObjectList(records, DefaultStorageContext()))
        container.Objects.append(std::move(o));
    if (ControlOf(container.ObjectControl.data()))
        m_host.view()->factory().createChildren(container);
}

// Pushes nothing when the children's bytes are unchanged, as after a drop that set the value
// already stored, or when there is no active stack. The command carries both selections so undo
// and redo can each restore theirs.
void TEditForm::pushChildren(const QString &text, TAuObject &container, const QByteArray &before,
                             const SurfaceSelection &selectionBefore)
{
    const QByteArray after = saveChildren(container);
    if (after == before || !undoStack())
        return;
    undoStack()->push(new ChildrenCommand(*this, text, PathOf(pageRoot(), container), before, after,
                                          selectionBefore, selection()));
}

// Records are regrouped into graphic, windowed and non-visual runs first, then the widgets are
// raised in that order.
void TEditForm::regroupAndShow(TAuObject &container)
{
    ReSetObjectsOrder(container);
    restack(container);
}

// --- Adding --------------------------------------------------------------------

bool TEditForm::DoAddAuObject(int x, int y, TAuObject *into)
{
    if (!m_tool)
        return false;
    const TObjectType type = *m_tool;
    TAuObject &root = pageRoot();
    TAuObject *parent = IsNonVisualType(type) ? &root : into ? into : GetTopParentObject(x, y);
    // A refused placement also clears the tool, so the next click selects instead of trying again.
    if (auto refusal = PlacementRefusal(type, parent->ObjectType, parent == &root)) {
        platform::ShowMessage(refusal->text, refusal->caption, platform::MessageIcon::Information);
        setTool(std::nullopt);
        emit toolReset();
        return true;
    }
    // Parent coordinates: a click at (120,80) into a panel at (100,50) becomes (20,30).
    const QPoint at = QPoint(x, y) - (parent == &root ? QPoint() : GetControlPoint(*parent));
    const QByteArray before = saveChildren(*parent);
    const SurfaceSelection selectionBefore = selection();
    const DesignerSettings &settings = m_main.settings();
    const GridSnap snap{settings.SnapToGrid, gridSize().width(), gridSize().height()};
    ObjectFactory &factory = m_host.view()->factory();
    ObjectCreationHooks hooks;
    // The widget is made under the parent control's child parent; a parent without a control gives
    // false.
    hooks.createWidget = [&](TAuObject &p, TAuObject &o) {
        TAuControl *c = ControlOf(p.ObjectControl.data());
        return c && factory.createControl(o, c->childParent(), false);
    };
    TAuObject *object = CreateObjectInParent(*parent, type, at.x(), at.y(), root,
                                             m_main.m_state.Project.AppScriptType, snap, hooks);
    setTool(std::nullopt);
    emit toolReset();
    if (!object)
        return true;
    // The type's registered default size wins when both sides are positive, otherwise the widget
    // keeps its own; the record takes the same size.
    if (QWidget *w = widgetOf(*object)) {
        const ObjectTypeInfo &info = objectTypeInfo(type);
        QSize size = w->size();
        if (info.width > 0 && info.height > 0)
            size = QSize(info.width, info.height);
        if (type != otTabSheet)
            w->setGeometry(object->Left, object->Top, size.width(), size.height());
        object->Width = size.width();
        object->Height = size.height();
        w->show();
    }
    unselectAll();
    object->Selected = true;
    regroupAndShow(*parent);
    if (type == otReport &&
        platform::ShowMessage({QStringLiteral("Add RepBand objects (Header, Title, Column Header, "
                                              "Detail, Summary and Footer) to the report object?"),
                               QStringLiteral("Confirm"), platform::MessageIcon::Question,
                               platform::MessageButtons::YesNo}) == platform::MessageResult::Yes) {
        // The six bands are made in this order inside the new report, each sized after it is made.
        const TQRBandType bands[] = {rbPageHeader, rbTitle,   rbColumnHeader,
                                     rbDetail,     rbSummary, rbPageFooter};
        const TAppScriptType script = m_main.m_state.Project.AppScriptType;
        for (TQRBandType bandType : bands) {
            TAuObject *b =
                CreateObjectInParent(*object, otRepBand, 0, 0, root, script, GridSnap{}, hooks);
            if (!b)
                continue;
            if (auto *props = dynamic_cast<TAuRepBandProps *>(b->Properties.get()))
                props->BandType = bandType;
            // The records take the size the controls were made with.
            const auto fit = [this](TAuObject &o, int width, int height) {
                const QWidget *w = widgetOf(o);
                setObjectRect(o, QRect(o.Left, o.Top,
                                       width > 0 ? width
                                       : w       ? w->width()
                                                 : o.Width,
                                       height > 0 ? height
                                       : w        ? w->height()
                                                  : o.Height));
            };
            fit(*b, 0, bandType == rbTitle ? 60 : 0);
            if (bandType == rbTitle) {
                if (TAuObject *label = CreateObjectInParent(*b, otRepLabel, 0, 15, root, script,
                                                            GridSnap{}, hooks)) {
                    fit(*label, 400, 0);
                    if (auto *props = dynamic_cast<TAuRepLabelProps *>(label->Properties.get())) {
                        props->Caption = QStringLiteral("Here is the Title");
                        props->Alignment = kRepAlignCenter;
                        props->AlignToBand = true;
                        props->Font.Size = 24;
                    }
                    // The control shows the changed properties only after applyProps.
                    if (TAuControl *c = ControlOf(label->ObjectControl.data()))
                        c->applyProps();
                }
            }
            if (TAuControl *c = ControlOf(b->ObjectControl.data()))
                c->applyProps();
        }
    }
    setEditChanged();
    // The tree's current item becomes the new object, not merely the first selected one; the tree
    // is refilled so its node exists.
    SurfaceSelection after = selection();
    after.tree = PathOf(root, *object);
    after.treeIsPage = false;
    applySelection(after, true);
    // Pushed after the selection is applied, so the command's after-selection holds the new
    // object.
    pushChildren(QStringLiteral("Add ") + ObjectTypeStem(type), *parent, before, selectionBefore);
    DoRefresh(false);
    m_main.updateEditActions();
    return true;
}

// Adds an object from a command rather than a click: into the tree object when it is a container,
// else its nearest containing ancestor, else the page. Passing the container's own top-left makes
// DoAddAuObject place the object at (0,0) in it.
void TEditForm::addAtSelection(TObjectType type)
{
    if (m_main.m_loadedPage < 0 || isHidden())
        return;
    TAuObject *into = treeSelected();
    while (into && !IsContainerType(into->ObjectType))
        into = ParentOf(pageRoot(), *into);
    if (!into)
        into = &pageRoot();
    const QPoint at = into == &pageRoot() ? QPoint() : GetControlPoint(*into);
    setTool(type);
    DoAddAuObject(at.x(), at.y(), into);
}

// Works from a notebook or one of its sheets; anything else, or no tree object, adds nothing.
void TEditForm::NewTabSheet()
{
    TAuObject *tree = treeSelected();
    if (!tree)
        return;
    TAuObject *notebook = tree->ObjectType == otTabNotebook ? tree
                          : tree->ObjectType == otTabSheet  ? ParentOf(pageRoot(), *tree)
                                                            : nullptr;
    if (!notebook || notebook->ObjectType != otTabNotebook)
        return;
    const QByteArray before = saveChildren(*notebook);
    const SurfaceSelection selectionBefore = selection();
    ObjectFactory &factory = m_host.view()->factory();
    ObjectCreationHooks hooks;
    hooks.createWidget = [&](TAuObject &p, TAuObject &o) {
        TAuControl *c = ControlOf(p.ObjectControl.data());
        return c && factory.createControl(o, c->childParent(), false);
    };
    TAuObject *sheet =
        CreateObjectInParent(*notebook, otTabSheet, 0, 0, pageRoot(),
                             m_main.m_state.Project.AppScriptType, GridSnap{}, hooks);
    if (!sheet)
        return;
    unselectAll();
    sheet->Selected = true;
    // The new sheet becomes the notebook's current page so it and later children are visible.
    if (auto *book = qobject_cast<TAuTabNotebook *>(widgetOf(*notebook)))
        book->pageControl()->setCurrentWidget(widgetOf(*sheet));
    setEditChanged();
    SurfaceSelection after = selection();
    after.tree = PathOf(pageRoot(), *sheet);
    after.treeIsPage = false;
    applySelection(after, true);
    pushChildren(QStringLiteral("New TabSheet"), *notebook, before, selectionBefore);
    DoRefresh(false);
}

// --- Keyboard edits ------------------------------------------------------------

// One undoable edit of the geometry already applied; nothing when nothing moved.
void TEditForm::pushGeometry(const QString &text, std::vector<GeometryCommand::Item> items,
                             int mergeId, bool selectionOnly)
{
    // The geometry is already applied by the caller; the command records each path with its
    // rectangles before and after.
    if (items.empty())
        return;
    setEditChanged();
    undoStack()->push(new GeometryCommand(*this, text, std::move(items), mergeId));
    DoRefresh(selectionOnly);
}

// Moves every selected sibling by the offset with no clamping. The before rectangle starts in
// panel coordinates and is shifted back so its corner is the record's Left and Top, with the
// widget's size.
void TEditForm::MoveSelectedObject(int dx, int dy)
{
    std::vector<GeometryCommand::Item> items;
    for (TAuObject *o : selectedSiblings()) {
        const QRect before =
            objectRect(*o).translated(-GetControlPoint(*o) + QPoint(o->Left, o->Top));
        const QRect r(o->Left + dx, o->Top + dy, before.width(), before.height());
        setObjectRect(*o, r);
        items.push_back({PathOf(pageRoot(), *o), before, r});
    }
    pushGeometry(QStringLiteral("Move"), std::move(items), 1, true);
}

// Shrinking stops at 2 pixels but never grows a smaller object: width 5 and dx -1 gives 4; width 2
// stays 2 and is skipped; width 1 stays 1. Growing has no limit.
void TEditForm::ResizeSelectedObject(int dx, int dy)
{
    std::vector<GeometryCommand::Item> items;
    for (TAuObject *o : selectedSiblings()) {
        const QWidget *w = widgetOf(*o);
        const QRect before(o->Left, o->Top, w ? w->width() : o->Width, w ? w->height() : o->Height);
        // Below two pixels an object could no longer be clicked.
        const int width = dx < 0 ? std::max(before.width() + dx, std::min(before.width(), 2))
                                 : before.width() + dx;
        const int height = dy < 0 ? std::max(before.height() + dy, std::min(before.height(), 2))
                                  : before.height() + dy;
        const QRect r(before.topLeft(), QSize(width, height));
        if (r == before)
            continue;
        setObjectRect(*o, r);
        items.push_back({PathOf(pageRoot(), *o), before, r});
    }
    pushGeometry(QStringLiteral("Resize"), std::move(items), 2, true);
}

// The tree's current object is the reference and stays put; other selected siblings move to line
// up with it in their parent's coordinates, keeping their sizes.
void TEditForm::AlignSelectedObjects(AlignMode mode)
{
    TAuObject *ref = treeSelected();
    if (!ref)
        return;
    const QRect reference(ref->Left, ref->Top, objectRect(*ref).width(), objectRect(*ref).height());
    std::vector<GeometryCommand::Item> items;
    for (TAuObject *o : selectedSiblings()) {
        if (o == ref)
            continue;
        const QRect before(QPoint(o->Left, o->Top), objectRect(*o).size());
        const QRect r(AlignedPosition(mode, reference, before), before.size());
        if (r == before)
            continue;
        setObjectRect(*o, r);
        items.push_back({PathOf(pageRoot(), *o), before, r});
    }
    pushGeometry(alignText(mode), std::move(items), -1, false);
}

// Moves each selected sibling's top-left corner to the grid, keeping its size; unchanged objects
// add no item.
void TEditForm::AlignToGrid()
{
    std::vector<GeometryCommand::Item> items;
    for (TAuObject *o : selectedSiblings()) {
        const QRect before(QPoint(o->Left, o->Top), objectRect(*o).size());
        const QRect r(GridAlignedPosition(before.topLeft(), gridSize()), before.size());
        if (r == before)
            continue;
        setObjectRect(*o, r);
        items.push_back({PathOf(pageRoot(), *o), before, r});
    }
    pushGeometry(QStringLiteral("Align to Grid"), std::move(items), -1, false);
}

// --- Z-order -------------------------------------------------------------------

void TEditForm::BringToFront()
{
    restackTreeSelected(true);
}

void TEditForm::SendToBack()
{
    restackTreeSelected(false);
}

// PathOf from the parent gives a one-entry path, the object's index among its siblings.
// MoveAuObject regroups after the move, so an object brought to the front stays within its kind's
// run: a graphic object ends last among the graphic ones, still under windowed controls.
void TEditForm::restackTreeSelected(bool toFront)
{
    TAuObject *o = treeSelected();
    TAuObject *parent = selectedParent();
    if (!o || !parent || o->ObjectType == otTabSheet)
        return;
    // Sheets are excluded above; their order stays with the notebook.
    const QByteArray before = saveChildren(*parent);
    const SurfaceSelection selectionBefore = selection();
    const int index = PathOf(*parent, *o).value(0, -1);
    if (!MoveAuObject(*parent, index, toFront ? parent->Objects.count() - 1 : 0))
        return;
    restack(*parent);
    setEditChanged();
    // The tree is rebuilt in the new order with the same object selected.
    SurfaceSelection after = selection();
    after.tree = PathOf(pageRoot(), *o);
    after.treeIsPage = false;
    applySelection(after, true);
    pushChildren(toFront ? QStringLiteral("Bring to Front") : QStringLiteral("Send to Back"),
                 *parent, before, selectionBefore);
    DoRefresh(false);
}

// --- Clipboard -----------------------------------------------------------------

void TEditForm::Copy()
{
    // Copies the selected siblings except sheets, each with its widget state stored into its
    // record first.
    std::vector<const TAuObject *> list;
    for (TAuObject *o : selectedSiblings())
        if (o->ObjectType != otTabSheet) {
            ObjectFactory::storeTree(*o);
            list.push_back(o);
        }
    if (list.empty())
        return;
    QByteArray data = WriteObjectList(list, DefaultStorageContext());
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly) || !PutStreamOnClipboard(buffer, ObjectsClipboardFormat))
        return;
    // Set only after the clipboard took the data, so the first paste of a new copy lands 8 pixels
    // off the stored place.
    m_pasteOff = 8;
    m_main.updateEditActions();
}

// Returns false when no object is accepted, for empty data or when every object is refused; the
// target is then left untouched. Each distinct refusal text is shown once per paste.
bool TEditForm::readAndPlacePasted(TAuObject &target, const QByteArray &data)
{
    bool complete = true;
    auto objects = ReadObjectList(data, DefaultStorageContext(), &complete);
    TAuObject &root = pageRoot();
    // Objects that may not stand in the target are refused as adding them would be.
    QStringList shown;
    std::vector<std::unique_ptr<TAuObject>> accepted;
    for (auto &o : objects) {
        if (auto refusal = PlacementRefusal(o->ObjectType, target.ObjectType, &target == &root)) {
            if (!shown.contains(refusal->text)) {
                shown << refusal->text;
                platform::ShowMessage(refusal->text, refusal->caption,
                                      platform::MessageIcon::Information);
            }
            continue;
        }
        accepted.push_back(std::move(o));
    }
    if (accepted.empty())
        return false;
    // The group is placed by its own top-left corner, wherever it was copied.
    QPoint origin(accepted.front()->Left, accepted.front()->Top);
    for (const auto &o : accepted)
        origin = QPoint(std::min(origin.x(), o->Left), std::min(origin.y(), o->Top));
    const QSize targetSize = objectRect(target).size();
    unselectAll();
    std::vector<TAuObject *> pasted;
    for (auto &o : accepted) {
        TAuObject &added = target.Objects.append(std::move(o));
        pasted.push_back(&added);
    }
    // Names are given while the records are in the target and before any widget is made for them.
    NamePastedObjects(root, target, pasted, m_main.m_state.Project.AppScriptType);
    TAuControl *parentControl = ControlOf(target.ObjectControl.data());
    for (TAuObject *o : pasted) {
        const QPoint at = PastePosition(QRect(o->Left, o->Top, o->Width, o->Height), origin,
                                        m_pasteOff, targetSize);
        o->Left = at.x();
        o->Top = at.y();
        o->Selected = true;
        // Widgets are made only under a target with a control, and only after each record has its
        // final place.
        if (parentControl)
            m_host.view()->factory().createTree(*o, parentControl->childParent());
        if (QWidget *w = widgetOf(*o))
            w->show();
    }
    return true;
}

// Pastes only when the tree's current item belongs to the loaded page and is not the root node,
// the same test canPaste makes. The target is the tree object when it is a container, else its
// nearest containing ancestor, else the page.
void TEditForm::Paste()
{
    QTreeWidgetItem *node = m_main.m_tree->currentItem();
    if (!node || m_main.pageIndexOf(node) != m_main.m_loadedPage || node == m_main.rootNode())
        return;
    QBuffer buffer;
    if (!buffer.open(QIODevice::ReadWrite) ||
        !GetStreamFromClipboard(buffer, ObjectsClipboardFormat))
        return;
    TAuObject *tree = treeSelected();
    TAuObject *target = &pageRoot();
    if (tree)
        target = IsContainerType(tree->ObjectType) ? tree : ParentOf(pageRoot(), *tree);
    while (target && target != &pageRoot() && !IsContainerType(target->ObjectType))
        target = ParentOf(pageRoot(), *target);
    if (!target)
        target = &pageRoot();
    const QByteArray before = saveChildren(*target);
    const SurfaceSelection selectionBefore = selection();
    // A failed paste pushes no command and redraws only the selection.
    if (!readAndPlacePasted(*target, buffer.data())) {
        DoRefresh(true);
        return;
    }
    regroupAndShow(*target);
    // Each paste of the same data lands a further 8 pixels off.
    m_pasteOff += 8;
    setEditChanged();
    SurfaceSelection after = selection();
    // The topmost pasted object becomes the tree's current item; with none, the page node.
    TAuObject *first = visitChildrenFirst(pageRoot(), [](TAuObject &o) { return o.Selected; });
    after.treeIsPage = first == nullptr;
    if (first)
        after.tree = PathOf(pageRoot(), *first);
    applySelection(after, true);
    pushChildren(QStringLiteral("Paste"), *target, before, selectionBefore);
    DoRefresh(false);
}

// Removes every selected sibling in one Delete command on their container; the container then
// becomes the tree's current item, or the page node when it is the page.
void TEditForm::Delete()
{
    TAuObject *parent = selectedParent();
    const QList<TAuObject *> doomed = selectedSiblings();
    if (!parent || doomed.isEmpty())
        return;
    const QByteArray before = saveChildren(*parent);
    const SurfaceSelection selectionBefore = selection();
    // Taking from the end keeps the indexes still to be visited valid.
    for (int i = parent->Objects.count() - 1; i >= 0; --i)
        if (doomed.contains(&parent->Objects[std::size_t(i)]))
            parent->Objects.take(std::size_t(i));
    setEditChanged();
    SurfaceSelection after;
    if (parent != &pageRoot()) {
        after.tree = PathOf(pageRoot(), *parent);
        after.treeIsPage = false;
    }
    applySelection(after, true);
    pushChildren(QStringLiteral("Delete"), *parent, before, selectionBefore);
    DoRefresh(false);
}

void TEditForm::Cut()
{
    // The macro makes undo restore the objects in one step; of the two calls only Delete pushes a
    // command.
    if (!undoStack())
        return;
    undoStack()->beginMacro(QStringLiteral("Cut"));
    Copy();
    Delete();
    undoStack()->endMacro();
}

// --- Enabling ------------------------------------------------------------------

bool TEditForm::canEditObject() const
{
    // True whenever an object, not the page, is current in the tree.
    return treeSelected() != nullptr;
}

bool TEditForm::canPaste() const
{
    QTreeWidgetItem *node = m_main.m_tree->currentItem();
    // The clipboard holds data of the objects format and the current tree item belongs to the
    // loaded page and is not the root node.
    return node && node != m_main.rootNode() &&
           platform::GetClipboardData(ObjectsClipboardFormat).has_value() &&
           m_main.pageIndexOf(node) == m_main.m_loadedPage;
}

bool TEditForm::canAlign() const
{
    // Aligning needs a reference and at least one object to move.
    return selectedSiblings().size() > 1;
}

bool TEditForm::canNewTabSheet() const
{
    TAuObject *tree = treeSelected();
    return tree && (tree->ObjectType == otTabNotebook || tree->ObjectType == otTabSheet);
}

// --- Mouse ---------------------------------------------------------------------

void TEditForm::startDrag()
{
    // Snapshots each selected, unlocked object's rectangle in its parent's coordinates, the same
    // set mouseMoveEvent moves; after is set equal and filled in at release.
    m_dragItems.clear();
    forEachObject(pageRoot(), [&](TAuObject &o) {
        if (o.Selected && !o.Locked) {
            const QRect r(QPoint(o.Left, o.Top), objectRect(o).size());
            m_dragItems.push_back({PathOf(pageRoot(), o), r, r});
        }
    });
}

// Pushes one command for the objects whose rectangles changed; the paths still lead to them
// because a drag never changes the tree. A press on a handle (locate above 0) names it Resize, on
// a body Move.
void TEditForm::endDragCommand()
{
    std::vector<GeometryCommand::Item> changed;
    for (GeometryCommand::Item &item : m_dragItems)
        if (TAuObject *o = ObjectAt(pageRoot(), item.path)) {
            item.after = QRect(QPoint(o->Left, o->Top), objectRect(*o).size());
            if (item.after != item.before)
                changed.push_back(item);
        }
    m_dragItems.clear();
    if (changed.empty() || !undoStack())
        return;
    const QString text = m_mouseDownLocate > 0 ? QStringLiteral("Resize") : QStringLiteral("Move");
    undoStack()->push(new GeometryCommand(*this, text, std::move(changed)));
}

// A click on the mirrored menu strip or status bar opens its editor.
bool TEditForm::openFrameEditor(const QPoint &pos)
{
    // The position in host coordinates; the binding names which list of the page the property grid
    // edits.
    const QPoint at = pos - QPoint(m_border, m_border + m_captionHeight);
    const auto hit = [&](const QWidget *w) {
        return w && w->isVisible() &&
               QRect(w->mapTo(&m_host, QPoint(0, 0)), w->size()).contains(at);
    };
    QString binding;
    if (hit(m_host.menuBar()))
        binding = QStringLiteral("@menubar");
    else if (hit(m_host.statusBar()))
        binding = QStringLiteral("@statuspanels");
    else
        return false;
    if (TPropertyGrid *grid = m_main.propertyGrid())
        grid->editPageList(binding);
    return true;
}

// Press order: other buttons ignored; a pending value edit that UpdateValueEdit does not finish
// stops the press; focus goes to the sink so keys reach eventFilter; then the frame edge, the
// frame editors, the tool, and last the hit test. m_mouseDownGraphic ends -1 idle, 0 band or click
// select, 2 drag; m_mouseDownLocate 1..8 resize at a handle, 0 move.
void TEditForm::mousePressEvent(QMouseEvent *event)
{
    if (m_main.m_loadedPage < 0 ||
        (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    if (!m_main.UpdateValueEdit())
        return;
    m_main.m_focusSink->setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    // The window's frame: dragging its right or bottom edge resizes the page.
    if (event->button() == Qt::LeftButton && m_border > 0 &&
        (pos.x() >= width() - m_border || pos.y() >= height() - m_border)) {
        m_frameResize = true;
        m_press = pos;
        m_frameStart = m_host.size();
        return;
    }
    if (event->button() == Qt::LeftButton && openFrameEditor(pos))
        return;
    const QPoint p = pos - clientOrigin();
    // With Ctrl the hit test is skipped, so the press becomes a band or a toggle handled at
    // release.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    m_cancelLeftMouseUp = false;
    m_graphicMoved = false;
    if (event->button() == Qt::LeftButton && m_tool) {
        if (DoAddAuObject(p.x(), p.y())) {
            m_cancelLeftMouseUp = true;
            return;
        }
    }
    m_mouseDownGraphic = 0;
    m_mouseDownLocate = -1;
    if (!ctrl) {
        // A handle of any selected object is tested before the topmost body, so a handle over
        // another object still starts a resize.
        TAuObject *handleHit = visitChildrenFirst(pageRoot(), [&](TAuObject &o) {
            return o.Selected && GetPointAtAuObject(p.x(), p.y(), o) > 0;
        });
        if (handleHit) {
            m_mouseDownGraphic = 2;
            m_mouseDownLocate = GetPointAtAuObject(p.x(), p.y(), *handleHit);
        } else if (TAuObject *hit = GetTopObject(p.x(), p.y())) {
            if (hit->Selected && hit->ObjectType == otTabNotebook) {
                if (auto *book = qobject_cast<TAuTabNotebook *>(widgetOf(*hit))) {
                    QTabBar *bar = book->pageControl()->tabBar();
                    // Clicking a tab of an already selected notebook switches its page; the point
                    // is mapped from panel coordinates to the tab bar's.
                    const int tab = bar->tabAt(bar->mapFrom(m_host.pagePanel(), p));
                    if (tab >= 0)
                        book->pageControl()->setCurrentIndex(tab);
                }
            }
            // An unselected object becomes the only selection; a selected one keeps the group, so
            // all of it is dragged.
            if (!hit->Selected) {
                unselectAll();
                hit->Selected = true;
            }
            m_mouseDownGraphic = 2;
            m_mouseDownLocate = 0;
        }
    }
    // The right button never starts a drag; it only selects before the context menu.
    if (event->button() == Qt::RightButton && m_mouseDownGraphic == 2)
        m_mouseDownGraphic = -1;
    if (m_mouseDownGraphic == 2)
        startDrag();
    m_press = m_last = p;
    DoSelect();
    DoRefresh(true);
}

void TEditForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_frameResize) {
        // Never smaller than 40x30: a 400x300 start dragged by (-500,10) gives (40,310).
        const QSize size = (m_frameStart + QSize(pos.x() - m_press.x(), pos.y() - m_press.y()))
                               .expandedTo(QSize(40, 30));
        setPageSize(size);
        return;
    }
    const QPoint p = pos - clientOrigin();
    // Without the left button, or after a press used by a tool, a move only updates the cursor.
    if (!(event->buttons() & Qt::LeftButton) || m_cancelLeftMouseUp) {
        updateCursor(p);
        return;
    }
    if (m_mouseDownGraphic == 0) {
        // Any movement since the press makes the release a band selection instead of a click.
        m_graphicMoved = m_graphicMoved || p != m_press;
        m_band = QRect(m_press, p).normalized();
        update();
        return;
    }
    if (m_mouseDownGraphic != 2)
        return;
    // The offset since the last applied point, not since the press.
    int dx = p.x() - m_last.x();
    int dy = p.y() - m_last.y();
    if (dx == 0 && dy == 0)
        return;
    m_graphicMoved = true;
    // When snapping holds the step back m_last does not move, so the offset builds up: on an
    // 8-pixel grid moves of 3, 3 and 3 apply nothing, nothing, then 8, leaving 1 for the next
    // event.
    if (m_main.settings().SnapToGrid && !SnapDelta(dx, dy, gridSize()))
        return;
    // Children before parents, so a parent's new size does not clamp its children.
    QRegion dirty;
    const std::function<void(TAuObject &)> apply = [&](TAuObject &parent) {
        for (TAuObject &o : parent.Objects) {
            apply(o);
            if (!o.Selected || o.Locked)
                continue;
            // Both the old and the new rectangle are dirty, so the place left behind is redrawn
            // too.
            dirty += objectRect(o);
            const QRect r(QPoint(o.Left, o.Top), objectRect(o).size());
            setObjectRect(
                o, DragRect(r, m_mouseDownLocate, dx, dy, gridSize(), objectRect(parent).size()));
            dirty += objectRect(o);
        }
    };
    apply(pageRoot());
    setEditChanged();
    // Only the applied offset advances the last point, keeping a snapped remainder for later.
    m_last += QPoint(dx, dy);
    refreshRegion(dirty);
}

void TEditForm::mouseReleaseEvent(QMouseEvent *event)
{
    // The page size was already applied on each move; the command records the sizes before and
    // after the whole drag.
    if (m_frameResize) {
        m_frameResize = false;
        const QSize before = m_frameStart;
        const QSize after = m_host.size();
        if (before != after && undoStack()) {
            setEditChanged();
            undoStack()->push(new FrameCommand(*this, before, after));
        }
        return;
    }
    // The release of a press that placed an object does nothing more.
    if (m_cancelLeftMouseUp && event->button() == Qt::LeftButton) {
        m_cancelLeftMouseUp = false;
        m_mouseDownGraphic = -1;
        return;
    }
    const QPoint p = event->position().toPoint() - clientOrigin();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (m_mouseDownGraphic == 0) {
        TAuObject *last = nullptr;
        if (m_graphicMoved) {
            const QRect band = QRect(m_press, p).normalized();
            // Only the page's direct children are tested against the band. With Ctrl each one
            // touched toggles; without, touched ones are selected and the rest deselected.
            for (TAuObject &o : pageRoot().Objects) {
                if (objectRect(o).intersects(band)) {
                    o.Selected = ctrl ? !o.Selected : true;
                    last = &o;
                } else if (!ctrl) {
                    o.Selected = false;
                }
            }
        } else {
            // A click without movement selects the topmost object, or toggles it with Ctrl;
            // without Ctrl every other object is deselected.
            last = GetTopObject(p.x(), p.y());
            if (last)
                last->Selected = ctrl ? !last->Selected : true;
            if (!ctrl)
                forEachObject(pageRoot(), [&](TAuObject &o) {
                    if (&o != last)
                        o.Selected = false;
                });
        }
        // A selection never spans two containers.
        if (last) {
            // Objects in any container other than the last one touched are deselected.
            TAuObject *parent = ParentOf(pageRoot(), *last);
            forEachObject(pageRoot(), [&](TAuObject &o) {
                if (o.Selected && ParentOf(pageRoot(), o) != parent)
                    o.Selected = false;
            });
        }
    } else if (m_mouseDownGraphic == 2) {
        endDragCommand();
    }
    m_mouseDownGraphic = -1;
    m_mouseDownLocate = -1;
    m_band = QRect();
    DoSelect();
    DoRefresh(true);
    m_main.updateEditActions();
}

// The first selected, unlocked object in topmost order with a handle under the point sets the
// cursor; opposite handles share a shape, 1 and 5 the falling diagonal, 3 and 7 the rising one.
void TEditForm::updateCursor(QPoint p)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    visitChildrenFirst(pageRoot(), [&](TAuObject &o) {
        if (!o.Selected || o.Locked)
            return false;
        switch (HandleAt(objectRect(o), p)) {
        case 1:
        case 5:
            shape = Qt::SizeFDiagCursor;
            return true;
        case 2:
        case 6:
            shape = Qt::SizeVerCursor;
            return true;
        case 3:
        case 7:
            shape = Qt::SizeBDiagCursor;
            return true;
        case 4:
        case 8:
            shape = Qt::SizeHorCursor;
            return true;
        default:
            return false;
        }
    });
    setCursor(shape);
}

void TEditForm::contextMenuEvent(QContextMenuEvent *event)
{
    // The edit actions are brought up to date before the menu shows them.
    m_main.updateEditActions();
    m_popup->popup(event->globalPos());
}

// --- Drops ---------------------------------------------------------------------

namespace {

// A file's icon as the desktop shows it, at side x side pixels, as a PNG
// picture; empty when there is none.
TPicture shellIconPicture(const QString &path, int side)
{
    // The icon is taken at scale 1.0 so the image is side x side pixels, and stored with the class
    // of a PNG file since the bytes are PNG.
    const QImage image =
        QFileIconProvider().icon(QFileInfo(path)).pixmap(QSize(side, side), 1.0).toImage();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return {PictureClassForFile(QStringLiteral("icon.png")), png};
}

// The local file or folder a drag carries, if it carries one.
QString droppedPath(const QMimeData *mime)
{
    // Only a drag of exactly one local URL gives a path; several or remote ones give an empty
    // string.
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 ||
        !mime->urls().front().isLocalFile())
        return {};
    return mime->urls().front().toLocalFile();
}

} // namespace

void TEditForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Enter accepts any local path; whether the object under the pointer takes it is decided on
    // each move.
    if (event->source() == m_main.m_templateList || !droppedPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TEditForm::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() == m_main.m_templateList) {
        event->acceptProposedAction();
        return;
    }
    const QString path = droppedPath(event->mimeData());
    const QPoint p = event->position().toPoint() - clientOrigin();
    // The topmost object under the pointer must take the path's type, with the web flag from the
    // project's application type.
    TAuObject *target = path.isEmpty() ? nullptr : GetTopObject(p.x(), p.y());
    const bool web = m_main.m_state.Project.ApplicationType == atWebStandAlone;
    if (target && IsAcceptFileDrop(target->ObjectType, path, QFileInfo(path).isDir(), web))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TEditForm::dropEvent(QDropEvent *event)
{
    // A template dragged from the list loads that template instead of placing anything.
    if (event->source() == m_main.m_templateList) {
        event->acceptProposedAction();
        m_main.LoadTemplate1Click();
        return;
    }
    const QString path = droppedPath(event->mimeData());
    const QPoint p = event->position().toPoint() - clientOrigin();
    TAuObject *target = path.isEmpty() ? nullptr : GetTopObject(p.x(), p.y());
    const bool isFolder = QFileInfo(path).isDir();
    const bool web = m_main.m_state.Project.ApplicationType == atWebStandAlone;
    if (!target || !IsAcceptFileDrop(target->ObjectType, path, isFolder, web))
        return;
    event->acceptProposedAction();
    DoFileDrop(*target, path, isFolder);
}

// Returns true only when the object changed. With application detail 2 outside web projects, the
// file must lie in the data file's folder and is stored relative to it: a data file /p/app.dat and
// a drop of /p/media/a.png give media/a.png. An unsaved project, with no data file name, refuses
// the drop.
bool TEditForm::DoFileDrop(TAuObject &object, const QString &dropped, bool isFolder)
{
    const TAutoRunProject &project = m_main.m_state.Project;
    QString path = dropped;
    if (project.ApplicationTypeDetail == 2 && project.ApplicationType != atWebStandAlone) {
        const QString folder = QFileInfo(m_main.m_state.DataFileName).absolutePath();
        if (m_main.m_state.DataFileName.isEmpty() || !PathInsideFolder(dropped, folder)) {
            platform::ShowMessage(
                QStringLiteral("The file or folder is not in the project folder."),
                QStringLiteral("File or Folder"), platform::MessageIcon::Information);
            return false;
        }
        path = QDir(QFileInfo(folder).canonicalFilePath())
                   .relativeFilePath(QFileInfo(dropped).canonicalFilePath());
    }
    TAuObject *parent = ParentOf(pageRoot(), object);
    if (!parent)
        return false;
    // The object's parent's children are saved so the whole change is one Drop command.
    const QByteArray before = saveChildren(*parent);
    const SurfaceSelection selectionBefore = selection();
    bool changed = false;
    switch (object.ObjectType) {
    case otStandardButton:
    case otImageButton:
    case otSimpleText:
    case otLabel:
    case otFadeButton:
        changed = SetLinkFile(object, path, isFolder);
        if (changed)
            applyDropSettings(object, dropped);
        break;
    case otImage:
    case otShape: {
        // The picture is read from the path as dropped, whatever form the stored path takes, and
        // classed by its extension.
        QFile file(dropped);
        if (object.Properties && file.open(QIODevice::ReadOnly)) {
            TPicture picture{PictureClassForFile(dropped), file.readAll()};
            changed = SetPropsRoleValue(*object.Properties, PropRole::Picture,
                                        QVariant::fromValue(picture));
        }
        break;
    }
    default:
        // The players, the browser and the slide show take the path as
        // their file (their Text).
        changed = object.Properties &&
                  SetPropsRoleValue(*object.Properties, PropRole::Text, QVariant(path));
        break;
    }
    if (!changed)
        return false;
    if (TAuControl *c = ControlOf(object.ObjectControl.data()))
        c->applyProps();
    setEditChanged();
    pushChildren(QStringLiteral("Drop"), *parent, before, selectionBefore);
    DoRefresh(false);
    return true;
}

// Applies the folder tree's drop options: the caption set from the file's name without its last
// extension ("a.b.png" gives "a.b"), then an icon of 32 or 16 pixels. The icon goes only to fade
// buttons, and to image buttons whose Layout is below 4, where the hover image is cleared.
void TEditForm::applyDropSettings(TAuObject &object, const QString &dropped)
{
    const TCDFolderTree *tree = m_main.cdFolderTree();
    if (!tree || !object.Properties)
        return;
    if (tree->withFileNameAction()->isChecked())
        SetPropsRoleValue(*object.Properties, PropRole::Caption,
                          QVariant(QFileInfo(dropped).completeBaseName()));
    const TCDFolderTree::DragIcon kind = tree->dragIcon();
    if (kind == TCDFolderTree::DragIcon::None)
        return;
    auto *fade = dynamic_cast<TAuFadeButtonProps *>(object.Properties.get());
    auto *button = dynamic_cast<TAuImageButtonProps *>(object.Properties.get());
    if (!fade && !(button && button->Layout < 4))
        return;
    const TPicture icon =
        shellIconPicture(dropped, kind == TCDFolderTree::DragIcon::Large ? 32 : 16);
    if (icon.isEmpty())
        return;
    if (fade) {
        fade->Picture = icon;
    } else {
        button->Image = icon;
        button->ImageOver = TPicture();
    }
}

// Adds an OnClick action that opens the file, or browses the folder, at the path. Script projects
// take the path as a quoted literal, in single quotes when it holds a double quote. Existing
// actions: Cancel leaves everything, Yes deletes them, No keeps them and the new action is
// appended.
bool TEditForm::SetLinkFile(TAuObject &object, const QString &path, bool isFolder)
{
    QString target = path;
    if (m_main.m_state.Project.AppScriptType == apstScript) {
        const std::optional<QString> quoted = ScriptQuotedPath(path);
        if (!quoted) {
            platform::ShowMessage(QStringLiteral("The path holds both kinds of quotation marks, so "
                                                 "a script can not name it."),
                                  QStringLiteral("File or Folder"),
                                  platform::MessageIcon::Information);
            return false;
        }
        target = *quoted;
    }
    if (!object.OnClickActions.Actions.isEmpty()) {
        const platform::MessageResult answer = platform::ShowMessage(
            {QStringLiteral("One or more actions exits for the OnClick event of the object, "
                            "delete them?"),
             QStringLiteral("Actions"), platform::MessageIcon::Question,
             platform::MessageButtons::YesNoCancel});
        if (answer == platform::MessageResult::Cancel)
            return false;
        if (answer == platform::MessageResult::Yes)
            object.OnClickActions.Actions.clear();
    }
    TAuAction &action = object.OnClickActions.Actions.append();
    action.Command = ctCallMethod;
    action.Param2 = isFolder ? QStringLiteral("Browse") : QStringLiteral("Open");
    action.Param3 = target;
    action.OptionBool = false;
    action.OptionInt = -13;
    return true;
}

// --- Keyboard ------------------------------------------------------------------

void TEditForm::selectParent()
{
    // Escape selects the tree object's parent; at the top level the selection empties and the page
    // node becomes current. The tree is not refilled.
    TAuObject *tree = treeSelected();
    if (!tree)
        return;
    TAuObject *parent = ParentOf(pageRoot(), *tree);
    SurfaceSelection s;
    if (parent && parent != &pageRoot()) {
        s.selected << PathOf(pageRoot(), *parent);
        s.tree = s.selected.front();
        s.treeIsPage = false;
    }
    applySelection(s, false);
    DoRefresh(true);
}

// Tab and Backtab select the next or previous sibling, wrapping: with 4 siblings index 3 and step
// 1 give 0, index 0 and step -1 give 3. With no object current the page's first or last child is
// chosen.
void TEditForm::cycleSibling(int step)
{
    TAuObject *tree = treeSelected();
    TAuObject *parent = tree ? ParentOf(pageRoot(), *tree) : &pageRoot();
    if (!parent || parent->Objects.isEmpty())
        return;
    int index = tree ? PathOf(*parent, *tree).value(0, -1) : -1;
    const int n = parent->Objects.count();
    index = index < 0 ? (step > 0 ? 0 : n - 1) : (index + step + n) % n;
    SurfaceSelection s;
    s.selected << PathOf(pageRoot(), parent->Objects[std::size_t(index)]);
    s.tree = s.selected.front();
    s.treeIsPage = false;
    applySelection(s, false);
    DoRefresh(true);
}

// Returns true when the key was used. Only Ctrl and Shift are compared, so extra modifiers do not
// change the match. Ctrl with an arrow moves the selection one pixel, Shift resizes it, a bare
// arrow is not used.
bool TEditForm::keyPress(QKeyEvent *event)
{
    if (isHidden() || m_main.m_loadedPage < 0)
        return false;
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Delete:
        if (mods == Qt::NoModifier) {
            m_main.DeleteClick();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        selectParent();
        return true;
    case Qt::Key_Tab:
        cycleSibling(1);
        return true;
    case Qt::Key_Backtab:
        cycleSibling(-1);
        return true;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        if (event->key() == Qt::Key_F10 && mods != Qt::ShiftModifier)
            return false;
        m_main.updateEditActions();
        // The menu key and Shift+F10 open the popup at the panel's top-left corner.
        m_popup->popup(mapToGlobal(clientOrigin()));
        return true;
    default:
        return false;
    }
    if (mods == Qt::ControlModifier)
        MoveSelectedObject(dx, dy);
    else if (mods == Qt::ShiftModifier)
        ResizeSelectedObject(dx, dy);
    else
        return false;
    return true;
}

bool TEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the focus sink's events are looked at; everything goes on to the base class unless used
    // here.
    if (watched == m_focusSink && m_focusSink) {
        if (event->type() == QEvent::ShortcutOverride) {
            // The hidden edit box would keep the edit short-cuts for itself.
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() & Qt::ControlModifier) {
                // An ignored ShortcutOverride leaves the key to the application's shortcuts;
                // returning true keeps the edit box from claiming it.
                event->ignore();
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress && keyPress(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Letting go of Ctrl or Shift refreshes the edit actions' state.
            if (key == Qt::Key_Control || key == Qt::Key_Shift)
                m_main.updateEditActions();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pw
