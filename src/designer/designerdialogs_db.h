#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace pw {

struct TAuObject;

// The database rows of an object (lookup fields, parameters, formats, masks,
// grid columns and options): whether the user confirmed a change, or null
// for a row that is not one of them.
std::optional<bool> EditDatabaseRow(QWidget *parent, TAuObject &object, const QString &rowName);

// The report's "AddDetailColumns" and the sub-detail band's "AddColumns": one
// column per chosen field of the data set; null for other rows.
std::optional<bool> AddReportColumns(QWidget *parent, TAuObject &object, const QString &rowName);

} // namespace pw
