/*
 * Turns stored records into Qt JSON values. The functions call each other downward: a group
 * becomes an array of lists, a list its actions and locals, an action its fields plus nested
 * lists, and a variable its fields plus nested elements. Nesting of any depth is therefore walked
 * by recursion. Pictures are reduced to their class, size and hash.
 */
#include "objects/props/jsonform.h"

#include <QCryptographicHash>

namespace pw {

// Example: c = 255 gives "ff", padded to "000000ff", giving "0x000000FF". After the cast to
// quint32 there are at most eight hex digits, so the result is always ten characters.
QString JsonColor(TColor c)
{
    return QStringLiteral("0x") +
           QString::number(static_cast<quint32>(c), 16).rightJustified(8, u'0').toUpper();
}

QJsonObject JsonFont(const TFont &f)
{
    QJsonObject o;
    o[QStringLiteral("Name")] = f.Name;
    o[QStringLiteral("Color")] = JsonColor(f.Color);
    o[QStringLiteral("Size")] = f.Size;
    o[QStringLiteral("Charset")] = f.Charset;
    o[QStringLiteral("Style")] = f.Style;
    return o;
}

QJsonValue JsonPicture(const TPicture &p)
{
    // An empty picture becomes JSON null rather than an object, so readers must accept both.
    if (p.isEmpty())
        return QJsonValue::Null;
    QJsonObject o;
    o[QStringLiteral("class")] = p.ClassName;
    o[QStringLiteral("bytes")] = static_cast<qint64>(p.Data.size());
    // toHex gives lower-case digits, unlike JsonColor. The hash lets two dumps compare image data
    // without embedding the bytes.
    o[QStringLiteral("sha256")] =
        QString::fromLatin1(QCryptographicHash::hash(p.Data, QCryptographicHash::Sha256).toHex());
    return o;
}

QJsonObject JsonVariable(const TVariable &v)
{
    QJsonObject o{{QStringLiteral("VarName"), v.VarName},
                  {QStringLiteral("VarType"), v.VarType},
                  {QStringLiteral("IntValue"), v.IntValue},
                  {QStringLiteral("FloatValue"), v.FloatValue},
                  {QStringLiteral("StringValue"), v.StringValue}};
    // Written only when non-empty, recursing into each element.
    if (!v.ArrayValue.isEmpty())
        o[QStringLiteral("ArrayValue")] = JsonVariables(v.ArrayValue);
    return o;
}

QJsonArray JsonVariables(const OwnedList<TVariable> &variables)
{
    QJsonArray a;
    for (const TVariable &v : variables)
        a.append(JsonVariable(v));
    return a;
}

QJsonObject JsonAction(const TAuAction &a)
{
    // Command is always a string: the registered name for a valid code, otherwise the code in
    // decimal.
    QJsonObject o{
        {QStringLiteral("Command"), isValidCommandType(a.Command)
                                        ? QString::fromLatin1(commandTypeInfo(a.Command).valueName)
                                        : QString::number(a.Command)},
        {QStringLiteral("Param1"), a.Param1},
        {QStringLiteral("Param2"), a.Param2},
        {QStringLiteral("Param3"), a.Param3},
        {QStringLiteral("OptionBool"), a.OptionBool},
        {QStringLiteral("OptionInt"), a.OptionInt}};
    if (a.Picture)
        o[QStringLiteral("Picture")] = JsonPicture(*a.Picture);
    if (a.Font)
        o[QStringLiteral("Font")] = JsonFont(*a.Font);
    // A nested list appears when it has actions or a name, and it is always written in full,
    // whatever detail the top-level caller chose.
    if (!a.Actions1.isEmpty() || !a.Actions1.StringParam.isEmpty())
        o[QStringLiteral("Actions1")] = JsonActions(a.Actions1, JsonDetail::Full);
    if (!a.Actions2.isEmpty() || !a.Actions2.StringParam.isEmpty())
        o[QStringLiteral("Actions2")] = JsonActions(a.Actions2, JsonDetail::Full);
    return o;
}

QJsonObject JsonActions(const TAuActions &list, JsonDetail detail)
{
    QJsonObject o;
    o[QStringLiteral("Name")] = list.StringParam;
    // Summary keeps the same keys but puts counts where Full puts arrays, so a reader must check
    // the value type.
    if (detail == JsonDetail::Summary) {
        o[QStringLiteral("Actions")] = list.Actions.count();
        o[QStringLiteral("Locals")] = list.Variables.ArrayValue.count();
        return o;
    }
    QJsonArray actions;
    for (const TAuAction &a : list.Actions)
        actions.append(JsonAction(a));
    o[QStringLiteral("Actions")] = actions;
    o[QStringLiteral("Locals")] = JsonVariables(list.Variables.ArrayValue);
    return o;
}

QJsonArray JsonActionsGroup(const TAuActionsGroup &group, JsonDetail detail)
{
    QJsonArray lists;
    for (const TAuActions &list : group.ActionsGroup)
        lists.append(JsonActions(list, detail));
    return lists;
}

} // namespace pw
