/*
 * Registers the variable-list script methods. onList wraps each body so it runs only when the
 * call's object is registered as a live VariableList. Index arguments go through readIndex, which
 * raises a script error for a value outside 0 to count - 1. Sub-lists are handed to scripts as
 * object values pointing into the parent list, which keeps owning them.
 */
#include "methods/catalog.h"
#include "methods/families_p.h"
#include "methods/objectregistry.h"
#include "methods/variablelist.h"
#include "platform/system.h"

namespace pw::families {

namespace {

TSubVariableList *listOf(MethodContext &c)
{
    return static_cast<TSubVariableList *>(
        FindMethodObject(c.object(), MethodObjectKind::VariableList));
}

// Reads an index at position i and checks it against count.
bool readIndex(MethodContext &c, int i, int count, qint32 &index)
{
    // An unreadable argument returns false without raising; only a readable but out-of-range index
    // raises.
    if (!c.readInteger(i, index))
        return false;
    if (index < 0 || index >= count) {
        c.raise(QStringLiteral("List index out of bounds (%1).").arg(index));
        return false;
    }
    return true;
}

using ListBody = void (*)(MethodContext &, TSubVariableList &);

MethodCatalog::Body onList(ListBody body)
{
    return [body](MethodContext &c) {
        if (TSubVariableList *list = listOf(c))
            body(c, *list);
    };
}

} // namespace

void addVariableListMethods(MethodCatalog &catalog)
{
    const auto add = [&](const char *name, ListBody body) {
        catalog.setBody(otVariableList, QString::fromLatin1(name), onList(body));
    };
    add("Read", [](MethodContext &c, TSubVariableList &list) {
        TVariable *target = c.variable(0);
        qint32 index = 0;
        if (!target || !readIndex(c, 1, list.GetCount(), index))
            return;
        // Read demands the type the target already has; Write below has no such check and replaces
        // the stored type.
        if (target->VarType != list.Variables[std::size_t(index)].VarType) {
            c.raise(QStringLiteral("Incompatible types."));
            return;
        }
        list.Read(*target, index);
    });
    add("Write", [](MethodContext &c, TSubVariableList &list) {
        const TVariable *source = c.variable(0);
        qint32 index = 0;
        if (source && readIndex(c, 1, list.GetCount(), index))
            list.Write(*source, index);
    });
    add("Add", [](MethodContext &c, TSubVariableList &list) {
        if (const TVariable *source = c.variable(0))
            c.writeInteger(1, list.Add(*source));
    });
    add("Delete", [](MethodContext &c, TSubVariableList &list) {
        qint32 index = 0;
        if (readIndex(c, 0, list.GetCount(), index))
            list.Delete(index);
    });
    add("Clear", [](MethodContext &, TSubVariableList &list) { list.Clear(); });
    add("GetCount",
        [](MethodContext &c, TSubVariableList &list) { c.writeInteger(0, list.GetCount()); });
    add("AddSubList",
        [](MethodContext &c, TSubVariableList &list) { c.writeObject(0, &list.AddSubList()); });
    add("DeleteSubList", [](MethodContext &c, TSubVariableList &list) {
        qint32 index = 0;
        if (readIndex(c, 0, list.GetSubCount(), index))
            list.DeleteSubList(index);
    });
    add("ClearSubLists", [](MethodContext &, TSubVariableList &list) { list.ClearSubLists(); });
    add("GetSubList", [](MethodContext &c, TSubVariableList &list) {
        qint32 index = 0;
        // The target variable at position 0 must exist before the index is read at all.
        if (c.variable(0) && readIndex(c, 1, list.GetSubCount(), index))
            c.writeObject(0, &list.GetSubList(index));
    });
    add("GetSubCount",
        [](MethodContext &c, TSubVariableList &list) { c.writeInteger(0, list.GetSubCount()); });
    add("SaveToFile", [](MethodContext &c, TSubVariableList &list) {
        QString fileName;
        // An unreadable name returns quietly; only a failed write raises.
        if (c.readString(0, fileName) && !list.SaveToFile(platform::FromStoredPath(fileName)))
            c.raise(QStringLiteral("Failed to write file."));
    });
    add("LoadFromFile", [](MethodContext &c, TSubVariableList &list) {
        QString fileName;
        if (c.readString(0, fileName) && !list.LoadFromFile(platform::FromStoredPath(fileName)))
            c.raise(QStringLiteral("Failed to read file."));
    });
}

} // namespace pw::families
