#pragma once

#include "engine/host.h"
#include "model/records.h"

#include <QString>

#include <memory>

namespace pw {

class ActionHost;
class ObjectState;

// What an object method is called on. It is one kind at a time and a method
// body asks for the kind it works on, so that it never takes a menu item for
// a page or a control for a panel.
class MethodTarget
{
public:
    enum class Kind : quint8
    {
        None,
        Application,
        Page,
        Object, // a placed object, with its run-time state
        MenuItem,
        StatusPanel, // a status-bar panel (null past the bar's panels)
        Reference,   // an object a variable refers to (a variable list, a string list)
    };

    MethodTarget() = default;
    static MethodTarget application();
    static MethodTarget page(ActionHost &page);
    static MethodTarget object(TAuObject &object, ObjectState *state);
    static MethodTarget menuItem(TMenuItemData &item);
    static MethodTarget statusPanel(TStatusPanelData *panel);
    static MethodTarget reference(void *object);

    Kind kind() const { return m_kind; }
    // Null unless the target is of that kind.
    ActionHost *asPage() const;
    TAuObject *asObject() const;
    ObjectState *objectState() const;
    TMenuItemData *asMenuItem() const;
    TStatusPanelData *asStatusPanel() const;

    // What an object variable that holds the target refers to: an object's
    // control (null on a page without windows), the page host, the menu item
    // or panel record, the referenced object; null for the application.
    void *identity() const { return m_identity; }
    friend bool operator==(const MethodTarget &target, const void *identity)
    {
        return target.m_identity == identity;
    }

private:
    MethodTarget(Kind kind, void *record, void *identity)
        : m_kind(kind), m_record(record), m_identity(identity)
    {}
    void *recordOf(Kind kind) const { return m_kind == kind ? m_record : nullptr; }

    Kind m_kind = Kind::None;
    void *m_record = nullptr; // the record of m_kind
    ObjectState *m_state = nullptr;
    void *m_identity = nullptr;
};

// One call of an object method (ctCallObjectMethod) or of a system object's
// method (ctCallMethod), as the executor hands it to the method catalog.
struct MethodCall
{
    // The family: a TObjectType value for a placed object, or a negative code
    // for the application (-1), the page (-2), a menu item (-6), a status-bar
    // panel (-7) and the system objects (the action's OptionInt).
    int familyCode = 0;
    QString methodName;   // compared exactly, with case
    QString argumentText; // one argument per line (CR LF, CR or LF)
    // The target of object calls; none for system objects. hasInstance: the
    // arguments start with it.
    MethodTarget instance;
    bool hasInstance = false;
    // The running action list's locals, searched first when arguments name
    // variables; then the host's page and project variables.
    TVariable *locals = nullptr;
    bool web = false;
    // The calling action's slot for what the catalog keeps between its runs
    // (the method found, the arguments resolved); null: nothing is kept.
    std::shared_ptr<void> *cache = nullptr;
};

// The method catalog as the executor sees it. The methods layer implements
// it; the program wires one instance into the executor. Failures of argument
// text go to RaiseActionError on the host; nothing is returned.
class MethodInvoker
{
public:
    virtual ~MethodInvoker() = default;
    virtual void invoke(Host &host, const MethodCall &call) = 0;
};

} // namespace pw
