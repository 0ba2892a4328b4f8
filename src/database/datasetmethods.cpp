/*
 * Registers the script methods of DBQuery and DBTable objects in a method catalog. Each body is
 * wrapped so that it first looks up the DataSetObject the call is aimed at, through MethodDataSet
 * and the object registry, and does nothing when no live data set of that family is found. Value
 * methods convert in both directions: readTyped turns an argument into a QVariant according to its
 * variable's type, and writeTyped turns a field value back into a result, taking its type from the
 * value when the variable is nil. Navigation and edit names map to command codes that
 * DataSetObject::command dispatches, while Open, Close and ExecuteSQL go through DoActive and
 * DoExecuteSQL with an errors level of 1.
 */
#include "database/datasetmethods.h"

#include "database/datasetobject.h"
#include "methods/datetimeformat.h"
#include "methods/objectregistry.h"
#include "objects/props/dbprops.h"

namespace pw {

namespace {

// Returns the data set registered under key only when its object's type equals familyCode, so a
// DBTable method called on a DBQuery object yields null.
DataSetObject *registered(const void *key, int familyCode)
{
    auto *d = static_cast<DataSetObject *>(FindMethodObject(key, MethodObjectKind::DataSet));
    return d && d->object().ObjectType == familyCode ? d : nullptr;
}

// A field by name; a missing one stops the action with its name.
int fieldOf(MethodContext &c, DataSet &ds, QString &name)
{
    // When argument 0 cannot be read as a string, this returns -1 without raising anything itself.
    if (!c.readString(0, name))
        return -1;
    // A data set that is not open is treated as having no fields, and the message then names the
    // closed data set instead of the field.
    const int index = ds.active() ? ds.fieldIndex(name) : -1;
    if (index < 0)
        c.raise(ds.active() ? QStringLiteral("The field \"%1\" can not be found.").arg(name)
                            : QStringLiteral("The data set is not open."));
    return index;
}

// A number that OleToDateTime rejects becomes an invalid QVariant, which readTyped treats as a
// failed read.
QVariant dateValue(double ole)
{
    const std::optional<QDateTime> dt = OleToDateTime(ole);
    return dt ? QVariant(*dt) : QVariant();
}

// The value of an argument in the type of its variable (or of its literal's
// reader): string, integer, float, colour (an integer), date-time, Boolean.
std::optional<QVariant> readTyped(MethodContext &c, int i, TVariableType type)
{
    // Each case returns only when the context's reader for that type succeeds. A failed read, or
    // any type outside these six, falls through to nullopt. A colour is kept as a plain 32-bit
    // integer.
    switch (type) {
    case vtString:
        if (QString s; c.readString(i, s))
            return s;
        break;
    case vtInteger:
        if (qint32 n = 0; c.readInteger(i, n))
            return n;
        break;
    case vtColor:
        if (qint32 n = 0; c.readColor(i, n))
            return n;
        break;
    case vtFloat:
        if (double f = 0; c.readFloat(i, f))
            return f;
        break;
    case vtDateTime:
        // A date-time arrives as an OLE number, and a number that cannot be converted gives
        // nullopt instead of a null value.
        if (double f = 0; c.readDateTime(i, f)) {
            const QVariant v = dateValue(f);
            if (v.isValid())
                return v;
        }
        break;
    case vtBoolean:
        if (bool b = false; c.readBoolean(i, b))
            return b;
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Date-times of drivers that keep them as text (SQLite) read as ISO dates.
double oleOf(const QVariant &v)
{
    // Converts a field value to an OLE day number. A date alone counts from the start of its day,
    // and anything that cannot be converted gives 0.0.
    QDateTime dt = v.toDateTime();
    if (!dt.isValid() && v.typeId() == QMetaType::QDate)
        dt = v.toDate().startOfDay();
    if (!dt.isValid() && v.typeId() == QMetaType::QTime)
        return DateTimeToOle(QDate(1899, 12, 30), v.toTime());
    return dt.isValid() ? DateTimeToOle(dt.date(), dt.time()) : 0.0;
}

bool isDateValue(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime;
}

QString textOf(const QVariant &v)
{
    // A null value gives empty text. Byte arrays, such as text a driver returns as raw bytes, are
    // decoded as UTF-8.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    if (isDateValue(v))
        return FormatDateTimeText(QString(), oleOf(v));
    return v.toString();
}

// Writes a field value into result i in the given type; a nil variable takes
// the type of the value.
void writeTyped(MethodContext &c, int i, TVariableType type, const QVariant &v)
{
    if (type == vtNil) {
        switch (v.typeId()) {
        case QMetaType::Bool:
            type = vtBoolean;
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            type = v.toLongLong() >= INT32_MIN && v.toLongLong() <= INT32_MAX ? vtInteger : vtFloat;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            type = vtFloat;
            break;
        default:
            type = isDateValue(v) ? vtDateTime : vtString;
        }
    }
    switch (type) {
    case vtString:
        c.writeString(i, textOf(v));
        break;
    case vtInteger:
        // Out-of-range numbers are clamped rather than wrapped: 5000000000 written to an integer
        // variable becomes 2147483647.
        c.writeInteger(i, qint32(std::clamp<qlonglong>(v.toLongLong(), INT32_MIN, INT32_MAX)));
        break;
    case vtColor:
        c.writeColor(i, qint32(std::clamp<qlonglong>(v.toLongLong(), INT32_MIN, INT32_MAX)));
        break;
    case vtFloat:
        c.writeFloat(i, v.toDouble());
        break;
    case vtDateTime:
        // Date values and strings go through oleOf, so ISO text converts and unparsable text gives
        // 0.0. Other values, such as plain numbers, are taken as OLE numbers directly.
        c.writeDateTime(i, isDateValue(v) || v.typeId() == QMetaType::QString ? oleOf(v)
                                                                              : v.toDouble());
        break;
    case vtBoolean:
        // Text counts as true when it is "true" in any letter case or a nonzero integer. So " TRUE
        // " and "1" give true, while "yes" and "0" give false.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            c.writeBoolean(i, s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                  (s.toLongLong() != 0));
        } else {
            c.writeBoolean(i, v.toBool());
        }
        break;
    default:
        // Variables of any other type raise a type error named after the variable, or with an
        // empty name when there is no variable.
        c.raiseTypeError(c.variable(i) ? c.variable(i)->VarName : QString());
    }
}

using DataSetBody = void (*)(MethodContext &, DataSetObject &);

// The closure captures code, so the lookup checks the family the method was registered under. When
// no data set is found, the call does nothing and reports nothing.
void add(MethodCatalog &catalog, int code, const char *name, DataSetBody body)
{
    catalog.setBody(code, QString::fromLatin1(name), [code, body](MethodContext &c) {
        if (DataSetObject *d = MethodDataSet(c, code))
            body(c, *d);
    });
}

// Registers the same body for both families, so DBQuery and DBTable share these methods.
void addBoth(MethodCatalog &catalog, const char *name, DataSetBody body)
{
    add(catalog, otDBQuery, name, body);
    add(catalog, otDBTable, name, body);
}

// Steps run in order: validate the filter, store it in the design properties, apply it to the data
// set, then reopen if the data set is open. Blank or whitespace-only text turns filtering off.
void setFilter(MethodContext &c, DataSetObject &d)
{
    QString text;
    if (!c.readString(0, text))
        return;
    // Objects whose properties are not table properties ignore the call.
    auto *props = dynamic_cast<TAuDBTableProps *>(d.object().Properties.get());
    if (!props)
        return;
    // A filter that is refused leaves the one in use as it is.
    if (const QString why = d.dataSet().checkFilter(text); !why.isEmpty()) {
        c.raise(why);
        return;
    }
    const bool on = !text.trimmed().isEmpty();
    props->Filter = text;
    props->Filtered = on;
    d.dataSet().setFilter(text, on);
    // Reopening is required because DoActive runs setupFields, which applies Filter and Filtered
    // from the properties again. That is why the properties are written first.
    if (d.dataSet().active())
        d.DoActive(true, 1);
}

} // namespace

DataSetObject *MethodDataSet(MethodContext &c, int familyCode)
{
    // A target holding an object record is looked up by that record.
    if (TAuObject *record = c.target().asObject())
        return registered(record, familyCode);
    // A target of any kind other than None or Reference that holds no record gives null, with no
    // fallback to the context's object.
    if (c.target().kind() != MethodTarget::Kind::None &&
        c.target().kind() != MethodTarget::Kind::Reference)
        return nullptr;
    return registered(c.object(), familyCode);
}

void AddDataSetMethods(MethodCatalog &catalog)
{
    // The type of argument 1's variable chooses the reader. A failed read of a supported type
    // writes nothing, and an unsupported type raises a type error.
    addBoth(catalog, "SetValue", [](MethodContext &c, DataSetObject &d) {
        QString name;
        const TVariable *value = c.variable(1);
        // A call whose second argument has no variable entry does nothing.
        if (!value || fieldOf(c, d.dataSet(), name) < 0)
            return;
        const TVariableType type = value->VarType;
        if (const std::optional<QVariant> v = readTyped(c, 1, type))
            d.dataSet().setFieldValue(name, *v);
        else if (type != vtString && type != vtInteger && type != vtFloat && type != vtColor &&
                 type != vtDateTime && type != vtBoolean)
            c.raiseTypeError(value->VarName);
    });
    // The field value is converted to the result variable's type, and a nil result takes the
    // value's own type.
    addBoth(catalog, "GetValue", [](MethodContext &c, DataSetObject &d) {
        QString name;
        const TVariable *result = c.variable(1);
        if (!result || fieldOf(c, d.dataSet(), name) < 0)
            return;
        writeTyped(c, 1, result->VarType, d.dataSet().fieldValue(name));
    });
    // Arguments 1 to 5 are tried in turn as string, integer, float, date-time and Boolean, and the
    // first that reads is written. For example, if argument 1 reads as text, the later arguments
    // are ignored.
    addBoth(catalog, "SetFieldValue", [](MethodContext &c, DataSetObject &d) {
        QString name;
        if (fieldOf(c, d.dataSet(), name) < 0)
            return;
        const TVariableType order[] = {vtString, vtInteger, vtFloat, vtDateTime, vtBoolean};
        for (int k = 0; k < 5; ++k)
            if (const std::optional<QVariant> v = readTyped(c, k + 1, order[k])) {
                d.dataSet().setFieldValue(name, *v);
                return;
            }
    });
    // The same field value is written into each argument 1 to 5 that has a variable, each in the
    // type of its slot.
    addBoth(catalog, "GetFieldValue", [](MethodContext &c, DataSetObject &d) {
        QString name;
        if (fieldOf(c, d.dataSet(), name) < 0)
            return;
        const QVariant v = d.dataSet().fieldValue(name);
        const TVariableType order[] = {vtString, vtInteger, vtFloat, vtDateTime, vtBoolean};
        for (int k = 0; k < 5; ++k)
            if (c.variable(k + 1))
                writeTyped(c, k + 1, order[k], v);
    });
    addBoth(catalog, "GetActive",
            [](MethodContext &c, DataSetObject &d) { c.writeBoolean(0, d.dataSet().active()); });
    addBoth(catalog, "GetRecordCount", [](MethodContext &c, DataSetObject &d) {
        // A data set that is not open reports 0 records.
        c.writeInteger(0, d.dataSet().active() ? d.dataSet().recordCount() : 0);
    });
    addBoth(catalog, "GetState", [](MethodContext &c, DataSetObject &d) {
        // The state is returned as the integer value of the data set's state enumeration.
        c.writeInteger(0, int(d.dataSet().state()));
    });
    // Argument 0 is the field and argument 1 the file path, and both must read before anything is
    // loaded.
    addBoth(catalog, "LoadBlobFromFile", [](MethodContext &c, DataSetObject &d) {
        QString name, file;
        if (fieldOf(c, d.dataSet(), name) >= 0 && c.readString(1, file))
            d.dataSet().loadBlobFromFile(name, file);
    });
    addBoth(catalog, "SaveBlobToFile", [](MethodContext &c, DataSetObject &d) {
        QString name, file;
        if (fieldOf(c, d.dataSet(), name) >= 0 && c.readString(1, file))
            d.dataSet().saveBlobToFile(name, file);
    });
    // Both go through DoActive with errors level 1, which closes first. Open therefore reopens a
    // data set that is already open.
    addBoth(catalog, "Open", [](MethodContext &, DataSetObject &d) { d.DoActive(true, 1); });
    addBoth(catalog, "Close", [](MethodContext &, DataSetObject &d) { d.DoActive(false, 1); });
    // Each name is registered for both families, and its closure hands the command code to
    // DataSetObject::command.
    const std::pair<const char *, TCommandType> operations[] = {
        {"First", ctDataSetFirst},   {"Last", ctDataSetLast},       {"Prior", ctDataSetPrior},
        {"Next", ctDataSetNext},     {"Edit", ctDataSetEdit},       {"Append", ctDataSetAppend},
        {"Insert", ctDataSetInsert}, {"Delete", ctDataSetDelete},   {"Post", ctDataSetPost},
        {"Cancel", ctDataSetCancel}, {"Refresh", ctDataSetRefresh},
    };
    for (const auto &[name, command] : operations)
        for (const int code : {int(otDBQuery), int(otDBTable)})
            catalog.setBody(code, QString::fromLatin1(name), [code, command](MethodContext &c) {
                if (DataSetObject *d = MethodDataSet(c, code))
                    d->command(command);
            });
    // Arguments are field list, key, optional case-insensitive flag and optional partial flag,
    // with partial matching on unless argument 3 says otherwise. A data set that is not open
    // ignores the call.
    addBoth(catalog, "Locate", [](MethodContext &c, DataSetObject &d) {
        QString fields, key;
        if (!c.readString(0, fields) || !c.readString(1, key) || !d.dataSet().active())
            return;
        LocateOptions options;
        options.partialKey = true;
        bool flag = false;
        if (c.readBoolean(2, flag))
            options.caseInsensitive = flag;
        if (c.readBoolean(3, flag))
            options.partialKey = flag;
        // Several key fields take as many values, separated the same way.
        const int keys = int(fields.split(u';', Qt::SkipEmptyParts).size());
        QVariantList values;
        // For example, fields "A;B" with key "x;y" give the values "x" and "y", while a single
        // field "A" with key "x;y" searches for "x;y" as one value.
        if (keys > 1)
            for (const QString &v : key.split(u';'))
                values << v;
        else
            values << key;
        d.dataSet().locate(fields, values, options);
    });
    add(catalog, otDBTable, "SetFilter", setFilter);
    // Nothing reopens here. The stored text is used at the next DoSQL, which runs through Open or
    // ExecuteSQL.
    add(catalog, otDBQuery, "SetSQL", [](MethodContext &c, DataSetObject &d) {
        QString text;
        auto *props = dynamic_cast<TAuDBQueryProps *>(d.object().Properties.get());
        // The text keeps its parameters: they are bound when it next runs.
        if (props && c.readString(0, text))
            props->SQL = text;
    });
    // Registered only for DBQuery, and DoExecuteSQL also returns at once for objects that are not
    // queries.
    add(catalog, otDBQuery, "ExecuteSQL",
        [](MethodContext &, DataSetObject &d) { d.DoExecuteSQL(1); });
}

} // namespace pw
