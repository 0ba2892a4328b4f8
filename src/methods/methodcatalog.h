#pragma once

#include "engine/methodcall.h"
#include "methods/arguments.h"

#include <QHash>
#include <QString>

#include <functional>
#include <utility>

namespace pw {

// The catalog as the executor and the web pages use it: builds the argument
// vector of a call and runs the named method. The bodies of the families that
// need no widget are built in; the layers that own widgets add theirs with
// setBody / setGenericBody when the program starts. A method the catalog
// lists but that has no body yet reports so through RaiseActionError.
class MethodCatalog : public MethodInvoker
{
public:
    using Body = std::function<void(MethodContext &)>;

    MethodCatalog();

    void invoke(Host &host, const MethodCall &call) override;

    // Runs a method on a vector built by StringToMethodVariables.
    void Invoke(Host &host, int familyCode, const QString &methodName, MethodArguments &arguments,
                bool web) const;

    // Adds or replaces the body of one method of a family.
    void setBody(int familyCode, const QString &methodName, Body body);
    // The one body of SetEnabled, GetEnabled, SetVisible and GetVisible; it
    // sees the method name and the family code through the context.
    void setGenericBody(std::function<void(MethodContext &, int familyCode)> body);
    bool hasBody(int familyCode, const QString &methodName) const;

private:
    QHash<std::pair<int, QString>, Body> m_bodies;
    std::function<void(MethodContext &, int)> m_generic;
};

} // namespace pw
