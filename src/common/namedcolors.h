#pragma once

#include "model/types.h"

#include <QString>

#include <optional>
#include <span>

namespace pw {

// The colours that have names: the standard sixteen, the extended four, every
// system colour and "None". The property grid and the colour box show and
// choose colours by these names; any other value is a custom colour.
struct NamedColor
{
    const char *name;
    TColor color;
};

std::span<const NamedColor> StandardColors();
std::span<const NamedColor> ExtendedColors();
std::span<const NamedColor> SystemColors();

// "None" for clNone, the pretty name of a named colour, "Custom" otherwise.
QString ColorName(TColor color);
// The colour of a name ColorName gives (exact comparison); none for "Custom"
// or an unknown name.
std::optional<TColor> ColorFromName(const QString &name);

} // namespace pw
