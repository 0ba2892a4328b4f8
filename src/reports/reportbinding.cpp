/*
 * Prepares a page's report objects for the engine and gives the engine access to a headless page's
 * data. `bind` walks the whole object tree: each expression item whose data-set name finds a table
 * or query object gets the expression "SUM(set.field)". `CollectReports` gathers report objects in
 * pre-order.
 */
#include "reports/reportbinding.h"

#include "database/headlessdatabase.h"
#include "engine/targets.h"
#include "objects/props/reportitemprops.h"
#include "reports/reportengine.h"

namespace pw {

namespace {

void bind(TAuObject &root, TAuObject &parent, TAppScriptType syntax)
{
    for (TAuObject &o : parent.Objects) {
        if (o.ObjectType == otRepExpr)
            if (auto *e = dynamic_cast<TAuRepExprProps *>(o.Properties.get())) {
                // An empty name skips the page lookup, so such an item keeps its expression.
                TAuObject *set = e->DataSetName.isEmpty()
                                     ? nullptr
                                     : FindPageObject(&root, e->DataSetName, syntax);
                if (set && (set->ObjectType == otDBQuery || set->ObjectType == otDBTable))
                    e->Expression =
                        QStringLiteral("SUM(%1.%2)").arg(e->DataSetName, e->DataFieldName);
            }
        bind(root, o, syntax);
    }
}

} // namespace

void BindReportObjects(TAuObject &pageRoot, TAppScriptType syntax)
{
    bind(pageRoot, pageRoot, syntax);
}

void CollectReports(TAuObject &root, std::vector<TAuObject *> &out)
{
    for (TAuObject &o : root.Objects) {
        if (o.ObjectType == otReport)
            out.push_back(&o);
        CollectReports(o, out);
    }
}

ReportSources HeadlessReportSources(HeadlessDatabase &databases)
{
    ReportSources sources;
    // The lambda captures databases by reference, so the HeadlessDatabase must outlive the
    // returned sources; a name with no data-set object gives null.
    sources.dataSet = [&databases](const QString &name) -> DataSet * {
        DataSetObject *d = databases.dataSetObject(name);
        return d ? &d->dataSet() : nullptr;
    };
    return sources;
}

} // namespace pw
