#pragma once

#include "engine/testhost.h"
#include "methods/methodcatalog.h"

#include <QStringList>

#include <ostream>

// Readable failure output for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pw::test {

// Calls methods as the executor does: the argument text is the lines joined
// by CR LF; an object call passes its instance as entry 0.
struct MethodRun
{
    explicit MethodRun(const QString &declarations, TAppScriptType syntax = apstScript,
                       RunMode mode = RunMode::Desktop)
        : scopes(syntax, declarations, mode)
    {}

    void call(int family, const QString &method, const QStringList &lines = {})
    {
        run(family, method, lines, nullptr, false);
    }
    void callOn(void *instance, int family, const QString &method, const QStringList &lines = {})
    {
        run(family, method, QStringList{QStringLiteral("self")} + lines, instance, true);
    }
    QString value(const QString &name) { return scopes.describe(scopes[name]); }
    QStringList errors() const { return scopes.host.errors; }

    Scopes scopes;
    MethodCatalog catalog;

private:
    void run(int family, const QString &method, const QStringList &lines, void *instance,
             bool hasInstance)
    {
        MethodCall call;
        call.familyCode = family;
        call.methodName = method;
        call.argumentText = lines.join(QStringLiteral("\r\n"));
        call.instance = MethodTarget::reference(instance);
        call.hasInstance = hasInstance;
        call.locals = &scopes.locals;
        call.web = scopes.host.runMode() == RunMode::Web;
        catalog.invoke(scopes.host, call);
    }
};

} // namespace pw::test
