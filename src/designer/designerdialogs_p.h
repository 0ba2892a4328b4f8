#pragma once

#include "model/records.h"

#include <QString>

#include <optional>

class QWidget;

namespace pw {

// The editors of an object's item rows: list and tree view items, list view
// columns, image list images and rich text. None for rows they do not edit,
// else whether the row changed.
std::optional<bool> EditItemRow(QWidget *parent, TAuObject &object, const QString &rowName);

} // namespace pw
