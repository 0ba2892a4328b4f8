#pragma once

#include "model/types.h"
#include "reports/reportengine.h"
#include "reports/reportexport.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QPrinter;
class QWidget;

namespace pw {

class TRepPreviewForm;

// Prints the laid-out pages. PAGEWRIGHT_PRINT_TO=FILE.pdf sends every print
// to that PDF file instead of a printer. False with the reason when there is
// no printer or the printer fails.
bool PrintReportDocument(const ReportDocument &doc, QPrinter *chosen, QString *error);

// The dialogs of the report commands; tests replace them.
struct ReportDialogs
{
    // The file to export to, given the save dialog's filters (Qt form, the
    // first one selected); empty when cancelled. `selected` gets the filter
    // the user picked.
    std::function<QString(QWidget *parent, const QStringList &filters, QString *selected)> saveFile;
    // The printer set-up dialog; false when cancelled.
    std::function<bool(QWidget *parent, QPrinter &printer)> printerSetup;
    static ReportDialogs &current();
};

// Runs the report commands of one page window: preview, print or export
// after a save dialog, printer set-up (whose choices it keeps per report),
// and export by file name for the methods. Failures are shown in a message
// box that names the file and the reason.
class ReportRunner
{
public:
    explicit ReportRunner(QWidget *window);
    ~ReportRunner();

    void command(TCommandType command, TAuObject &report, int output, const ReportSources &sources);
    // Export without a dialog: filter ids 0, 2 to 6 (and 7 for the newer
    // workbook); anything else or an empty name does nothing. False on a
    // failure, which is shown.
    bool exportToFile(TAuObject &report, int filterId, const QString &file,
                      const ReportSources &sources);
    TRepPreviewForm *preview(TAuObject &report, const ReportSources &sources);
    bool print(TAuObject &report, const ReportSources &sources);

private:
    // Lays out with a progress window (with Cancel) on long runs when the
    // report shows progress; false when cancelled.
    bool layout(TAuObject &report, ReportSources sources, ReportDocument &doc);
    void showError(const QString &message);

    QPointer<QWidget> m_window;
    std::map<const TAuObject *, std::unique_ptr<QPrinter>> m_printers;
};

} // namespace pw
