#pragma once

#include "database/datasetobject.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pw {

class ObjectState;

// The table and query objects of one page, their commands and conditions,
// and the values the page's other objects give them through their object
// state. Every page host holds one; the host adds where data-set events go
// and, on the desktop, the binding of the data-aware controls.
class PageDataSets : public DataSetEnvironment
{
public:
    explicit PageDataSets(ActionHost &host);
    ~PageDataSets() override;

    // Makes the data-set objects of the page's top-level tables and queries
    // afresh, sets up their fields, activates the stored ones (with messages)
    // and links masters. closeFirst: every data set is first closed without
    // messages. Returns them in page order.
    std::vector<DataSetObject *> prepareDataSets(bool closeFirst);
    void deactivateAll();
    // Frees the data-set objects of an earlier load.
    void clearDataSets();
    // The run-time object of a table or query record of this page, or null.
    DataSetObject *objectFor(const TAuObject *record) const;
    // The record is going away: its data set goes too.
    void forget(const TAuObject *record);

    void dataSetCommand(const DataSetRequest &request);
    std::optional<bool> dataSetState(TAuObject &dataSet, DataSetQuery query);

    // DataSetEnvironment
    TAuDBConnection *connection(const QString &name) override;
    DataSetObject *dataSetObject(const QString &name) override;
    ParamValue paramValue(const QString &objectName, const QString &fieldName) override;

    // The value of a page object for commands 46 and 48; null for objects
    // that give none.
    std::optional<QVariant> sourceValue(TAuObject &source) const;

protected:
    // The object whose children are the page's objects.
    virtual TAuObject *pageObjects() { return m_host.pageRoot(); }

    ActionHost &m_host;

private:
    // Methods reach a data set through its record (and its control, the
    // object value a variable holds); both are registered while it lives.
    void enroll(DataSetObject &object);
    void release(const TAuObject *record);

    std::map<const TAuObject *, std::unique_ptr<DataSetObject>> m_objects;
    // The control each data set was registered under; never dereferenced,
    // as the record and its control may be gone by the time it is released.
    std::map<const TAuObject *, const void *> m_controls;
};

// The value an object gives to a data-set field or a locate, by its type's
// value kind (a list gives its chosen item's line of Values, else the item's
// text); null when it gives none or has no state.
std::optional<QVariant> ObjectSourceValue(const TAuObject &object, const ObjectState *state);
// The value an object other than a data set gives to a query parameter: a
// check box its CheckedValue or UncheckedValue ("true", "false" when empty),
// a date picker its value in ValueFormat, the rest their source value.
ParamValue ObjectParamValue(const TAuObject &object, const ObjectState *state);

} // namespace pw
