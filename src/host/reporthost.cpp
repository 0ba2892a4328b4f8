// The report commands of a desktop page: the page's data sets and the
// snapshots of its charts and panels for the report engine.

#include "database/datasetobject.h"
#include "host/autorunform.h"
#include "objects/props/chartprops.h"
#include "objects/widgets/chartwidget.h"
#include "platform/messagebox.h"
#include "reports/chartpainter.h"
#include "reports/chartprint.h"
#include "reports/reportrunner.h"

#include <QWidget>

namespace pw {

namespace {

// Kept by the page window, so that printer set-up choices last as long as
// the page.
class PageReports : public QObject
{
public:
    explicit PageReports(TAutoRunForm &form) : QObject(&form), runner(&form)
    {
        setObjectName(QStringLiteral("pw-page-reports"));
    }
    ReportRunner runner;
};

ReportRunner &runnerOf(TAutoRunForm &form)
{
    auto *reports = static_cast<PageReports *>(
        form.findChild<QObject *>(QStringLiteral("pw-page-reports"), Qt::FindDirectChildrenOnly));
    if (!reports)
        reports = new PageReports(form);
    return reports->runner;
}

ReportSources sourcesOf(TAutoRunForm &form)
{
    ReportSources sources;
    QPointer<TAutoRunForm> page(&form);
    sources.dataSet = [page](const QString &name) -> DataSet * {
        DataSetObject *d = page ? page->GetDataSourceFromName(name) : nullptr;
        return d ? &d->dataSet() : nullptr;
    };
    sources.snapshot = [page](const QString &name) -> QImage {
        TAuObject *o = page ? page->GetAuObjectFromName(name) : nullptr;
        if (!o || (o->ObjectType != otPanel && o->ObjectType != otDBChart))
            return {};
        auto *w = qobject_cast<QWidget *>(o->ObjectControl.data());
        // Charts draw themselves at their size, without the screen.
        if (auto *chart = qobject_cast<TAuDBChart *>(w))
            return chart->picture(chart->size());
        return w ? w->grab().toImage() : QImage();
    };
    return sources;
}

} // namespace

void TAutoRunForm::reportCommand(TCommandType command, TAuObject &report, qint32 output)
{
    runnerOf(*this).command(command, report, output, sourcesOf(*this));
}

void TAutoRunForm::printChart(TAuObject &chart)
{
    const auto *props = dynamic_cast<const TAuDBChartProps *>(chart.Properties.get());
    auto *widget = qobject_cast<TAuDBChart *>(chart.ObjectControl.data());
    if (!props)
        return;
    // The points the chart shows now (methods may have changed them).
    const ChartValues values = widget ? widget->values() : DataStringValues(*props);
    const QSizeF size(widget ? widget->width() : chart.Width,
                      widget ? widget->height() : chart.Height);
    QString error;
    if (!PrintChart(*props, values, size, chart.ObjectName, &error))
        platform::ShowMessage(error, QStringLiteral("Error"), platform::MessageIcon::Error);
}

bool TAutoRunForm::exportReport(TAuObject &report, int filterId, const QString &file)
{
    return runnerOf(*this).exportToFile(report, filterId, file, sourcesOf(*this));
}

} // namespace pw
