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
    // A method as found for a call: whether it runs here, its body, how many
    // entries it needs.
    struct Found
    {
        bool available = false;
        bool generic = false;       // the generic body runs it
        const Body *body = nullptr; // the family's own body; null for none
        int required = 0;
        bool objectRow = false;
    };
    // What the catalog keeps about one calling action between its runs.
    struct CallPlan;
    Found find(int familyCode, const QString &methodName, bool web) const;
    void run(Host &host, int familyCode, const QString &methodName, const Found &found,
             MethodArguments &arguments, bool web) const;

    QHash<std::pair<int, QString>, Body> m_bodies;
    std::function<void(MethodContext &, int)> m_generic;
    // Changes with every body added: a found body's address then no longer holds.
    quint64 m_generation = 0;
};

} // namespace pw
