/*
 * Registers the bodies of the chart, report and grid methods in a method catalog, after the
 * data-set and report-item methods registered elsewhere. Each body first finds the placed object
 * with targetObject, which accepts only an object of the method's family, and then, where it needs
 * one, casts that object's control to the widget class. When the object, the widget or a required
 * argument is missing, the body returns and the call does nothing. Chart bodies change the chart
 * widget's points, and report bodies pass the work on to the page host.
 */
#include "host/datamethods.h"

#include "database/datasetmethods.h"
#include "host/autorunform.h"
#include "methods/objectregistry.h"
#include "objects/props/chartprops.h"
#include "objects/widgets/chartwidget.h"
#include "objects/widgets/dataawarewidgets.h"
#include "reports/chartdata.h"
#include "reports/reportexport.h"
#include "reports/reportmethods.h"

namespace pw {

namespace {

// The placed object a method is called on: the call's target, or the
// control an object variable holds while it is alive.
TAuObject *targetObject(MethodContext &c, int familyCode)
{
    TAuObject *o = c.target().asObject();
    // With no object in the target, a target of kind None or Reference falls back to the control
    // that the call's object variable holds, and that control's AuObject is used.
    if (!o && (c.target().kind() == MethodTarget::Kind::None ||
               c.target().kind() == MethodTarget::Kind::Reference))
        if (void *data = FindMethodObject(c.object(), MethodObjectKind::Control))
            if (auto *control = dynamic_cast<TAuControl *>(static_cast<ObjectState *>(data)))
                o = control->AuObject;
    // An object of another family gives null, so a method registered for charts never runs on a
    // grid or a report.
    return o && o->ObjectType == familyCode ? o : nullptr;
}

template <class W> W *targetWidget(MethodContext &c, int familyCode)
{
    TAuObject *o = targetObject(c, familyCode);
    // Null when the object has no control or its control is not a W.
    return o ? qobject_cast<W *>(o->ObjectControl.data()) : nullptr;
}

// A chart value: a number, or a date-time variable as its day count.
bool readChartValue(MethodContext &c, int i, double &value)
{
    // A date-time variable is read as its day count. A value that is not finite (NaN or infinite)
    // makes the read fail, so no point is added or set.
    if (const TVariable *v = c.variable(i); v && v->VarType == vtDateTime)
        return c.readDateTime(i, value) && std::isfinite(value);
    return c.readFloat(i, value) && std::isfinite(value);
}

void addChartMethods(MethodCatalog &catalog)
{
    // Each chart body is registered under otDBChart and runs only when the target resolves to a
    // TAuDBChart widget.
    const auto add = [&](const char *name, void (*body)(MethodContext &, TAuDBChart &)) {
        catalog.setBody(otDBChart, QString::fromLatin1(name), [body](MethodContext &c) {
            if (auto *chart = targetWidget<TAuDBChart>(c, otDBChart))
                body(c, *chart);
        });
    };
    add("AddValue", [](MethodContext &c, TAuDBChart &chart) {
        QString title, label;
        double x = 0, y = 0;
        // Title, x and y are required. The label (argument 3) and colour (argument 4) are
        // optional, and their read results are ignored, so they stay an empty label and clNone.
        if (!c.readString(0, title) || !readChartValue(c, 1, x) || !readChartValue(c, 2, y))
            return;
        c.readString(3, label);
        qint32 color = clNone;
        c.readColor(4, color);
        if (!chart.addPoint(title, x, y, label, color))
            return;
        const auto *props = dynamic_cast<const TAuDBChartProps *>(chart.AuObject->Properties.get());
        // The new point's index is written back to argument 5: if the series held 3 points, it
        // holds 4 after the add, and 3 is written. Nothing is written when the props are not chart
        // props or the title names no series held in the values.
        const int series = props ? FindChartSeries(*props, title) : -1;
        if (series >= 0 && series < chart.values().series.size())
            c.writeInteger(5, int(chart.values().series[series].size()) - 1);
    });
    add("DeleteValue", [](MethodContext &c, TAuDBChart &chart) {
        QString title;
        qint32 index = 0;
        if (c.readString(0, title) && c.readInteger(1, index))
            chart.deletePoint(title, index);
    });
    add("ClearValue", [](MethodContext &c, TAuDBChart &chart) {
        QString title;
        if (c.readString(0, title))
            chart.clearSeries(title);
    });
    add("SetValue", [](MethodContext &c, TAuDBChart &chart) {
        QString title;
        qint32 index = 0;
        double x = 0, y = 0;
        if (!c.readString(0, title) || !c.readInteger(1, index) || !readChartValue(c, 2, x) ||
            !readChartValue(c, 3, y))
            return;
        // The point keeps its label.
        const auto *props = dynamic_cast<const TAuDBChartProps *>(chart.AuObject->Properties.get());
        const int series = props ? FindChartSeries(*props, title) : -1;
        // An unknown title or an out-of-range index leaves the chart unchanged, and this check
        // also keeps the label lookup below inside the series.
        if (series < 0 || series >= chart.values().series.size() || index < 0 ||
            index >= chart.values().series[series].size())
            return;
        chart.setPoint(title, index, x, y, chart.values().series[series][index].label);
    });
}

void addReportMethods(MethodCatalog &catalog)
{
    // Preview, Print and PrinterSetup go through the ActionHost's reportCommand. Only Print passes
    // a real output, the printer; the other two pass 0.
    const auto command = [&](const char *name, TCommandType type, int output) {
        catalog.setBody(otReport, QString::fromLatin1(name), [type, output](MethodContext &c) {
            // A host that is not an ActionHost makes the call do nothing.
            auto *page = dynamic_cast<ActionHost *>(&c.host());
            if (TAuObject *report = targetObject(c, otReport); report && page)
                page->reportCommand(type, *report, output);
        });
    };
    command("Preview", ctPreviewPreport, 0);
    command("Print", ctPrintReport, int(ReportOutput::Printer));
    command("PrinterSetup", ctPrinterSetup, 0);
    const auto exporter = [&](const char *name, ReportOutput output) {
        catalog.setBody(otReport, QString::fromLatin1(name), [output](MethodContext &c) {
            // Export needs the page window itself, because exportReport belongs to TAutoRunForm
            // and not to ActionHost.
            auto *page = dynamic_cast<TAutoRunForm *>(&c.host());
            TAuObject *report = targetObject(c, otReport);
            QString file;
            // A file name that is empty or all whitespace exports nothing.
            if (!page || !report || !c.readString(0, file) || file.trimmed().isEmpty())
                return;
            // A workbook named .xlsx is written in the newer format.
            ReportOutput chosen = output;
            // The match ignores case: "Sales.XLSX" is written as Xlsx, while "sales.xls" stays
            // Xls.
            if (output == ReportOutput::Xls &&
                file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
                chosen = ReportOutput::Xlsx;
            // The result (false when nothing was written) is not passed back to the caller.
            page->exportReport(*report, int(chosen), file);
        });
    };
    exporter("ExportPDFFile", ReportOutput::Pdf);
    exporter("ExportRichTextFile", ReportOutput::Rtf);
    exporter("ExportExcelFile", ReportOutput::Xls);
    exporter("ExportTextFile", ReportOutput::Text);
}

} // namespace

void AddPageDataMethods(MethodCatalog &catalog)
{
    AddDataSetMethods(catalog);
    AddReportItemMethods(catalog);
    addChartMethods(catalog);
    addReportMethods(catalog);
    catalog.setBody(otDBGrid, QStringLiteral("SetFocus"), [](MethodContext &c) {
        auto *grid = targetWidget<TAuDBGrid>(c, otDBGrid);
        // Only a grid that can take the focus gets it.
        if (grid && grid->isEnabled() && grid->isVisible() && grid->focusPolicy() != Qt::NoFocus)
            grid->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace pw
