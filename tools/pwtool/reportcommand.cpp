/*
 * Implements the report command. It parses the arguments, opens one page of a built project and
 * finds a report object on it. It then opens the page's databases without a window, lays the
 * report out, and either exports it in the chosen format or prints it. The page's panel properties
 * and objects are moved into the HeadlessHost root, so later lookups and bindings work on the
 * host's tree. A failure after the arguments are accepted goes through fail, which prints one
 * stderr line and returns 1; argument errors return 2 with no message.
 */
#include "reportcommand.h"

#include "builtpage.h"
#include "database/dataset.h"
#include "database/generalform.h"
#include "database/headlessdatabase.h"
#include "engine/headlesshost.h"
#include "engine/targets.h"
#include "model/appstate.h"
#include "model/pagedata.h"
#include "model/runsession.h"
#include "objects/props/objectcodec.h"
#include "objects/props/reportprops.h"
#include "reports/reportbinding.h"
#include "reports/reportengine.h"
#include "reports/reportexport.h"
#include "storage/projectfile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace pw {

namespace {

// Prefixes the message with the tool name and yields exit status 1, so callers can write return
// fail(...).
int fail(const QString &message)
{
    std::fprintf(stderr, "pwtool: %s\n", qPrintable(message));
    return 1;
}

// Maps the --format value, lower-cased by the caller, to an export kind; the table is built once
// on first use. Example: "--format XLSX" becomes "xlsx" and maps to Xlsx; an unknown name finds
// nothing and the command returns 2.
const std::map<QString, ReportOutput> &formats()
{
    static const std::map<QString, ReportOutput> table = {
        {"pdf", ReportOutput::Pdf},   {"rtf", ReportOutput::Rtf},  {"xls", ReportOutput::Xls},
        {"xlsx", ReportOutput::Xlsx}, {"txt", ReportOutput::Text}, {"wmf", ReportOutput::Wmf},
        {"csv", ReportOutput::Csv},
    };
    return table;
}

// The names of the data sets a report reads through its bands.
QStringList bandDataSets(TAuObject &report)
{
    QStringList names;
    // Only direct children of the report are looked at, and only those with sub-detail band
    // properties. A band with an empty data set name adds nothing.
    for (TAuObject &band : report.Objects)
        if (auto *s = dynamic_cast<TAuRepSubDetailBandProps *>(band.Properties.get()))
            if (!s->DataSetName.isEmpty())
                names << s->DataSetName;
    return names;
}

// Prints without a print dialog and without the widget-based print support:
// to PAGEWRIGHT_PRINT_TO as a PDF, as every print of the run time goes there,
// else the pages as a PDF handed to the system's print spooler ("lp", or the
// program PAGEWRIGHT_LP names), which sends it to the default printer.
bool printReport(const ReportDocument &doc, QString *error)
{
    // A non-empty print-to variable wins over any spooler: the PDF goes straight to that path and
    // no process is started.
    const QString printTo = qEnvironmentVariable("PAGEWRIGHT_PRINT_TO");
    if (!printTo.isEmpty())
        return ExportReport(doc, ReportOutput::Pdf, printTo, error);
    const QString configured = qEnvironmentVariable("PAGEWRIGHT_LP");
    // A configured spooler is used only if it names an executable file. Otherwise spooler stays
    // empty and printing fails, with no fall back to lp found on the PATH.
    const QString spooler = configured.isEmpty()
                                ? QStandardPaths::findExecutable(QStringLiteral("lp"))
                                : (QFileInfo(configured).isExecutable() ? configured : QString());
    if (spooler.isEmpty()) {
        *error = QStringLiteral("There is no printer to print on: the print command \"lp\" "
                                "can not be found (package \"cups-client\").");
        return false;
    }
    // The temporary directory and the PDF in it are removed when dir goes out of scope, which is
    // after lp has been waited for.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = QStringLiteral("Cannot print: ") + dir.errorString();
        return false;
    }
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    if (!ExportReport(doc, ReportOutput::Pdf, pdf, error))
        return false;
    QStringList args;
    // The title, if any, goes with -t. "--" ends the options, so a file path starting with a dash
    // is not taken as one.
    if (!doc.title.isEmpty())
        args << QStringLiteral("-t") << doc.title;
    args << QStringLiteral("--") << pdf;
    QProcess lp;
    lp.setProcessChannelMode(QProcess::MergedChannels);
    lp.start(spooler, args, QIODevice::ReadOnly);
    // The spooler copies the file and returns; it does not wait for the paper.
    const bool ended = lp.waitForFinished(120000);
    // Channels are merged, so said holds whatever lp wrote to stdout or stderr. On success it is
    // echoed; on failure it becomes the message.
    const QString said = QString::fromLocal8Bit(lp.readAll()).trimmed();
    // A timeout, a crash or a non-zero exit all count as failure, and a process still running is
    // killed and given five seconds to end. When lp said nothing, the message tells whether it
    // failed to start or gives its exit code.
    if (!ended || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        if (lp.state() != QProcess::NotRunning) {
            lp.kill();
            lp.waitForFinished(5000);
        }
        *error = QStringLiteral("The printer failed: ") +
                 (said.isEmpty() ? (lp.error() == QProcess::FailedToStart
                                        ? QStringLiteral("\"%1\" could not be started").arg(spooler)
                                        : QStringLiteral("the print command ended with status %1")
                                              .arg(lp.exitCode()))
                                 : said);
        return false;
    }
    if (!said.isEmpty())
        std::printf("%s\n", qPrintable(said));
    return true;
}

} // namespace

// args are laid out as main() has them: args[2], args[3] and args[4] are FILE, PAGE and OBJECT,
// and options follow. An unknown option, or --format or --out without a value, returns 2.
int RunReportCommand(const QStringList &args)
{
    if (args.size() < 5)
        return 2;
    const QString file = args.at(2), pageName = args.at(3), objectName = args.at(4);
    QString format, out;
    bool print = false;
    for (int i = 5; i < args.size(); ++i) {
        if (args.at(i) == "--format" && i + 1 < args.size())
            format = args.at(++i).toLower();
        else if (args.at(i) == "--out" && i + 1 < args.size())
            out = args.at(++i);
        else if (args.at(i) == "--print")
            print = true;
        else
            return 2;
    }
    const auto output = formats().find(format);
    // Two shapes are valid: --print with neither --format nor --out, or a known format with a
    // non-empty --out. Anything else returns 2; for example, "--print --out x.pdf" is refused.
    if (print ? !format.isEmpty() || !out.isEmpty() : output == formats().end() || out.isEmpty())
        return 2;

    AppState &state = App();
    const StorageContext ctx = DefaultStorageContext();
    TPageData page;
    int pageIndex = -1;
    // OpenBuiltPage fills page and pageIndex; pageIndex then tells the host which page it runs.
    if (const QString error = OpenBuiltPage(file, pageName, ctx, page, pageIndex); !error.isEmpty())
        return fail(error);

    RunSession session(state);
    HeadlessHost host(session, pageIndex);
    // Properties and objects are moved out of the page, so from here only host.root is searched
    // and bound.
    host.root.Properties = std::move(page.PanelObject->Properties);
    host.root.Objects = std::move(page.PanelObject->Objects);
    TAuObject *report = FindPageObject(&host.root, objectName, host.scriptType());
    // A missing object and an object of another type give the same message.
    if (!report || report->ObjectType != otReport)
        return fail(QStringLiteral("page \"%1\" has no report \"%2\"").arg(pageName, objectName));

    TGeneralForm::instance();
    HeadlessDatabase databases(host);
    databases.prepare();
    BindReportObjects(host.root, host.scriptType());
    ReportEngine engine(*report, HeadlessReportSources(databases));

    // A report over a data set that would not open would print empty.
    QStringList sets = bandDataSets(*report);
    // The report's own data set is checked first, and only when the engine has a detail data set;
    // the band sets follow. A name the databases do not know is skipped, not failed.
    if (engine.detailDataSet())
        sets.prepend(dynamic_cast<TAuReportProps &>(*report->Properties).DataSetName);
    for (const QString &name : sets) {
        DataSetObject *d = databases.dataSetObject(name);
        if (d && !d->dataSet().active())
            return fail(QStringLiteral("the data set \"%1\" cannot be opened%2")
                            .arg(name, d->dataSet().lastError().isEmpty()
                                           ? QString()
                                           : QStringLiteral(": ") + d->dataSet().lastError()));
    }

    ReportDocument doc;
    // A run that returns false is reported as cancelled and yields status 1 with no output.
    if (!engine.run(doc))
        return fail(QStringLiteral("the report was cancelled"));
    QString error;
    // output is dereferenced only when not printing, where the argument check has already ensured
    // it was found.
    if (print ? !printReport(doc, &error) : !ExportReport(doc, output->second, out, &error))
        return fail(error);
    return 0;
}

} // namespace pw
