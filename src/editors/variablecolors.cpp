#include "editors/variablecolors.h"

namespace pw {

const QList<VariableColor> &VariableColorList()
{
    static const QList<VariableColor> list = [] {
        QList<VariableColor> l = {
            {QStringLiteral("Black"), 0x000000},       {QStringLiteral("Maroon"), 0x000080},
            {QStringLiteral("Green"), 0x008000},       {QStringLiteral("Olive"), 0x008080},
            {QStringLiteral("Navy"), 0x800000},        {QStringLiteral("Purple"), 0x800080},
            {QStringLiteral("Teal"), 0x808000},        {QStringLiteral("Gray"), 0x808080},
            {QStringLiteral("Silver"), 0xC0C0C0},      {QStringLiteral("Red"), 0x0000FF},
            {QStringLiteral("Lime"), 0x00FF00},        {QStringLiteral("Yellow"), 0x00FFFF},
            {QStringLiteral("Blue"), 0xFF0000},        {QStringLiteral("Fuchsia"), 0xFF00FF},
            {QStringLiteral("Aqua"), 0xFFFF00},        {QStringLiteral("White"), 0xFFFFFF},
            {QStringLiteral("Money Green"), 0xC0DCC0}, {QStringLiteral("Sky Blue"), 0xF0CAA6},
            {QStringLiteral("Cream"), 0xF0FBFF},       {QStringLiteral("Medium Gray"), 0xA4A0A0},
        };
        const char *system[] = {"Scroll Bar",
                                "Background",
                                "Active Caption",
                                "Inactive Caption",
                                "Menu",
                                "Window",
                                "Window Frame",
                                "Menu Text",
                                "Window Text",
                                "Caption Text",
                                "Active Border",
                                "Inactive Border",
                                "Application Workspace",
                                "Highlight",
                                "Highlight Text",
                                "Button Face",
                                "Button Shadow",
                                "Gray Text",
                                "Button Text",
                                "Inactive Caption Text",
                                "Button Highlight",
                                "3D Dark Shadow",
                                "3D Light",
                                "Info Text",
                                "Info Background",
                                nullptr,
                                "Hot Light",
                                "Gradient Active Caption",
                                "Gradient Inactive Caption",
                                "Menu Highlight",
                                "Menu Bar"};
        for (int i = 0; i < int(std::size(system)); ++i)
            if (system[i])
                l.append({QString::fromLatin1(system[i]), systemColor(i)});
        l.append({QStringLiteral("None"), clNone});
        return l;
    }();
    return list;
}

QString VariableColorName(TColor value)
{
    for (const VariableColor &c : VariableColorList())
        if (c.value == value)
            return c.name;
    return QStringLiteral("Custom");
}

} // namespace pw
