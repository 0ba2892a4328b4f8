#pragma once

#include "reports/reportpages.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QToolButton;
class QWheelEvent;

namespace pw {

class ReportPageView;

// The report preview window: a tool bar over a scrolling page view. It is
// usable while the engine still lays pages out; closing it cancels the
// layout. Besides the engine's buttons it finds text (Ctrl+F, Return or F3
// for the next hit, Shift+F3 for the previous one, hits marked), turns pages
// with PgUp/PgDn and Home/End, and zooms with +/- and Ctrl+wheel.
class TRepPreviewForm : public QWidget
{
    Q_OBJECT
public:
    explicit TRepPreviewForm(QWidget *parent = nullptr);
    ~TRepPreviewForm() override;

    // The pages shown; the engine adds to it while the window is open.
    void setDocument(std::shared_ptr<const ReportDocument> doc);
    // A page became available, or the progress changed.
    void pageAvailable(int pageCount, int percent);

    const ReportDocument *document() const { return m_doc.get(); }
    int pageNumber() const { return m_page; }
    int pageCount() const { return m_count; }
    void setPageNumber(int page);
    bool cancelled() const { return m_cancelled; }
    qreal zoom() const;

    QLabel *pageLabel() const { return m_pageLabel; }
    QLabel *progressLabel() const { return m_progressLabel; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QToolButton *button(const QString &hint) const;

    // Finds the text from the current hit on; false when there is none.
    bool find(const QString &text, bool backwards = false);

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class ZoomMode
    {
        Fit,
        Full,
        Width,
        Free
    };
    void setZoomMode(ZoomMode mode);
    void zoomBy(qreal factor);
    void updatePage();
    void updateLabel();

    std::shared_ptr<const ReportDocument> m_doc;
    ReportPageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_progressLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLineEdit *m_find = nullptr;
    QList<QToolButton *> m_buttons;
    ZoomMode m_mode = ZoomMode::Fit;
    qreal m_freeZoom = 1.0;
    int m_page = 0;
    int m_count = 0;
    bool m_cancelled = false;
    // The current find hit: page index and item index.
    int m_hitPage = -1, m_hitItem = -1;
};

} // namespace pw
