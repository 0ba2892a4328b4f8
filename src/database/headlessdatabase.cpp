#include "database/headlessdatabase.h"

#include "database/dbconnection.h"
#include "database/generalform.h"
#include "engine/targets.h"
#include "objects/props/inputprops.h"

#include <QCoreApplication>

namespace pw {

namespace {

bool isDataSetType(TObjectType t)
{
    return t == otDBQuery || t == otDBTable;
}

} // namespace

HeadlessDatabase::HeadlessDatabase(HeadlessHost &host) : m_host(host)
{
    host.databases = this;
}

HeadlessDatabase::~HeadlessDatabase()
{
    m_objects.clear();
    if (m_host.databases == this)
        m_host.databases = nullptr;
}

void HeadlessDatabase::prepare()
{
    m_objects.clear();
    TGeneralForm::instance().syncConnections(m_host.appState());
    std::vector<DataSetObject *> order;
    for (TAuObject &o : m_host.root.Objects)
        if (isDataSetType(o.ObjectType) && o.Properties) {
            auto object = std::make_unique<DataSetObject>(o, *this);
            order.push_back(object.get());
            m_objects[&o] = std::move(object);
        }
    for (DataSetObject *d : order) {
        d->setupFields();
        auto *p = dynamic_cast<TAuDataSetProps *>(d->object().Properties.get());
        if (p && p->Active)
            d->DoActive(true, 1);
    }
    for (DataSetObject *d : order)
        if (d->object().ObjectType == otDBTable)
            d->linkMaster();
}

DataSetObject *HeadlessDatabase::objectFor(const TAuObject *record) const
{
    auto it = m_objects.find(record);
    return it == m_objects.end() ? nullptr : it->second.get();
}

void HeadlessDatabase::databaseCommand(TCommandType command, const QString &name)
{
    TGeneralForm::instance().databaseCommand(m_host.appState(), command, name);
}

std::optional<bool> HeadlessDatabase::databaseConnected(const QString &name)
{
    return TGeneralForm::instance().databaseConnected(m_host.appState(), name);
}

void HeadlessDatabase::dataSetCommand(const DataSetRequest &r)
{
    if (DataSetObject *d = objectFor(r.dataSet))
        RunDataSetCommand(*d, r, [this](TAuObject &source) { return sourceValue(source); });
}

std::optional<bool> HeadlessDatabase::dataSetState(TAuObject &record, DataSetQuery query)
{
    return DataSetStateOf(objectFor(&record), query);
}

TAuDBConnection *HeadlessDatabase::connection(const QString &name)
{
    return TGeneralForm::instance().findConnection(name);
}

DataSetObject *HeadlessDatabase::dataSetObject(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    TAuObject *o = FindPageObject(&m_host.root, name, m_host.scriptType());
    return o && isDataSetType(o->ObjectType) ? objectFor(o) : nullptr;
}

void HeadlessDatabase::fireEvent(DataSetObject &dataSet, const QString &eventName)
{
    m_host.log << QStringLiteral("event ") + dataSet.name() + u' ' + eventName;
}

std::optional<QVariant> HeadlessDatabase::sourceValue(TAuObject &o)
{
    const HeadlessHost::ObjectState &s = m_host.stateOf(o);
    switch (o.ObjectType) {
    case otMemo:
    case otEdit:
    case otMaskEdit:
    case otDateTimePicker:
        return s.text;
    case otCheckBox:
    case otRadioButton:
        return s.checked;
    case otSpinEdit:
        return s.text.toInt();
    case otListBox:
    case otComboBox: {
        QStringList values;
        if (auto *l = dynamic_cast<TAuListBoxProps *>(o.Properties.get()))
            values = l->Values;
        else if (auto *c = dynamic_cast<TAuComboBoxProps *>(o.Properties.get()))
            values = c->Values;
        if (s.itemIndex < 0 || s.itemCount == 0)
            return QString();
        return s.itemIndex < values.size() ? values[s.itemIndex] : s.text;
    }
    default:
        return std::nullopt;
    }
}

ParamValue HeadlessDatabase::paramValue(const QString &objectName, const QString &fieldName)
{
    TAuObject *o = FindPageObject(&m_host.root, objectName, m_host.scriptType());
    if (!o)
        return {ParamValue::NoObject, {}};
    if (isDataSetType(o->ObjectType)) {
        DataSetObject *d = objectFor(o);
        if (!d || !d->dataSet().active())
            return {ParamValue::NotActive, {}};
        if (fieldName.isEmpty())
            return {ParamValue::NoFieldName, {}};
        if (d->dataSet().fieldIndex(fieldName) < 0)
            return {ParamValue::NoField, {}};
        return {ParamValue::Ok, d->dataSet().fieldValue(fieldName)};
    }
    if (o->ObjectType == otCheckBox || o->ObjectType == otRadioButton) {
        QString on = QStringLiteral("true"), off = QStringLiteral("false");
        if (auto *p = dynamic_cast<TAuCheckBoxProps *>(o->Properties.get())) {
            on = p->CheckedValue.isEmpty() ? on : p->CheckedValue;
            off = p->UncheckedValue.isEmpty() ? off : p->UncheckedValue;
        } else if (auto *r = dynamic_cast<TAuRadioButtonProps *>(o->Properties.get())) {
            on = r->CheckedValue.isEmpty() ? on : r->CheckedValue;
            off = r->UncheckedValue.isEmpty() ? off : r->UncheckedValue;
        }
        return {ParamValue::Ok, m_host.stateOf(*o).checked ? on : off};
    }
    if (const std::optional<QVariant> v = sourceValue(*o))
        return {ParamValue::Ok, *v};
    return {ParamValue::WrongType, {}};
}

} // namespace pw
