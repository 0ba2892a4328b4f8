#pragma once

#include "engine/host.h"
#include "model/records.h"

#include <QString>

namespace pw {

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
    // The target for object calls: the live widget, page, menu item or panel,
    // whatever the host uses to stand for it; null for system objects.
    void *instance = nullptr;
    bool hasInstance = false;
    // The running action list's locals, searched first when arguments name
    // variables; then the host's page and project variables.
    TVariable *locals = nullptr;
    bool web = false;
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
