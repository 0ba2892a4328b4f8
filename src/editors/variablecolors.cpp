#include "editors/variablecolors.h"

#include "common/namedcolors.h"

namespace pw {

// The designer's one table of named colours, in its order, then "None".
const QList<VariableColor> &VariableColorList()
{
    static const QList<VariableColor> list = [] {
        QList<VariableColor> l;
        for (const auto &table : {StandardColors(), ExtendedColors(), SystemColors()})
            for (const NamedColor &c : table)
                l.append({QString::fromLatin1(c.name), c.color});
        l.append({QStringLiteral("None"), clNone});
        return l;
    }();
    return list;
}

QString VariableColorName(TColor value)
{
    return ColorName(value);
}

} // namespace pw
