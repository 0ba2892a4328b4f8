/*
 * The constructor adds the bodies of the built-in families. find resolves a family and method name
 * into a Found, and run checks it and calls the family's body or the generic body. invoke either
 * rebuilds the arguments on every call or keeps a CallPlan in the call's cache slot, reusing the
 * parsed lines, the prepared operands and the Found until any key field changes. setBody and
 * setGenericBody bump m_generation, which makes every plan stale. The busy flag sends a nested run
 * of the same action past the plan so that its shared argument vector is not overwritten mid-call.
 */
#include "methods/methodcatalog.h"

#include "engine/actioncache_p.h"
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

// What the catalog keeps about one calling action between its runs: the
// method found and each argument line resolved, so that a loop calling a
// method looks nothing up again. It holds while the action's texts (by their
// buffers), the catalog's bodies and the variables' resolution are unchanged.
struct MethodCatalog::CallPlan
{
    QString method; // shallow copies of the action's texts
    QString text;
    int family = 0;
    bool web = false;
    bool hasInstance = false;
    TAppScriptType syntax = apstNone;
    const MethodCatalog *catalog = nullptr;
    // Compared with the catalog's m_generation, because found.body points into m_bodies.
    quint64 generation = 0;
    QStringList lines;
    int count = 0;
    // One entry per argument line, filled by PrepareOperand and used by ResolveOperand on each
    // run.
    std::vector<OperandCache> operands;
    // Reused between runs, with its entries overwritten in place.
    MethodArguments arguments;
    Found found;
    bool busy = false; // a call of the same action runs inside this one
};

MethodCatalog::Found MethodCatalog::find(int familyCode, const QString &methodName, bool web) const
{
    Found found;
    // When the method is unavailable, for example for this web setting, the Found is returned with
    // nothing else set and run does nothing.
    found.available = MethodAvailable(familyCode, methodName, web);
    if (!found.available)
        return found;
    const auto it = m_bodies.constFind({familyCode, methodName});
    found.generic =
        it == m_bodies.cend() && HasGenericMethods(familyCode) && IsGenericMethod(methodName);
    // This is an address inside m_bodies, and a QHash insert may move entries, which is why
    // setBody bumps m_generation.
    if (!found.generic && it != m_bodies.cend())
        found.body = &*it;
    found.objectRow = HasObjectRow(familyCode);
    found.required = RequiredEntries(familyCode, methodName);
    return found;
}

void MethodCatalog::run(Host &host, int familyCode, const QString &methodName, const Found &found,
                        MethodArguments &arguments, bool web) const
{
    if (!found.available)
        return;
    // For example, a generic method with no generic body installed is reported as an error instead
    // of running.
    if (found.generic ? !m_generic : !found.body) {
        RaiseActionError(host, QStringLiteral("The method \"%1\" of \"%2\" is not available yet.")
                                   .arg(methodName, MethodFamilyName(familyCode)));
        return;
    }
    // A family without an object row called on an instance (the application)
    // finds its arguments one entry further on.
    const bool shifted = arguments.hasInstance() && !found.objectRow;
    // Too few entries make the call return silently. For example, with required 2 and a shifted
    // call, at least 3 entries are needed.
    if (arguments.count() < found.required + (shifted ? 1 : 0))
        return;
    MethodContext context(host, arguments, methodName, web, found.objectRow);
    if (found.generic) {
        // A placed object of a page without windows has no control to refer to.
        const MethodTarget::Kind kind = arguments.target().kind();
        // The generic body runs only for a placed object, a menu item, or a context that has an
        // object.
        if (kind == MethodTarget::Kind::Object || kind == MethodTarget::Kind::MenuItem ||
            context.object())
            m_generic(context, familyCode);
        return;
    }
    (*found.body)(context);
}

void MethodCatalog::invoke(Host &host, const MethodCall &call)
{
    // Without a cache slot, or when the host forbids caching, the arguments are rebuilt from the
    // text on every call.
    if (!call.cache || !host.mayCacheInActions()) {
        MethodArguments arguments;
        StringToMethodVariables(arguments, host, call.argumentText, call.locals,
                                call.instance.identity(), call.hasInstance);
        arguments.setTarget(call.instance);
        Invoke(host, call.familyCode, call.methodName, arguments, call.web);
        return;
    }
    std::shared_ptr<CallPlan> plan = std::static_pointer_cast<CallPlan>(*call.cache);
    const TAppScriptType syntax = host.scriptType();
    // SameBuffer compares text buffers, so a text edited into a new buffer invalidates the plan
    // even if the method name matches.
    if (!plan || plan->catalog != this || plan->generation != m_generation ||
        !SameBuffer(plan->method, call.methodName) || !SameBuffer(plan->text, call.argumentText) ||
        plan->family != call.familyCode || plan->web != call.web ||
        plan->hasInstance != call.hasInstance || plan->syntax != syntax) {
        if (plan && plan->busy) {
            // The running call of this action keeps its plan.
            MethodCall plain = call;
            plain.cache = nullptr;
            invoke(host, plain);
            return;
        }
        plan = std::make_shared<CallPlan>();
        plan->method = call.methodName;
        plan->text = call.argumentText;
        plan->family = call.familyCode;
        plan->web = call.web;
        plan->hasInstance = call.hasInstance;
        plan->syntax = syntax;
        plan->catalog = this;
        plan->generation = m_generation;
        plan->lines = ArgumentLines(call.argumentText);
        // With more lines than MaxEntries the lines are dropped, so the call runs with no
        // arguments, or with the instance alone.
        if (plan->lines.size() > MethodArguments::MaxEntries)
            plan->lines.clear();
        plan->count = int(plan->lines.size());
        // An instance call with no argument text still needs one entry to hold the instance.
        if (plan->count < 1 && call.hasInstance)
            plan->count = 1;
        plan->operands.resize(std::size_t(plan->count));
        for (int k = 0; k < plan->count; ++k)
            PrepareOperand(plan->operands[std::size_t(k)], plan->lines.value(k), syntax);
        plan->found = find(call.familyCode, call.methodName, call.web);
        *call.cache = plan;
    } else if (plan->busy) {
        MethodCall plain = call;
        plain.cache = nullptr;
        invoke(host, plain);
        return;
    }
    MethodArguments &arguments = plan->arguments;
    // The vector is resized only when its shape changes.
    if (arguments.count() != plan->count || arguments.hasInstance() != call.hasInstance)
        arguments.resize(plan->count);
    for (int k = 0; k < plan->count; ++k) {
        // When hasInstance is set, entry 0 holds the instance identity instead of a line.
        if (k == 0 && call.hasInstance) {
            arguments.setInstance(call.instance.identity());
            continue;
        }
        const QString &line = plan->lines.at(k);
        // A line that resolves to a variable passes the variable itself. Any other line is passed
        // as its raw text.
        if (TVariable *v = ResolveOperand(plan->operands[std::size_t(k)], line, host, call.locals))
            arguments.setVariable(k, v);
        else
            arguments.setRaw(k, line);
    }
    arguments.setTarget(call.instance);
    plan->busy = true;
    run(host, call.familyCode, call.methodName, plan->found, arguments, call.web);
    plan->busy = false;
}

void MethodCatalog::Invoke(Host &host, int familyCode, const QString &methodName,
                           MethodArguments &arguments, bool web) const
{
    // Invoke looks the method up on every call and keeps no plan.
    run(host, familyCode, methodName, find(familyCode, methodName, web), arguments, web);
}

void MethodCatalog::setBody(int familyCode, const QString &methodName, Body body)
{
    m_bodies.insert({familyCode, methodName}, std::move(body));
    ++m_generation;
}

void MethodCatalog::setGenericBody(std::function<void(MethodContext &, int)> body)
{
    m_generic = std::move(body);
    ++m_generation;
}

bool MethodCatalog::hasBody(int familyCode, const QString &methodName) const
{
    if (m_bodies.contains({familyCode, methodName}))
        return true;
    // A generic method counts as having a body only once setGenericBody has installed one.
    return HasGenericMethods(familyCode) && IsGenericMethod(methodName) && bool(m_generic);
}

} // namespace pw
