#include "host/dbhost.h"

#include "database/generalform.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/dataawareprops.h"
#include "objects/widgets/chartwidget.h"
#include "objects/widgets/dataawarewidgets.h"
#include "reports/reportbinding.h"

namespace pw {

namespace {

template <class F> void forEachObject(TAuObject &parent, const F &f)
{
    for (TAuObject &o : parent.Objects) {
        f(o);
        forEachObject(o, f);
    }
}

// The DataSetName and list source of a data-aware control's props.
struct Binding
{
    QString dataSet;
    QString listDataSet;
};

std::optional<Binding> bindingOf(const TObjectProps *props)
{
    // Most objects of a page are not data-aware: no casts for them. Report
    // elements read their data sets when they print.
    if (!props)
        return std::nullopt;
    const ObjectTypeInfo &type = objectTypeInfo(props->objectType());
    if (!(type.binding & bfDataSet) || type.kind != okControl)
        return std::nullopt;
#define PW_BINDING(Class)                                                                          \
    if (auto *p = dynamic_cast<const Class *>(props))                                              \
        return Binding{p->DataSetName, {}};
    PW_BINDING(TAuDBNavigatorProps)
    PW_BINDING(TAuDBGridProps)
    PW_BINDING(TAuDBTextProps)
    PW_BINDING(TAuDBEditProps)
    PW_BINDING(TAuDBMemoProps)
    PW_BINDING(TAuDBCheckBoxProps)
    PW_BINDING(TAuDBListBoxProps)
    PW_BINDING(TAuDBComboBoxProps)
    PW_BINDING(TAuDBRadioGroupProps)
    PW_BINDING(TAuDBRichTextProps)
    PW_BINDING(TAuDBImageProps)
#undef PW_BINDING
    if (auto *p = dynamic_cast<const TAuDBLookupListBoxProps *>(props))
        return Binding{p->DataSetName, p->ListDataSetName};
    if (auto *p = dynamic_cast<const TAuDBLookupComboBoxProps *>(props))
        return Binding{p->DataSetName, p->ListDataSetName};
    return std::nullopt;
}

} // namespace

PageDatabase::PageDatabase(TAutoRunForm &page) : QObject(&page), PageDataSets(page), m_page(page)
{
    setObjectName(QStringLiteral("PageDatabase"));
}

PageDatabase::~PageDatabase() = default;

PageDatabase &PageDatabase::of(TAutoRunForm &page)
{
    if (auto *d = page.findChild<PageDatabase *>(QStringLiteral("PageDatabase"),
                                                 Qt::FindDirectChildrenOnly))
        return *d;
    return *new PageDatabase(page);
}

void PageDatabase::prepare()
{
    // The records of an earlier load are gone: start afresh.
    clearDataSets();
    TGeneralForm::instance().syncConnections(App());
    // Reloads start with every data set closed, without messages.
    for (DataSetObject *d : prepareDataSets(true)) {
        // The record goes with its widget (the designer deletes objects):
        // its data set goes too.
        if (QObject *w = d->object().ObjectControl.data())
            connect(w, &QObject::destroyed, this,
                    [this, record = &d->object()] { forget(record); });
    }
    TAuObject *root = m_page.pageRoot();
    if (!root)
        return;
    // Data-aware controls at any depth.
    forEachObject(*root, [this](TAuObject &o) {
        const std::optional<Binding> b = bindingOf(o.Properties.get());
        if (!b)
            return;
        auto *control = dynamic_cast<DataAwareControl *>(o.ObjectControl.data());
        if (!control)
            return;
        DataSetObject *source = dataSetObject(b->dataSet);
        DataSetObject *list = b->listDataSet.isEmpty() ? nullptr : dataSetObject(b->listDataSet);
        control->bindDataSet(source ? &source->dataSet() : nullptr,
                             list ? &list->dataSet() : nullptr);
    });
    // (5) sums of reports get their expressions; reports find their data sets
    // by name when they are laid out
    BindReportObjects(*root, App().Project.AppScriptType);
    // Charts at any depth read their sources now that the data sets are open.
    QPointer<PageDatabase> self(this);
    const ChartDataSets dataSets = [self](const QString &name) -> DataSet * {
        DataSetObject *d = self ? self->dataSetObject(name) : nullptr;
        return d ? &d->dataSet() : nullptr;
    };
    forEachObject(*root, [&](TAuObject &o) {
        if (auto *chart = qobject_cast<TAuDBChart *>(o.ObjectControl.data()))
            chart->loadData(dataSets);
    });
}

void PageDatabase::databaseCommand(TCommandType command, const QString &name)
{
    TGeneralForm::instance().databaseCommand(App(), command, name);
}

std::optional<bool> PageDatabase::databaseConnected(const QString &name)
{
    return TGeneralForm::instance().databaseConnected(App(), name);
}

void PageDatabase::fireEvent(DataSetObject &dataSet, const QString &eventName)
{
    m_page.FireCustomEvent(&dataSet.object(), eventName);
}

// --- The page host's database part --------------------------------------------------

void TAutoRunForm::DoDBObjects()
{
    PageDatabase::of(*this).prepare();
}

void TAutoRunForm::databaseCommand(TCommandType command, const QString &connection)
{
    PageDatabase::of(*this).databaseCommand(command, connection);
}

void TAutoRunForm::dataSetCommand(const DataSetRequest &request)
{
    PageDatabase::of(*this).dataSetCommand(request);
}

std::optional<bool> TAutoRunForm::dataSetState(TAuObject &dataSet, DataSetQuery query)
{
    return PageDatabase::of(*this).dataSetState(dataSet, query);
}

std::optional<bool> TAutoRunForm::databaseConnected(const QString &connection)
{
    return PageDatabase::of(*this).databaseConnected(connection);
}

} // namespace pw
