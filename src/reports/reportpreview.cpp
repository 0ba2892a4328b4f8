/*
 * Provides the report preview window: a toolbar for zoom, page stepping and find, plus a scroll
 * area holding a ReportPageView that paints the current page. The document arrives through
 * setDocument. pageAvailable then reports how many pages are ready and the loading percentage, so
 * pages can be viewed while more are still coming. Each change of page, zoom or search hit goes
 * through updatePage, which recomputes the zoom and hands the document, the zero-based page index
 * and the highlight to the view. m_page is one-based, with 0 meaning no page; m_hitPage and
 * m_hitItem hold the last find result.
 */
#include "reports/reportpreview.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace pw {

// Draws one page at a zoom; vector drawing keeps it sharp at any pixel ratio.
class ReportPageView : public QWidget
{
public:
    // Opaque because paintEvent fills every pixel itself, so Qt need not clear the background
    // first.
    explicit ReportPageView(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Sizes the widget to the zoomed page plus a 12-pixel gap on each side: 794 by 1123 at zoom
    // 0.5 gives 421 by 585 after int truncation. A null document gives 24 by 24, and a hitItem of
    // -1 means no highlight.
    void show(const ReportDocument *doc, int index, qreal zoom, int hitItem)
    {
        m_doc = doc;
        m_index = index;
        m_zoom = zoom;
        m_hit = hitItem;
        const QSizeF size = doc ? doc->pageSize * zoom : QSizeF(0, 0);
        setFixedSize(QSize(int(size.width()) + 2 * kGap, int(size.height()) + 2 * kGap));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        // An out-of-range index, e.g. -1 before any page is ready, shows only the dark background.
        if (!m_doc || m_index < 0 || m_index >= int(m_doc->pages.size()))
            return;
        const QRectF page(kGap, kGap, m_doc->pageSize.width() * m_zoom,
                          m_doc->pageSize.height() * m_zoom);
        // A black rectangle offset by 3 pixels behind the page forms its shadow.
        p.fillRect(page.translated(3, 3), Qt::black);
        p.fillRect(page, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // After translate and scale, painting is in report pixels, which PaintReportPage expects;
        // the clip keeps items off the shadow and gap.
        p.translate(kGap, kGap);
        p.scale(m_zoom, m_zoom);
        p.setClipRect(QRectF(QPointF(0, 0), m_doc->pageSize));
        const ReportPage &pg = m_doc->pages[size_t(m_index)];
        PaintReportPage(p, pg);
        if (m_hit >= 0 && m_hit < int(pg.items.size())) {
            // Dividing by zoom keeps the outline 2 screen pixels wide at any zoom; the translucent
            // fill goes over the item already painted.
            p.setPen(QPen(QColor(255, 140, 0), 2 / m_zoom));
            p.fillRect(pg.items[size_t(m_hit)].rect, QColor(255, 230, 0, 90));
            p.drawRect(pg.items[size_t(m_hit)].rect);
        }
    }

private:
    static constexpr int kGap = 12;
    const ReportDocument *m_doc = nullptr;
    int m_index = -1;
    qreal m_zoom = 1;
    int m_hit = -1;
};

namespace {

// Flat buttons with no focus policy, so clicking them leaves keyboard focus where it was.
QToolButton *toolButton(QWidget *parent, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TRepPreviewForm::TRepPreviewForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Report Preview"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(bar);

    auto *zoomGroup = new QButtonGroup(this);
    struct ButtonText
    {
        const char *text, *hint;
    } buttonTexts[] = {
        {"Fit", "Zoom to fit"}, {"100%", "100%"},           {"Width", "Zoom to width"},
        {"|<", "First page"},   {"<", "Previous page"},     {">", "Next page"},
        {">|", "Last page"},    {"Setup", "Printer setup"}, {"Print", "Print"},
    };
    for (const ButtonText &s : buttonTexts) {
        QToolButton *b = toolButton(bar, QString::fromLatin1(s.text), QString::fromLatin1(s.hint));
        m_buttons << b;
        row->addWidget(b);
    }
    // Ids 0 to 2 are converted straight to ZoomMode, so the positions of these three buttons carry
    // the mode values.
    for (int i = 0; i < 3; ++i) {
        m_buttons[i]->setCheckable(true);
        zoomGroup->addButton(m_buttons[i], i);
    }
    m_buttons[0]->setChecked(true);
    m_buttons[7]->hide(); // printer setup and print stay with the page's commands
    m_buttons[8]->hide();
    connect(zoomGroup, &QButtonGroup::idClicked, this,
            [this](int id) { setZoomMode(ZoomMode(id)); });
    // All page buttons go through setPageNumber, which clamps, so Previous on page 1 and Next on
    // the last page stay put.
    connect(m_buttons[3], &QToolButton::clicked, this, [this] { setPageNumber(1); });
    connect(m_buttons[4], &QToolButton::clicked, this, [this] { setPageNumber(m_page - 1); });
    connect(m_buttons[5], &QToolButton::clicked, this, [this] { setPageNumber(m_page + 1); });
    connect(m_buttons[6], &QToolButton::clicked, this, [this] { setPageNumber(m_count); });

    m_find = new QLineEdit(bar);
    m_find->setPlaceholderText(QStringLiteral("Find"));
    m_find->setClearButtonEnabled(true);
    m_find->setMinimumWidth(140);
    m_find->setMaximumWidth(220);
    m_find->setToolTip(QStringLiteral("Find text (Ctrl+F, F3 next, Shift+F3 previous)"));
    row->addWidget(m_find);
    // Enter and F3 both search forward from the last hit; Shift+F3 searches backwards.
    connect(m_find, &QLineEdit::returnPressed, this, [this] { find(m_find->text()); });
    auto *findShortcut = new QShortcut(QKeySequence::Find, this);
    connect(findShortcut, &QShortcut::activated, this, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this,
            [this] { find(m_find->text()); });
    connect(new QShortcut(QKeySequence::FindPrevious, this), &QShortcut::activated, this,
            [this] { find(m_find->text(), true); });

    m_pageLabel = new QLabel(bar);
    m_progressLabel = new QLabel(bar);
    m_progressBar = new QProgressBar(bar);
    m_progressBar->setRange(0, 100);
    m_progressBar->setMaximumWidth(160);
    row->addWidget(m_pageLabel);
    row->addWidget(m_progressLabel);
    row->addWidget(m_progressBar);
    row->addStretch();
    // Close joins m_buttons after the nine toolbar buttons, so button() finds it by its tool tip
    // too.
    QToolButton *close = toolButton(bar, QStringLiteral("Close"), QStringLiteral("Close"));
    m_buttons << close;
    row->addWidget(close);
    connect(close, &QToolButton::clicked, this, &QWidget::close);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new ReportPageView(m_scroll);
    m_scroll->setWidget(m_view);
    // The viewport's wheel and resize events come to eventFilter for Ctrl+wheel zoom and
    // refitting.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    updateLabel();
}

TRepPreviewForm::~TRepPreviewForm() = default;

// Looks up a button by its exact tool tip, such as "Next page"; null when none matches.
QToolButton *TRepPreviewForm::button(const QString &hint) const
{
    for (QToolButton *b : m_buttons)
        if (b->toolTip() == hint)
            return b;
    return nullptr;
}

// Shows no page until pageAvailable reports some; the shared pointer keeps the document alive
// while the view paints it.
void TRepPreviewForm::setDocument(std::shared_ptr<const ReportDocument> doc)
{
    m_doc = std::move(doc);
    m_count = 0;
    m_page = 0;
    updatePage();
}

// Page 1 is shown the first time pages arrive, and later calls keep the page being viewed. Percent
// is clamped to 0..100, and only 100 switches the label to Loaded.
void TRepPreviewForm::pageAvailable(int pageCount, int percent)
{
    m_count = pageCount;
    if (m_page == 0 && pageCount > 0)
        m_page = 1;
    percent = qBound(0, percent, 100);
    m_progressLabel->setText(percent < 100 ? QStringLiteral("Loading... (%1%)").arg(percent)
                                           : QStringLiteral("Loaded (%1%)").arg(percent));
    m_progressBar->setValue(percent);
    updatePage();
}

void TRepPreviewForm::setPageNumber(int page)
{
    // With no pages there is nothing to clamp to, so the call is ignored; otherwise, with 10
    // pages, 0 becomes 1 and 12 becomes 10.
    if (m_count <= 0)
        return;
    m_page = qBound(1, page, m_count);
    updatePage();
}

// Fit and Width leave 24 pixels, the view's gap on both sides, and never go below 0.05. Example: a
// 618 by 500 viewport and a 794 by 1123 page give a room of 594 by 476, so Fit takes min(0.748,
// 0.424) = 0.424.
qreal TRepPreviewForm::zoom() const
{
    if (!m_doc)
        return 1;
    const QSizeF page = m_doc->pageSize;
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    switch (m_mode) {
    case ZoomMode::Fit:
        return qMax(0.05, qMin(room.width() / page.width(), room.height() / page.height()));
    case ZoomMode::Width:
        return qMax(0.05, room.width() / page.width());
    case ZoomMode::Full:
        return 1.0;
    case ZoomMode::Free:
        break;
    }
    return m_freeZoom;
}

void TRepPreviewForm::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    updatePage();
}

void TRepPreviewForm::zoomBy(qreal factor)
{
    // Multiplies the zoom in effect, so stepping from Fit starts at the fitted size, and keeps the
    // result within 0.1 to 8. Exclusivity is dropped briefly because an exclusive group will not
    // let every button be unchecked, and no checked button shows that no preset is active.
    m_freeZoom = qBound(0.1, zoom() * factor, 8.0);
    QButtonGroup *group = m_buttons[0]->group();
    group->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->setChecked(false);
    group->setExclusive(true);
    setZoomMode(ZoomMode::Free);
}

void TRepPreviewForm::updatePage()
{
    // The hit is highlighted only when it lies on the page shown.
    m_view->show(m_doc.get(), m_page - 1, zoom(), m_hitPage == m_page - 1 ? m_hitItem : -1);
    updateLabel();
}

void TRepPreviewForm::updateLabel()
{
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(m_page).arg(m_count));
}

bool TRepPreviewForm::find(const QString &text, bool backwards)
{
    // Only the first m_count pages, those reported ready, are searched, and each item's text is
    // compared case-insensitively.
    if (!m_doc || text.isEmpty() || m_count == 0)
        return false;
    // Walk the items from the hit (or the current page) on, wrapping once.
    struct Pos
    {
        int page, item;
    };
    std::vector<Pos> order;
    for (int p = 0; p < m_count && p < int(m_doc->pages.size()); ++p)
        for (int i = 0; i < int(m_doc->pages[size_t(p)].items.size()); ++i)
            order.push_back({p, i});
    if (order.empty())
        return false;
    // Starting at the last hit makes the next search move past it. Without a hit, a forward search
    // starts just before the current page's first item and so tests that item first, while a
    // backward search tests the item before it.
    int start = -1;
    for (int k = 0; k < int(order.size()); ++k)
        if (order[size_t(k)].page == m_hitPage && order[size_t(k)].item == m_hitItem)
            start = k;
    if (start < 0)
        for (int k = 0; k < int(order.size()); ++k)
            if (order[size_t(k)].page == m_page - 1) {
                start = backwards ? k : k - 1;
                break;
            }
    const int n = int(order.size());
    for (int step = 1; step <= n; ++step) {
        // Wraps both ways, and the double modulo keeps k non-negative: start 0 going backwards
        // with n 5 gives (-1 % 5 + 5) % 5 = 4. Step n comes back to start, so a sole match is
        // found again.
        const int k = ((start + (backwards ? -step : step)) % n + n) % n;
        const Pos pos = order[size_t(k)];
        const ReportItem &it = m_doc->pages[size_t(pos.page)].items[size_t(pos.item)];
        if (it.text.contains(text, Qt::CaseInsensitive)) {
            m_hitPage = pos.page;
            m_hitItem = pos.item;
            m_page = pos.page + 1;
            updatePage();
            // The item's centre in view pixels; the 12 added is the view's gap around the page.
            const QPoint at = (it.rect.center() * zoom()).toPoint();
            m_scroll->ensureVisible(at.x() + 12, at.y() + 12);
            return true;
        }
    }
    return false;
}

void TRepPreviewForm::closeEvent(QCloseEvent *event)
{
    // Sets the cancel flag and emits closing before the window closes; with WA_DeleteOnClose the
    // form is deleted once the close is accepted.
    m_cancelled = true;
    emit closing();
    QWidget::closeEvent(event);
}

void TRepPreviewForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        setPageNumber(m_page + 1);
        return;
    case Qt::Key_PageUp:
        setPageNumber(m_page - 1);
        return;
    case Qt::Key_Home:
        setPageNumber(1);
        return;
    case Qt::Key_End:
        setPageNumber(m_count);
        return;
    // Equal counts as Plus so zooming in works without Shift where + shares the = key.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(1.25);
        return;
    case Qt::Key_Minus:
        zoomBy(0.8);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool TRepPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Each Ctrl+wheel step zooms by 1.1 or its inverse, and the event is consumed so the
            // area does not scroll as well.
            zoomBy(wheel->angleDelta().y() > 0 ? 1.1 : 1 / 1.1);
            return true;
        }
    }
    // A viewport resize reapplies the preset modes, since Fit and Width depend on its size.
    if (event->type() == QEvent::Resize && m_mode != ZoomMode::Free)
        updatePage();
    return QWidget::eventFilter(watched, event);
}

} // namespace pw
