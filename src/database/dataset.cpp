/*
 * Implements DataSet, a cursor over one table or one SQL query. It keeps the rows read so far in
 * m_rows and reads more only when a position past them is asked for. Columns from the query come
 * first (m_dataFields of them), followed by calculated and lookup fields that are filled in
 * memory. Editing works on a copy, m_edit, beside the row as first read, m_original; post writes
 * the difference back with UPDATE, INSERT or DELETE, keyed by the primary key or by every
 * comparable column, optionally under a pessimistic lock. A detail data set re-runs its SELECT
 * whenever its master scrolls, resets, closes or posts.
 */
#include "database/dataset.h"

#include "database/fieldformat.h"
#include "platform/fileaccess.h"
#include "platform/system.h"

#include <cmath>

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

namespace pw {

namespace {

const QString kNotOpen = QStringLiteral("The data set is not open.");
// Rows read when the data set opens: a grid's first screen.
constexpr int kFirstRows = 64;

// Fields whose stored values compare exactly when written back as bound values.
bool comparable(TFieldType t)
{
    // These are the columns used in WHERE when a table has no primary key, and the changed columns
    // added to an UPDATE's WHERE.
    return t != ftFloat && t != ftSingle && t != ftExtended && t != ftCurrency && t != ftBlob &&
           t != ftUnknown;
}

// Joins values into one hash key for lookup tables. A null is written as a one-character marker so
// it differs from an empty string, and the parts are separated by a control character, so {1,
// null} and {"1", ""} give different keys.
QString keyText(const QVariantList &values)
{
    QStringList parts;
    for (const QVariant &v : values)
        parts << (v.isNull() ? QStringLiteral("\x01") : v.toString());
    return parts.join(u'\x1f');
}

} // namespace

DataSet::DataSet(QObject *parent) : QObject(parent) {}

// A lock still held when the object is destroyed is rolled back.
DataSet::~DataSet()
{
    if (m_locked)
        endLock(false);
}

void DataSet::setDatabase(const QSqlDatabase &db, bool readOnly)
{
    // Does not reopen; an open data set keeps its current rows and query.
    m_db = db;
    m_connectionReadOnly = readOnly;
}

void DataSet::setTableName(const QString &table)
{
    // Setting a table clears the query text and its bound values, and setQuery clears the table,
    // so the two sources exclude each other.
    m_table = table;
    m_sql.clear();
    m_values.clear();
}

void DataSet::setQuery(const QString &sql, const QVariantList &values)
{
    m_sql = sql;
    m_values = values;
    m_table.clear();
}

void DataSet::setFilter(const QString &filter, bool filtered)
{
    m_filter = filter;
    m_filtered = filtered;
}

void DataSet::setIndexFieldNames(const QString &names)
{
    m_index.clear();
    // Takes a ';'-separated list in which each name may end in " ASC" or " DESC"; runSelect turns
    // it into ORDER BY. Example: "Name; Date desc" sorts by Name, then by Date descending.
    for (const QString &n : names.split(u';', Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            m_index << n.trimmed();
}

void DataSet::setMaster(DataSet *master, const QStringList &masterFields,
                        const QStringList &detailFields)
{
    // Removes only this object's connections from the old master.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterFields = masterFields;
    m_detailFields = detailFields;
    // masterFields and detailFields pair up by position. A data set cannot be its own master; that
    // case clears the link.
    if (master && master != this) {
        connect(master, &DataSet::scrolled, this, &DataSet::masterMoved);
        connect(master, &DataSet::reset, this, &DataSet::masterMoved);
        connect(master, &DataSet::closed, this, &DataSet::masterMoved);
        connect(master, &DataSet::afterPost, this, &DataSet::masterMoved);
    } else {
        m_master = nullptr;
    }
    // An open detail re-queries at once for the new link.
    if (active())
        masterMoved();
}

void DataSet::setExtraFields(const QList<DataField> &fields)
{
    m_extra = fields;
}

void DataSet::setFormats(const QList<TFieldFormat> &formats)
{
    m_formats = formats;
    // Formats match field names case-sensitively, and when several formats name one field the last
    // wins. open calls this again once the fields are known.
    for (DataField &f : m_fields) {
        f.format.clear();
        for (const TFieldFormat &ff : m_formats)
            if (ff.FieldName == f.name)
                f.format = ff.Format;
    }
}

bool DataSet::readOnly() const
{
    // Query sources are always read-only, as are read-only connections and the ltReadOnly lock
    // mode.
    return m_connectionReadOnly || m_lock == ltReadOnly || !isTable();
}

QString DataSet::quoted(const QString &identifier) const
{
    // Without a driver the name is used unescaped.
    if (!m_db.driver())
        return identifier;
    return m_db.driver()->escapeIdentifier(identifier, QSqlDriver::FieldName);
}

FilterCondition DataSet::filterCondition(const QString &filter) const
{
    FilterCondition out;
    if (!isTable()) {
        out.error = QStringLiteral("Only a table can be filtered");
        return out;
    }
    QStringList fields;
    // The filter sees the table's column names only while the connection is open; otherwise
    // ParseFilter gets an empty list.
    if (m_db.isValid() && m_db.isOpen()) {
        const QSqlRecord record = m_db.record(m_table);
        for (int i = 0; i < record.count(); ++i)
            fields << record.fieldName(i);
    }
    out = ParseFilter(filter, fields, [this](const QString &name) { return quoted(name); });
    if (!out.ok())
        out.error = QStringLiteral("The filter can not be used: %1.").arg(out.error);
    return out;
}

QString DataSet::checkFilter(const QString &filter) const
{
    // An empty filter is always accepted.
    return filter.trimmed().isEmpty() ? QString() : filterCondition(filter).error;
}

// Always returns false, so callers can write return fail(...).
bool DataSet::fail(const QString &message)
{
    m_lastError = message;
    emit failed(message);
    return false;
}

// --- Opening -----------------------------------------------------------------------

bool DataSet::runSelect()
{
    QString sql;
    QVariantList binds;
    QStringList conditions;
    if (isTable()) {
        // Placeholders are positional, so binds must follow the order in which conditions are
        // appended: the query's own values, then the filter's, then the master values.
        sql = QStringLiteral("SELECT * FROM ") +
              (m_db.driver() ? m_db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName)
                             : m_table);
    } else {
        sql = m_sql;
        binds = m_values;
    }
    // Only tables can be filtered: filterCondition reports an error for a query source, and the
    // select then fails.
    if (m_filtered && !m_filter.trimmed().isEmpty()) {
        const FilterCondition filter = filterCondition(m_filter);
        if (!filter.ok())
            return fail(filter.error);
        conditions << u'(' + filter.sql + u')';
        binds << filter.values;
    }
    if (m_master && !m_detailFields.isEmpty()) {
        const bool has = m_master->active() && !m_master->isEmpty();
        for (int i = 0; i < m_detailFields.size(); ++i) {
            const QVariant v = has ? m_master->fieldValue(m_masterFields.value(i)) : QVariant();
            if (v.isNull()) {
                // With no master row, or any null master value, the detail shows nothing: "1 = 0"
                // replaces all conditions, and binds fall back to the query's own values so their
                // count still matches.
                conditions = {QStringLiteral("1 = 0")};
                binds = isTable() ? QVariantList() : m_values;
                break;
            }
            // Example: a master value 7 adds "CustID" = ? bound to 7.
            conditions << quoted(m_detailFields[i]) + QStringLiteral(" = ?");
            binds << v;
        }
    }
    if (!conditions.isEmpty()) {
        // A query source is wrapped as a derived table named pw_q so the WHERE applies to its
        // result columns.
        if (!isTable())
            sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") pw_q");
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    if (!m_index.isEmpty()) {
        QStringList order;
        for (const QString &n : m_index) {
            const QString upper = n.toUpper();
            // The suffix test ignores letter case; " ASC" is dropped because ascending is the
            // default.
            if (upper.endsWith(QLatin1String(" DESC")))
                order << quoted(n.left(n.size() - 5).trimmed()) + QStringLiteral(" DESC");
            else if (upper.endsWith(QLatin1String(" ASC")))
                order << quoted(n.left(n.size() - 4).trimmed());
            else
                order << quoted(n);
        }
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }

    m_query = std::make_unique<QSqlQuery>(m_db);
    // SQLite reads rows as they are asked for and allows other statements
    // meanwhile. The server drivers stream forward-only results over the
    // connection itself, which the next statement would cut off; there the
    // result is read whole and the rows are taken from it as needed.
    m_query->setForwardOnly(m_db.driverName() == QLatin1String("QSQLITE"));
    if (!m_query->prepare(sql)) {
        const QString e = m_query->lastError().text();
        m_query.reset();
        return fail(e);
    }
    for (int i = 0; i < binds.size(); ++i)
        m_query->bindValue(i, binds[i]);
    if (!m_query->exec()) {
        const QString e = m_query->lastError().text();
        m_query.reset();
        return fail(e);
    }
    // Only a statement that returns rows leaves anything to fetch.
    m_more = m_query->isSelect();
    return true;
}

bool DataSet::open()
{
    // Reopening starts from a closed state, which also rolls back any held lock.
    close();
    m_lastError.clear();
    if (!m_db.isValid() || !m_db.isOpen())
        return fail(QStringLiteral("The database connection is not open."));
    if (!isTable() && m_sql.trimmed().isEmpty())
        return fail(QStringLiteral("The query text is empty."));
    if (!runSelect())
        return false;
    if (!m_query->isSelect()) {
        m_query.reset();
        return fail(QStringLiteral("The statement gives no records."));
    }
    const QSqlRecord rec = m_query->record();
    m_fields.clear();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        DataField d;
        d.name = f.name();
        d.type = FieldTypeOf(f.metaType());
        // A length the driver does not know comes back negative and is stored as 0.
        d.size = std::max(0, f.length());
        d.autoValue = f.isAutoValue();
        m_fields.push_back(d);
    }
    m_dataFields = int(m_fields.size());
    // Extra fields go after the data fields. One whose name matches a data field in any case is
    // dropped, so the database column wins.
    for (const DataField &e : m_extra)
        if (fieldIndex(e.name) < 0)
            m_fields.push_back(e);
    setFormats(m_formats);
    m_primary.clear();
    // Primary-key columns are kept only for tables, and only when they are data fields; otherwise
    // keyFields falls back to all comparable columns.
    if (isTable()) {
        const QSqlIndex pk = m_db.primaryIndex(m_table);
        for (int i = 0; i < pk.count(); ++i)
            if (int idx = fieldIndex(pk.fieldName(i)); idx >= 0 && idx < m_dataFields)
                m_primary << idx;
    }
    m_rows.clear();
    m_lookupCache.clear();
    // Reads the first screen of rows, 0 to 63.
    fetchUpTo(kFirstRows - 1);
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_state = DataSetState::Browse;
    // Views hear reset before opened, then the position signals for row 0.
    emit reset();
    emit opened();
    emit stateChanged();
    emit scrolled();
    emit afterScroll();
    return true;
}

void DataSet::close()
{
    // Closing an inactive data set emits nothing.
    if (m_state == DataSetState::Inactive)
        return;
    if (m_locked)
        endLock(false);
    m_query.reset();
    m_more = false;
    m_rows.clear();
    m_fields.clear();
    m_dataFields = 0;
    m_lookupCache.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_state = DataSetState::Inactive;
    emit reset();
    emit closed();
    emit stateChanged();
}

// Runs the query text as a statement, with its values bound, on a query of its own. The data set's
// rows and state are untouched, and it need not be open.
bool DataSet::execute()
{
    m_lastError.clear();
    if (!m_db.isValid() || !m_db.isOpen())
        return fail(QStringLiteral("The database connection is not open."));
    QSqlQuery q(m_db);
    if (!q.prepare(m_sql))
        return fail(q.lastError().text());
    for (int i = 0; i < m_values.size(); ++i)
        q.bindValue(i, m_values[i]);
    if (!q.exec())
        return fail(q.lastError().text());
    return true;
}

// --- Fetching -----------------------------------------------------------------------

DataSet::Row DataSet::readRow()
{
    // Slots past m_dataFields start null and are filled by calculate.
    Row r(int(m_fields.size()));
    for (int i = 0; i < m_dataFields; ++i)
        r[i] = m_query->value(i);
    calculate(r);
    return r;
}

// row is a zero-based index; rows are read until it exists or the result ends. With 64 rows held,
// fetchUpTo(70) reads 7 more. New rows are gathered first so views get one append notice for the
// whole batch.
void DataSet::fetchUpTo(int row)
{
    if (!m_more || !m_query || row < int(m_rows.size()))
        return;
    std::vector<Row> fresh;
    while (int(m_rows.size() + fresh.size()) <= row) {
        if (!m_query->next()) {
            m_more = false;
            // finish releases an exhausted result, and with m_more false nothing reads it again.
            m_query->finish();
            break;
        }
        fresh.push_back(readRow());
    }
    if (fresh.empty())
        return;
    const int first = int(m_rows.size());
    emit rowsAboutToBeAppended(first, first + int(fresh.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
    emit rowsAppended();
}

void DataSet::fetchAll()
{
    // Reads in batches of 4097 rows until the result ends.
    while (m_more)
        fetchUpTo(int(m_rows.size()) + 4096);
}

void DataSet::fetchMore(int count)
{
    // A count below 1 still reads one row.
    fetchUpTo(int(m_rows.size()) + std::max(1, count) - 1);
}

int DataSet::recordCount()
{
    // Reads every row before counting.
    fetchAll();
    return int(m_rows.size());
}

void DataSet::calculate(Row &row)
{
    bool any = false;
    // Calculated fields run in field order. A formula may use a calculated field earlier in the
    // list, which already holds its value from this pass.
    for (int f = m_dataFields; f < int(m_fields.size()); ++f) {
        const DataField &d = m_fields[size_t(f)];
        if (d.kind != FieldKind::Calculated)
            continue;
        any = true;
        const double v = CalculateField(d.calc, [&](const QString &name, bool *isField) {
            const int idx = fieldIndex(name);
            *isField = idx >= 0;
            // Unknown, non-numeric and null fields give no value; isField tells CalculateField
            // whether the name was a field at all.
            if (idx < 0 || !IsNumericFieldType(m_fields[size_t(idx)].type) || idx >= row.size() ||
                row[idx].isNull())
                return std::optional<double>();
            bool ok = false;
            const double x = row[idx].toDouble(&ok);
            return ok ? std::optional<double>(x) : std::nullopt;
        });
        row[f] = CalculatedValue(d.type, v);
    }
    // onCalcFields runs once per row, after the formulas. m_calculating keeps it from re-entering
    // when the hook sets field values, since those call calculate again.
    if (any && onCalcFields && !m_calculating) {
        m_calculating = true;
        onCalcFields();
        m_calculating = false;
    }
}

// --- Navigation ---------------------------------------------------------------------

void DataSet::setCurrent(int row)
{
    m_cur = row;
    emit scrolled();
    emit afterScroll();
}

bool DataSet::browse()
{
    // Every move first posts a pending edit or insert, and a failed post stops the move.
    if (m_state == DataSetState::Inactive)
        return fail(kNotOpen);
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return post();
    return true;
}

void DataSet::first()
{
    if (!browse())
        return;
    // Fetches nothing when the first rows are already held.
    fetchUpTo(kFirstRows - 1);
    m_bof = true;
    m_eof = m_rows.empty();
    setCurrent(m_rows.empty() ? -1 : 0);
}

void DataSet::last()
{
    if (!browse())
        return;
    fetchAll();
    m_eof = true;
    m_bof = m_rows.empty();
    setCurrent(int(m_rows.size()) - 1);
}

void DataSet::next()
{
    if (!browse())
        return;
    // At the last row, next only sets eof and stays put, without scroll signals.
    fetchUpTo(m_cur + 1);
    if (m_cur + 1 < int(m_rows.size())) {
        m_bof = m_eof = false;
        setCurrent(m_cur + 1);
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    if (!browse())
        return;
    // At the first row, prior only sets bof.
    if (m_cur > 0) {
        m_bof = m_eof = false;
        setCurrent(m_cur - 1);
    } else {
        m_bof = true;
    }
}

bool DataSet::moveTo(int row)
{
    if (!active() || row < 0)
        return false;
    // Reading up to row first lets a position past the held rows be reached. A row outside the
    // result returns false before anything is posted.
    fetchUpTo(row);
    if (row >= int(m_rows.size()))
        return false;
    // Moving to the current row does nothing and keeps any edit in progress.
    if (row == m_cur)
        return true;
    if (!browse())
        return false;
    m_bof = m_eof = false;
    setCurrent(row);
    return true;
}

// --- Fields -------------------------------------------------------------------------

int DataSet::fieldIndex(const QString &name) const
{
    // Names match in any letter case and the first match wins; this is why open drops extra fields
    // whose names clash.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

DataSet::Row &DataSet::currentRow()
{
    // Precondition: in Browse, m_cur must be a valid row.
    return (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
               ? m_edit
               : m_rows[size_t(m_cur)];
}

QVariant DataSet::value(int row, int field)
{
    // Reads ahead to row so a view can ask for any row directly; out-of-range requests give null.
    fetchUpTo(row);
    if (row < 0 || row >= int(m_rows.size()) || field < 0 || field >= int(m_fields.size()))
        return {};
    // The current row, while edited, shows its pending values.
    const Row &r =
        row == m_cur && (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
            ? m_edit
            : m_rows[size_t(row)];
    const DataField &d = m_fields[size_t(field)];
    if (d.kind != FieldKind::Lookup)
        return field < r.size() ? r[field] : QVariant();
    // A lookup field holds no value of its own. Its key values come from this row's data fields
    // and are passed to the other data set's lookup. A missing or closed lookup set, or one that
    // points at itself, gives null.
    if (!d.lookupDataSet || d.lookupDataSet == this || !d.lookupDataSet->active())
        return {};
    QVariantList keys;
    for (const QString &k : d.keyFields) {
        const int idx = fieldIndex(k);
        if (idx < 0 || idx >= m_dataFields)
            return {};
        keys << r[idx];
    }
    return d.lookupDataSet->lookup(d.lookupKeyFields, keys, d.lookupResultField);
}

namespace {

QString plainText(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return QStringLiteral("(BLOB)");
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
        return QString::number(v.toInt());
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // Whole numbers print as integers; others with the fewest digits
        // that read back as the same value.
        const double d = v.toDouble();
        // Whole values below 1e15 print as integers: 3.0 gives "3". 0.1 gives "0.1", and 1e20
        // stays in exponent form.
        if (std::abs(d) < 1e15 && d == std::trunc(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return v.toString();
    }
}

} // namespace

QString DataSet::text(int row, int field)
{
    return plainText(value(row, field));
}

QString DataSet::displayText(int row, int field)
{
    if (field < 0 || field >= int(m_fields.size()))
        return {};
    const DataField &d = m_fields[size_t(field)];
    const QVariant v = value(row, field);
    // Without a format the plain text is shown; with one, the plain text is passed in as the
    // fallback.
    if (d.format.isEmpty())
        return plainText(v);
    return FormatFieldText(d.format, d.type, v, plainText(v));
}

QVariant DataSet::fieldValue(const QString &name)
{
    // Reads the current row; an unknown name gives index -1 and therefore a null value.
    return value(m_cur, fieldIndex(name));
}

bool DataSet::setFieldValue(const QString &name, const QVariant &value)
{
    const int idx = fieldIndex(name);
    if (idx < 0)
        return fail(QStringLiteral("The field \"%1\" can not be found.").arg(name));
    return setFieldValue(idx, value);
}

bool DataSet::setFieldValue(int field, const QVariant &value)
{
    if (!active())
        return fail(kNotOpen);
    if (field < 0 || field >= int(m_fields.size()))
        return fail(QStringLiteral("The field can not be found."));
    // Only data fields can be set; calculated and lookup fields are derived.
    if (field >= m_dataFields)
        return fail(QStringLiteral("The field \"%1\" can not be modified.")
                        .arg(m_fields[size_t(field)].name));
    // Setting a value in Browse starts an edit, and on an empty data set that becomes an append.
    if (m_state == DataSetState::Browse && !edit())
        return false;
    QVariant v = value;
    const TFieldType t = m_fields[size_t(field)].type;
    // An empty string clears a non-text field to null, so blanking a number or date cell stores
    // NULL.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty() && t != ftWideString &&
        t != ftString && t != ftMemo && t != ftWideMemo)
        v = QVariant();
    m_edit[field] = v;
    // Recomputes the pending row's calculated fields so views show them at once.
    calculate(m_edit);
    emit recordChanged();
    emit rowChanged(m_cur);
    return true;
}

// --- Changes ------------------------------------------------------------------------

bool DataSet::checkWritable()
{
    if (!active())
        return fail(kNotOpen);
    if (readOnly())
        return fail(QStringLiteral("The data set is read-only."));
    return true;
}

QList<int> DataSet::keyFields() const
{
    // Without a primary key, every comparable data field identifies the row.
    if (!m_primary.isEmpty())
        return m_primary;
    QList<int> all;
    for (int i = 0; i < m_dataFields; ++i)
        if (comparable(m_fields[size_t(i)].type))
            all << i;
    return all;
}

QString DataSet::whereKey(const Row &original, QVariantList &binds, const QList<int> &alsoFields)
{
    QList<int> fields = keyFields();
    // alsoFields adds the changed columns, so an UPDATE matches only while they still hold the
    // values first read; if another user changed them, no row is affected.
    for (int f : alsoFields)
        if (!fields.contains(f) && comparable(m_fields[size_t(f)].type))
            fields << f;
    QStringList parts;
    for (int f : fields) {
        // A null original uses IS NULL, since "= NULL" matches no row.
        if (original[f].isNull()) {
            parts << quoted(m_fields[size_t(f)].name) + QStringLiteral(" IS NULL");
        } else {
            parts << quoted(m_fields[size_t(f)].name) + QStringLiteral(" = ?");
            binds << original[f];
        }
    }
    // With no usable column the condition matches nothing, so the UPDATE or DELETE affects zero
    // rows and is reported as a change by another user.
    return parts.isEmpty() ? QStringLiteral("1 = 0") : parts.join(QStringLiteral(" AND "));
}

bool DataSet::beginLock()
{
    // Only the pessimistic mode locks, and only once per edit.
    if (m_lock != ltPessimistic || m_locked)
        return true;
    const QString driver = m_db.driverName();
    // SQLite's BEGIN IMMEDIATE takes the write lock at once rather than at the first write.
    if (driver == QLatin1String("QSQLITE")) {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return fail(q.lastError().text());
    } else if (!m_db.transaction()) {
        return fail(m_db.lastError().text());
    }
    // Set before the row lock so endLock can roll back the transaction if that lock fails.
    m_locked = true;
    if (driver == QLatin1String("QPSQL") || driver == QLatin1String("QMYSQL")) {
        QVariantList binds;
        const QString where = whereKey(m_original, binds, {});
        QSqlQuery q(m_db);
        // NOWAIT makes the SELECT fail at once, instead of waiting, when another session holds the
        // row.
        q.prepare(QStringLiteral("SELECT 1 FROM ") +
                  m_db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName) +
                  QStringLiteral(" WHERE ") + where + QStringLiteral(" FOR UPDATE NOWAIT"));
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        if (!q.exec()) {
            const QString e = q.lastError().text();
            endLock(false);
            return fail(QStringLiteral("The record is locked by another user: ") + e);
        }
    }
    return true;
}

void DataSet::endLock(bool commit)
{
    if (!m_locked)
        return;
    m_locked = false;
    // A failed commit is followed by a rollback so no transaction is left open.
    if (!(commit ? m_db.commit() : m_db.rollback()))
        m_db.rollback();
}

bool DataSet::edit()
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return true;
    if (!checkWritable())
        return false;
    // Editing an empty data set becomes an append.
    if (m_rows.empty() || m_cur < 0)
        return append();
    m_original = m_rows[size_t(m_cur)];
    m_edit = m_original;
    // The lock is taken before the state changes, so a refused lock leaves the data set in Browse.
    if (!beginLock())
        return false;
    m_state = DataSetState::Edit;
    emit stateChanged();
    return true;
}

bool DataSet::append()
{
    if (!checkWritable() || !browse())
        return false;
    // All rows are read first so the new row goes after the true last row.
    fetchAll();
    const int pos = int(m_rows.size());
    Row r(int(m_fields.size()));
    // A detail row starts with its link fields copied from the current master row.
    if (m_master && m_master->active())
        for (int i = 0; i < m_detailFields.size(); ++i)
            if (int idx = fieldIndex(m_detailFields[i]); idx >= 0 && idx < m_dataFields)
                r[idx] = m_master->fieldValue(m_masterFields.value(i));
    calculate(r);
    emit rowAboutToBeInserted(pos);
    m_rows.insert(m_rows.begin() + pos, r);
    emit rowInserted();
    m_original = r;
    m_edit = r;
    m_cur = pos;
    m_bof = m_eof = false;
    m_state = DataSetState::Insert;
    emit stateChanged();
    emit scrolled();
    emit afterInsert();
    return true;
}

bool DataSet::insert()
{
    if (!checkWritable() || !browse())
        return false;
    if (m_cur < 0 || m_rows.empty())
        return append();
    // The blank row goes in at the current position and pushes the old row down; m_cur stays put
    // and now points at the new row.
    const int pos = m_cur;
    Row r(int(m_fields.size()));
    if (m_master && m_master->active())
        for (int i = 0; i < m_detailFields.size(); ++i)
            if (int idx = fieldIndex(m_detailFields[i]); idx >= 0 && idx < m_dataFields)
                r[idx] = m_master->fieldValue(m_masterFields.value(i));
    calculate(r);
    emit rowAboutToBeInserted(pos);
    m_rows.insert(m_rows.begin() + pos, r);
    emit rowInserted();
    m_original = r;
    m_edit = r;
    m_state = DataSetState::Insert;
    emit stateChanged();
    emit scrolled();
    emit afterInsert();
    return true;
}

bool DataSet::post()
{
    if (m_state == DataSetState::Browse)
        return true;
    if (m_state == DataSetState::Inactive)
        return fail(kNotOpen);
    // A cursor still open on the table could meet the written row again.
    fetchAll();
    const QString table = m_db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName);
    const QString driver = m_db.driverName();
    // SQLite and PostgreSQL can return the stored row, which brings back server-filled defaults
    // and generated keys.
    const bool returning = driver == QLatin1String("QSQLITE") || driver == QLatin1String("QPSQL");
    QSqlQuery q(m_db);
    if (m_state == DataSetState::Edit) {
        QList<int> changed;
        // The second test catches a change between null and a value that compares equal to it.
        for (int i = 0; i < m_dataFields; ++i)
            if (m_edit[i] != m_original[i] || m_edit[i].isNull() != m_original[i].isNull())
                changed << i;
        // An unchanged row skips the UPDATE but still leaves Edit below.
        if (!changed.isEmpty()) {
            QStringList sets;
            QVariantList binds;
            for (int f : changed) {
                sets << quoted(m_fields[size_t(f)].name) + QStringLiteral(" = ?");
                binds << m_edit[f];
            }
            const QString where = whereKey(m_original, binds, changed);
            if (!q.prepare(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                           sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where))
                return fail(q.lastError().text());
            for (int i = 0; i < binds.size(); ++i)
                q.bindValue(i, binds[i]);
            if (!q.exec())
                return fail(q.lastError().text());
            // Zero rows affected means the WHERE no longer matched; the data set stays in Edit
            // with its changes pending.
            if (q.numRowsAffected() == 0)
                return fail(QStringLiteral("The record was changed or deleted by another user "
                                           "since it was read; it was not saved."));
        }
    } else {
        QStringList cols, marks;
        QVariantList binds;
        // Only non-null fields are inserted, so the table's defaults fill the rest; with none at
        // all the statement uses DEFAULT VALUES.
        for (int i = 0; i < m_dataFields; ++i)
            if (!m_edit[i].isNull()) {
                cols << quoted(m_fields[size_t(i)].name);
                marks << QStringLiteral("?");
                binds << m_edit[i];
            }
        QString sql = QStringLiteral("INSERT INTO ") + table +
                      (cols.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                                      : QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                                            QStringLiteral(") VALUES (") +
                                            marks.join(QStringLiteral(", ")) + u')');
        if (returning)
            sql += QStringLiteral(" RETURNING *");
        if (!q.prepare(sql))
            return fail(q.lastError().text());
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        if (!q.exec())
            return fail(q.lastError().text());
        if (returning && q.next()) {
            const QSqlRecord rec = q.record();
            for (int c = 0; c < rec.count(); ++c)
                if (int idx = fieldIndex(rec.fieldName(c)); idx >= 0 && idx < m_dataFields)
                    m_edit[idx] = q.value(c);
        } else if (m_primary.size() == 1 && m_edit[m_primary[0]].isNull()) {
            // Without a returned row, a single-column key left null is filled from the driver's
            // last insert id.
            m_edit[m_primary[0]] = q.lastInsertId();
        }
        q.finish();
    }
    calculate(m_edit);
    // The cached row takes the written values, and the lock is committed only after the write
    // succeeded.
    m_rows[size_t(m_cur)] = m_edit;
    endLock(true);
    m_state = DataSetState::Browse;
    // Lookups into this data set may now give other values.
    m_lookupCache.clear();
    emit stateChanged();
    emit rowChanged(m_cur);
    emit recordChanged();
    emit afterPost();
    return true;
}

void DataSet::cancel()
{
    // Cancelling an edit only drops m_edit; the stored row was never changed.
    if (m_state == DataSetState::Edit) {
        endLock(false);
        m_state = DataSetState::Browse;
        emit stateChanged();
        emit rowChanged(m_cur);
        emit recordChanged();
    } else if (m_state == DataSetState::Insert) {
        // A cancelled insert removes its placeholder row. The position moves to the row now at
        // that index, or to the new last row, or to -1 when the set is empty.
        const int pos = m_cur;
        emit rowAboutToBeRemoved(pos);
        m_rows.erase(m_rows.begin() + pos);
        emit rowRemoved();
        m_state = DataSetState::Browse;
        m_cur = std::min(pos, int(m_rows.size()) - 1);
        emit stateChanged();
        emit scrolled();
    }
}

bool DataSet::remove()
{
    // Deleting a row that is still being inserted just cancels it, since nothing was written.
    if (m_state == DataSetState::Insert) {
        cancel();
        return true;
    }
    if (!checkWritable())
        return false;
    if (m_rows.empty() || m_cur < 0)
        return fail(QStringLiteral("The data set has no record to delete."));
    // A pending edit is dropped first so the WHERE uses the row as stored.
    if (m_state == DataSetState::Edit)
        cancel();
    fetchAll();
    QVariantList binds;
    const QString where = whereKey(m_rows[size_t(m_cur)], binds, {});
    QSqlQuery q(m_db);
    if (!q.prepare(QStringLiteral("DELETE FROM ") +
                   m_db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName) +
                   QStringLiteral(" WHERE ") + where))
        return fail(q.lastError().text());
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        return fail(q.lastError().text());
    if (q.numRowsAffected() == 0)
        return fail(QStringLiteral("The record was changed or deleted by another user since it "
                                   "was read; it was not deleted."));
    const int pos = m_cur;
    emit rowAboutToBeRemoved(pos);
    m_rows.erase(m_rows.begin() + pos);
    emit rowRemoved();
    m_lookupCache.clear();
    // Pulls in one more row if the delete left the position past the rows read.
    fetchUpTo(pos);
    m_cur = std::min(pos, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    emit afterDelete();
    emit scrolled();
    emit afterScroll();
    return true;
}

bool DataSet::refresh()
{
    if (!active())
        return fail(kNotOpen);
    if (!browse())
        return false;
    // Find the record again by its key, else keep the position.
    QVariantList key;
    // The current row's key values are saved before the rows are read again.
    const int oldRow = m_cur;
    if (m_cur >= 0)
        for (int f : keyFields())
            key << m_rows[size_t(m_cur)][f];
    // A failed re-query closes the data set.
    if (!runSelect()) {
        close();
        return false;
    }
    m_rows.clear();
    m_lookupCache.clear();
    fetchUpTo(kFirstRows - 1);
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit reset();
    if (oldRow >= 0 && !key.isEmpty()) {
        const QList<int> kf = keyFields();
        for (int row = 0;; ++row) {
            fetchUpTo(row);
            if (row >= int(m_rows.size()))
                break;
            bool same = true;
            for (int i = 0; i < kf.size() && same; ++i)
                same = m_rows[size_t(row)][kf[i]] == key[i];
            if (same) {
                m_cur = row;
                break;
            }
            // With a primary key the search gives up 1000 rows past the old position and stays on
            // row 0; without one it may read the whole result.
            if (row > oldRow + 1000 && !m_primary.isEmpty())
                break;
        }
    }
    m_bof = m_cur <= 0;
    emit scrolled();
    emit afterScroll();
    return true;
}

void DataSet::masterMoved()
{
    if (!active())
        return;
    // Pending changes are written before the rows change; what cannot be
    // written was reported and is dropped with the old rows.
    if (m_state != DataSetState::Browse && !post())
        cancel();
    // A failed re-query closes the detail.
    if (!runSelect()) {
        close();
        return;
    }
    m_rows.clear();
    m_lookupCache.clear();
    fetchUpTo(kFirstRows - 1);
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit reset();
    emit scrolled();
    emit afterScroll();
}

// --- Searching ----------------------------------------------------------------------

bool DataSet::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    if (!active())
        return fail(kNotOpen);
    QList<int> idx;
    // fields is a ';'-separated list with one value per field, as "Name;City" with {"Ann",
    // "Rome"}.
    for (const QString &n : fields.split(u';', Qt::SkipEmptyParts)) {
        const int i = fieldIndex(n.trimmed());
        if (i < 0)
            return fail(QStringLiteral("The field \"%1\" can not be found.").arg(n.trimmed()));
        idx << i;
    }
    if (idx.isEmpty() || idx.size() != values.size())
        return fail(QStringLiteral("Locate needs one value for each field."));
    if (!browse())
        return false;
    const Qt::CaseSensitivity cs =
        options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Rows are scanned from the first, fetching as needed; not finding a match returns false
    // without setting an error.
    for (int row = 0;; ++row) {
        fetchUpTo(row);
        if (row >= int(m_rows.size()))
            return false;
        bool match = true;
        for (int k = 0; k < idx.size() && match; ++k) {
            const QVariant v = value(row, idx[k]);
            const QVariant &want = values[k];
            // A null cell matches a null or empty wanted value, and a null wanted value matches
            // only a null cell.
            if (v.isNull() || want.isNull()) {
                match = v.isNull() && (want.isNull() || want.toString().isEmpty());
                continue;
            }
            const TFieldType t = m_fields[size_t(idx[k])].type;
            // Numeric fields compare as numbers unless partialKey is set, so 5 matches "5.0".
            // Other cases compare the cell's plain text, by prefix when partialKey is set.
            if (IsNumericFieldType(t) && !options.partialKey) {
                bool a = false, b = false;
                const double x = v.toDouble(&a), y = want.toDouble(&b);
                if (a && b) {
                    match = x == y;
                    continue;
                }
            }
            const QString have = text(row, idx[k]);
            const QString key = want.toString();
            match = options.partialKey ? have.startsWith(key, cs) : have.compare(key, cs) == 0;
        }
        if (match) {
            m_bof = m_eof = false;
            setCurrent(row);
            return true;
        }
    }
}

QVariant DataSet::lookup(const QStringList &keyFields, const QVariantList &keys,
                         const QString &resultField)
{
    if (!active())
        return {};
    // One hash table per key-field list and result field, built on first use from every row; when
    // keys repeat, the first row wins.
    const QString cacheKey = keyFields.join(u';') + u'|' + resultField;
    auto it = m_lookupCache.find(cacheKey);
    if (it == m_lookupCache.end()) {
        QList<int> idx;
        for (const QString &k : keyFields)
            idx << fieldIndex(k);
        const int result = fieldIndex(resultField);
        QHash<QString, QVariant> table;
        // An unknown field caches an empty table, so every lookup gives null until the cache is
        // cleared.
        if (!idx.contains(-1) && result >= 0) {
            fetchAll();
            for (int row = 0; row < int(m_rows.size()); ++row) {
                QVariantList k;
                for (int i : idx)
                    k << value(row, i);
                const QString t = keyText(k);
                if (!table.contains(t))
                    table.insert(t, value(row, result));
            }
        }
        it = m_lookupCache.insert(cacheKey, table);
    }
    return it->value(keyText(keys));
}

void DataSet::invalidateLookups()
{
    m_lookupCache.clear();
}

// --- Blobs --------------------------------------------------------------------------

// The largest file a blob field is loaded from: blobs have no limit of their
// own, and the whole file is held in memory on its way to the field.
constexpr qint64 MaxBlobFileSize = 256 * 1024 * 1024;

bool DataSet::loadBlobFromFile(const QString &field, const QString &path)
{
    QByteArray bytes;
    // The read is refused above MaxBlobFileSize. The bytes then go through setFieldValue, which
    // starts an edit.
    if (!platform::ReadWholeFile(path, MaxBlobFileSize, bytes))
        return fail(QStringLiteral("The file \"%1\" can not be read: %2.")
                        .arg(path, platform::SystemErrorText(platform::LastSystemError())));
    return setFieldValue(field, bytes);
}

bool DataSet::saveBlobToFile(const QString &field, const QString &path)
{
    const int idx = fieldIndex(field);
    if (!active() || idx < 0)
        return fail(QStringLiteral("The field \"%1\" can not be found.").arg(field));
    const QVariant v = value(m_cur, idx);
    // A non-binary value is written as its UTF-8 text.
    const QByteArray bytes =
        v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file unchanged.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(QStringLiteral("The file \"%1\" can not be written.").arg(path));
    return true;
}

} // namespace pw
