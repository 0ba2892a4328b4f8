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
    Control,      // a placed object's control; data: its TAuControl (as ObjectState)
    Page,         // a page host; data: its ActionHost
    Font,         // a font object handed out by GetProperties; data: the font
    MenuItem,     // data: the TMenuItemData; owner: the page host
    StatusPanel,  // data: the TStatusPanelData; owner: the page host
    ListItem,     // an item of a list view; owner: the list view's control
    TreeNode,     // a node of a tree view; owner: the tree view's control
    DataSet,      // data: the data set object; owner: the page host
};

// The holder registers the pointer it hands out, with the data the methods
// work on and, where it matters, the object it belongs to (the list of an
// item, the page of a menu item). It unregisters it before either dies.
void RegisterMethodObject(const void *instance, MethodObjectKind kind, void *data,
                          const void *owner = nullptr);
void UnregisterMethodObject(const void *instance);
// Forgets everything registered with this owner: a page closing, a list or
// tree cleared.
void UnregisterMethodObjectsOf(const void *owner);
// The data registered for the pointer as that kind; null otherwise.
void *FindMethodObject(const void *instance, MethodObjectKind kind);
// As FindMethodObject, but only when the pointer was registered with that
// owner: the node of another tree is not this tree's node.
void *FindOwnedMethodObject(const void *instance, MethodObjectKind kind, const void *owner);
// The owner the pointer was registered with; null when unknown or unowned.
const void *MethodObjectOwner(const void *instance);

} // namespace pw
