/*
 * Reads database catalogs: table names, the columns of a table with their field types, index
 * names, and the columns a query statement gives. SQLite, PostgreSQL and MySQL/MariaDB each get
 * their own catalog statement, run through catalogQuery with the table name as a bound value. Any
 * other driver falls back to QSqlDatabase's generic calls. Declared SQL type text is turned into a
 * TFieldType by FieldTypeOfSql, and a query result's value types by valueFieldType.
 * kFieldTypeNames converts field types between ordinal and name.
 */
#include "database/dbcatalog.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>

namespace pw {

namespace {

// Indexed by type ordinal. Two names occur twice: "String" at 1 and 41, "SQLTimeStamp" at 36 and
// 40.
constexpr std::array<const char *, 52> kFieldTypeNames = {
    "Unknown",      "String",       "SmallInt",    "Integer",       "Word",
    "Boolean",      "Float",        "Currency",    "BCD",           "Date",
    "Time",         "DateTime",     "Bytes",       "VarBytes",      "AutoInc",
    "Blob",         "Memo",         "Graphic",     "FmtMemo",       "ParadoxOle",
    "dBaseOle",     "TypedBinary",  "Cursor",      "FixedChar",     "WideString",
    "LargeInt",     "ADT",          "Array",       "Reference",     "DataSet",
    "HugeBlob",     "HugeClob",     "Variant",     "Interface",     "Dispatch",
    "Guid",         "SQLTimeStamp", "FMTBcdField", "FixedWideChar", "WideMemo",
    "SQLTimeStamp", "String",       "LongWord",    "ShortInt",      "Byte",
    "Extended",     "Connection",   "Params",      "Stream",        "SQLTimeStampOffset",
    "Object",       "Single"};

bool isDriver(const QSqlDatabase &db, const char *name)
{
    return db.driverName() == QLatin1String(name);
}

// Runs a catalog statement with its values bound, calling row() per result row.
template <class Row>
bool catalogQuery(const QSqlDatabase &db, const QString &sql, const QVariantList &values, Row row,
                  QString *error)
{
    // Forward-only because each row is read once in order, so the driver need not keep earlier
    // rows.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Values are bound positionally in list order, one per '?' of the statement. An empty list
    // binds nothing.
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    // A failed prepare or exec both end here. The error text is written only when the caller
    // passed a place for it, and row() is never called.
    if (!ok) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next())
        row(q);
    return true;
}

// The relation a PostgreSQL name stands for: exactly that name, visible on the path.
const char *kPgRelation = "(SELECT c.oid FROM pg_class c WHERE c.relname = ? AND "
                          "pg_table_is_visible(c.oid) ORDER BY c.oid LIMIT 1)";

// The field type of a value a query gives.
TFieldType valueFieldType(QMetaType type)
{
    // Types not listed, such as QVariant or a user type, give ftUnknown.
    switch (type.id()) {
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::Short:
    case QMetaType::UShort:
        return ftSmallint;
    case QMetaType::Int:
        return ftInteger;
    case QMetaType::UInt:
        return ftLongWord;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Float:
        return ftSingle;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QByteArray:
        return ftBlob;
    case QMetaType::QString:
        return ftWideString;
    default:
        return ftUnknown;
    }
}

} // namespace

QString FieldTypeName(int ordinal)
{
    // A negative ordinal or one of 52 or more gives an empty string.
    return ordinal >= 0 && ordinal < int(kFieldTypeNames.size())
               ? QString::fromLatin1(kFieldTypeNames[size_t(ordinal)])
               : QString();
}

int FieldTypeOrdinal(const QString &name)
{
    // Linear search from ordinal 0, so a duplicated name returns its lower ordinal ("String" gives
    // 1, not 41).
    for (size_t i = 0; i < kFieldTypeNames.size(); ++i)
        if (name == QLatin1String(kFieldTypeNames[i]))
            return int(i);
    return -1;
}

TFieldType FieldTypeOfSql(const QString &sqlType)
{
    // Everything from the first '(' on is dropped. "VARCHAR(40)" becomes "varchar" and
    // "numeric(10,2)" becomes "numeric", so size and precision never affect the type.
    QString t = sqlType.trimmed().toLower();
    if (const qsizetype paren = t.indexOf(u'('); paren >= 0)
        t = t.left(paren).trimmed();
    // Checked before the table, so "integer[]" is an array, not an integer.
    if (t.endsWith(QLatin1String("[]")))
        return ftArray;
    struct Entry
    {
        const char *name;
        TFieldType type;
    };
    static const Entry exact[] = {
        {"smallint", ftSmallint},
        {"int2", ftSmallint},
        {"smallserial", ftAutoInc},
        {"integer", ftInteger},
        {"int", ftInteger},
        {"int4", ftInteger},
        {"mediumint", ftInteger},
        {"serial", ftAutoInc},
        {"counter", ftAutoInc},
        {"autoincrement", ftAutoInc},
        {"bigint", ftLargeint},
        {"int8", ftLargeint},
        {"bigserial", ftAutoInc},
        {"tinyint", ftShortint},
        {"tinyint unsigned", ftByte},
        {"byte", ftByte},
        {"real", ftSingle},
        {"float4", ftSingle},
        {"single", ftSingle},
        {"float", ftFloat},
        {"float8", ftFloat},
        {"double", ftFloat},
        {"double precision", ftFloat},
        {"numeric", ftFMTBcd},
        {"decimal", ftFMTBcd},
        {"money", ftCurrency},
        {"currency", ftCurrency},
        {"boolean", ftBoolean},
        {"bool", ftBoolean},
        {"bit", ftBoolean},
        {"date", ftDate},
        {"time", ftTime},
        {"time without time zone", ftTime},
        {"datetime", ftDateTime},
        {"timestamp", ftDateTime},
        {"timestamp without time zone", ftDateTime},
        {"timestamptz", ftTimeStampOffset},
        {"timestamp with time zone", ftTimeStampOffset},
        {"varchar", ftWideString},
        {"nvarchar", ftWideString},
        {"character varying", ftWideString},
        {"char", ftFixedWideChar},
        {"nchar", ftFixedWideChar},
        {"character", ftFixedWideChar},
        {"bpchar", ftFixedWideChar},
        {"text", ftWideMemo},
        {"memo", ftWideMemo},
        {"clob", ftWideMemo},
        {"mediumtext", ftWideMemo},
        {"longtext", ftWideMemo},
        {"blob", ftBlob},
        {"longblob", ftBlob},
        {"bytea", ftBlob},
        {"image", ftBlob},
        {"binary", ftBytes},
        {"varbinary", ftVarBytes},
        {"uuid", ftGuid},
        {"guid", ftGuid},
    };
    // An exact match wins over the substring rules below. For example, "tinyint unsigned" gives
    // ftByte.
    for (const Entry &e : exact)
        if (t == QLatin1String(e.name))
            return e.type;
    // SQLite takes any declared type; its affinity rules decide.
    if (t.contains(QLatin1String("int")))
        return ftInteger;
    // Reached only when no "int" was found. "nvarchar2" gives ftWideString through "char".
    if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("clob")) ||
        t.contains(QLatin1String("text")))
        return ftWideString;
    // "floa" and "doub" also catch spellings such as "floating" or "double_value" that have no
    // exact entry.
    if (t.contains(QLatin1String("real")) || t.contains(QLatin1String("floa")) ||
        t.contains(QLatin1String("doub")))
        return ftFloat;
    return ftUnknown;
}

bool CatalogTableNames(const QSqlDatabase &db, QStringList &names, QString *error)
{
    names.clear();
    auto add = [&](QSqlQuery &q) { names << q.value(0).toString(); };
    // The underscore is escaped so that LIKE treats it literally. Only names starting with
    // "sqlite_" are excluded, not every name starting with "sqlite" plus any character.
    if (isDriver(db, "QSQLITE"))
        return catalogQuery(db,
                            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                           "ORDER BY name"),
                            {}, add, error);
    // Ordinary, partitioned, view, materialized-view and foreign relations count. System schemas
    // and TOAST schemas are excluded, and only names visible on the search path are listed.
    if (isDriver(db, "QPSQL"))
        return catalogQuery(
            db,
            QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON "
                           "n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') "
                           "AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                           "AND n.nspname NOT LIKE 'pg\\_toast%' "
                           "AND pg_table_is_visible(c.oid) ORDER BY c.relname"),
            {}, add, error);
    // DATABASE() limits the list to the current schema.
    if (isDriver(db, "QMYSQL") || isDriver(db, "QMARIADB"))
        return catalogQuery(db,
                            QStringLiteral("SELECT table_name FROM information_schema.tables "
                                           "WHERE table_schema = DATABASE() ORDER BY table_name"),
                            {}, add, error);
    names = db.tables(QSql::Tables);
    // An empty list is only a failure when the driver reports an error. An empty database with no
    // error returns true.
    if (names.isEmpty() && db.lastError().isValid()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

bool CatalogFields(const QSqlDatabase &db, const QString &table, QList<CatalogField> &fields,
                   QString *error)
{
    fields.clear();
    // For SQLite, exactly one key column whose type maps to ftInteger becomes ftAutoInc. "id
    // INTEGER PRIMARY KEY" gives ftAutoInc. A composite key on two INTEGER columns gives keys ==
    // 2, so both stay ftInteger.
    if (isDriver(db, "QSQLITE")) {
        // A lone INTEGER key is the row id: it numbers itself.
        int keys = 0;
        QList<bool> isKey;
        const bool ok = catalogQuery(
            db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"),
            {table},
            [&](QSqlQuery &q) {
                fields.append({q.value(0).toString(), FieldTypeOfSql(q.value(1).toString())});
                // isKey runs parallel to fields, one entry per appended column, so the index i
                // below addresses both.
                isKey << (q.value(2).toInt() > 0);
                keys += q.value(2).toInt() > 0;
            },
            error);
        // Runs only after a successful query. On failure the partly filled list is returned
        // unchanged.
        for (qsizetype i = 0; ok && keys == 1 && i < fields.size(); ++i)
            if (isKey[i] && fields[i].type == ftInteger)
                fields[i].type = ftAutoInc;
        return ok;
    }
    // A column counts as auto-numbering when it is an identity column or its default expression
    // starts with nextval(. attnum > 0 skips system columns, and dropped columns are left out.
    // format_type with a NULL modifier gives the type name without length.
    if (isDriver(db, "QPSQL"))
        return catalogQuery(
            db,
            QStringLiteral("SELECT a.attname, format_type(a.atttypid, NULL), a.attidentity <> '' "
                           "OR COALESCE(pg_get_expr(d.adbin, d.adrelid), '') LIKE 'nextval(%' "
                           "FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid "
                           "AND d.adnum = a.attnum WHERE a.attrelid = ") +
                QLatin1String(kPgRelation) +
                QStringLiteral(" AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
            {table},
            [&](QSqlQuery &q) {
                fields.append({q.value(0).toString(), q.value(2).toBool()
                                                          ? ftAutoInc
                                                          : FieldTypeOfSql(q.value(1).toString())});
            },
            error);
    // A column whose extra text mentions auto_increment is ftAutoInc. Otherwise column_type, such
    // as "int(11)", goes through FieldTypeOfSql, which strips the parenthesised part.
    if (isDriver(db, "QMYSQL") || isDriver(db, "QMARIADB"))
        return catalogQuery(
            db,
            QStringLiteral("SELECT column_name, column_type, extra FROM information_schema.columns "
                           "WHERE table_schema = DATABASE() AND table_name = ? "
                           "ORDER BY ordinal_position"),
            {table},
            [&](QSqlQuery &q) {
                fields.append({q.value(0).toString(),
                               q.value(2).toString().contains(QLatin1String("auto_increment"))
                                   ? ftAutoInc
                                   : FieldTypeOfSql(q.value(1).toString())});
            },
            error);
    // Other drivers give only names, each typed ftUnknown. The result is true even when the record
    // has no fields.
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i)
        fields.append({record.fieldName(i), ftUnknown});
    return true;
}

bool CatalogIndexNames(const QSqlDatabase &db, const QString &table, QStringList &names,
                       QString *error)
{
    names.clear();
    auto add = [&](QSqlQuery &q) { names << q.value(0).toString(); };
    if (isDriver(db, "QSQLITE"))
        return catalogQuery(db,
                            QStringLiteral("SELECT name FROM pragma_index_list(?) ORDER BY name"),
                            {table}, add, error);
    if (isDriver(db, "QPSQL"))
        return catalogQuery(db,
                            QStringLiteral("SELECT ic.relname FROM pg_index i JOIN pg_class ic "
                                           "ON ic.oid = i.indexrelid WHERE i.indrelid = ") +
                                QLatin1String(kPgRelation) + QStringLiteral(" ORDER BY ic.relname"),
                            {table}, add, error);
    if (isDriver(db, "QMYSQL") || isDriver(db, "QMARIADB"))
        return catalogQuery(db,
                            QStringLiteral("SELECT DISTINCT index_name FROM "
                                           "information_schema.statistics WHERE table_schema = "
                                           "DATABASE() AND table_name = ? ORDER BY index_name"),
                            {table}, add, error);
    // Other drivers report only the primary key's index, and only when it has a name.
    const QSqlIndex key = db.primaryIndex(table);
    if (!key.name().isEmpty())
        names << key.name();
    return true;
}

bool QueryColumns(const QSqlDatabase &db, const QString &sql, QList<CatalogField> &fields,
                  QString *error)
{
    fields.clear();
    // A copy of the handle that refers to the same named connection, so the transaction below
    // covers the statement.
    QSqlDatabase conn = db;
    // Without a started transaction the statement would run for real, so it is refused before
    // anything is executed.
    if (!conn.driver() || !conn.driver()->hasFeature(QSqlDriver::Transactions) ||
        !conn.transaction()) {
        if (error)
            *error = QStringLiteral("The query's fields can not be listed without running it: "
                                    "the database offers no transactions.");
        return false;
    }
    bool ok = true;
    {
        QSqlQuery q(conn);
        // The read-only settings are not checked for success. Whatever the statement changes is
        // undone by the rollback below.
        if (isDriver(db, "QPSQL") || isDriver(db, "QMYSQL") || isDriver(db, "QMARIADB"))
            q.exec(QStringLiteral("SET TRANSACTION READ ONLY"));
        else if (isDriver(db, "QSQLITE"))
            q.exec(QStringLiteral("PRAGMA query_only = ON"));
        q.setForwardOnly(true);
        ok = q.exec(sql);
        if (ok) {
            const QSqlRecord record = q.record();
            for (int i = 0; i < record.count(); ++i) {
                const QSqlField f = record.field(i);
                // Types come from the values the driver reports for each column, not from declared
                // column types.
                fields.append({f.name(), valueFieldType(f.metaType())});
            }
        } else if (error) {
            *error = q.lastError().text();
        }
        q.finish();
        // Resets query_only so later statements on the shared connection can write again.
        if (isDriver(db, "QSQLITE"))
            q.exec(QStringLiteral("PRAGMA query_only = OFF"));
    }
    // Runs after q has left its scope, on both success and failure.
    conn.rollback();
    return ok;
}

} // namespace pw
