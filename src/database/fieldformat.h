#pragma once

#include "objects/props/dbprops.h"

#include <QVariant>

#include <functional>
#include <optional>

namespace pw {

// Formats a number with a float format pattern: "0" a digit always shown,
// "#" a digit shown when significant, "." the decimal point, "," thousands
// grouping, "E+"/"E-" an exponent, text in quotes and other characters as
// they are; up to three sections "positive;negative;zero".
QString FormatFloat(const QString &format, double value);

bool IsNumericFieldType(TFieldType type);
bool IsDateTimeFieldType(TFieldType type);
TFieldType FieldTypeOf(QMetaType type);

// The text a field shows with a display format (empty format: plain text).
QString FormatFieldText(const QString &format, TFieldType type, const QVariant &value,
                        const QString &plainText);

// One calculated field: the sum of the plus terms minus the sum of the minus
// terms. valueOf gives a field's numeric value, or nothing for a field that
// is not numeric; a name that is no field is read as a number.
using FieldNumber = std::function<std::optional<double>(const QString &name, bool *isField)>;
double CalculateField(const TTableCalField &field, const FieldNumber &valueOf);
// The value a calculated field stores, by its type.
QVariant CalculatedValue(TFieldType type, double value);

} // namespace pw
