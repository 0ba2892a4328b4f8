/*
 * Paints and drives the container widgets from their props, each read through propsAs in doApply.
 * Controls with an editable caption remember the caption they last showed, and doStore writes back
 * through StoreIfChanged against it. The panel paints its background from a gradient or colour
 * plus a picture, either directly or into a cached grid bitmap, then draws its caption and a
 * two-colour border. The splitter's press handler finds the docked neighbour and computes the size
 * limit and feedback line, which the move and release handlers then use until release clears them.
 * The timer marker runs the OnTimer event list only at run time and never inside a running one.
 */
#include "objects/widgets/containers.h"

#include "common/graphics.h"
#include "objects/props/containerprops.h"
#include "objects/props/dbprops.h"
#include "objects/props/listprops.h"
#include "objects/props/panelprops.h"
#include "objects/widgets/widgetutil.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>

namespace pw {

namespace {

// The panel's style numbering differs from the painter's in 6 and 7.
TGradientStyle painterStyle(TGradientStyle s)
{
    // Swaps the two values whose numbering differs; any other value inside the
    // gsTopBottom..gsLeftRightMiddle range passes through, and anything outside that range falls
    // back to gsTopBottom.
    switch (s) {
    case gsMiddleLeftRight:
        return gsTopBottomMiddle;
    case gsTopBottomMiddle:
        return gsMiddleLeftRight;
    default:
        return s >= gsTopBottom && s <= gsLeftRightMiddle ? s : gsTopBottom;
    }
}

QColor mid(const QColor &a, const QColor &b)
{
    // Averages each channel with integer division and drops alpha. For example, (255,255,255) and
    // (128,128,128) give (191,191,191).
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

void paintBorder(QPainter &p, const QRect &r, const TPanelBackProps &back)
{
    // Border values past pbbBottomLine draw nothing, the same as pbbNone.
    if (back.Border == pbbNone || back.Border > pbbBottomLine)
        return;
    const bool flat = back.BorderStyle == pbbsFlat;
    const QColor hi = ToQColor(back.HighlightColor), sh = ToQColor(back.ShadowColor);
    // Lowered puts the shadow colour on the leading edges, raised puts the highlight there, and
    // flat uses the highlight for both.
    const QColor a = back.BorderStyle == pbbsLowered ? sh : hi;
    const QColor b = back.BorderStyle == pbbsLowered ? hi : (flat ? hi : sh);
    const QColor m = mid(a, b);
    // R and B are one past the last pixel, hence the -1 and -2 offsets below. For a 10x10 rect at
    // the origin, R is 10 and the right line is drawn at x 9.
    const int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    auto line = [&](const QColor &c, int x1, int y1, int x2, int y2) {
        p.setPen(c);
        p.drawLine(x1, y1, x2, y2);
    };
    auto dot = [&](int x, int y) {
        p.setPen(m);
        p.drawPoint(x, y);
    };
    p.setBrush(Qt::NoBrush);
    switch (back.Border) {
    case pbbBox:
        line(a, L, B - 1, L, T);
        line(a, L, T, R - 1, T);
        line(b, R - 1, T, R - 1, B - 1);
        line(b, R - 1, B - 1, L, B - 1);
        // The two corners where the leading and trailing colours meet get the mid colour.
        dot(L, B - 1);
        dot(R - 1, T);
        break;
    case pbbFrame:
        p.setPen(b);
        // Two rectangles one pixel apart give the etched frame; flat draws only the offset inner
        // one.
        p.drawRect(QRect(QPoint(L + 1, T + 1), QPoint(R - 1, B - 1)));
        if (!flat) {
            p.setPen(a);
            p.drawRect(QRect(QPoint(L, T), QPoint(R - 2, B - 2)));
        }
        break;
    case pbbLeftLine:
        line(a, L, T, L, B - 1);
        if (!flat) {
            line(b, L + 1, T, L + 1, B - 1);
            dot(L + 1, T);
            dot(L, B - 1);
        }
        break;
    case pbbTopLine:
        line(a, L, T, R - 1, T);
        if (!flat) {
            line(b, L, T + 1, R - 1, T + 1);
            dot(L, T + 1);
            dot(R - 1, T);
        }
        break;
    case pbbRightLine:
        // The right and bottom lines sit two pixels in, so the second line still fits inside the
        // rect.
        line(a, R - 2, T, R - 2, B - 1);
        if (!flat) {
            line(b, R - 1, T, R - 1, B - 1);
            dot(R - 1, T);
            dot(R - 2, B - 1);
        }
        break;
    case pbbBottomLine:
        line(a, L, B - 2, R - 1, B - 2);
        if (!flat) {
            line(b, L, B - 1, R - 1, B - 1);
            dot(L, B - 1);
            dot(R - 1, B - 2);
        }
        break;
    default:
        break;
    }
}

} // namespace

// --- Panel -------------------------------------------------------------------

TAuPanel::TAuPanel(QWidget *parent) : QWidget(parent), TAuControl(this)
{
    resize(193, 193);
}

void TAuPanel::doApply()
{
    if (auto *p = propsAs<TAuPanelProps>())
        SetControlFont(this, p->Font);
    // The cached grid bitmap holds the old background, so it is marked stale for the next paint.
    m_grid.invalidate();
    update();
}

void TAuPanel::setPaintGrid(bool on, const QSize &spacing)
{
    // Unchanged settings skip the repaint, and turning the grid off frees its bitmap.
    if (on == m_paintGrid && spacing == m_gridSpacing)
        return;
    m_paintGrid = on;
    m_gridSpacing = spacing;
    if (!on)
        m_grid.clear();
    update();
}

void TAuPanel::paintBackground(QPainter &painter, const QRect &r)
{
    // Without props, a default-constructed TAuPanelProps is painted instead.
    const TAuPanelProps defaults;
    const TAuPanelProps *p = propsAs<TAuPanelProps>();
    if (!p)
        p = &defaults;
    const TPanelBackProps &back = p->Back;
    // A gradient takes precedence over the plain colour, and clNone leaves the background
    // unpainted.
    if (back.GradientStyle != gsNone)
        PaintGradient(painter, painterStyle(back.GradientStyle), p->Color, r, back.GradientColor);
    else if (p->Color != clNone)
        painter.fillRect(r, ToQColor(p->Color));
    // A stretched metafile is drawn anew at the panel's size rather than scaled.
    const bool sizedMetafile = back.BackImageStyle == psStretch && IsMetafile(back.Picture);
    const QImage &sized = sizedMetafile ? m_sized.image(back.Picture, r.size()) : QImage();
    // A null sized image (not a stretched metafile, or nothing rendered) falls back to the picture
    // cached at its own size.
    PaintPicture(painter, r, sized.isNull() ? m_picture.image(back.Picture) : sized,
                 back.BackImageStyle);
}

void TAuPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    if (m_paintGrid) {
        // The grid bitmap is built by calling paintBackground into it. In this mode the caption
        // and border are not drawn.
        const QImage &bitmap =
            m_grid.picture(r.size(), devicePixelRatioF(), m_gridSpacing, m_quickRefresh,
                           [this](QPainter &p, const QRect &area) { paintBackground(p, area); });
        painter.drawImage(QPointF(0, 0), bitmap);
        return;
    }
    paintBackground(painter, r);
    const TAuPanelProps defaults;
    const TAuPanelProps *p = propsAs<TAuPanelProps>();
    if (!p)
        p = &defaults;
    // The caption goes before the border, so the border lines stay on top.
    DrawAlignedText(painter, p->Back.Caption, r, true, p->Back.Layout, p->Back.Alignment, p->Font);
    paintBorder(painter, r, p->Back);
}

// --- Tab notebook and sheets --------------------------------------------------

TAuTabNotebook::TAuTabNotebook(QWidget *parent)
    : QWidget(parent), TAuControl(this), m_pages(new QTabWidget(this))
{
    resize(289, 193);
    // The inner tab widget fills the notebook; resizeEvent keeps it in step.
    m_pages->setGeometry(rect());
    relayFrom(m_pages->tabBar());
}

void TAuTabNotebook::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_pages->setGeometry(rect());
}

void TAuTabNotebook::addSheet(TAuTabSheet *sheet)
{
    // Tabs start with an empty label; the sheet's doApply sets text and icon once it is inside the
    // tab widget.
    m_pages->addTab(sheet, QString());
}

void TAuTabNotebook::activateDefaultPage()
{
    // Without a valid DefaultActivePageIndex, this sequence ends on page 1 whenever there are two
    // or more pages. For example, with three pages and an index of 5, page 1 stays current.
    if (m_pages->count() > 0)
        m_pages->setCurrentIndex(0);
    if (m_pages->count() > 1)
        m_pages->setCurrentIndex(1);
    if (auto *p = propsAs<TAuTabNotebookProps>())
        if (p->DefaultActivePageIndex >= 0 && p->DefaultActivePageIndex < m_pages->count())
            m_pages->setCurrentIndex(p->DefaultActivePageIndex);
}

void TAuTabNotebook::doApply()
{
    auto *p = propsAs<TAuTabNotebookProps>();
    if (!p)
        return;
    ApplyFont(m_pages, p->Font);
    ApplyBackground(this, p->Color);
    m_pages->setIconSize(QSize(Bounded(p->IconWidth, 1, 256), Bounded(p->IconHeight, 1, 256)));
    m_pages->setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::NoFocus);
}

TAuTabSheet::TAuTabSheet(QWidget *parent) : QWidget(parent), TAuControl(this) {}

QTabWidget *TAuTabSheet::pageControl() const
{
    // A page sits in the tab widget's stack, which sits in the tab widget.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            return tabs;
    // Null until the sheet is added to a tab widget; until then doApply only records the caption
    // and doStore does nothing.
    return nullptr;
}

void TAuTabSheet::doApply()
{
    auto *p = propsAs<TAuTabSheetProps>();
    if (!p)
        return;
    // The caption is recorded even without a tab widget, so a later doStore compares against what
    // the props held.
    m_shownCaption = p->Caption;
    if (QTabWidget *tabs = pageControl()) {
        const int i = tabs->indexOf(this);
        tabs->setTabText(i, p->Caption);
        const QImage icon = DecodePicture(p->Icon);
        // A picture that decodes to null clears any icon set earlier.
        tabs->setTabIcon(i, icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)));
    }
}

void TAuTabSheet::doStore()
{
    auto *p = propsAs<TAuTabSheetProps>();
    QTabWidget *tabs = pageControl();
    if (p && tabs)
        StoreIfChanged(p->Caption, tabs->tabText(tabs->indexOf(this)), m_shownCaption);
}

// --- Group box ----------------------------------------------------------------

TAuGroupBox::TAuGroupBox(QWidget *parent) : QGroupBox(parent), TAuControl(this)
{
    resize(193, 193);
}

void TAuGroupBox::doApply()
{
    auto *p = propsAs<TAuGroupBoxProps>();
    if (!p)
        return;
    setTitle(p->Caption);
    // Remembering the shown caption lets doStore write back only a title changed since apply.
    m_shownCaption = p->Caption;
    ApplyFont(this, p->Font);
    ApplyBackground(this, p->Color);
}

void TAuGroupBox::doStore()
{
    if (auto *p = propsAs<TAuGroupBoxProps>())
        StoreIfChanged(p->Caption, title(), m_shownCaption);
}

// --- Scroll box ---------------------------------------------------------------

TAuScrollBox::TAuScrollBox(QWidget *parent)
    : QScrollArea(parent), TAuControl(this), m_inner(new QWidget)
{
    resize(289, 193);
    setWidget(m_inner);
    // Not resizable, so the inner widget keeps the size updateContentSize gives it rather than the
    // viewport's.
    setWidgetResizable(false);
    m_inner->setAutoFillBackground(false);
    relayFrom(viewport());
    relayFrom(m_inner);
    // Sets the scroll bar policy for the starting mode.
    designModeChanged();
}

void TAuScrollBox::updateContentSize()
{
    // Starts at the viewport size and grows to reach the bottom-right of each visible child. For
    // example, a 280x180 viewport with a 50x30 child at (300,20) gives 350x180.
    QSize size = viewport()->size();
    for (QObject *child : m_inner->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isHidden())
            size = size.expandedTo(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1));
    m_inner->resize(size);
}

void TAuScrollBox::doApply()
{
    auto *p = propsAs<TAuScrollBoxProps>();
    if (!p)
        return;
    ApplyBackground(viewport(), p->Color);
    ApplyBackground(m_inner, p->Color);
    setFrameShape(p->BorderStyle ? QFrame::StyledPanel : QFrame::NoFrame);
    ApplyFont(this, p->Font);
}

void TAuScrollBox::designModeChanged()
{
    // Scrolling only at run time.
    const auto policy = designMode() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void TAuScrollBox::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    updateContentSize();
}

// --- Splitter -----------------------------------------------------------------

TAuSplitter::TAuSplitter(QWidget *parent) : QFrame(parent), TAuControl(this)
{
    resize(5, 100);
    setCursor(Qt::SplitHCursor);
}

void TAuSplitter::doApply()
{
    if (auto *p = propsAs<TAuSplitterProps>())
        ApplyBackground(this, p->Color);
}

TAlign TAuSplitter::align() const
{
    // Without an object the splitter counts as unaligned.
    return AuObject ? AuObject->Align : alNone;
}

bool TAuSplitter::horizontal() const
{
    return align() == alLeft || align() == alRight;
}

QWidget *TAuSplitter::neighbour() const
{
    const TAlign a = align();
    QWidget *container = parentWidget();
    // Unaligned and client-aligned splitters have no neighbour to resize.
    if (!container || a == alNone || a == alClient)
        return nullptr;
    const QRect me = geometry();
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        TAuControl *c = ControlOf(o);
        if (!w || w == this || !c || !c->AuObject || c->AuObject->Align != a || w->isHidden())
            continue;
        const QRect r = w->geometry();
        // The neighbour is a visible sibling with the same alignment whose edge lies exactly
        // against the splitter. For example, a left-aligned splitter spanning x 100..104 matches a
        // sibling whose right() is 99.
        const bool touches = (a == alLeft && r.right() + 1 == me.left()) ||
                             (a == alRight && r.left() == me.right() + 1) ||
                             (a == alTop && r.bottom() + 1 == me.top()) ||
                             (a == alBottom && r.top() == me.bottom() + 1);
        if (touches)
            return w;
    }
    return nullptr;
}

void TAuSplitter::enterEvent(QEnterEvent *event)
{
    setCursor(horizontal() || align() == alNone ? Qt::SplitHCursor : Qt::SplitVCursor);
    QFrame::enterEvent(event);
}

void TAuSplitter::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    // Cleared first, so a press that fails any check below starts no drag.
    m_neighbour = nullptr;
    if (event->button() != Qt::LeftButton || designMode())
        return;
    QWidget *n = neighbour();
    if (!n)
        return;
    m_neighbour = n;
    m_pressPos = event->globalPosition().toPoint();
    m_startSize = horizontal() ? n->width() : n->height();
    // The neighbour may grow until the space that is not docked along the
    // splitter's axis keeps the minimum size.
    const QWidget *container = parentWidget();
    int docked = 0;
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        TAuControl *c = ControlOf(o);
        if (!w || !c || !c->AuObject || w->isHidden())
            continue;
        const TAlign a = c->AuObject->Align;
        if (horizontal() ? (a == alLeft || a == alRight) : (a == alTop || a == alBottom))
            docked += horizontal() ? w->width() : w->height();
    }
    const auto *p = propsAs<TAuSplitterProps>();
    // Negative MinSize counts as 0; without props the minimum is 1.
    const int minSize = p ? std::max(p->MinSize, 0) : 1;
    const int extent = horizontal() ? container->width() : container->height();
    // For example, a start size of 150, a container 600 wide, 155 pixels docked along the axis and
    // a minimum of 30 give 150 + 600 - 155 - 30 = 565. The std::max keeps the limit from falling
    // below the start size.
    m_maxSize = std::max(m_startSize, m_startSize + extent - docked - minSize);
    // Without props the style is 2, which is neither 1 nor 3, so the neighbour resizes live while
    // dragging.
    const quint8 style = p ? p->ResizeStyle : 2;
    if (style == 1 || style == 3) { // line, pattern: a line follows the mouse
        // The line is a sibling placed over the splitter and raised above it; the move handler
        // shifts it and release deletes it.
        m_line = new QWidget(parentWidget());
        m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_line->setAutoFillBackground(true);
        QPalette pal = m_line->palette();
        pal.setColor(QPalette::Window, style == 1 ? Qt::black : Qt::darkGray);
        m_line->setPalette(pal);
        m_line->setGeometry(geometry());
        m_line->show();
        m_line->raise();
    }
}

int TAuSplitter::sizeFor(QPoint globalPos) const
{
    // The offset from the press point grows left and top neighbours and shrinks right and bottom
    // ones.
    const QPoint d = globalPos - m_pressPos;
    int size = m_startSize;
    switch (align()) {
    case alLeft:
        size += d.x();
        break;
    case alRight:
        size -= d.x();
        break;
    case alTop:
        size += d.y();
        break;
    case alBottom:
        size -= d.y();
        break;
    default:
        break;
    }
    const auto *p = propsAs<TAuSplitterProps>();
    const int minSize = p ? std::max(p->MinSize, 0) : 1;
    if (size < minSize)
        size = !p || p->AutoSnap ? 0 : minSize; // snapped shut, or held at the minimum
    return std::clamp(size, 0, std::max(m_maxSize, 0));
}

void TAuSplitter::applySize(int size)
{
    if (!m_neighbour)
        return;
    // The minimum is lowered only on a snap, so a resize to zero is not blocked by the neighbour's
    // own minimum size.
    if (size == 0) // snapped shut: the neighbour may be zero wide or high
        m_neighbour->setMinimumSize(0, 0);
    if (horizontal())
        m_neighbour->resize(size, m_neighbour->height());
    else
        m_neighbour->resize(m_neighbour->width(), size);
    // The neighbour's new size takes effect through a re-alignment of the container's docked
    // children.
    RequestAlign(parentWidget());
}

void TAuSplitter::mouseMoveEvent(QMouseEvent *event)
{
    QFrame::mouseMoveEvent(event);
    if (!m_neighbour || !(event->buttons() & Qt::LeftButton))
        return;
    const int size = sizeFor(event->globalPosition().toPoint());
    // Without a line the neighbour resizes on every move; with one, only the line moves and the
    // size is applied on release.
    if (!m_line) {
        applySize(size);
        return;
    }
    // The line moves with the same sign rule as sizeFor, so right and bottom splitters move
    // opposite to the size change.
    const int shift = size - m_startSize;
    QRect r = geometry();
    switch (align()) {
    case alLeft:
        r.translate(shift, 0);
        break;
    case alRight:
        r.translate(-shift, 0);
        break;
    case alTop:
        r.translate(0, shift);
        break;
    case alBottom:
        r.translate(0, -shift);
        break;
    default:
        break;
    }
    m_line->setGeometry(r);
}

void TAuSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (!m_neighbour || event->button() != Qt::LeftButton)
        return;
    const int size = sizeFor(event->globalPosition().toPoint());
    // The line is removed before resizing, and clearing m_neighbour afterwards ends the drag.
    delete m_line;
    m_line = nullptr;
    applySize(size);
    m_neighbour = nullptr;
}

void TAuSplitter::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    auto *p = propsAs<TAuSplitterProps>();
    // The bevel draws a light left edge and a dark right edge over the frame.
    if (p && p->Beveled) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, 0, 0, height() - 1);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
}

// --- Markers ------------------------------------------------------------------

TAuMarker::TAuMarker(const QString &letters, QWidget *parent)
    : QFrame(parent), TAuControl(this), m_letters(letters)
{
    setFixedSize(24, 24);
}

void TAuMarker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
    p.setPen(QColor(0x40, 0x40, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont f = font();
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, m_letters);
}

TAuTimer::TAuTimer(QWidget *parent) : TAuMarker(QStringLiteral("TMR"), parent)
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A tick while the last one's list still runs (a message box, a
        // wait) is let go: the list never runs inside itself.
        if (designMode() || m_ticking)
            return;
        m_ticking = true;
        // If the OnTimer list deletes this timer, self is null and the flag is left untouched.
        QPointer<TAuTimer> self = this;
        fireCustomEvent(QStringLiteral("OnTimer"));
        if (self)
            m_ticking = false;
    });
}

void TAuTimer::restart()
{
    // Stopping first means props that are disabled or have an interval of 0 or less, or design
    // mode, leave the timer stopped.
    m_timer.stop();
    auto *p = propsAs<TAuTimerProps>();
    if (!p || designMode() || !p->Enabled || p->Interval <= 0)
        return;
    m_timer.start(p->Interval);
}

void TAuTimer::doApply()
{
    restart();
}

void TAuTimer::designModeChanged()
{
    // Switching into design mode stops the timer, and switching out starts it again from the
    // props.
    restart();
}

} // namespace pw
