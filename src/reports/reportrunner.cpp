/*
 * Runs a report's commands from a window. Each path first lays the report out into a
 * ReportDocument through a ReportEngine, whose progress callback pumps the event loop, and then
 * previews, prints or exports those pages. The preview window shares its document with the engine,
 * so pages appear while layout goes on, and a guarded pointer lets the window close mid-run.
 * Printing paints every page scaled from kReportDpi to the printer's resolution. Dialogs are
 * reached only through ReportDialogs::current(), and printer set-up choices are kept per report
 * object in m_printers for later prints.
 */
#include "reports/reportrunner.h"

#include "objects/props/reportprops.h"
#include "platform/messagebox.h"
#include "reports/reportpreview.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>

namespace pw {

namespace {

QString defaultSaveFile(QWidget *parent, const QStringList &filters, QString *selected)
{
    // The first filter is preselected, and `chosen` is written back even when the dialog is
    // cancelled, so callers must test the returned name rather than the filter.
    QString chosen = filters.value(0);
    const QString file = QFileDialog::getSaveFileName(parent, QString(), QString(),
                                                      filters.join(QLatin1String(";;")), &chosen);
    if (selected)
        *selected = chosen;
    return file;
}

bool defaultPrinterSetup(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void applyPage(QPrinter &printer, const ReportDocument &doc)
{
    // Full-page mode with zero margins puts the painter's origin at the paper corner, so the
    // report's own coordinates decide where everything lands.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(doc.pageSizeMM, QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

bool paintAll(QPrinter &printer, const ReportDocument &doc, const QString &where, QString *error)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("The printer %1 could not start printing.").arg(where);
        return false;
    }
    // Report units are kReportDpi per inch. For a 1200 dpi printer and a kReportDpi of 96, the
    // factor is 12.5.
    const qreal scale = printer.resolution() / kReportDpi;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        // Painting begins on a first page, so a new page is requested only between pages. A failed
        // request ends the painter before returning.
        if (i > 0 && !printer.newPage()) {
            *error = QStringLiteral("The printer %1 failed on page %2.").arg(where).arg(i + 1);
            painter.end();
            return false;
        }
        // Saving and restoring keeps each page's scale from compounding onto the next one.
        painter.save();
        painter.scale(scale, scale);
        PaintReportPage(painter, doc.pages[i]);
        painter.restore();
    }
    // A failure may surface only once the job ends, so both the end result and the printer's error
    // state are checked.
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        *error = QStringLiteral("The printer %1 failed.").arg(where);
        return false;
    }
    return true;
}

} // namespace

bool PrintReportDocument(const ReportDocument &doc, QPrinter *chosen, QString *error)
{
    // A null `error` is redirected to a local string, so every later assignment has a target.
    QString dummy;
    if (!error)
        error = &dummy;
    // When the variable names a file, every print goes to that PDF and any chosen printer is
    // ignored. The name must not be a folder, and its folder must exist.
    const QString file = qEnvironmentVariable("PAGEWRIGHT_PRINT_TO");
    if (!file.isEmpty()) {
        const QFileInfo info(file);
        if (info.isDir() || !info.absoluteDir().exists()) {
            *error = QStringLiteral("Cannot print to \"%1\": %2.")
                         .arg(file, info.isDir() ? QStringLiteral("it is a folder")
                                                 : QStringLiteral("the folder does not exist"));
            return false;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setDocName(doc.title);
        applyPage(printer, doc);
        return paintAll(printer, doc, QStringLiteral("file \"%1\"").arg(file), error);
    }
    QPrinter fallback(QPrinter::HighResolution);
    // A chosen printer is changed in place (name, document name, page set-up), so those changes
    // stay with the set-up kept for the report.
    QPrinter &printer = chosen ? *chosen : fallback;
    // A printer chosen as "print to file" in the set-up dialog needs no device.
    if (printer.outputFileName().isEmpty()) {
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            *error = QStringLiteral("There is no printer to print on.");
            return false;
        }
        // An empty name means no printer was picked in set-up, so the system default is used.
        if (printer.printerName().isEmpty())
            printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
        if (!printer.isValid()) {
            *error =
                QStringLiteral("The printer \"%1\" is not available.").arg(printer.printerName());
            return false;
        }
    }
    printer.setDocName(doc.title);
    applyPage(printer, doc);
    return paintAll(printer, doc, QStringLiteral("\"%1\"").arg(printer.printerName()), error);
}

ReportDialogs &ReportDialogs::current()
{
    // Created on the first call and kept for the program's life; tests assign other functions to
    // its members.
    static ReportDialogs dialogs{defaultSaveFile, defaultPrinterSetup};
    return dialogs;
}

ReportRunner::ReportRunner(QWidget *window) : m_window(window) {}

ReportRunner::~ReportRunner() = default;

void ReportRunner::showError(const QString &message)
{
    platform::ShowMessage(message, QStringLiteral("Error"), platform::MessageIcon::Error);
}

bool ReportRunner::layout(TAuObject &report, ReportSources sources, ReportDocument &doc)
{
    // Only reports whose properties are TAuReportProps can ask for the progress window; all others
    // are laid out without one.
    auto *props = dynamic_cast<TAuReportProps *>(report.Properties.get());
    std::unique_ptr<QProgressDialog> progress;
    if (props && props->ShowProgress) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Preparing the report..."),
                                                     QStringLiteral("Cancel"), 0, 100, m_window);
        progress->setWindowModality(Qt::WindowModal);
        // Layouts that finish within 500 ms never show the window.
        progress->setMinimumDuration(500);
        progress->setValue(0);
        QProgressDialog *dialog = progress.get();
        sources.progress = [dialog](int, int percent) {
            // The value is clamped below the maximum of 100 so the dialog does not reset and hide
            // itself while layout still runs. The callback's result tells the engine whether
            // Cancel was pressed.
            dialog->setValue(qBound(0, percent, 99));
            QCoreApplication::processEvents();
            return !dialog->wasCanceled();
        };
    }
    // `sources` is a copy, so replacing its progress callback leaves the caller's untouched. The
    // dialog outlives the run because `progress` goes out of scope only after it.
    ReportEngine engine(report, std::move(sources));
    return engine.run(doc);
}

TRepPreviewForm *ReportRunner::preview(TAuObject &report, const ReportSources &base)
{
    auto *form = new TRepPreviewForm(m_window);
    // The form and this function share the document. The engine fills it while the form already
    // shows the pages made so far.
    auto doc = std::make_shared<ReportDocument>();
    form->setDocument(doc);
    // Sized as maximised also where no window manager maximises it.
    if (QScreen *screen = form->screen())
        form->resize(screen->availableGeometry().size());
    form->showMaximized();
    // processEvents lets the user close the preview mid-layout. The guard turns null once the form
    // is deleted, and the callback then returns false.
    QPointer<TRepPreviewForm> guard(form);
    ReportSources sources = base;
    sources.progress = [guard](int pages, int percent) {
        if (!guard)
            return false;
        guard->pageAvailable(pages, percent);
        QCoreApplication::processEvents();
        return guard && !guard->cancelled();
    };
    ReportEngine engine(report, std::move(sources));
    const bool done = engine.run(*doc);
    // The final 100 percent is reported only for a finished run on a live form. The result is null
    // when the form was deleted.
    if (guard && done)
        guard->pageAvailable(int(doc->pages.size()), 100);
    return guard.data();
}

bool ReportRunner::print(TAuObject &report, const ReportSources &sources)
{
    ReportDocument doc;
    if (!layout(report, sources, doc))
        return false;
    // Without a kept set-up, a null printer is passed and the default printer is used.
    auto it = m_printers.find(&report);
    QString error;
    if (!PrintReportDocument(doc, it == m_printers.end() ? nullptr : it->second.get(), &error)) {
        showError(error);
        return false;
    }
    return true;
}

bool ReportRunner::exportToFile(TAuObject &report, int filterId, const QString &file,
                                const ReportSources &sources)
{
    // Only ids 0 and 2 to 7 reach the exporter; an empty name or any other id returns false
    // without a message.
    if (file.isEmpty() || filterId < 0 || filterId > 7 || filterId == 1)
        return false;
    ReportDocument doc;
    if (!layout(report, sources, doc))
        return false;
    QString error;
    if (!ExportReport(doc, ReportOutput(filterId), file, &error)) {
        showError(error);
        return false;
    }
    return true;
}

void ReportRunner::command(TCommandType command, TAuObject &report, int output,
                           const ReportSources &sources)
{
    if (command == ctPreviewPreport) {
        preview(report, sources);
        return;
    }
    if (command == ctPrinterSetup) {
        // The printer is created the first time set-up is asked for this report, keyed by the
        // report's address. The dialog's result is not used, so the kept printer is reused either
        // way.
        auto &printer = m_printers[&report];
        if (!printer)
            printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        ReportDialogs::current().printerSetup(m_window, *printer);
        return;
    }
    if (command != ctPrintReport)
        return;
    if (output == int(ReportOutput::Printer)) {
        print(report, sources);
        return;
    }
    const QString filter = ReportExportQtFilter(output);
    // The newer workbook is never offered on its own; it is reached only through the older
    // workbook's dialog.
    if (filter.isEmpty() || output == int(ReportOutput::Xlsx))
        return;
    QStringList filters{filter};
    // The newer workbook is offered beside the older one.
    if (output == int(ReportOutput::Xls))
        filters << ReportExportQtFilter(int(ReportOutput::Xlsx));
    QString selected;
    QString file = ReportDialogs::current().saveFile(m_window, filters, &selected);
    if (file.isEmpty())
        return;
    int chosen = output;
    // Picking the second filter, or typing a name ending in .xlsx in any case, switches the export
    // to the newer workbook. For example, "sales.XLSX" typed under the Xls filter is written as
    // Xlsx.
    if (output == int(ReportOutput::Xls) &&
        (selected == filters.value(1) ||
         file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)))
        chosen = int(ReportOutput::Xlsx);
    exportToFile(report, chosen, file, sources);
}

} // namespace pw
