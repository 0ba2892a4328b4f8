#pragma once

namespace pw {

// Object values travel as bare pointers (a vtPointer's PointerValue). Before a
// method uses one as a particular kind of object, it looks the pointer up
// here: only pointers registered as that kind, and still alive, are used, so a
// stale or foreign pointer makes the call do nothing instead of crashing.
enum class MethodObjectKind
{
    VariableList, // data: the TSubVariableList
    StringList,   // data: a QStringList
};

// The holder registers the pointer it hands out, with the data the methods
// work on, and unregisters it before either dies.
void RegisterMethodObject(const void *instance, MethodObjectKind kind, void *data);
void UnregisterMethodObject(const void *instance);
// The data registered for the pointer as that kind; null otherwise.
void *FindMethodObject(const void *instance, MethodObjectKind kind);

} // namespace pw
