/*
 * A process-wide map from each handed-out pointer to its kind, data and owner, guarded by one
 * mutex. Registering inserts or replaces an entry, the Unregister functions remove entries, and
 * the Find functions return the data only when the kind, and for the owned variant the owner,
 * match.
 */
#include "methods/objectregistry.h"

#include <QHash>

#include <mutex>

namespace pw {

namespace {

struct Registered
{
    MethodObjectKind kind;
    void *data;
    const void *owner;
};

// Web sessions run on threads of their own.
std::mutex g_mutex;

// Never destroyed: holders that live until the program ends (the desktop
// application, its pages) unregister from their destructors during exit.
QHash<const void *, Registered> &registry()
{
    static auto *objects = new QHash<const void *, Registered>;
    return *objects;
}

} // namespace

void RegisterMethodObject(const void *instance, MethodObjectKind kind, void *data,
                          const void *owner)
{
    if (!instance)
        return;
    const std::lock_guard lock(g_mutex);
    // insert replaces any earlier entry for the same pointer, so an address registered again takes
    // its new kind and data.
    registry().insert(instance, {kind, data, owner});
}

void UnregisterMethodObject(const void *instance)
{
    const std::lock_guard lock(g_mutex);
    registry().remove(instance);
}

void UnregisterMethodObjectsOf(const void *owner)
{
    if (!owner)
        return;
    const std::lock_guard lock(g_mutex);
    // Every entry with this owner is removed in one pass under the lock. A null owner is refused
    // so that all unowned entries are not removed at once.
    registry().removeIf([owner](const auto &entry) { return entry.value().owner == owner; });
}

void *FindOwnedMethodObject(const void *instance, MethodObjectKind kind, const void *owner)
{
    if (!instance)
        return nullptr;
    const std::lock_guard lock(g_mutex);
    const auto it = registry().constFind(instance);
    // A registered pointer of another kind or owner also gives null.
    return it != registry().cend() && it->kind == kind && it->owner == owner ? it->data : nullptr;
}

const void *MethodObjectOwner(const void *instance)
{
    const std::lock_guard lock(g_mutex);
    const auto it = registry().constFind(instance);
    // Null stands both for an unregistered pointer and for one registered without an owner.
    return it != registry().cend() ? it->owner : nullptr;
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
