#include "reportcommand.h"

#include "database/dataset.h"
#include "database/generalform.h"
#include "database/headlessdatabase.h"
#include "engine/headlesshost.h"
#include "model/runsession.h"
#include "engine/targets.h"
#include "model/appstate.h"
#include "model/pagedata.h"
#include "objects/props/objectcodec.h"
#include "objects/props/reportprops.h"
#include "reports/reportbinding.h"
#include "reports/reportengine.h"
#include "reports/reportexport.h"
#include "storage/projectfile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <map>

namespace pw {

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "pwtool: %s\n", qPrintable(message));
    return 1;
}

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
    for (TAuObject &band : report.Objects)
        if (auto *s = dynamic_cast<TAuRepSubDetailBandProps *>(band.Properties.get()))
            if (!s->DataSetName.isEmpty())
                names << s->DataSetName;
    return names;
}

} // namespace

int RunReportCommand(const QStringList &args)
{
    if (args.size() < 5)
        return 2;
    const QString file = args.at(2), pageName = args.at(3), objectName = args.at(4);
    QString format, out;
    for (int i = 5; i < args.size(); ++i) {
        if (args.at(i) == "--format" && i + 1 < args.size())
            format = args.at(++i).toLower();
        else if (args.at(i) == "--out" && i + 1 < args.size())
            out = args.at(++i);
        else
            return 2;
    }
    const auto output = formats().find(format);
    if (output == formats().end() || out.isEmpty())
        return 2;

    AppState &state = App();
    const StorageContext ctx = DefaultStorageContext();
    // Read as a built application does: no designer, the project's folder as
    // the program's, so that relative connection strings find their files.
    state.IsDesigner = false;
    if (!ReadProjectFile(file, state, ctx))
        return fail(QStringLiteral("\"%1\" cannot be read").arg(file));
    state.DataFileName = QFileInfo(file).absoluteFilePath();
    state.ProgramFolder = QFileInfo(file).absolutePath();
    int pageIndex = -1;
    for (int i = 0; i < state.Project.Forms.count(); ++i)
        if (state.Project.Forms[size_t(i)].FormName.compare(pageName, Qt::CaseInsensitive) == 0)
            pageIndex = i;
    if (pageIndex < 0)
        return fail(QStringLiteral("the project has no page \"%1\"").arg(pageName));
    TPageData page;
    if (!LoadPage(state.Project.Forms[size_t(pageIndex)], page, state, ctx))
        return fail(QStringLiteral("page \"%1\" cannot be read").arg(pageName));

    RunSession session(state);
    HeadlessHost host(session, pageIndex);
    host.root.Properties = std::move(page.PanelObject->Properties);
    host.root.Objects = std::move(page.PanelObject->Objects);
    TAuObject *report = FindPageObject(&host.root, objectName, host.scriptType());
    if (!report || report->ObjectType != otReport)
        return fail(QStringLiteral("page \"%1\" has no report \"%2\"").arg(pageName, objectName));

    TGeneralForm::instance();
    HeadlessDatabase databases(host);
    databases.prepare();
    BindReportObjects(host.root, host.scriptType());
    ReportEngine engine(*report, HeadlessReportSources(databases));

    // A report over a data set that would not open would print empty.
    QStringList sets = bandDataSets(*report);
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
    if (!engine.run(doc))
        return fail(QStringLiteral("the report was cancelled"));
    QString error;
    if (!ExportReport(doc, output->second, out, &error))
        return fail(error);
    return 0;
}

} // namespace pw
