#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace pw {

// The PDF view under the PDF reader object, made by the PDF module
// (pwviewer_pdf, factory "pwCreatePdfBackend"): continuous pages, zoom and
// fit to width, page keys, a page indicator.
class PdfBackend
{
public:
    enum class Load
    {
        Ok,
        Damaged,
        NeedsPassword // none given, or the wrong one
    };

    virtual ~PdfBackend() = default;
    virtual QWidget *widget() = 0;
    virtual Load load(const QString &fileName, const QString &password) = 0;
    virtual void close() = 0;
    virtual int pageCount() const = 0;
    virtual int currentPage() const = 0;
    virtual void goToPage(int page) = 0;
    // 0: fit to width.
    virtual qreal zoom() const = 0;
    virtual void setZoom(qreal factor) = 0;
    virtual QImage render(int page, const QSize &size) = 0;
    // "Page 2 of 5", as the indicator shows it.
    virtual QString indicator() const = 0;
};

using PdfBackendFactory = PdfBackend *(*)(QWidget *parent);

} // namespace pw
