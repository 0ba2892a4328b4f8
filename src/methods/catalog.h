#pragma once

#include "model/types.h"

#include <QString>
#include <QStringList>

namespace pw {

// Family codes of the system objects; placed objects use their TObjectType.
enum MethodFamilyCode : int
{
    mfApp = -1,
    mfForm = -2,
    mfFont = -3,
    mfDialogs = -4,
    mfDateTime = -5,
    mfMenuItem = -6,
    mfStatusBarPanel = -7,
    mfString = -8,
    mfFileAndDir = -9,
    mfColor = -10,
    mfRandom = -11,
    mfStrings = -12,
    mfShell = -13,
    mfListItem = -14,
    mfTreeNode = -15,
    mfSystem = -16,
    mfRegistry = -17,
};

// No family of that name.
constexpr int NoMethodFamily = -10000;

// "App", "Form", ... for the system codes, the display name for object types,
// "Unknow" for anything else.
QString MethodFamilyName(int code);
// The first code from -1000 to 1000 whose name matches: exactly in prefixed
// syntax, ignoring letter case in script syntax; NoMethodFamily when none.
int MethodFamilyCode(const QString &name, TAppScriptType syntax);
// The system objects the action editor offers by name, in offering order.
QStringList SystemObjectNames(bool web);

// Whether the family has an object row (its entry 0 is the object).
bool HasObjectRow(int code);
// Whether the family answers SetEnabled, GetEnabled, SetVisible and GetVisible.
bool HasGenericMethods(int code);
bool IsGenericMethod(const QString &methodName);

// The family's method names in their fixed order, then the generic ones.
QStringList ListMethods(int code, bool web);
// The object row (if any), then the method's rows; a generic method's one
// row; a method the family does not know gives only the object row. Rows that
// depend on the project or machine are expanded for the given syntax.
QStringList DescribeArguments(int code, const QString &methodName, bool web, TAppScriptType syntax);

// Whether a method of that name exists for the family in that kind of project
// (generic ones included), and how many entries, object row included, a call
// needs before it does anything.
bool MethodAvailable(int code, const QString &methodName, bool web);
int RequiredEntries(int code, const QString &methodName);

} // namespace pw
