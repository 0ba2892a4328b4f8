/*
 * Answers questions about method families from the static catalog in catalog::families(): a
 * family's name and code, which methods it lists or accepts in a desktop or web project, how its
 * argument rows read, and how many entries a call must carry. Negative codes are system families
 * named from systemNames; codes from 0 up to ObjectTypeCount are placed object types. Lookups go
 * through catalog::findFamily and findMethod. A family with no catalog entry can still answer the
 * four generic methods when HasGenericMethods allows it. Argument rows are stored as raw text and
 * expanded on each request by expandRow for the project kind and script syntax.
 */
#include "methods/catalog.h"

#include "common/specialfolders.h"
#include "methods/catalogdata_p.h"
#include "methods/descriptor.h"

#include <array>

namespace pw {

namespace {

using catalog::FamilySpec;
using catalog::MethodSpec;

// Indexed by -code - 1, so the order must match the mf codes: mfApp (-1) is index 0 and mfRegistry
// (-17) is index 16. Reordering the names breaks the mapping in both MethodFamilyName and
// MethodFamilyCode.
constexpr std::array<const char *, 17> systemNames{
    "App",      "Form",       "Font",    "Dialogs", "DateTime", "MenuItem", "StatusBarPanel",
    "String",   "FileAndDir", "Color",   "Random",  "Strings",  "Shell",    "ListItem",
    "TreeNode", "System",     "Registry"};

// Built once on first call. ListMethods appends the names in this order: SetEnabled, GetEnabled,
// SetVisible, GetVisible.
const QStringList &genericNames()
{
    static const QStringList names{QStringLiteral("SetEnabled"), QStringLiteral("GetEnabled"),
                                   QStringLiteral("SetVisible"), QStringLiteral("GetVisible")};
    return names;
}

// True only for placed object types, 0 up to ObjectTypeCount - 1. Negative system codes and -1000
// are not object codes.
bool isObjectCode(int code)
{
    return code >= 0 && code < ObjectTypeCount;
}

// A flag set with neither DesktopOnly nor WebOnly is available in both kinds of project. Web
// projects hide DesktopOnly entries and desktop projects hide WebOnly ones.
bool availableIn(unsigned flags, bool web)
{
    if (web)
        return !(flags & catalog::DesktopOnly);
    return !(flags & catalog::WebOnly);
}

// Linear search by exact, case-sensitive name; the first match wins.
const MethodSpec *findMethod(const FamilySpec &family, const QString &name)
{
    for (const MethodSpec &m : family.methods)
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

// Web projects get only the first eight cursor names. Desktop projects get those eight plus
// fourteen more. The names are comma-joined without quotes and fill the %CURSORS% placeholder.
QString cursorNames(bool web)
{
    QString names = QStringLiteral("Default,Arrow,HandPoint,IBeam,Help,HourGlass,Cross,Size");
    if (!web)
        names += QStringLiteral(",UpArrow,Drag,MultiDrag,NoDrop,AppStart,No,HSplit,VSplit,"
                                "SizeNESW,SizeNS,SizeNWSE,SizeWE,None,SQLWait");
    return names;
}

// In script syntax each item is wrapped in double quotes, so open, print, explore becomes
// "open","print","explore". Any other syntax joins them bare as open,print,explore.
QString quotedList(const QStringList &items, TAppScriptType syntax)
{
    if (syntax != apstScript)
        return items.join(u',');
    QStringList quoted;
    for (const QString &item : items)
        quoted.append(u'"' + item + u'"');
    return quoted.join(u',');
}

// Keeps only the special folders that have a name and whose path on this machine is not empty, so
// the offered choices depend on where the code runs.
QString folderChoices(TAppScriptType syntax)
{
    QStringList names;
    for (int i = 0; i < SpecialFolderCount; ++i) {
        const auto folder = static_cast<TSpecialFolder>(i);
        const QString name = QString::fromLatin1(specialFolderInfo(folder).FolderName);
        if (!name.isEmpty() && !SpecialFolderPath(folder).isEmpty())
            names.append(name);
    }
    return quotedList(names, syntax);
}

// A row may hold a desktop variant and a web variant split by "||". For example,
// "bo:~~Default||:~d~~Default" gives "bo:~~Default" on desktop and ":~d~~Default" on the web.
// Placeholders are replaced only when the chosen text contains a '%'.
QString expandRow(const char *row, bool web, TAppScriptType syntax)
{
    QString text = QString::fromLatin1(row);
    const qsizetype alt = text.indexOf(QLatin1String("||"));
    if (alt >= 0)
        text = web ? text.mid(alt + 2) : text.left(alt);
    if (text.contains(u'%')) {
        text.replace(QLatin1String("%CURSORS%"), cursorNames(web));
        text.replace(
            QLatin1String("%SHELLOPS%"),
            quotedList({QStringLiteral("open"), QStringLiteral("print"), QStringLiteral("explore")},
                       syntax));
        // Checked on its own because folderChoices queries the path of every special folder, work
        // the other placeholders do not need.
        if (text.contains(QLatin1String("%FOLDERS%")))
            text.replace(QLatin1String("%FOLDERS%"), folderChoices(syntax));
    }
    return text;
}

// Web projects use webArgs only when the method defines some; otherwise both kinds of project read
// args.
const std::vector<const char *> &rowsFor(const MethodSpec &m, bool web)
{
    return web && !m.webArgs.empty() ? m.webArgs : m.args;
}

} // namespace

// For example, code -3 gives index 2, which is "Font". Any code that is neither a system code (-1
// to -17) nor an object code gets "Unknow".
QString MethodFamilyName(int code)
{
    if (code <= -1 && code >= -int(systemNames.size()))
        return QString::fromLatin1(systemNames[std::size_t(-code - 1)]);
    if (isObjectCode(code))
        return ObjectTypeStem(code); // a family is named after its type
    return QStringLiteral("Unknow");
}

int MethodFamilyCode(const QString &name, TAppScriptType syntax)
{
    const Qt::CaseSensitivity cs = syntax == apstScript ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Every code outside the named ones is called "Unknow"; -1000 comes first.
    if (name.compare(QLatin1String("Unknow"), cs) == 0)
        return -1000;
    // Codes are tried from -17 upward, so the system names are compared before the object type
    // stems, and the first match is returned.
    for (int code = -int(systemNames.size()); code < ObjectTypeCount; ++code)
        if (MethodFamilyName(code).compare(name, cs) == 0)
            return code;
    return NoMethodFamily;
}

// These are fixed lists, separate from systemNames. The web list offers six objects and the
// desktop list fourteen. The desktop list includes VariableList, which has no entry in
// systemNames.
QStringList SystemObjectNames(bool web)
{
    if (web)
        return {QStringLiteral("App"),   QStringLiteral("Dialogs"),  QStringLiteral("String"),
                QStringLiteral("Color"), QStringLiteral("DateTime"), QStringLiteral("Random")};
    return {QStringLiteral("App"),        QStringLiteral("Form"),        QStringLiteral("Dialogs"),
            QStringLiteral("FileAndDir"), QStringLiteral("String"),      QStringLiteral("Color"),
            QStringLiteral("DateTime"),   QStringLiteral("Random"),      QStringLiteral("Shell"),
            QStringLiteral("ListItem"),   QStringLiteral("TreeNode"),    QStringLiteral("System"),
            QStringLiteral("Registry"),   QStringLiteral("VariableList")};
}

// Placed objects always have an object row. A system family has one only when its catalog entry
// sets objectRow, as Form and TreeNode do and App does not.
bool HasObjectRow(int code)
{
    if (isObjectCode(code))
        return true;
    const FamilySpec *family = catalog::findFamily(code);
    return family && family->objectRow;
}

bool HasGenericMethods(int code)
{
    // MenuItem is the only system family with generic methods.
    if (code == mfMenuItem)
        return true;
    if (!isObjectCode(code))
        return false;
    // Sheets, markers and report parts are no widgets of the page.
    return objectTypeInfo(TObjectType(code)).kind == okControl;
}

bool IsGenericMethod(const QString &methodName)
{
    return genericNames().contains(methodName);
}

// A family that is unavailable in this kind of project returns an empty list before the generic
// names are added. Unlisted methods are skipped here but MethodAvailable and DescribeArguments
// still accept them. An object code with no catalog entry still gets the generic names when its
// kind is okControl.
QStringList ListMethods(int code, bool web)
{
    QStringList names;
    const FamilySpec *family = catalog::findFamily(code);
    if (family) {
        if (!availableIn(family->flags, web))
            return names;
        for (const MethodSpec &m : family->methods)
            if (availableIn(m.flags, web) && !(m.flags & catalog::Unlisted))
                names.append(QString::fromLatin1(m.name));
    }
    if (HasGenericMethods(code))
        names += genericNames();
    return names;
}

QStringList DescribeArguments(int code, const QString &methodName, bool web, TAppScriptType syntax)
{
    QStringList rows;
    const FamilySpec *family = catalog::findFamily(code);
    // An object code without its own objectRow gets a default "vor:~~" row that ends with the
    // family name.
    if (family && family->objectRow)
        rows.append(QString::fromLatin1(family->objectRow));
    else if (isObjectCode(code))
        rows.append(QStringLiteral("vor:~~") + MethodFamilyName(code));

    // A method in the family's own list wins over a generic one of the same name, so a family that
    // lists its own SetEnabled gets its own rows. Availability in the current kind of project is
    // not checked here.
    const MethodSpec *method = family ? findMethod(*family, methodName) : nullptr;
    if (method) {
        for (const char *row : rowsFor(*method, web))
            rows.append(expandRow(row, web, syntax));
    } else if (HasGenericMethods(code) && IsGenericMethod(methodName)) {
        // GetEnabled sets get to true and what to "Enabled", giving the row "vbor:~~Enabled".
        // SetVisible gives "bor:~~Visible".
        const bool get = methodName.startsWith(u'G');
        const QString what = methodName.mid(3);
        rows.append((get ? QStringLiteral("vbor:~~") : QStringLiteral("bor:~~")) + what);
    }
    return rows;
}

// A known family that is unavailable in this project answers false, even for generic names. A
// family method flagged for the other kind of project also answers false, with no fallback to the
// generic names.
bool MethodAvailable(int code, const QString &methodName, bool web)
{
    const FamilySpec *family = catalog::findFamily(code);
    if (family) {
        if (!availableIn(family->flags, web))
            return false;
        if (const MethodSpec *m = findMethod(*family, methodName))
            return availableIn(m->flags, web);
    }
    return HasGenericMethods(code) && IsGenericMethod(methodName);
}

int RequiredEntries(int code, const QString &methodName)
{
    const FamilySpec *family = catalog::findFamily(code);
    const int objectRows = HasObjectRow(code) ? 1 : 0;
    const MethodSpec *method = family ? findMethod(*family, methodName) : nullptr;
    // An unknown method needs 2 entries (object row plus flag) when its name is generic, and
    // otherwise only the object rows.
    if (!method)
        return IsGenericMethod(methodName) ? 2 : objectRows;
    // An explicit minEntries replaces the computed count; for example, Locate gives 5.
    if (method->minEntries > 0)
        return method->minEntries;
    int needed = objectRows;
    // The count runs up to the last required row, so optional rows before it count too: an object
    // row plus rows [required, optional, required] gives 1 + 3 = 4. The desktop args are read even
    // where webArgs differ.
    for (std::size_t i = 0; i < method->args.size(); ++i)
        if (ArgumentDescriptor::parse(QString::fromLatin1(method->args[i])).required)
            needed = objectRows + int(i) + 1;
    return needed;
}

} // namespace pw
