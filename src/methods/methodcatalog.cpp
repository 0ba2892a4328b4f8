#include "methods/methodcatalog.h"

#include "methods/catalog.h"
#include "methods/families_p.h"

namespace pw {

MethodCatalog::MethodCatalog()
{
    families::addStringMethods(*this);
    families::addDateTimeMethods(*this);
    families::addColorRandomMethods(*this);
    families::addFileMethods(*this);
    families::addRegistryMethods(*this);
    families::addSystemMethods(*this);
    families::addVariableListMethods(*this);
    families::addPageMethods(*this);
    families::addShellMethods(*this);
}

void MethodCatalog::invoke(Host &host, const MethodCall &call)
{
    MethodArguments arguments;
    StringToMethodVariables(arguments, host, call.argumentText, call.locals,
                            call.instance.identity(), call.hasInstance);
    arguments.setTarget(call.instance);
    Invoke(host, call.familyCode, call.methodName, arguments, call.web);
}

void MethodCatalog::Invoke(Host &host, int familyCode, const QString &methodName,
                           MethodArguments &arguments, bool web) const
{
    if (!MethodAvailable(familyCode, methodName, web))
        return;
    const auto it = m_bodies.constFind({familyCode, methodName});
    const bool generic =
        it == m_bodies.cend() && HasGenericMethods(familyCode) && IsGenericMethod(methodName);
    if (generic ? !m_generic : it == m_bodies.cend()) {
        RaiseActionError(host, QStringLiteral("The method \"%1\" of \"%2\" is not available yet.")
                                   .arg(methodName, MethodFamilyName(familyCode)));
        return;
    }
    // A family without an object row called on an instance (the application)
    // finds its arguments one entry further on.
    const bool shifted = arguments.hasInstance() && !HasObjectRow(familyCode);
    if (arguments.count() < RequiredEntries(familyCode, methodName) + (shifted ? 1 : 0))
        return;
    MethodContext context(host, arguments, methodName, web, HasObjectRow(familyCode));
    if (generic) {
        // A placed object of a page without windows has no control to refer to.
        const MethodTarget::Kind kind = arguments.target().kind();
        if (kind == MethodTarget::Kind::Object || kind == MethodTarget::Kind::MenuItem ||
            context.object())
            m_generic(context, familyCode);
        return;
    }
    (*it)(context);
}

void MethodCatalog::setBody(int familyCode, const QString &methodName, Body body)
{
    m_bodies.insert({familyCode, methodName}, std::move(body));
}

void MethodCatalog::setGenericBody(std::function<void(MethodContext &, int)> body)
{
    m_generic = std::move(body);
}

bool MethodCatalog::hasBody(int familyCode, const QString &methodName) const
{
    if (m_bodies.contains({familyCode, methodName}))
        return true;
    return HasGenericMethods(familyCode) && IsGenericMethod(methodName) && bool(m_generic);
}

} // namespace pw
