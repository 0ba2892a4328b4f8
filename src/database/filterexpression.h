#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace pw {

// A table filter turned into a condition of the statement: field names are
// quoted and literals are bound, so the text of a filter never becomes SQL.
//
// The filter language: comparisons `field op literal` (op one of = <> != < >
// <= >=), `field [NOT] LIKE 'pattern'` (* and % match any text, ? and _ one
// character), `field IS [NOT] NULL`, joined with AND, OR, NOT and
// parentheses. A field is a plain name, [a name] or "a name" and must be one
// of `fields` (any letter case; any name while the fields are not known, an
// empty list); a literal is 'text' ('' for a quote inside), a number, TRUE or
// FALSE.
struct FilterCondition
{
    QString sql;         // empty when the filter was refused
    QVariantList values; // one per "?" of sql, in order
    QString error;       // why the filter was refused
    bool ok() const { return error.isEmpty(); }
};

// `quote` quotes a field name for the statement (the driver's identifier
// escape); it is given the name as the table spells it.
FilterCondition ParseFilter(const QString &filter, const QStringList &fields,
                            const std::function<QString(const QString &)> &quote);

} // namespace pw
