#pragma once

#include "model/ownedlist.h"
#include "model/records.h"

#include <QString>

namespace pw {

class InStream;
class OutStream;

// Variable-list file: this magic, then one variable-list stream.
constexpr quint32 VariableListFileMagic = 0x14705D4A;

// The store behind a variable list object: nameless values and nested
// sub-lists. A live list is registered as a VariableList method object under
// its own address, so that object variables holding it can be used safely.
class TSubVariableList
{
public:
    TSubVariableList();
    ~TSubVariableList();
    TSubVariableList(const TSubVariableList &) = delete;
    TSubVariableList &operator=(const TSubVariableList &) = delete;

    OwnedList<TVariable> Variables;
    OwnedList<TSubVariableList> SubLists;

    int GetCount() const { return Variables.count(); }
    int GetSubCount() const { return SubLists.count(); }
    // Copies type and value (not name, not array elements) of the value at index.
    void Read(TVariable &target, int index) const;
    void Write(const TVariable &source, int index);
    int Add(const TVariable &source);
    void Delete(int index);
    void Clear();
    TSubVariableList &AddSubList();
    void DeleteSubList(int index);
    void ClearSubLists();
    TSubVariableList &GetSubList(int index) { return SubLists[std::size_t(index)]; }

    // Stream version 0 written; any version read.
    bool SaveToStream(OutStream &s) const;
    // Frees everything, then reads; a failed read keeps what was read so far.
    bool LoadFromStream(InStream &s);
    // Written through a temporary file that replaces the target.
    bool SaveToFile(const QString &fileName) const;
    // Leaves the list unchanged unless the whole file reads.
    bool LoadFromFile(const QString &fileName);
};

} // namespace pw
