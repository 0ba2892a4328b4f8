/*
 * Gives the records their behaviour: clearing and deep-copying variables, move-only action lists
 * whose locals live as elements of one array variable, lookups by name, and the ordered teardown
 * of an object and its widget. Every name lookup goes through SameName, so the script type decides
 * whether letter case counts.
 */
#include "model/records.h"

#include <QObject>

namespace pw {

// Leaves an empty vtNil value; VarName and Link are untouched.
void TVariable::clearValue()
{
    ArrayValue.clear();
    VarType = vtNil;
    IntValue = 0;
    FloatValue = 0.0;
    StringValue.clear();
    PointerValue = nullptr;
}

// Deep copy: array elements are cloned recursively. PointerValue is copied as a plain address,
// while the copy's Link is its own fresh one, so Self and Target are not carried over.
std::unique_ptr<TVariable> TVariable::clone() const
{
    auto copy = std::make_unique<TVariable>();
    copy->VarName = VarName;
    copy->VarType = VarType;
    copy->IntValue = IntValue;
    copy->FloatValue = FloatValue;
    copy->StringValue = StringValue;
    copy->PointerValue = PointerValue;
    for (const TVariable &element : ArrayValue)
        copy->ArrayValue.append(element.clone());
    return copy;
}

// The locals variable must read vtArray from the start; each path that empties or moves into a
// list sets it again.
TAuActions::TAuActions()
{
    Variables.VarType = vtArray;
}

TAuActions::~TAuActions()
{
    clear();
}

// Only the locals' elements move; Variables itself is rebuilt as vtArray, so its Link and other
// value fields start fresh.
TAuActions::TAuActions(TAuActions &&other) noexcept
    : StringParam(std::move(other.StringParam)), Actions(std::move(other.Actions))
{
    Variables.VarType = vtArray;
    Variables.ArrayValue = std::move(other.Variables.ArrayValue);
}

TAuActions &TAuActions::operator=(TAuActions &&other) noexcept
{
    // Self-move does nothing; otherwise the current locals and actions are freed before the
    // other's are taken.
    if (this != &other) {
        clear();
        StringParam = std::move(other.StringParam);
        Variables.ArrayValue = std::move(other.Variables.ArrayValue);
        Actions = std::move(other.Actions);
    }
    return *this;
}

void TAuActions::clear()
{
    // clearValue sets VarType to vtNil, so vtArray is restored right after to keep the list's
    // rule.
    Variables.clearValue();
    Variables.VarType = vtArray;
    Actions.clear();
}

// The first list in group order whose name matches wins; null when none does.
TAuActions *TAuActionsGroup::find(const QString &name, TAppScriptType scriptType)
{
    for (TAuActions &list : ActionsGroup)
        if (SameName(list.StringParam, name, scriptType))
            return &list;
    return nullptr;
}

TObjectProps::~TObjectProps() = default;

TAuObject::TAuObject() = default;

TAuObject::~TAuObject()
{
    // Children (and so their widgets) go first, then our own widget.
    Objects.clear();
    PopupMenu.clear();
    // QPointer reads null once the widget has been deleted elsewhere, so only a widget still alive
    // is deleted here.
    if (QObject *control = ObjectControl.data())
        delete control;
}

std::array<TAuActions *, 6> TAuObject::eventLists()
{
    return {&OnClickActions, &OnDblClickActions,  &OnEnterActions,
            &OnLeaveActions, &OnMouseDownActions, &OnMouseUpActions};
}

TAuObject *TAuObject::findChild(const QString &name, TAppScriptType scriptType)
{
    for (TAuObject &child : Objects)
        if (SameName(child.ObjectName, name, scriptType))
            return &child;
    return nullptr;
}

// The first child's whole subtree is searched before the second child is tested, so a deep match
// under an earlier child wins over a later direct child.
TAuObject *TAuObject::findDescendant(const QString &name, TAppScriptType scriptType)
{
    for (TAuObject &child : Objects) {
        if (SameName(child.ObjectName, name, scriptType))
            return &child;
        if (TAuObject *found = child.findDescendant(name, scriptType))
            return found;
    }
    return nullptr;
}

void TAutoRunProject::setDefaultWebAndLogin()
{
    ApplicationType = atNormal;
    WebSessionTimeout = 10;
    WebPort = 8888;
    UserName.clear();
    UserLabel = QStringLiteral("User name:");
    Password.clear();
    PasswordLabel = QStringLiteral("Password:");
    LoginErrorMessage = QStringLiteral("Invalid user name or password.");
    LoginTitle = QStringLiteral("Login:");
    LoginButtonCaption = QStringLiteral("Login");
    CancelButtonCaption = QStringLiteral("Cancel");
    TerminateMessage = QStringLiteral("Good bye.");
}

// -1 when no page matches; names are compared under the project's own script type.
int TAutoRunProject::pageIndex(const QString &formName) const
{
    for (int i = 0; i < Forms.count(); ++i)
        if (SameName(Forms[static_cast<std::size_t>(i)].FormName, formName, AppScriptType))
            return i;
    return -1;
}

bool SameName(const QString &a, const QString &b, TAppScriptType scriptType)
{
    return a.compare(b, scriptType == apstScript ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace pw
