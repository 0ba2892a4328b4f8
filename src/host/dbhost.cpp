#include "host/dbhost.h"

#include "database/dbconnection.h"
#include "database/generalform.h"
#include "host/autorunform.h"
#include "methods/datetimeformat.h"
#include "model/appstate.h"
#include "objects/props/dataawareprops.h"
#include "objects/props/inputprops.h"
#include "objects/widgets/dataawarewidgets.h"
#include "reports/reportbinding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>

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

QString listValue(int index, int count, const QStringList &values, const QString &itemText)
{
    if (index < 0 || count == 0)
        return {};
    return index < values.size() ? values[index] : itemText;
}

} // namespace

PageDatabase::PageDatabase(TAutoRunForm &page) : QObject(&page), m_page(page)
{
    setObjectName(QStringLiteral("PageDatabase"));
}

PageDatabase::~PageDatabase()
{
    m_objects.clear();
}

PageDatabase &PageDatabase::of(TAutoRunForm &page)
{
    if (auto *d = page.findChild<PageDatabase *>(QStringLiteral("PageDatabase"),
                                                 Qt::FindDirectChildrenOnly))
        return *d;
    return *new PageDatabase(page);
}

DataSetObject *PageDatabase::objectFor(const TAuObject *record) const
{
    auto it = m_objects.find(record);
    return it == m_objects.end() ? nullptr : it->second.get();
}

void PageDatabase::deactivateAll()
{
    for (auto &[record, object] : m_objects)
        object->DoActive(false, 0);
}

void PageDatabase::prepare()
{
    // The records of an earlier load are gone: start afresh.
    m_objects.clear();
    TGeneralForm::instance().syncConnections(App());
    TAuObject *root = m_page.pageRoot();
    if (!root)
        return;
    std::vector<DataSetObject *> order;
    for (TAuObject &o : root->Objects)
        if (typeIsDataSet(o.ObjectType) && o.Properties) {
            auto object = std::make_unique<DataSetObject>(o, *this);
            order.push_back(object.get());
            m_objects[&o] = std::move(object);
            // The record goes with its widget (the designer deletes objects):
            // its data set goes too.
            if (QObject *w = o.ObjectControl.data())
                connect(w, &QObject::destroyed, this,
                        [this, record = &o] { m_objects.erase(record); });
        }
    // (1) everything closed, without messages
    for (DataSetObject *d : order)
        d->DoActive(false, 0);
    // (2) fields set up; the stored activation, with messages
    for (DataSetObject *d : order) {
        d->setupFields();
        auto *p = dynamic_cast<TAuDataSetProps *>(d->object().Properties.get());
        if (p && p->Active)
            d->DoActive(true, 1);
    }
    // (3) masters
    for (DataSetObject *d : order)
        if (d->object().ObjectType == otDBTable)
            d->linkMaster();
    // (4) data-aware controls at any depth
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
}

// --- Commands ---------------------------------------------------------------------

void PageDatabase::databaseCommand(TCommandType command, const QString &name)
{
    TGeneralForm::instance().databaseCommand(App(), command, name);
}

std::optional<bool> PageDatabase::databaseConnected(const QString &name)
{
    return TGeneralForm::instance().databaseConnected(App(), name);
}

void PageDatabase::dataSetCommand(const DataSetRequest &r)
{
    if (DataSetObject *d = objectFor(r.dataSet))
        RunDataSetCommand(*d, r, [this](TAuObject &source) { return sourceValue(source); });
}

std::optional<bool> PageDatabase::dataSetState(TAuObject &record, DataSetQuery query)
{
    return DataSetStateOf(objectFor(&record), query);
}

// --- Environment --------------------------------------------------------------------

TAuDBConnection *PageDatabase::connection(const QString &name)
{
    return TGeneralForm::instance().findConnection(name);
}

DataSetObject *PageDatabase::dataSetObject(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    TAuObject *o = m_page.GetAuObjectFromName(name);
    return o && typeIsDataSet(o->ObjectType) ? objectFor(o) : nullptr;
}

void PageDatabase::fireEvent(DataSetObject &dataSet, const QString &eventName)
{
    m_page.FireCustomEvent(&dataSet.object(), eventName);
}

std::optional<QVariant> PageDatabase::sourceValue(TAuObject &o) const
{
    QObject *w = o.ObjectControl.data();
    if (!w)
        return std::nullopt;
    switch (objectTypeInfo(o.ObjectType).value) {
    case vkLines:
        if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            return m->toPlainText();
        break;
    case vkText:
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        break;
    case vkChecked:
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->isChecked();
        break;
    case vkListValue:
        if (auto *l = qobject_cast<QListWidget *>(w)) {
            auto *p = dynamic_cast<TAuListBoxProps *>(o.Properties.get());
            const int i = l->currentRow();
            return listValue(i, l->count(), p ? p->Values : QStringList(),
                             i >= 0 && i < l->count() ? l->item(i)->text() : QString());
        }
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            auto *p = dynamic_cast<TAuComboBoxProps *>(o.Properties.get());
            const int i = c->currentIndex();
            return listValue(i, c->count(), p ? p->Values : QStringList(), c->itemText(i));
        }
        break;
    case vkInteger:
        if (auto *s = qobject_cast<QSpinBox *>(w))
            return s->value();
        break;
    case vkDateTime:
        if (auto *d = qobject_cast<QDateTimeEdit *>(w))
            return d->dateTime();
        break;
    case vkNone:
        break;
    }
    return std::nullopt;
}

ParamValue PageDatabase::paramValue(const QString &objectName, const QString &fieldName)
{
    TAuObject *o = m_page.GetAuObjectFromName(objectName);
    if (!o)
        return {ParamValue::NoObject, {}};
    if (typeIsDataSet(o->ObjectType)) {
        DataSetObject *d = objectFor(o);
        if (!d || !d->dataSet().active())
            return {ParamValue::NotActive, {}};
        if (fieldName.isEmpty())
            return {ParamValue::NoFieldName, {}};
        if (d->dataSet().fieldIndex(fieldName) < 0)
            return {ParamValue::NoField, {}};
        return {ParamValue::Ok, d->dataSet().fieldValue(fieldName)};
    }
    QObject *w = o->ObjectControl.data();
    switch (objectTypeInfo(o->ObjectType).value) {
    case vkChecked: {
        auto *b = qobject_cast<QAbstractButton *>(w);
        QString on = QStringLiteral("true"), off = QStringLiteral("false");
        if (auto *p = dynamic_cast<TAuCheckBoxProps *>(o->Properties.get())) {
            on = p->CheckedValue.isEmpty() ? on : p->CheckedValue;
            off = p->UncheckedValue.isEmpty() ? off : p->UncheckedValue;
        } else if (auto *r = dynamic_cast<TAuRadioButtonProps *>(o->Properties.get())) {
            on = r->CheckedValue.isEmpty() ? on : r->CheckedValue;
            off = r->UncheckedValue.isEmpty() ? off : r->UncheckedValue;
        }
        return {ParamValue::Ok, b && b->isChecked() ? on : off};
    }
    case vkDateTime: {
        auto *d = qobject_cast<QDateTimeEdit *>(w);
        auto *p = dynamic_cast<TAuDateTimePickerProps *>(o->Properties.get());
        if (!d || !p)
            return {ParamValue::WrongType, {}};
        const QDateTime dt = d->dateTime();
        const QString format = !p->ValueFormat.isEmpty() ? p->ValueFormat
                               : p->Kind == 1            ? QStringLiteral("tt")
                                                         : QStringLiteral("ddddd");
        return {ParamValue::Ok, FormatDateTimeText(format, DateTimeToOle(dt.date(), dt.time()))};
    }
    case vkLines:
    case vkText:
    case vkListValue:
    case vkInteger:
        if (const std::optional<QVariant> v = sourceValue(*o))
            return {ParamValue::Ok, *v};
        return {ParamValue::WrongType, {}};
    case vkNone:
        break;
    }
    return {ParamValue::WrongType, {}};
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
