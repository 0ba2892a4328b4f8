#pragma once

#include "designer/gridrows.h"

#include <span>

namespace pw::gridrows {

// One object type's rows in the declaration language of gridrows_types.cpp,
// and the common rows a web project disables for it ("@event0": its first
// custom event).
struct TypeRows
{
    TObjectType type;
    const char *rows;
    const char *webOff;
};

std::span<const TypeRows> AllTypeRows();

} // namespace pw::gridrows
