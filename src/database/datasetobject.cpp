/*
 * Binds a design-time object to a live DataSet. It builds the extra fields and table settings from
 * the object's properties, finds the database connection through the environment, builds
 * parameterised SQL for queries, and opens or executes the data set. Failures are reported through
 * DbMessage. The data set's events are passed on as script events by name. m_quiet is raised
 * around internal close, open and master-link steps so the data set's failed signal shows no
 * message while the caller reports the outcome itself. DoActive's order is close, rebind
 * connection, prepareActivation (connection check, then DoSQL for queries), setupFields, open.
 */
#include "database/datasetobject.h"

#include "database/dbconnection.h"
#include "database/dbmessages.h"
#include "model/runsession.h"
#include "objects/props/dbprops.h"

namespace pw {

namespace {

const QString kInformation = QStringLiteral("Information");

// Splits a ';' list, trims each name and drops blanks, so " a; ;b;" gives "a" and "b".
QStringList names(const QString &list)
{
    QStringList out;
    for (const QString &n : list.split(u';', Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            out << n.trimmed();
    return out;
}

// A query text cut into code, quoted literals ('...' with '' inside) and
// verbatim parts: comments (-- to the end of the line, /* ... */) and
// double-quoted identifiers, where parameter names are plain text.
struct Segment
{
    enum Kind
    {
        Code,
        Literal,
        Verbatim
    };
    QString text; // a literal's text without its quotes and with '' undone
    Kind kind = Code;
};

// Worked example: "a = :x -- :y\n'it''s'" gives Code "a = :x ", Verbatim "-- :y", Code "\n" and
// Literal "it's". Only Code and Literal parts are later searched for parameter names.
QList<Segment> segments(const QString &sql)
{
    QList<Segment> out;
    QString code;
    const auto flush = [&] {
        if (!code.isEmpty())
            out.append({code, Segment::Code});
        code.clear();
    };
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == u'\'') {
            flush();
            QString lit;
            ++i;
            while (i < n) {
                if (sql[i] == u'\'') {
                    if (i + 1 < n && sql[i + 1] == u'\'') {
                        lit += u'\'';
                        i += 2;
                        continue;
                    }
                    break;
                }
                lit += sql[i++];
            }
            // An unclosed literal runs to the end of the text, and i then passes n, which ends the
            // loop.
            ++i; // the closing quote (or the end)
            out.append({lit, Segment::Literal});
            continue;
        }
        qsizetype end = -1;
        if (c == u'-' && next == u'-') {
            end = sql.indexOf(u'\n', i + 2);
            end = end < 0 ? n : end; // the line break stays code
        } else if (c == u'/' && next == u'*') {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            end = end < 0 ? n : end + 2;
        } else if (c == u'"') {
            // "" inside an identifier is a quote of its name.
            end = i + 1;
            // An unclosed quoted identifier also runs to the end of the text.
            while (end < n) {
                if (sql[end] == u'"') {
                    if (end + 1 < n && sql[end + 1] == u'"') {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        }
        if (end < 0) {
            code += sql[i++];
            continue;
        }
        flush();
        out.append({sql.mid(i, end - i), Segment::Verbatim});
        i = end;
    }
    flush();
    return out;
}

QString literalText(const QString &text)
{
    // Undoes what segments did to a literal: it's becomes 'it''s'.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The first parameter, in list order, whose name starts at that position.
template <class Params> int paramAt(QStringView text, const Params &params)
{
    // Names are compared in list order, so list order decides between parameter names that share a
    // beginning.
    for (int k = 0; k < int(params.size()); ++k)
        if (text.startsWith(params[k]->Name))
            return k;
    return -1;
}

} // namespace

DataSetEnvironment::~DataSetEnvironment() = default;

DataSetObject::DataSetObject(TAuObject &object, DataSetEnvironment &env, QObject *parent)
    : QObject(parent), m_object(&object), m_env(env)
{
    // Each data set event fires the script event of the same name through the environment.
    connect(&m_dataSet, &DataSet::afterScroll, this,
            [this] { m_env.fireEvent(*this, QStringLiteral("AfterScroll")); });
    connect(&m_dataSet, &DataSet::afterInsert, this,
            [this] { m_env.fireEvent(*this, QStringLiteral("AfterInsert")); });
    connect(&m_dataSet, &DataSet::afterPost, this,
            [this] { m_env.fireEvent(*this, QStringLiteral("AfterPost")); });
    connect(&m_dataSet, &DataSet::afterDelete, this,
            [this] { m_env.fireEvent(*this, QStringLiteral("AfterDelete")); });
    connect(&m_dataSet, &DataSet::failed, this, [this](const QString &message) {
        // Failures raised while m_quiet is set show no message.
        if (!m_quiet)
            showFailure(message);
    });
}

DataSetObject::~DataSetObject()
{
    // Quiet so that closing during destruction shows no failure message.
    m_quiet = true;
    m_dataSet.close();
}

QString DataSetObject::name() const
{
    return m_object->ObjectName;
}

bool DataSetObject::isQuery() const
{
    return m_object->ObjectType == otDBQuery;
}

void DataSetObject::showFailure(const QString &message)
{
    DbMessage(1, message, kInformation, DbIcon::Error);
}

void DataSetObject::setupFields()
{
    auto *p = dynamic_cast<TAuDataSetProps *>(m_object->Properties.get());
    if (!p)
        return;
    // Lookup fields come from Fields and calculated fields from CalFields. A lookup data set is
    // resolved by name when this runs and stays unset when no object of that name is found.
    QList<DataField> extra;
    for (const TTableField &f : p->Fields) {
        DataField d;
        d.name = f.FieldName;
        d.kind = FieldKind::Lookup;
        d.type = f.FieldType;
        d.size = f.FieldSize;
        d.keyFields = names(f.KeyFields);
        if (DataSetObject *other = m_env.dataSetObject(f.LookupDataSet))
            d.lookupDataSet = &other->dataSet();
        d.lookupKeyFields = names(f.LookupKeyFields);
        d.lookupResultField = f.LookupResultField;
        extra << d;
    }
    for (const TTableCalField &f : p->CalFields) {
        DataField d;
        d.name = f.FieldName;
        d.kind = FieldKind::Calculated;
        d.type = f.FieldType;
        d.size = f.FieldSize;
        d.calc = f;
        extra << d;
    }
    m_dataSet.setExtraFields(extra);
    m_dataSet.setFormats(p->FieldFormats);
    m_dataSet.setLockType(p->LockType);
    // Table-only settings, including the stored filter that setFilter in the method code relies on
    // being reapplied.
    if (auto *t = dynamic_cast<TAuDBTableProps *>(p)) {
        m_dataSet.setTableName(t->TableName);
        m_dataSet.setFilter(t->Filter, t->Filtered);
        m_dataSet.setIndexFieldNames(t->IndexFieldNames);
    }
    // The calculation list runs only when it has something to do: a data set
    // of many rows calculates each of them as it is read.
    TAuActions *calc =
        p->CustomEvents.find(QStringLiteral("OnCalcFields"), CurrentApp().Project.AppScriptType);
    if (calc && !calc->Actions.isEmpty() && !p->CalFields.isEmpty())
        m_dataSet.onCalcFields = [this] { m_env.fireEvent(*this, QStringLiteral("OnCalcFields")); };
    else
        m_dataSet.onCalcFields = nullptr;
}

// Links this table to its MasterSource data set. For example, MasterFields "OrderID=ID" pairs
// detail OrderID with master ID. MasterFields "ID;Kind" with IndexFieldNames "OrderID DESC;Type"
// pairs ID with OrderID and Kind with Type, because only the first word of an index entry is used.
void DataSetObject::linkMaster()
{
    auto *t = dynamic_cast<TAuDBTableProps *>(m_object->Properties.get());
    if (!t)
        return;
    DataSetObject *master =
        t->MasterSource.isEmpty() ? nullptr : m_env.dataSetObject(t->MasterSource);
    // A missing master, or one naming this object itself, removes any existing link.
    if (!master || master == this) {
        m_dataSet.setMaster(nullptr, {}, {});
        return;
    }
    // "Detail=Master" pairs, or master fields matched with the index fields
    // in order, or with fields of the same name.
    QStringList masterFields, detailFields;
    const QStringList index = names(t->IndexFieldNames);
    const QStringList parts = names(t->MasterFields);
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        // The '=' must come after at least one character, so "=ID" is taken as a plain field name.
        if (const qsizetype eq = part.indexOf(u'='); eq > 0) {
            detailFields << part.left(eq).trimmed();
            masterFields << part.mid(eq + 1).trimmed();
        } else {
            masterFields << part;
            detailFields << (i < index.size() ? index[i].section(u' ', 0, 0) : part);
        }
    }
    m_quiet = true;
    // An empty field list links nothing, even when a master is found.
    m_dataSet.setMaster(masterFields.isEmpty() ? nullptr : &master->dataSet(), masterFields,
                        detailFields);
    m_quiet = false;
}

// Checks that the object has a database name and a connected connection, and for queries builds
// the SQL. Each failure returns false, with a message at the given errors level where one is
// given.
bool DataSetObject::prepareActivation(int errors)
{
    auto *p = dynamic_cast<TAuDataSetProps *>(m_object->Properties.get());
    if (!p)
        return false;
    if (p->DatabaseName.isEmpty()) {
        DbMessage(errors, QStringLiteral("Database property is missing."), kInformation,
                  DbIcon::Information);
        return false;
    }
    if (!m_connection) {
        DbMessage(errors,
                  QStringLiteral("Database connection can not be found ") +
                      DbQuoted(p->DatabaseName) + QStringLiteral("."),
                  kInformation, DbIcon::Information);
        return false;
    }
    if (!m_connection->Connected()) {
        // A disconnected connection fails silently unless the program runs as the designer and
        // errors is at least 1. In that case the user is asked whether to open it.
        if (!(CurrentApp().IsDesigner && errors >= 1))
            return false;
        if (!DbAsk(QStringLiteral("The database connection ") + DbQuoted(p->DatabaseName) +
                       QStringLiteral(" is not connected. Open it?"),
                   kInformation))
            return false;
        m_connection->DoOpen(errors);
        if (!m_connection->Connected())
            return false;
    }
    // The data set gets the connection's database and its read-only flag every time it is
    // activated.
    m_dataSet.setDatabase(m_connection->database(), m_connection->readOnly());
    // Queries rebuild their SQL on every activation, so parameter values are read afresh each
    // time.
    if (isQuery() && !DoSQL(errors))
        return false;
    return true;
}

bool DataSetObject::DoActive(bool activate, int errors)
{
    m_quiet = true;
    // Always closes first, so a call on an open data set reopens it, and Close only needs this
    // step.
    m_dataSet.close();
    m_quiet = false;
    auto *p = dynamic_cast<TAuDataSetProps *>(m_object->Properties.get());
    if (!p)
        return false;
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    // The connection is looked up again by name on each call, so a changed DatabaseName takes
    // effect at once.
    m_connection = m_env.connection(p->DatabaseName);
    if (m_connection)
        connect(m_connection, &TAuDBConnection::closing, this, [this] {
            m_quiet = true;
            m_dataSet.close();
            m_dataSet.setDatabase(QSqlDatabase(), false);
            m_quiet = false;
        });
    // Deactivation ends here, after the connection has been rebound.
    if (!activate)
        return true;
    if (!prepareActivation(errors))
        return false;
    setupFields();
    m_quiet = true;
    const bool opened = m_dataSet.open();
    m_quiet = false;
    // The quiet open leaves reporting to this one message, which for queries includes the built
    // SQL and the driver's last error.
    if (!opened) {
        const QString detail = u'\n' + m_dataSet.lastError();
        if (isQuery())
            DbMessage(errors,
                      QStringLiteral("Failed to open DBQuery ") + DbQuoted(name()) +
                          QStringLiteral(". SQL: ") + m_builtSql + detail,
                      kInformation, DbIcon::Error);
        else
            DbMessage(errors,
                      QStringLiteral("Failed to open DBTable ") + DbQuoted(name()) +
                          QStringLiteral(".") + detail,
                      kInformation, DbIcon::Error);
        return false;
    }
    return true;
}

bool DataSetObject::DoSQL(int errors)
{
    auto *q = dynamic_cast<TAuDBQueryProps *>(m_object->Properties.get());
    if (!q)
        return false;
    const QString caption = QStringLiteral("SQLParameter Error");
    // The values of the parameters that occur in the text outside comments
    // and quoted identifiers, in list order.
    const QList<Segment> parts = segments(q->SQL);
    // A parameter counts as used when its name appears in any Code or Literal segment.
    const auto occurs = [&](const QString &name) {
        for (const Segment &seg : parts)
            if (seg.kind != Segment::Verbatim && seg.text.contains(name))
                return true;
        return false;
    };
    QList<const TSQLParam *> used;
    QList<QVariant> values;
    for (const TSQLParam &param : q->Params) {
        // Unnamed parameters, and parameters whose names do not appear, are skipped, so their
        // source objects are never checked.
        if (param.Name.isEmpty() || !occurs(param.Name))
            continue;
        // Every used parameter's value is fetched before any text is built. The first failure
        // returns false and leaves the previous query and m_builtSql as they were.
        const ParamValue v = m_env.paramValue(param.ObjectName, param.FieldName);
        const QString n = DbQuoted(param.Name);
        switch (v.status) {
        case ParamValue::Ok:
            break;
        case ParamValue::NoObject:
            DbMessage(errors,
                      QStringLiteral("SQLParameter") + n +
                          QStringLiteral(": Object can not be found. ") +
                          DbQuoted(param.ObjectName) + QStringLiteral("."),
                      caption, DbIcon::Error);
            return false;
        case ParamValue::NotActive:
            DbMessage(errors,
                      QStringLiteral("SQLParameter ") + n +
                          QStringLiteral(": The DataSet is not active. ") +
                          DbQuoted(param.ObjectName) + QStringLiteral("."),
                      caption, DbIcon::Error);
            return false;
        case ParamValue::NoFieldName:
            DbMessage(errors,
                      QStringLiteral("SQLParameter ") + n +
                          QStringLiteral(": The Field Name is missing. ") +
                          DbQuoted(param.ObjectName) + QStringLiteral("."),
                      caption, DbIcon::Error);
            return false;
        case ParamValue::NoField:
            DbMessage(errors,
                      QStringLiteral("SQLParameter ") + n +
                          QStringLiteral(": The Field Name can not be found. ") +
                          DbQuoted(param.FieldName) + QStringLiteral("."),
                      caption, DbIcon::Error);
            return false;
        case ParamValue::WrongType:
            DbMessage(errors,
                      QStringLiteral("SQLParameter ") + n +
                          QStringLiteral(": The object can not work as a SQLParameter. ") +
                          DbQuoted(param.ObjectName) + QStringLiteral("."),
                      caption, DbIcon::Error);
            return false;
        }
        used << &param;
        values << v.value;
    }

    // One pass from left to right: a value is never searched for other names.
    QString sql;
    QVariantList bound;
    for (const Segment &seg : parts) {
        const QString &text = seg.text;
        if (seg.kind == Segment::Verbatim) {
            sql += text;
            continue;
        }
        const bool literal = seg.kind == Segment::Literal;
        QString filled; // a literal's text with the values in place
        bool any = false;
        qsizetype i = 0;
        while (i < text.size()) {
            // Worked example: "where n = :n and s like ':p%'" with n = 5 and p = "ab" gives "where
            // n = ? and s like ?" with bound values 5 and "ab%". Code occurrences each become a
            // marker, and a literal holding parameters is bound whole as one text value.
            const int hit = paramAt(QStringView(text).mid(i), used);
            if (hit < 0) {
                (literal ? filled : sql) += text[i++];
                continue;
            }
            any = true;
            if (literal) {
                filled += values[hit].toString();
            } else {
                sql += u'?';
                bound << values[hit];
            }
            i += used[hit]->Name.size();
        }
        if (!literal)
            continue;
        if (any) {
            sql += u'?';
            bound << filled;
        } else {
            // A literal with no parameters is quoted again exactly as it was read.
            sql += literalText(text);
        }
    }
    // The built text is kept for the failure messages of DoActive and DoExecuteSQL.
    m_builtSql = sql;
    m_bound = bound;
    m_dataSet.setQuery(sql, bound);
    return true;
}

// Follows DoActive's steps up to prepareActivation, then runs the statement with execute instead
// of open. No fields are set up.
bool DataSetObject::DoExecuteSQL(int errors)
{
    if (!isQuery())
        return false;
    m_quiet = true;
    m_dataSet.close();
    m_quiet = false;
    auto *p = dynamic_cast<TAuDataSetProps *>(m_object->Properties.get());
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = m_env.connection(p->DatabaseName);
    if (!prepareActivation(errors))
        return false;
    m_quiet = true;
    const bool done = m_dataSet.execute();
    m_quiet = false;
    if (!done) {
        DbMessage(errors,
                  QStringLiteral("Failed to ExecuteSQL ") + DbQuoted(name()) +
                      QStringLiteral(". SQL: ") + m_builtSql + u'\n' + m_dataSet.lastError(),
                  kInformation, DbIcon::Error);
        return false;
    }
    return true;
}

// Maps navigation and edit codes onto the data set, and any other code is ignored.
void DataSetObject::command(TCommandType command)
{
    DataSet &d = m_dataSet;
    switch (command) {
    case ctDataSetFirst:
        d.first();
        break;
    case ctDataSetLast:
        d.last();
        break;
    case ctDataSetPrior:
        d.prior();
        break;
    case ctDataSetNext:
        d.next();
        break;
    case ctDataSetEdit:
        d.edit();
        break;
    case ctDataSetAppend:
        d.append();
        break;
    case ctDataSetInsert:
        d.insert();
        break;
    case ctDataSetDelete:
        d.remove();
        break;
    case ctDataSetPost:
        d.post();
        break;
    case ctDataSetCancel:
        d.cancel();
        break;
    case ctDataSetRefresh:
        d.refresh();
        break;
    default:
        break;
    }
}

bool DataSetObject::setFieldValue(const QString &field, const QVariant &value)
{
    // Returns false without any message when the data set is not open or the field is unknown.
    if (!m_dataSet.active() || m_dataSet.fieldIndex(field) < 0)
        return false;
    return m_dataSet.setFieldValue(field, value);
}

bool DataSetObject::locate(const QString &field, const QVariant &value, bool partial)
{
    if (!m_dataSet.active() || m_dataSet.fieldIndex(field) < 0)
        return false;
    // A single-field search, with case-sensitivity left at the default of LocateOptions.
    LocateOptions o;
    o.partialKey = partial;
    return m_dataSet.locate(field, {value}, o);
}

void RunDataSetCommand(DataSetObject &d, const DataSetRequest &r,
                       const std::function<std::optional<QVariant>(TAuObject &)> &sourceValue)
{
    // Open, close and execute use errors level 1. Field-value and locate requests need a source
    // object and a value from sourceValue, and without either nothing happens.
    switch (r.command) {
    case ctOpenDataSet:
        d.DoActive(true, 1);
        break;
    case ctCloseDataSet:
        d.DoActive(false, 1);
        break;
    case ctExecuteSQL:
        d.DoExecuteSQL(1);
        break;
    case ctSetDataSetFieldValue:
    case ctDataSetLocate:
        if (const std::optional<QVariant> v = r.source ? sourceValue(*r.source) : std::nullopt) {
            if (r.command == ctSetDataSetFieldValue)
                d.setFieldValue(r.field, *v);
            else
                d.locate(r.field, *v, r.partial);
        }
        break;
    default:
        // All other commands go to command, which ignores codes it does not know.
        d.command(r.command);
        break;
    }
}

// A null object is false. Active asks only whether the data set is open, and the other query also
// requires at least one record.
bool DataSetStateOf(const DataSetObject *d, DataSetQuery query)
{
    if (!d)
        return false;
    const DataSet &ds = d->dataSet();
    return query == DataSetQuery::Active ? ds.active() : ds.active() && !ds.isEmpty();
}

} // namespace pw
