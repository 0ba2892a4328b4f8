/*
 * Turns the compact declaration text into TVariable records spread over three lists: the event's
 * locals, the host's page variables and its project variables. It also renders variables back as
 * text so tests can compare them. The constructor works in two passes. It first creates every
 * variable and registers it under a unique key, then resolves the object references, so a
 * reference may name a variable declared after it. describe formats one variable. snapshot joins
 * the descriptions in declaration order.
 */
#include "engine/testhost.h"

#include "engine/variables.h"

namespace pw::test {

Scopes::Scopes(TAppScriptType syntax, const QString &declarations, RunMode mode)
    : host(syntax, mode)
{
    // The locals record is an array whose ArrayValue holds the declared locals.
    locals.VarType = vtArray;
    QList<QPair<TVariable *, QString>> references;
    // Empty items between separators are dropped, and each item is trimmed, so "a:i=1 ; ; b:s"
    // gives two variables. Trimming comes before the "P " and "G " checks.
    for (QString item : declarations.split(u';', Qt::SkipEmptyParts)) {
        item = item.trimmed();
        OwnedList<TVariable> *list = &locals.ArrayValue;
        if (item.startsWith(QLatin1String("P "))) {
            list = &host.page;
            item = item.mid(2);
        } else if (item.startsWith(QLatin1String("G "))) {
            list = &host.project;
            item = item.mid(2);
        }
        // For "P x:i=5", once the prefix is cut, colon is 1 and equals is 3. That gives name "x",
        // type 'i' and value "5". With no '=' the value is empty, which converts to 0 below.
        const qsizetype colon = item.indexOf(u':');
        const qsizetype equals = item.indexOf(u'=');
        const QString name = item.left(colon);
        const QChar type = item.at(colon + 1);
        const QString value = equals < 0 ? QString() : item.mid(equals + 1);
        TVariable &v = list->append();
        v.VarName = name;
        switch (type.unicode()) {
        case 's':
            v.VarType = vtString;
            v.StringValue = value;
            break;
        case 'i':
            v.VarType = vtInteger;
            // QString::toInt gives 0 for text that is not a number.
            v.IntValue = value.toInt();
            break;
        case 'c':
            v.VarType = vtColor;
            v.IntValue = value.toInt();
            break;
        case 'f':
            v.VarType = vtFloat;
            v.FloatValue = value.toDouble();
            break;
        case 'd':
            v.VarType = vtDateTime;
            v.FloatValue = value.toDouble();
            break;
        case 'b':
            v.VarType = vtBoolean;
            v.IntValue = value.toInt();
            break;
        case 'o':
            v.VarType = vtPointer;
            // The target may not be declared yet, so the link is made only after every item has
            // been read.
            references.append({&v, value});
            break;
        case 'a':
            v.VarType = vtArray;
            // "a:a=3" gives an array of three default elements.
            for (int k = 0; k < value.toInt(); ++k)
                v.ArrayValue.append();
            break;
        case 'r':
            v.VarType = vtRaw;
            v.StringValue = value;
            break;
        // 'n' and any unknown letter both give a nil variable.
        default:
            v.VarType = vtNil;
            break;
        }
        // A repeated name gets one apostrophe per earlier use in the key: the second "x" is keyed
        // "x'", the third "x''". Every declaration stays reachable through operator[] and
        // snapshot, while VarName stays "x".
        QString key = name;
        while (byName.contains(key))
            key += u'\'';
        byName.insert(key, &v);
        m_order.append(key);
    }
    // "nil" and an empty value leave the pointer without a target.
    for (const auto &[pointer, target] : references)
        if (target != QLatin1String("nil") && !target.isEmpty())
            SetVariableReference(*pointer, byName.value(target));
}

// Gives "name/" followed by a type letter and the value: integer x=5 becomes "x/i:5". Floats and
// dates use up to 15 significant digits, so 0.5 prints as "0.5". Pointers fall out of the switch
// and are described by their target.
QString Scopes::describe(const TVariable &v) const
{
    QString d = v.VarName + u'/';
    switch (v.VarType) {
    case vtNil:
        return d + QStringLiteral("n");
    case vtString:
        return d + QStringLiteral("s:") + v.StringValue;
    case vtInteger:
        return d + QStringLiteral("i:%1").arg(v.IntValue);
    case vtColor:
        return d + QStringLiteral("c:%1").arg(v.IntValue);
    case vtFloat:
        return d + QStringLiteral("f:%1").arg(v.FloatValue, 0, 'g', 15);
    case vtDateTime:
        return d + QStringLiteral("d:%1").arg(v.FloatValue, 0, 'g', 15);
    case vtBoolean:
        return d + QStringLiteral("b:%1").arg(v.IntValue);
    case vtArray:
        return d + QStringLiteral("a:%1").arg(v.ArrayValue.count());
    case vtRaw:
        return d + QStringLiteral("r:") + v.StringValue;
    case vtPointer:
        break;
    }
    // A pointer target is named either as a declared variable ("o:->key") or as an element of a
    // declared variable's array ("o:->a[2]"). Keys are tried in QMap's sorted order, and only one
    // level of elements is searched. Anything else gives "o:->?".
    const TVariable *target = ReferencedVariable(v);
    if (!target)
        return d + QStringLiteral("o:nil");
    for (auto it = byName.begin(); it != byName.end(); ++it) {
        if (it.value() == target)
            return d + QStringLiteral("o:->") + it.key();
        const int index = it.value()->ArrayValue.indexOf(target);
        if (index >= 0)
            return d + QStringLiteral("o:->%1[%2]").arg(it.key()).arg(index);
    }
    return d + QStringLiteral("o:->?");
}

QString Scopes::snapshot() const
{
    QStringList parts;
    // Uses the declared key, not the current VarName, so a renamed variable is still listed in its
    // original place. For example "x=y/i:5" shows that x was renamed to y.
    for (const QString &key : m_order)
        parts.append(key + u'=' + describe(*byName.value(key)));
    return parts.join(QStringLiteral(", "));
}

} // namespace pw::test
