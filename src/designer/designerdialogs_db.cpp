// The database dialogs as the designer opens them.

#include "designer/designerdialogs_db.h"

#include "database/dbcatalog.h"
#include "database/dbconnection.h"
#include "database/generalform.h"
#include "designer/editform.h"
#include "designer/mainform.h"
#include "designer/propertygrid.h"
#include "editors/dbconnectionsform.h"
#include "editors/dbfieldforms.h"
#include "editors/dbformkit.h"
#include "host/pageview.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "objects/props/dataawareprops.h"
#include "objects/props/inputprops.h"
#include "objects/props/reportitemprops.h"
#include "objects/props/reportprops.h"
#include "objects/widgets/control.h"
#include <QTreeWidgetItem>

namespace pw {

using namespace dbforms;

namespace {

// The loaded page of the main window the dialog's parent belongs to.
TAuObject *pageRootOf(QWidget *parent)
{
    // Follows the property grid's current target page to its panel object; nullptr without a main
    // window, a grid or a page.
    auto *main = parent ? qobject_cast<TMainForm *>(parent->window()) : nullptr;
    if (!main || !main->propertyGrid())
        return nullptr;
    TPageData *page = main->propertyGrid()->model().target().page;
    return page ? page->PanelObject.get() : nullptr;
}

// Flattens the subtree in pre-order, with each parent before its children; the starting object
// itself is not added.
void collect(TAuObject &o, std::vector<TAuObject *> &out)
{
    for (TAuObject &child : o.Objects) {
        out.push_back(&child);
        collect(child, out);
    }
}

// Every object of the loaded page except the panel root, in tree order; empty when there is no
// page.
std::vector<TAuObject *> pageObjects(QWidget *parent)
{
    std::vector<TAuObject *> all;
    if (TAuObject *root = pageRootOf(parent))
        collect(*root, all);
    return all;
}

bool isDataSet(const TAuObject &o)
{
    return o.ObjectType == otDBQuery || o.ObjectType == otDBTable;
}

// Exact, case-sensitive match. The first object in pre-order wins when names repeat.
TAuObject *findNamed(const std::vector<TAuObject *> &objects, const QString &name)
{
    for (TAuObject *o : objects)
        if (o->ObjectName == name)
            return o;
    return nullptr;
}

// The open connection of a data set, asking to open it; null after a message.
TAuDBConnection *connectionOf(const TAuDataSetProps &props)
{
    // An empty Database property is reported before any connection lookup.
    const QString name = props.DatabaseName;
    if (name.isEmpty()) {
        Inform(QStringLiteral("The Database property of DataSet is missing."));
        return nullptr;
    }
    TGeneralForm &live = TGeneralForm::instance();
    // The live connection list is synced from the application state first, so connections added or
    // renamed in the project are found.
    live.syncConnections(App());
    TAuDBConnection *c = live.findConnection(name);
    const QString what = QStringLiteral("The database connection ") + Quoted(name) +
                         QStringLiteral(" (Database property of the DataSet)");
    if (!c) {
        Inform(what + QStringLiteral(" can not be found."));
        return nullptr;
    }
    // A closed connection is opened only after the user agrees. A refusal or a failed open gives
    // nullptr with no further message from here.
    if (!c->Connected()) {
        if (!Ask(what + QStringLiteral(" is not connected. Open it?"),
                 QStringLiteral("Information")))
            return nullptr;
        BusyCursor busy;
        if (!c->DoOpen(1))
            return nullptr;
    }
    return c;
}

// A data set's fields from the catalog (a table) or from its statement run
// in a transaction that is rolled back (a query): no row is read or changed.
bool fieldsOfObject(const TAuObject &o, QStringList &names)
{
    // Names are cleared first, so every false return leaves the list empty.
    names.clear();
    auto *props = dynamic_cast<const TAuDataSetProps *>(o.Properties.get());
    if (!props)
        return false;
    TAuDBConnection *c = connectionOf(*props);
    if (!c)
        return false;
    QList<CatalogField> fields;
    QString error;
    bool ok = true;
    {
        // The busy cursor lives only for the catalog call, so it is gone before any error message
        // is shown.
        BusyCursor busy;
        // A table with no TableName, or a query whose SQL is blank, counts as success with no
        // fields, and so do data set props that are neither a table nor a query.
        if (auto *table = dynamic_cast<const TAuDBTableProps *>(props))
            ok = table->TableName.isEmpty() ||
                 CatalogFields(c->database(), table->TableName, fields, &error);
        else if (auto *query = dynamic_cast<const TAuDBQueryProps *>(props))
            ok = query->SQL.trimmed().isEmpty() ||
                 QueryColumns(c->database(), query->SQL, fields, &error);
    }
    if (!ok) {
        ShowError(error);
        return false;
    }
    // Only the field names are kept, in catalog order.
    for (const CatalogField &f : fields)
        names << f.name;
    return true;
}

DataSetContext contextFor(QWidget *parent, const TAuObject &object)
{
    // The page objects are collected once; the fieldsOf hook keeps its own copy of these pointers,
    // so they must stay valid while the dialog runs.
    const std::vector<TAuObject *> objects = pageObjects(parent);
    DataSetContext context;
    context.ownName = object.ObjectName;
    for (TAuObject *o : objects) {
        // The object being edited appears among the data set names if it is a table or a query
        // itself.
        if (isDataSet(*o))
            context.dataSetNames << o->ObjectName;
        // Value objects exclude the edited object and any object without a name.
        if (o != &object && !o->ObjectName.isEmpty())
            context.valueObjects << o->ObjectName;
    }
    context.fieldsOf = [objects, &object](const QString &name, QStringList &names) {
        // The edited object is matched by its own name first, so its fields can be read even when
        // another object shares the name.
        const TAuObject *o = name == object.ObjectName ? &object : findNamed(objects, name);
        if (!o || !isDataSet(*o)) {
            Inform(QStringLiteral("DataSet ") + Quoted(name) +
                   QStringLiteral(" can not be found."));
            return false;
        }
        return fieldsOfObject(*o, names);
    };
    return context;
}

GridDataSetContext gridContextFor(QWidget *parent, const QString &dataSetName)
{
    const std::vector<TAuObject *> objects = pageObjects(parent);
    GridDataSetContext context;
    context.dataSetName = dataSetName;
    context.webProject = App().Project.ApplicationType != atNormal;
    context.kind = [objects](const QString &name) {
        const TAuObject *o = findNamed(objects, name);
        // Kind codes: 0 means no such object, 1 means an object that is not a data set, 2 means a
        // table or query.
        return !o ? 0 : isDataSet(*o) ? 2 : 1;
    };
    // In the designer a data set is open when its connection is: its fields
    // come from the catalog.
    auto connectionOpen = [objects](const QString &name) {
        const TAuObject *o = findNamed(objects, name);
        auto *props = o ? dynamic_cast<const TAuDataSetProps *>(o->Properties.get()) : nullptr;
        TGeneralForm &live = TGeneralForm::instance();
        live.syncConnections(App());
        TAuDBConnection *c = props ? live.findConnection(props->DatabaseName) : nullptr;
        return c && c->Connected();
    };
    context.active = connectionOpen;
    // Tries to open the data set's connection, ignoring the result of DoOpen, and reports success
    // only if the connection is connected afterwards; an unknown connection leaves it closed and
    // gives false.
    context.activate = [objects, connectionOpen](const QString &name) {
        const TAuObject *o = findNamed(objects, name);
        auto *props = o ? dynamic_cast<const TAuDataSetProps *>(o->Properties.get()) : nullptr;
        if (!props)
            return false;
        TGeneralForm &live = TGeneralForm::instance();
        live.syncConnections(App());
        if (TAuDBConnection *c = live.findConnection(props->DatabaseName)) {
            BusyCursor busy;
            c->DoOpen(1);
        }
        return connectionOpen(name);
    };
    // Any failure is reported by fieldsOfObject's own messages, and the caller then gets an empty
    // list.
    context.fieldsOf = [objects](const QString &name) {
        QStringList names;
        if (const TAuObject *o = findNamed(objects, name))
            fieldsOfObject(*o, names);
        return names;
    };
    context.chooseFields = [parent](const QStringList &fields) {
        QStringList chosen;
        SelectFields(parent, fields, chosen);
        return chosen;
    };
    return context;
}

// The main window that owns the parent, or nullptr.
TMainForm *mainOf(QWidget *parent)
{
    return parent ? qobject_cast<TMainForm *>(parent->window()) : nullptr;
}

// One report element of the new columns: at x, width w - 2, vertically
// centred in its band at the elements' height, with its control made as a
// pasted object's is (the caller sets its properties, then applies them).
TAuObject *addElement(TAuObject &band, TObjectType type, int x, int w, TAuObject &root)
{
    // Elements are created at (x, 2) and then moved. Their position and size are set after the
    // control exists, from the model fields below.
    constexpr int kElementHeight = 17;
    TAuObject *o =
        CreateObjectInParent(band, type, x, 2, root, App().Project.AppScriptType, GridSnap{});
    if (!o)
        return nullptr;
    TAuControl *bandControl = ControlOf(band.ObjectControl.data());
    QWidget *inside = bandControl ? bandControl->childParent() : nullptr;
    PageView *view = nullptr;
    // The PageView that owns the band's control is found by walking the widget parents; without it
    // no control tree is built for the new object.
    for (QWidget *p = inside; p && !view; p = p->parentWidget())
        view = qobject_cast<PageView *>(p);
    if (view)
        view->factory().createTree(*o, inside);
    o->Left = x;
    // Leaves a 2-pixel gap between columns. For example, w = 100 gives width 98, and w = 2 or less
    // still gives width 1.
    o->Width = std::max(1, w - 2);
    o->Height = kElementHeight;
    // Centred with integer division: a band 40 high gives Top = (40 - 17) / 2 = 11.
    o->Top = (band.Height - kElementHeight) / 2;
    return o;
}

} // namespace

std::optional<bool> AddReportColumns(QWidget *parent, TAuObject &object, const QString &rowName)
{
    // "AddDetailColumns" applies only to report props and "AddColumns" only to sub-detail band
    // props; any other pairing returns null, so the caller treats the row as not handled here.
    const bool report = rowName == QLatin1String("AddDetailColumns");
    if (!report && rowName != QLatin1String("AddColumns"))
        return std::nullopt;
    QString dataSetName;
    if (auto *p = dynamic_cast<TAuReportProps *>(object.Properties.get()); p && report)
        dataSetName = p->DataSetName;
    else if (auto *b = dynamic_cast<TAuRepSubDetailBandProps *>(object.Properties.get());
             b && !report)
        dataSetName = b->DataSetName;
    else
        return std::nullopt;
    if (dataSetName.isEmpty()) {
        Inform(report ? QStringLiteral("The DetailDataSet property is missing.")
                      : QStringLiteral("The DataSet property is missing."));
        return false;
    }
    TAuObject *root = pageRootOf(parent);
    const std::vector<TAuObject *> objects = pageObjects(parent);
    const TAuObject *dataSet = findNamed(objects, dataSetName);
    // The data set must be a table or a query among the page's objects, matched by exact name.
    if (!root || !dataSet || !isDataSet(*dataSet)) {
        Inform(QStringLiteral("The DataSet ") + Quoted(dataSetName) +
               QStringLiteral(" can not be found."));
        return false;
    }
    TAuObject *header = nullptr;
    TAuObject *detail = &object;
    if (report) {
        detail = nullptr;
        // Only the report's direct children are searched, and the first ColumnHeader and the first
        // Detail band are taken.
        for (TAuObject &child : object.Objects)
            if (auto *band = dynamic_cast<TAuRepBandProps *>(child.Properties.get())) {
                if (band->BandType == rbColumnHeader && !header)
                    header = &child;
                if (band->BandType == rbDetail && !detail)
                    detail = &child;
            }
        const QString yesNo = QStringLiteral("Confirm");
        // With both bands missing there is nothing to add to. With one missing, the user may go on
        // with the other band alone.
        if (!header && !detail) {
            Inform(QStringLiteral("The ColumnHeader band and Detail band are missing."));
            return false;
        }
        if (!detail && !Ask(QStringLiteral("The Detail band is missing. Continue?"), yesNo))
            return false;
        if (!header && !Ask(QStringLiteral("The ColumnHeader band is missing. Continue?"), yesNo))
            return false;
    }
    // The columns share the header's width, or the detail band's width when there is no header.
    // Here detail is non-null, because a sub-detail band is its own detail and a report without a
    // header has already been checked for a Detail band.
    const int available = header ? header->Width : detail->Width;
    // In the designer a data set is open when its connection is: its fields
    // come from the catalog.
    auto *props = dynamic_cast<const TAuDataSetProps *>(dataSet->Properties.get());
    TGeneralForm &live = TGeneralForm::instance();
    live.syncConnections(App());
    TAuDBConnection *c = props ? live.findConnection(props->DatabaseName) : nullptr;
    // Columns need live field names, so a closed connection must be opened. The process ends with
    // false if the user declines, no connection is found, or opening fails.
    if (!c || !c->Connected()) {
        if (!Ask(QStringLiteral("The DataSet is not active. Open it?"), QStringLiteral("Confirm")))
            return false;
        if (c) {
            BusyCursor busy;
            c->DoOpen(1);
        }
        if (!c || !c->Connected())
            return false;
    }
    QStringList fields;
    QStringList chosen;
    if (!fieldsOfObject(*dataSet, fields) || !SelectFields(parent, fields, chosen) ||
        chosen.isEmpty())
        return false;
    // Each column gets an equal share of the width, capped at 100. For example, 500 pixels for 3
    // fields gives 166, capped to 100, and 500 pixels for 10 fields gives 50.
    const int w = std::min<int>(100, available / int(chosen.size()));
    int x = 2;
    // New objects are recorded with their bands so their controls and tree nodes are dealt with
    // only after every property is set.
    std::vector<std::pair<TAuObject *, TAuObject *>> created; // band, element
    // For each field, a header label showing the field name with a bottom line, and a detail DB
    // text bound to the field, are placed at the same x.
    for (const QString &field : chosen) {
        if (header)
            if (TAuObject *label = addElement(*header, otRepLabel, x, w, *root)) {
                if (auto *p = dynamic_cast<TAuRepLabelProps *>(label->Properties.get())) {
                    p->Caption = field;
                    p->Frame.DrawBottom = true;
                }
                created.emplace_back(header, label);
            }
        if (detail)
            if (TAuObject *text = addElement(*detail, otRepDBText, x, w, *root)) {
                if (auto *p = dynamic_cast<TAuRepDBTextProps *>(text->Properties.get())) {
                    p->Caption = field;
                    p->DataField = field;
                    p->DataSetName = dataSetName;
                }
                created.emplace_back(detail, text);
            }
        x += w;
    }
    // The controls show the properties; the tree gets the new nodes.
    TMainForm *main = mainOf(parent);
    for (const auto &[band, o] : created) {
        if (TAuControl *c = ControlOf(o->ObjectControl.data())) {
            // The control takes the properties set above, then its widget is moved to the model's
            // geometry and shown.
            c->applyProps();
            if (QWidget *w = c->widget()) {
                w->setGeometry(o->Left, o->Top, o->Width, o->Height);
                w->show();
            }
        }
        // The new node goes under its band's node in the object tree; bands without a tree node
        // get none.
        if (main && band->TreeNode)
            main->AddObjectTreeNode(static_cast<QTreeWidgetItem *>(band->TreeNode), *o);
    }
    return true;
}

std::optional<bool> EditDatabaseRow(QWidget *parent, TAuObject &object, const QString &rowName)
{
    TObjectProps *props = object.Properties.get();
    auto *dataSet = dynamic_cast<TAuDataSetProps *>(props);
    // Lookup fields and field formats exist for any data set, SQL parameters only for queries, and
    // masks and grid options or columns for their own props types.
    if (dataSet && rowName == QLatin1String("LookupFields"))
        return EditTableFields(parent, dataSet->Fields, contextFor(parent, object));
    if (dataSet && rowName == QLatin1String("FieldFormats"))
        return EditFieldFormats(parent, dataSet->FieldFormats, contextFor(parent, object));
    if (auto *query = dynamic_cast<TAuDBQueryProps *>(props);
        query && rowName == QLatin1String("SQLParameters"))
        return EditSQLParams(parent, query->Params, contextFor(parent, object));
    if (auto *mask = dynamic_cast<TAuMaskEditProps *>(props);
        mask && rowName == QLatin1String("EditMask"))
        return EditMask(parent, mask->EditMask);
    if (auto *grid = dynamic_cast<TAuDBGridProps *>(props)) {
        if (rowName == QLatin1String("Options"))
            return EditDBGridOptions(parent, grid->Options);
        // The grid's columns editor gets a context built on the grid's DataSetName, looked up
        // among the page objects.
        if (rowName == QLatin1String("Columns"))
            return EditDBGridColumns(parent, grid->Columns,
                                     gridContextFor(parent, grid->DataSetName), {});
    }
    // Rows that no database editor handles return null, so the caller can try other editors.
    return std::nullopt;
}

bool DesignerDialogs::tableNames(QWidget *, const QString &connection, QStringList &names)
{
    // The list is cleared first, so every false return leaves it empty.
    names.clear();
    TGeneralForm &live = TGeneralForm::instance();
    live.syncConnections(App());
    TAuDBConnection *c = live.findConnection(connection);
    if (!c) {
        Inform(QStringLiteral("The database connection ") + Quoted(connection) +
               QStringLiteral(" can not be found."));
        return false;
    }
    // As with a data set's connection, a closed connection is opened only with the user's consent,
    // and a refusal or a failed open gives false without a message.
    if (!c->Connected()) {
        if (!Ask(QStringLiteral("The database connection ") + Quoted(connection) +
                     QStringLiteral(" is not connected. Open it?"),
                 QStringLiteral("Information")))
            return false;
        BusyCursor busy;
        if (!c->DoOpen(1))
            return false;
    }
    QString error;
    bool ok = false;
    {
        BusyCursor busy;
        // The busy cursor ends with this block, before any error is shown.
        ok = CatalogTableNames(c->database(), names, &error);
    }
    if (!ok)
        ShowError(error);
    return ok;
}

bool DesignerDialogs::editDatabase(QWidget *parent, const QString &)
{
    // The connection editor works on the application state itself, not on the parent's page.
    return EditDBConnections(parent, App());
}

} // namespace pw
