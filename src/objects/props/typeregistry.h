#pragma once

#include "objects/props/propertyinfo.h"

namespace pw {

// The object types whose blocks are described by property tables, by group.
std::span<const TypeInfo> PanelTypes();
std::span<const TypeInfo> ContainerTypes();
std::span<const TypeInfo> BasicTypes();
std::span<const TypeInfo> DataAwareTypes();
std::span<const TypeInfo> InputTypes();
std::span<const TypeInfo> ListTypes();
std::span<const TypeInfo> EffectTypes();

// The table of a type; null for a type whose block is not table-driven.
const TypeInfo *FindTypeInfo(TObjectType type);

// What editors need to know about a type: its class, block version and, per
// stored property, name, kind, group, value names and value at creation.
// The property grid builds its rows from it and the web run time maps
// properties to page elements by the same names.
QJsonObject DescribeTypeMetadata(TObjectType type);

} // namespace pw
