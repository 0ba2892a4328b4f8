/*
 * Creates and tracks the run-time data-set objects for a page's top-level table and query records,
 * and supplies them values taken from the page's other objects. prepareDataSets builds one
 * DataSetObject per record and registers it as a method object under its record and, when it has
 * one, its control. It then sets up fields, activates the stored data sets and links the tables'
 * masters. m_objects owns the objects by record address, and m_controls remembers each control key
 * so that release can later unregister it. Commands and state queries find the object by its
 * record, while parameter and source values come from ObjectSourceValue and ObjectParamValue over
 * the host's object state.
 */
#include "database/pagedatasets.h"

#include "database/generalform.h"
#include "engine/objectstate.h"
#include "engine/targets.h"
#include "methods/datetimeformat.h"
#include "methods/objectregistry.h"
#include "objects/props/inputprops.h"

namespace pw {

namespace {

// Gives empty when nothing is chosen (negative index) or the list has no items; otherwise the
// index's line of Values, falling back to the item text when Values is shorter, e.g. index 3 with
// two Values lines gives itemText.
QString listValue(int index, int count, const QStringList &values, const QString &itemText)
{
    if (index < 0 || count == 0)
        return {};
    return index < values.size() ? values[index] : itemText;
}

// Only list boxes and combo boxes carry Values; any other props give an empty list, so listValue
// then falls back to the item text.
QStringList listValues(const TObjectProps *props)
{
    if (auto *l = dynamic_cast<const TAuListBoxProps *>(props))
        return l->Values;
    if (auto *c = dynamic_cast<const TAuComboBoxProps *>(props))
        return c->Values;
    return {};
}

} // namespace

std::optional<QVariant> ObjectSourceValue(const TAuObject &o, const ObjectState *state)
{
    if (!state)
        return std::nullopt;
    switch (objectTypeInfo(o.ObjectType).value) {
    case vkListValue: {
        const std::optional<SelectionState> s = state->stateSelection();
        if (!s || !s->hasItems)
            return std::nullopt;
        // The item text is asked for only when the index lies within 0..itemCount-1, so
        // stateItemText never sees an out-of-range item.
        const int i = s->itemIndex;
        return listValue(i, s->itemCount, listValues(o.Properties.get()),
                         i >= 0 && i < s->itemCount ? state->stateItemText(i) : QString());
    }
    case vkText:
    case vkLines:
    case vkChecked:
    case vkInteger:
    case vkDateTime:
        // An invalid variant means the state holds no value, so the object gives none instead of
        // an empty value.
        if (QVariant v = state->stateValue(); v.isValid())
            return v;
        break;
    case vkNone:
        break;
    }
    return std::nullopt;
}

ParamValue ObjectParamValue(const TAuObject &o, const ObjectState *state)
{
    switch (objectTypeInfo(o.ObjectType).value) {
    case vkChecked: {
        // These defaults stay when the props are neither a check box nor a radio button, or when
        // that props' value is empty.
        QString on = QStringLiteral("true"), off = QStringLiteral("false");
        if (auto *p = dynamic_cast<const TAuCheckBoxProps *>(o.Properties.get())) {
            on = p->CheckedValue.isEmpty() ? on : p->CheckedValue;
            off = p->UncheckedValue.isEmpty() ? off : p->UncheckedValue;
        } else if (auto *r = dynamic_cast<const TAuRadioButtonProps *>(o.Properties.get())) {
            on = r->CheckedValue.isEmpty() ? on : r->CheckedValue;
            off = r->UncheckedValue.isEmpty() ? off : r->UncheckedValue;
        }
        // With no state or no selection the object counts as unchecked and gives the off value.
        const std::optional<SelectionState> s =
            state ? state->stateSelection() : std::optional<SelectionState>();
        return {ParamValue::Ok, s && s->checked ? on : off};
    }
    case vkDateTime: {
        const QVariant v = state ? state->stateValue() : QVariant();
        if (v.typeId() != QMetaType::QDateTime)
            break; // a date held as text gives the text
        auto *p = dynamic_cast<const TAuDateTimePickerProps *>(o.Properties.get());
        if (!p)
            return {ParamValue::WrongType, {}};
        const QDateTime dt = v.toDateTime();
        // ValueFormat wins when set; otherwise Kind 1 uses "tt" and any other Kind "ddddd". The
        // format is applied to the date converted to an OLE date value.
        const QString format = !p->ValueFormat.isEmpty() ? p->ValueFormat
                               : p->Kind == 1            ? QStringLiteral("tt")
                                                         : QStringLiteral("ddddd");
        return {ParamValue::Ok, FormatDateTimeText(format, DateTimeToOle(dt.date(), dt.time()))};
    }
    case vkLines:
    case vkText:
    case vkListValue:
    case vkInteger:
    case vkNone:
        break;
    }
    // Text, line, list and integer objects, and date pickers whose value is not a QDateTime, give
    // their source value; no value at all is WrongType.
    if (const std::optional<QVariant> v = ObjectSourceValue(o, state))
        return {ParamValue::Ok, *v};
    return {ParamValue::WrongType, {}};
}

PageDataSets::PageDataSets(ActionHost &host) : m_host(host) {}

PageDataSets::~PageDataSets()
{
    clearDataSets();
}

void PageDataSets::enroll(DataSetObject &d)
{
    // The host's address is passed as the owner of both registrations.
    const void *owner = &m_host;
    RegisterMethodObject(&d.object(), MethodObjectKind::DataSet, &d, owner);
    // The control is registered as a second key and remembered in m_controls, so release can
    // unregister the same key even after the control object is gone.
    if (QObject *control = d.object().ObjectControl.data()) {
        RegisterMethodObject(control, MethodObjectKind::DataSet, &d, owner);
        m_controls[&d.object()] = control;
    }
}

void PageDataSets::release(const TAuObject *record)
{
    // Records that were never enrolled are ignored.
    auto it = m_objects.find(record);
    if (it == m_objects.end())
        return;
    const auto control = m_controls.find(record);
    // Only what is still ours: the control may have been registered anew.
    for (const void *key : {static_cast<const void *>(record),
                            control != m_controls.end() ? control->second : nullptr})
        if (key && FindMethodObject(key, MethodObjectKind::DataSet) == it->second.get())
            UnregisterMethodObject(key);
    // The control entry is dropped whether or not the registry still held it, so a second release
    // of the same record finds no control.
    if (control != m_controls.end())
        m_controls.erase(control);
}

void PageDataSets::clearDataSets()
{
    // release touches only the registry and m_controls, so the loop can walk m_objects; the
    // objects themselves are destroyed together by clear() afterwards.
    for (auto &[record, object] : m_objects)
        release(record);
    m_objects.clear();
}

void PageDataSets::forget(const TAuObject *record)
{
    // Unregistering comes before erasing because release compares the registry's entry with the
    // object still held in m_objects.
    release(record);
    m_objects.erase(record);
}

std::vector<DataSetObject *> PageDataSets::prepareDataSets(bool closeFirst)
{
    // The records of an earlier load are gone: start afresh.
    clearDataSets();
    // order holds raw pointers in page order; ownership moves into m_objects, keyed by the
    // record's address.
    std::vector<DataSetObject *> order;
    TAuObject *root = pageObjects();
    if (!root)
        return order;
    // Only direct children of the root that have properties get a data set; nested objects are not
    // searched.
    for (TAuObject &o : root->Objects)
        if (typeIsDataSet(o.ObjectType) && o.Properties) {
            auto object = std::make_unique<DataSetObject>(o, *this);
            enroll(*object);
            order.push_back(object.get());
            m_objects[&o] = std::move(object);
        }
    // All data sets are closed before any is opened, and each one's fields are set up before it is
    // activated.
    if (closeFirst)
        for (DataSetObject *d : order)
            d->DoActive(false, 0);
    for (DataSetObject *d : order) {
        d->setupFields();
        auto *p = dynamic_cast<TAuDataSetProps *>(d->object().Properties.get());
        if (p && p->Active)
            d->DoActive(true, 1);
    }
    // Master links come last, after every data set of the page has been made and the stored ones
    // activated.
    for (DataSetObject *d : order)
        if (d->object().ObjectType == otDBTable)
            d->linkMaster();
    return order;
}

void PageDataSets::deactivateAll()
{
    for (auto &[record, object] : m_objects)
        object->DoActive(false, 0);
}

DataSetObject *PageDataSets::objectFor(const TAuObject *record) const
{
    auto it = m_objects.find(record);
    return it == m_objects.end() ? nullptr : it->second.get();
}

void PageDataSets::dataSetCommand(const DataSetRequest &r)
{
    // Requests for records without a data set are dropped; the lambda lets the command read page
    // objects' values through sourceValue.
    if (DataSetObject *d = objectFor(r.dataSet))
        RunDataSetCommand(*d, r, [this](TAuObject &source) { return sourceValue(source); });
}

std::optional<bool> PageDataSets::dataSetState(TAuObject &record, DataSetQuery query)
{
    return DataSetStateOf(objectFor(&record), query);
}

TAuDBConnection *PageDataSets::connection(const QString &name)
{
    return TGeneralForm::instance().findConnection(name);
}

DataSetObject *PageDataSets::dataSetObject(const QString &name)
{
    // An empty name matches no data set.
    if (name.isEmpty())
        return nullptr;
    TAuObject *o = FindPageObject(pageObjects(), name, m_host.scriptType());
    // A name that finds a non-data-set object, or a data set that was never made, gives null.
    return o && typeIsDataSet(o->ObjectType) ? objectFor(o) : nullptr;
}

std::optional<QVariant> PageDataSets::sourceValue(TAuObject &o) const
{
    return ObjectSourceValue(o, m_host.objectState(o));
}

ParamValue PageDataSets::paramValue(const QString &objectName, const QString &fieldName)
{
    // The checks run in order, so an inactive data set asked with an empty field name gives
    // NotActive, not NoFieldName.
    TAuObject *o = FindPageObject(pageObjects(), objectName, m_host.scriptType());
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
    // Objects other than data sets give their value through the host's object state for that
    // object.
    return ObjectParamValue(*o, m_host.objectState(*o));
}

} // namespace pw
