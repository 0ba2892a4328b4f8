#pragma once

#include "model/types.h"

#include <QList>
#include <QString>

namespace pw {

struct VariableColor
{
    QString name;
    TColor value;
};

// The colours a Color variable's value editor offers by name: the standard,
// extended and system colours, then "None". One table for the whole editor,
// so that another list of names can take its place in one spot.
const QList<VariableColor> &VariableColorList();
// The colour's name in that list; "Custom" for any other value.
QString VariableColorName(TColor value);

} // namespace pw
