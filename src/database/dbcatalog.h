#pragma once

#include "objects/props/dbprops.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace pw {

// The names of the data-access field types by ordinal (0 "Unknown" .. 51
// "Single"); empty outside that range.
QString FieldTypeName(int ordinal);
// The first ordinal with that name, or -1.
int FieldTypeOrdinal(const QString &name);
// The field type of a column declared with that SQL type text.
TFieldType FieldTypeOfSql(const QString &sqlType);

// Catalog reads: no row of any table is read and nothing is changed. Each
// returns false with the driver's text in error when the catalog cannot be read.
struct CatalogField
{
    QString name;
    TFieldType type = ftUnknown;
};

bool CatalogTableNames(const QSqlDatabase &db, QStringList &names, QString *error);
bool CatalogFields(const QSqlDatabase &db, const QString &table, QList<CatalogField> &fields,
                   QString *error);
bool CatalogIndexNames(const QSqlDatabase &db, const QString &table, QStringList &names,
                       QString *error);
// The columns a query statement gives. It runs inside a transaction that is
// rolled back (read-only where the server offers it), so a statement that
// writes leaves the data as it was; without transactions it is refused.
bool QueryColumns(const QSqlDatabase &db, const QString &sql, QList<CatalogField> &fields,
                  QString *error);

} // namespace pw
