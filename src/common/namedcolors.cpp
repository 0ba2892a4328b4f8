/*
 * Gives names to colour values and turns names back into values for the property grid and the
 * colour box. Three constant tables (standard, extended and system colours) are exposed as spans,
 * and ColorName and ColorFromName search them in that fixed order, treating clNone and "None"
 * apart. Each lookup is a linear scan of at most fifty entries, so no index or cache is kept.
 */
#include "common/namedcolors.h"

namespace pw {

namespace {

// The sixteen values put red in the lowest byte, as Red is 0x0000FF and Blue 0xFF0000, so they are
// not web-style RGB hex.
constexpr NamedColor kStandard[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
};

constexpr NamedColor kExtended[] = {
    {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xF0CAA6}, {"Cream", 0xF0FBFF}, {"Med Gray", 0xA4A0A0}};

// Entries hold whatever systemColor returns for each index; ColorName matches on that value just
// like the literal colours.
constexpr NamedColor kSystem[] = {
    {"Scroll Bar", systemColor(sciScrollBar)},
    {"Background", systemColor(sciBackground)},
    {"Active Caption", systemColor(sciActiveCaption)},
    {"Inactive Caption", systemColor(sciInactiveCaption)},
    {"Menu", systemColor(sciMenu)},
    {"Window", systemColor(sciWindow)},
    {"Window Frame", systemColor(sciWindowFrame)},
    {"Menu Text", systemColor(sciMenuText)},
    {"Window Text", systemColor(sciWindowText)},
    {"Caption Text", systemColor(sciCaptionText)},
    {"Active Border", systemColor(sciActiveBorder)},
    {"Inactive Border", systemColor(sciInactiveBorder)},
    {"Application Workspace", systemColor(sciAppWorkSpace)},
    {"Highlight", systemColor(sciHighlight)},
    {"Highlight Text", systemColor(sciHighlightText)},
    {"Button Face", systemColor(sciBtnFace)},
    {"Button Shadow", systemColor(sciBtnShadow)},
    {"Gray Text", systemColor(sciGrayText)},
    {"Button Text", systemColor(sciBtnText)},
    {"Inactive Caption Text", systemColor(sciInactiveCaptionText)},
    {"Button Highlight", systemColor(sciBtnHighlight)},
    {"3D Dark Shadow", systemColor(sci3DDkShadow)},
    {"3D Light", systemColor(sci3DLight)},
    {"Info Text", systemColor(sciInfoText)},
    {"Info Background", systemColor(sciInfoBk)},
    {"Hot Light", systemColor(sciHotLight)},
    {"Gradient Active Caption", systemColor(sciGradientActiveCaption)},
    {"Gradient Inactive Caption", systemColor(sciGradientInactiveCaption)},
    {"Menu Highlight", systemColor(sciMenuHighlight)},
    {"Menu Bar", systemColor(sciMenuBar)},
};

} // namespace

std::span<const NamedColor> StandardColors()
{
    return kStandard;
}

std::span<const NamedColor> ExtendedColors()
{
    return kExtended;
}

std::span<const NamedColor> SystemColors()
{
    return kSystem;
}

QString ColorName(TColor color)
{
    // clNone is tested before the tables, so it is always named "None" even if a table held the
    // same value.
    if (color == clNone)
        return QStringLiteral("None");
    // Lists are searched standard, extended, system, and the first equal value wins, so a value
    // that appears twice is named from the earlier list.
    for (auto list : {StandardColors(), ExtendedColors(), SystemColors()})
        for (const NamedColor &c : list)
            if (c.color == color)
                return QString::fromLatin1(c.name);
    return QStringLiteral("Custom");
}

std::optional<TColor> ColorFromName(const QString &name)
{
    // The comparison is exact and case-sensitive, so "none", "black" or "Custom" all give no
    // colour.
    if (name == QLatin1String("None"))
        return clNone;
    for (auto list : {StandardColors(), ExtendedColors(), SystemColors()})
        for (const NamedColor &c : list)
            if (name == QLatin1String(c.name))
                return c.color;
    // No colour of a custom value has a name, so "Custom" deliberately lands here.
    return std::nullopt;
}

} // namespace pw
