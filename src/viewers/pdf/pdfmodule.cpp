// The PDF module: the PDF reader object's view over Qt PDF. Loaded on first use.
#include "objects/widgets/pdfbackend.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QScroller>

namespace {

// Derives from QObject so it can filter the view's events and use connect and tr. The label is a
// child of the view, which is a child of the given parent.
class QtPdfBackend final : public QObject, public pw::PdfBackend
{
public:
    explicit QtPdfBackend(QWidget *parent)
        : m_view(new QPdfView(parent)), m_indicator(new QLabel(m_view))
    {
        // Starts with all pages in one scrolling column, zoomed to fit the width. The filter
        // catches the view's resize and key events. The page label stays hidden until a document
        // loads and is refreshed on every page change.
        m_view->setDocument(&m_document);
        m_view->setPageMode(QPdfView::PageMode::MultiPage);
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        m_view->installEventFilter(this);
        m_indicator->setAutoFillBackground(true);
        m_indicator->setMargin(3);
        m_indicator->hide();
        connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
                [this] { showIndicator(); });
        m_view->show();
    }
    ~QtPdfBackend() override
    {
        // The view's kinetic scrolling registers a gesture recogniser that
        // only an ungrab frees.
        QScroller::ungrabGesture(m_view->viewport());
        // The filter is removed before deletion, so events the view gets while it is destroyed no
        // longer reach eventFilter.
        m_view->removeEventFilter(this);
        // Deleting the view also deletes the indicator label, which is its child.
        delete m_view;
    }
    QtPdfBackend(const QtPdfBackend &) = delete;
    QtPdfBackend &operator=(const QtPdfBackend &) = delete;

    QWidget *widget() override { return m_view; }

    Load load(const QString &fileName, const QString &password) override
    {
        // The password is set before loading, so an encrypted file opens in one call. A wrong
        // password returns NeedsPassword without closing, so the caller can call load again with
        // another password.
        m_document.setPassword(password);
        const QPdfDocument::Error error = m_document.load(fileName);
        if (error == QPdfDocument::Error::IncorrectPassword)
            return Load::NeedsPassword;
        // Any other error, or a document with no pages, is closed and reported as damaged. A
        // successful load jumps to the first page and shows the label.
        if (error != QPdfDocument::Error::None || m_document.pageCount() < 1) {
            m_document.close();
            return Load::Damaged;
        }
        m_view->pageNavigator()->jump(0, {}, 0);
        showIndicator();
        return Load::Ok;
    }
    void close() override
    {
        m_document.close();
        m_indicator->hide();
    }
    int pageCount() const override { return m_document.pageCount(); }
    int currentPage() const override { return m_view->pageNavigator()->currentPage(); }
    void goToPage(int page) override
    {
        if (m_document.pageCount() < 1)
            return;
        // For example, with 10 pages, goToPage(12) goes to page 9 and goToPage(-1) goes to page 0.
        // The jump keeps the current zoom.
        page = std::clamp(page, 0, m_document.pageCount() - 1);
        m_view->pageNavigator()->jump(page, {}, m_view->pageNavigator()->currentZoom());
        showIndicator();
    }
    qreal zoom() const override
    {
        // 0 stands for fit-to-width, the same value that setZoom takes to select it.
        return m_view->zoomMode() == QPdfView::ZoomMode::FitToWidth ? 0 : m_view->zoomFactor();
    }
    void setZoom(qreal factor) override
    {
        if (factor <= 0) {
            m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
            return;
        }
        m_view->setZoomMode(QPdfView::ZoomMode::Custom);
        // Any positive factor switches to a custom zoom, clamped to 0.1–8, so a factor of 10
        // becomes 8.
        m_view->setZoomFactor(std::clamp(factor, 0.1, 8.0));
    }
    QImage render(int page, const QSize &size) override { return m_document.render(page, size); }
    QString indicator() const override { return m_indicator->text(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_view)
            return false;
        if (event->type() == QEvent::Resize)
            placeIndicator();
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // Ctrl-zoom counts fit-to-width as 1.0. So Ctrl+plus from fit-to-width gives 1.25, and
        // pressing it again gives 1.5625.
        const qreal current =
            m_view->zoomMode() == QPdfView::ZoomMode::Custom ? m_view->zoomFactor() : 1.0;
        // Page Up and Page Down are always consumed. The other keys are consumed only with Ctrl,
        // so plain Home, End, plus and minus still reach the view.
        switch (key->key()) {
        case Qt::Key_PageDown:
            goToPage(currentPage() + 1);
            return true;
        case Qt::Key_PageUp:
            goToPage(currentPage() - 1);
            return true;
        case Qt::Key_Home:
            if (ctrl)
                goToPage(0);
            return ctrl;
        case Qt::Key_End:
            if (ctrl)
                goToPage(pageCount() - 1);
            return ctrl;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            if (ctrl)
                setZoom(current * 1.25);
            return ctrl;
        case Qt::Key_Minus:
            if (ctrl)
                setZoom(current / 1.25);
            return ctrl;
        case Qt::Key_0:
            if (ctrl)
                setZoom(0);
            return ctrl;
        default:
            return false;
        }
    }

private:
    void showIndicator()
    {
        // Does nothing while no document is loaded. Pages are shown one-based, so current page 0
        // of 12 reads "Page 1 of 12".
        if (m_document.pageCount() < 1)
            return;
        m_indicator->setText(
            tr("Page %1 of %2").arg(currentPage() + 1).arg(m_document.pageCount()));
        // The label is sized to its new text before placing, because placeIndicator uses its width
        // and height.
        m_indicator->adjustSize();
        placeIndicator();
        m_indicator->show();
        m_indicator->raise();
    }
    void placeIndicator()
    {
        // Keeps the label 4 pixels inside the bottom-right corner of the viewport. It runs again
        // on each resize of the view.
        const QRect area = m_view->viewport()->geometry();
        m_indicator->move(area.right() - m_indicator->width() - 4,
                          area.bottom() - m_indicator->height() - 4);
    }

    // Declared first, so it is destroyed after the view that displays it has already been deleted
    // in the destructor.
    QPdfDocument m_document;
    QPdfView *m_view;
    QLabel *m_indicator;
};

} // namespace

// An unmangled exported entry point, found by name. The caller owns the returned backend.
extern "C" Q_DECL_EXPORT pw::PdfBackend *pwCreatePdfBackend(QWidget *parent)
{
    return new QtPdfBackend(parent);
}
