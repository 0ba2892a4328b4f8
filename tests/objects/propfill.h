#pragma once

#include "objects/props/propertyinfo.h"

namespace pw::testing {

// Gives every stored property of a record a value other than its value at
// creation, guided by the property tables; lists get several elements,
// items and nodes get children, icons and actions.
void fillRecord(const RecordInfo &record, void *owner, int seed);

// A new object of the type with every property filled.
std::unique_ptr<TObjectProps> filledProps(const TypeInfo &info, int seed);

// A tiny BMP file whose header gives its length.
QByteArray sampleBitmap(int seed);

} // namespace pw::testing
