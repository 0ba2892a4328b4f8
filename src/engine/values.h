#pragma once

#include "model/types.h"

#include <QString>

#include <optional>

namespace pw {

// What editors show for a type ("Unknow", "String", "Int", ...; empty for vtRaw).
QString VariableTypeName(TVariableType type);
// The type's letter in name-list filters (s i f d c b o a); 0 for vtNil and vtRaw.
char VariableTypeLetter(TVariableType type);

// Literal forms of action parameters.
bool IsQuotedLiteral(const QString &text);
QString UnquoteLiteral(const QString &text, TAppScriptType syntax);

// Optional sign and decimal digits, or a "$" hexadecimal number (at most 32
// bits, read as two's complement); must fit 32 bits. Surrounding blanks are allowed.
std::optional<qint32> ParseIntegerLiteral(const QString &text);
// A finite float with the current locale's decimal separator and an optional exponent.
std::optional<double> ParseFloatLiteral(const QString &text);
// "true" or "false", any letter case.
std::optional<bool> ParseBooleanLiteral(const QString &text);
bool IsNilLiteral(const QString &text);

// Canonical texts that validation writes back.
QString IntegerText(qint32 value);
QString FloatText(double value); // general form, up to 15 significant digits
QString BooleanText(bool value); // "True" / "False"
QString NilText();               // "Nil"

// Text forms of date-times (days since 30 December 1899, the fraction is the
// time of day). Return nothing for values outside the years 100 to 9999.
std::optional<QString> DateTimeText(double value); // date, and time unless midnight
std::optional<QString> DateText(double value);
std::optional<QString> TimeText(double value);
// Reads a date-time with the locale's date and time formats: date and time,
// date alone or time alone.
std::optional<double> ParseDateTime(const QString &text);

} // namespace pw
