#pragma once

#include "model/records.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace pw {

// How much of an action list the JSON form shows: its name and counts, or
// every action and local variable (for diffs of whole projects).
enum class JsonDetail : quint8
{
    Summary,
    Full,
};

// The JSON form of the stored values that property blocks, pages and the
// project share. pwtool's dump and the property metadata both use it, so a
// value reads the same wherever it is stored.

// "0x" and eight upper-case hex digits: system colours stay recognisable.
QString JsonColor(TColor color);
QJsonObject JsonFont(const TFont &font);
// Null for no picture; else its class, byte count and SHA-256.
QJsonValue JsonPicture(const TPicture &picture);
QJsonObject JsonVariable(const TVariable &variable);
QJsonArray JsonVariables(const OwnedList<TVariable> &variables);
QJsonObject JsonAction(const TAuAction &action);
// The list's name with its actions and locals, or only their counts.
QJsonObject JsonActions(const TAuActions &list, JsonDetail detail);
QJsonArray JsonActionsGroup(const TAuActionsGroup &group, JsonDetail detail);

} // namespace pw
