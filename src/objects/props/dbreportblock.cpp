/*
 * Turns fonts, pictures and action groups into the JSON that the Describer in dbreportblock_p.h
 * emits for those field types, and gives the Reader its invalid-data error code. A group becomes
 * an array of action lists. Each list becomes an object with its name, its local variable names
 * and its actions. Each action's Actions1 and Actions2 lists recurse back through the list
 * describer. Pictures are summarised rather than embedded.
 */
#include "objects/props/dbreportblock_p.h"

#include "platform/system.h"

namespace pw::blockio {

namespace {

// Declared ahead because jsonAction and jsonActions call each other for nested lists.
QJsonObject jsonActions(const TAuActions &list);

QJsonObject jsonAction(const TAuAction &a)
{
    QJsonObject o;
    // A known command type is shown by its value name; any other ordinal is kept as a plain
    // number, so unknown commands still appear.
    if (isValidCommandType(a.Command))
        o.insert(QLatin1String("Command"), QLatin1String(commandTypeInfo(a.Command).valueName));
    else
        o.insert(QLatin1String("Command"), static_cast<int>(a.Command));
    o.insert(QLatin1String("Param1"), a.Param1);
    o.insert(QLatin1String("Param2"), a.Param2);
    o.insert(QLatin1String("Param3"), a.Param3);
    o.insert(QLatin1String("OptionBool"), a.OptionBool);
    o.insert(QLatin1String("OptionInt"), a.OptionInt);
    // Picture and Font are tested before use and their keys are left out when unset.
    if (a.Picture)
        o.insert(QLatin1String("Picture"), jsonPicture(*a.Picture));
    if (a.Font)
        o.insert(QLatin1String("Font"), jsonFont(*a.Font));
    // Empty nested lists add no key, and the recursion stops at actions that have none.
    if (!a.Actions1.isEmpty())
        o.insert(QLatin1String("Actions1"), jsonActions(a.Actions1));
    if (!a.Actions2.isEmpty())
        o.insert(QLatin1String("Actions2"), jsonActions(a.Actions2));
    return o;
}

QJsonObject jsonActions(const TAuActions &list)
{
    QJsonArray actions;
    for (const TAuAction &a : list.Actions)
        actions.append(jsonAction(a));
    QJsonArray locals;
    // Only the names of the local variables are listed.
    for (const TVariable &v : list.Variables.ArrayValue)
        locals.append(v.VarName);
    QJsonObject o;
    o.insert(QLatin1String("Name"), list.StringParam);
    o.insert(QLatin1String("Variables"), locals);
    o.insert(QLatin1String("Actions"), actions);
    return o;
}

} // namespace

QJsonObject jsonFont(const TFont &f)
{
    QJsonObject o;
    o.insert(QLatin1String("Name"), f.Name);
    o.insert(QLatin1String("Color"), f.Color);
    o.insert(QLatin1String("Size"), f.Size);
    o.insert(QLatin1String("Charset"), f.Charset);
    o.insert(QLatin1String("Style"), f.Style);
    return o;
}

QJsonObject jsonPicture(const TPicture &p)
{
    QJsonObject o;
    o.insert(QLatin1String("class"), p.ClassName);
    // Only the byte count is given, never the picture data.
    o.insert(QLatin1String("bytes"), static_cast<qint64>(p.Data.size()));
    return o;
}

QJsonArray jsonGroup(const TAuActionsGroup &group)
{
    QJsonArray a;
    for (const TAuActions &list : group.ActionsGroup)
        a.append(jsonActions(list));
    return a;
}

// Reader::refuse hands this code to the stream's fail.
int Reader::invalidData()
{
    return platform::ErrorInvalidData();
}

} // namespace pw::blockio
