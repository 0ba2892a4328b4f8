#pragma once

#include "objects/props/propertyinfo.h"

namespace pw {

// The object types by group; every type's block is described by its table.
std::span<const TypeInfo> PanelTypes();
std::span<const TypeInfo> ContainerTypes();
std::span<const TypeInfo> BasicTypes();
std::span<const TypeInfo> DataAwareTypes();
std::span<const TypeInfo> InputTypes();
std::span<const TypeInfo> ListTypes();
std::span<const TypeInfo> EffectTypes();
std::span<const TypeInfo> DataSetTypes();
std::span<const TypeInfo> ReportTypes();
std::span<const TypeInfo> ReportItemTypes();
std::span<const TypeInfo> ChartTypes();

// The table of a type; null for an ordinal outside the object types.
const TypeInfo *FindTypeInfo(TObjectType type);

// What editors need to know about a type: its class, block version and, per
// stored property, name, kind, group, role, value names and value at
// creation. The property grid builds its rows from it and the web run time
// maps properties to page elements by the same names.
QJsonObject DescribeTypeMetadata(TObjectType type);
// The same for the database connections of the project body.
QJsonObject DescribeConnectionMetadata();

// Every stored property of an object by name; Full gives every action of its
// event lists (the form of pwtool's dump).
QJsonObject DescribeProps(const TObjectProps &props, JsonDetail detail = JsonDetail::Summary);

// The row of the type with the role (see FindRole); null when the type has none.
const PropertyInfo *FindTypeRole(TObjectType type, PropRole role);
// An object's value of a role, and setting it, through its type's table:
// what the property grid, undo commands, the web run time and object settings
// use instead of code per class. Invalid, or false, when the type has no
// such role or the value does not fit.
QVariant PropsRoleValue(const TObjectProps &props, PropRole role);
bool SetPropsRoleValue(TObjectProps &props, PropRole role, const QVariant &value);
// The object's custom event lists (its Events row); null for a type without.
TAuActionsGroup *PropsCustomEvents(TObjectProps &props);

} // namespace pw
