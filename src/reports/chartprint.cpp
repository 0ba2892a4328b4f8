/*
 * Sends one chart to a printer or, when PAGEWRIGHT_PRINT_TO names a file, to a PDF at that path.
 * It checks the target first, turns the page to landscape for a wide chart, opens a painter on the
 * printer and lets PaintChartFitted draw the chart scaled into the printable area. Every failure
 * returns false with a sentence in *error, and error may be null.
 */
#include "reports/chartprint.h"

#include "reports/chartpainter.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace pw {

bool PrintChart(const TAuDBChartProps &chart, const ChartValues &values, QSizeF chartSize,
                const QString &title, QString *error)
{
    // Gives the failure paths somewhere to write the reason, so they need no null check when the
    // caller passes no error string.
    QString dummy;
    if (!error)
        error = &dummy;
    QPrinter printer(QPrinter::HighResolution);
    QString where;
    const QString file = qEnvironmentVariable("PAGEWRIGHT_PRINT_TO");
    if (!file.isEmpty()) {
        const QFileInfo info(file);
        // A folder, or a path whose parent folder is missing, is refused before the printer opens,
        // so the reason names the path instead of a general printer failure.
        if (info.isDir() || !info.absoluteDir().exists()) {
            *error = QStringLiteral("Cannot print to \"%1\": %2.")
                         .arg(file, info.isDir() ? QStringLiteral("it is a folder")
                                                 : QStringLiteral("the folder does not exist"));
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        where = QStringLiteral("file \"%1\"").arg(file);
    } else {
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            *error = QStringLiteral("There is no printer to print on.");
            return false;
        }
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
        if (!printer.isValid()) {
            *error =
                QStringLiteral("The printer \"%1\" is not available.").arg(printer.printerName());
            return false;
        }
        where = QStringLiteral("\"%1\"").arg(printer.printerName());
    }
    printer.setDocName(title);
    // A wide chart prints across the page.
    printer.setPageOrientation(chartSize.width() > chartSize.height() ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("The printer %1 failed.").arg(where);
        return false;
    }
    // The chart fills the printable area, its proportions kept.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The painter's origin is the top-left corner of the printable area, so the rectangle starts
    // at 0,0 and takes only the page's size.
    PaintChartFitted(painter, QRectF(0, 0, page.width(), page.height()), chartSize, chart, values);
    // end() finishes the job; an error state left on the printer afterwards also counts as a
    // failure.
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        *error = QStringLiteral("The printer %1 failed.").arg(where);
        return false;
    }
    return true;
}

} // namespace pw
