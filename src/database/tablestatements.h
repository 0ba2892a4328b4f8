#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace pw {

// The SQL dialects the table creator writes for. Access files are read-only
// here (they open through MDB Tools), so their column only documents the
// types; ODBC sources get the Access column as their starting point.
enum class SqlDialect
{
    Access,
    SQLite,
    PostgreSQL,
    MySQL,
    Odbc
};

SqlDialect DialectOfDriver(const QString &qtDriverName, bool accessFile);

// The data types the table creator offers, by index 0..11 ("Text" .. "Blob (Image)").
inline constexpr int kTableDataTypeCount = 12;
QString TableDataTypeName(int index);
bool TableDataTypeHasSize(int index);
bool TableDataTypeAllowsKey(int index);
// Required and unique (never on the primary key field).
bool TableDataTypeAllowsRequired(int index);
// The SQL type of each data type on that dialect, in index order.
QStringList DefaultSqlTypes(SqlDialect dialect);

// One field of a table being created.
struct NewTableField
{
    QString name;
    int dataType = 0;
    int size = 10;
    bool primaryKey = false;
    bool required = false;
    bool unique = false;

    bool operator==(const NewTableField &) const = default;
};

// An identifier quoted so that any text names exactly itself.
QString QuoteSqlIdentifier(SqlDialect dialect, const QString &name);
// Whether an SQL type text has the plain form: words, optionally "(n)" or "(n,m)".
bool IsPlainSqlType(const QString &type);

// A statement, or why it cannot be built (nothing is run then).
struct TableStatement
{
    QString sql;
    QString error;
};

// "CREATE TABLE" with the fields in order: name and SQL type, "(size)" for
// Text, the key, NULL or NOT NULL where the type allows it, UNIQUE.
TableStatement BuildCreateTable(SqlDialect dialect, const QString &table,
                                const QList<NewTableField> &fields, const QStringList &sqlTypes);
TableStatement BuildDropTable(SqlDialect dialect, const QString &table);

} // namespace pw
