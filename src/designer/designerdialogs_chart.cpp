// The chart rows of the property grid: each opens its chart dialog, which
// edits the chart live on the design surface.

#include "database/dataset.h"
#include "database/datasetobject.h"
#include "designer/editform.h"
#include "designer/mainform.h"
#include "editors/chartelementforms.h"
#include "editors/chartpenbrushforms.h"
#include "editors/chartseriesform.h"
#include "host/autorunform.h"
#include "host/dbhost.h"
#include "host/namelists.h"
#include "objects/props/chartprops.h"
#include "objects/props/dbprops.h"
#include "objects/widgets/control.h"

namespace pw {

namespace {

// Searches depth-first and case-insensitively, testing each child before descending into it, so
// the first match in pre-order wins; the parent itself is never compared, and nullptr means no
// descendant carries the name.
TAuObject *findByName(TAuObject &parent, const QString &name)
{
    for (TAuObject &child : parent.Objects) {
        if (child.ObjectName.compare(name, Qt::CaseInsensitive) == 0)
            return &child;
        // A match found deeper in this child's subtree is returned before later siblings are
        // looked at.
        if (TAuObject *found = findByName(child, name))
            return found;
    }
    return nullptr;
}

// The page host the chart's control lives in.
TAutoRunForm *hostOf(const TAuObject &object)
{
    // Walks the QObject parent chain upwards from the object's control to the nearest
    // TAutoRunForm; a null control gives nullptr at once.
    for (QObject *o = object.ObjectControl.data(); o; o = o->parent())
        if (auto *host = qobject_cast<TAutoRunForm *>(o))
            return host;
    return nullptr;
}

// The field types that the chart editors are told to treat as date or time values.
bool isDateTime(TFieldType type)
{
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp ||
           type == ftOraTimeStamp;
}

} // namespace

// Opens the chart editor that belongs to the property row and returns that editor's result; it
// returns false when the object has no chart properties or the row name is none of the chart rows.
bool DesignerDialogs::editChart(QWidget *parent, TAuObject &object, const QString &rowName,
                                const QString &)
{
    auto *chart = dynamic_cast<TAuDBChartProps *>(object.Properties.get());
    if (!chart)
        return false;
    // The design surface is reached through the main window that owns the parent. Without it,
    // refresh only reapplies the control's properties and chartRect stays unset.
    auto *main = parent ? qobject_cast<TMainForm *>(parent->window()) : nullptr;
    TEditForm *surface = main ? main->editForm() : nullptr;
    TAutoRunForm *host = hostOf(object);

    ChartEditContext context;
    // Live editing: each change is pushed into the control, and then the surface is redrawn so the
    // change shows at once.
    context.refresh = [&object, surface] {
        if (TAuControl *c = ControlOf(object.ObjectControl.data()))
            c->applyProps();
        if (surface)
            surface->DoRefresh(false);
    };
    context.reloadSeries = [&object](int) {
        if (TAuControl *c = ControlOf(object.ObjectControl.data()))
            c->applyProps();
    };
    context.font = [this](QWidget *p, const TFont &f) { return font(p, f); };
    context.editText = [this](QWidget *p, QString &text) {
        // Text is kept as CRLF-terminated lines. For example, "a\r\nb\r\n" splits into "a", "b"
        // and "", and the trailing empty item is dropped so the editor shows only two lines.
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (!editText(p, QStringLiteral("DataString"), lines))
            return false;
        // The text is rejoined with a CRLF after every line, so ["a","b"] becomes "a\r\nb\r\n"; an
        // emptied editor gives an empty string, not a lone CRLF.
        text = lines.isEmpty() ? QString()
                               : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        return true;
    };
    // The data set hooks are set only when the chart sits in a page host; otherwise they stay
    // unset.
    if (host) {
        context.dataSetNames = [host] {
            QStringList names;
            GetDataSetObjectNames(host->names(), names);
            return names;
        };
        context.dataSet = [surface](const QString &name) {
            ChartDataSetInfo info;
            // The name is looked up case-insensitively in the page tree of the surface, not in the
            // host, so a missing surface reports the data set as not found.
            TAuObject *o = surface ? findByName(surface->pageRoot(), name) : nullptr;
            info.found = o != nullptr;
            info.isDataSet = o && (o->ObjectType == otDBTable || o->ObjectType == otDBQuery);
            if (auto *ds = o ? dynamic_cast<TAuDataSetProps *>(o->Properties.get()) : nullptr)
                info.databaseName = ds->DatabaseName;
            return info;
        };
        context.connectionConnected = [host](const QString &name) {
            return PageDatabase::of(*host).databaseConnected(name);
        };
        context.openConnection = [host](const QString &name) {
            PageDatabase::of(*host).databaseCommand(ctOpenDatabase, name);
        };
        context.dataSetActive = [host](const QString &name) {
            DataSetObject *d = host->GetDataSourceFromName(name);
            return d && d->dataSet().active();
        };
        context.fields = [host](const QString &name) {
            QList<ChartFieldInfo> fields;
            // Field names and their date/time flags come from the running data set, in field
            // order.
            if (DataSetObject *d = host->GetDataSourceFromName(name))
                for (int i = 0; i < d->dataSet().fieldCount(); ++i)
                    fields << ChartFieldInfo{d->dataSet().field(i).name,
                                             isDateTime(d->dataSet().field(i).type)};
            return fields;
        };
    }
    // The chart's rectangle is given in global screen coordinates, so a dialog can be placed
    // beside the chart.
    if (surface)
        context.chartRect = QRect(surface->mapToGlobal(surface->objectRect(object).topLeft()),
                                  surface->objectRect(object).size());

    const QString &r = rowName;
    // Each row name selects one editor, with a fixed dialog caption; the titles, walls and axes
    // share one editor per kind.
    if (r == QLatin1String("Series"))
        return EditChartSeries(parent, *chart, context);
    if (r == QLatin1String("Title"))
        return EditChartTitle(parent, chart->Title, QStringLiteral("Chart Title"), context);
    if (r == QLatin1String("Foot"))
        return EditChartTitle(parent, chart->Foot, QStringLiteral("Chart Foot"), context);
    if (r == QLatin1String("LeftWall"))
        return EditChartWall(parent, chart->LeftWall, QStringLiteral("Chart Left Wall"), context);
    if (r == QLatin1String("BackWall"))
        return EditChartWall(parent, chart->BackWall, QStringLiteral("Chart Back Wall"), context);
    if (r == QLatin1String("BottomWall"))
        return EditChartWall(parent, chart->BottomWall, QStringLiteral("Chart Bottom Wall"),
                             context);
    if (r == QLatin1String("LeftAxis"))
        return EditChartAxis(parent, chart->LeftAxis, QStringLiteral("Chart Left Axis"), context);
    if (r == QLatin1String("BottomAxis"))
        return EditChartAxis(parent, chart->BottomAxis, QStringLiteral("Chart Bottom Axis"),
                             context);
    if (r == QLatin1String("RightAxis"))
        return EditChartAxis(parent, chart->RightAxis, QStringLiteral("Chart Right Axis"), context);
    if (r == QLatin1String("TopAxis"))
        return EditChartAxis(parent, chart->TopAxis, QStringLiteral("Chart Top Axis"), context);
    if (r == QLatin1String("Legend"))
        return EditChartLegend(parent, chart->Legend, context);
    if (r == QLatin1String("3DOptions"))
        return EditChart3D(parent, *chart, context);
    return false;
}

} // namespace pw
