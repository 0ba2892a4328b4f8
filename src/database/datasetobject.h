#pragma once

#include "database/dataset.h"
#include "engine/actionhost.h"
#include "model/types.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace pw {

class TAuDBConnection;
class DataSetObject;
struct TAuObject;

// The value of a page object for a query parameter or a field.
struct ParamValue
{
    enum Status
    {
        Ok,
        NoObject,
        NotActive,
        NoFieldName,
        NoField,
        WrongType
    };
    Status status = Ok;
    QVariant value;
};

// What a data-set object needs from the page that holds it.
class DataSetEnvironment
{
public:
    virtual ~DataSetEnvironment();
    virtual TAuDBConnection *connection(const QString &name) = 0;
    // The data-set object of that name on the page; null for any other name.
    virtual DataSetObject *dataSetObject(const QString &name) = 0;
    virtual ParamValue paramValue(const QString &objectName, const QString &fieldName) = 0;
    virtual void fireEvent(DataSetObject &dataSet, const QString &eventName) = 0;
};

// A table or query object of a page at run time: its data set, activation
// with the connection named in its props, query text with bound parameters,
// lookup and calculated fields, display formats and its event lists.
//
// Query parameters: every occurrence of a parameter's name outside comments
// and double-quoted identifiers becomes a bound value of the prepared
// statement, never text of the statement. A quoted literal that holds
// parameter names becomes one bound text value with the names replaced inside
// it ('%NAME%' stays a LIKE pattern). The text is read once, so a value is
// never searched for other names.
class DataSetObject : public QObject
{
    Q_OBJECT

public:
    DataSetObject(TAuObject &object, DataSetEnvironment &env, QObject *parent = nullptr);
    ~DataSetObject() override;

    TAuObject &object() const { return *m_object; }
    QString name() const;
    bool isQuery() const;
    DataSet &dataSet() { return m_dataSet; }
    const DataSet &dataSet() const { return m_dataSet; }

    // Lookup and calculated fields and display formats from the props.
    void setupFields();
    // errors: 0 silent, 1 message boxes, 2 or more no box (read lastError()).
    bool DoActive(bool activate, int errors);
    bool DoSQL(int errors);
    bool DoExecuteSQL(int errors);
    // A table's master source and master fields.
    void linkMaster();

    // Commands 18 to 28; failures are shown like the data set's own.
    void command(TCommandType command);
    bool setFieldValue(const QString &field, const QVariant &value);
    bool locate(const QString &field, const QVariant &value, bool partial);

    // The statement text and bound values that DoSQL built.
    QString builtSql() const { return m_builtSql; }
    QVariantList boundValues() const { return m_bound; }

private:
    bool prepareActivation(int errors);
    void showFailure(const QString &message);

    TAuObject *m_object;
    DataSetEnvironment &m_env;
    DataSet m_dataSet;
    QPointer<TAuDBConnection> m_connection;
    QString m_builtSql;
    QVariantList m_bound;
    bool m_quiet = false;
};

// Carries out a data-set command of an action list on the data set. The
// value of the request's source object (set-field-value and locate) comes
// from `sourceValue`; an object that gives none leaves the data set alone.
void RunDataSetCommand(DataSetObject &dataSet, const DataSetRequest &request,
                       const std::function<std::optional<QVariant>(TAuObject &)> &sourceValue);
// The answer to a data-set condition; a missing data set is not active.
bool DataSetStateOf(const DataSetObject *dataSet, DataSetQuery query);

} // namespace pw
