#include "methods/objectregistry.h"

#include <QHash>

#include <mutex>

namespace pw {

namespace {

struct Registered
{
    MethodObjectKind kind;
    void *data;
};

// Web sessions run on threads of their own.
std::mutex g_mutex;

QHash<const void *, Registered> &registry()
{
    static QHash<const void *, Registered> objects;
    return objects;
}

} // namespace

void RegisterMethodObject(const void *instance, MethodObjectKind kind, void *data)
{
    if (!instance)
        return;
    const std::lock_guard lock(g_mutex);
    registry().insert(instance, {kind, data});
}

void UnregisterMethodObject(const void *instance)
{
    const std::lock_guard lock(g_mutex);
    registry().remove(instance);
}

void *FindMethodObject(const void *instance, MethodObjectKind kind)
{
    if (!instance)
        return nullptr;
    const std::lock_guard lock(g_mutex);
    const auto it = registry().constFind(instance);
    return it != registry().cend() && it->kind == kind ? it->data : nullptr;
}

} // namespace pw
