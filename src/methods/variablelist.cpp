/*
 * Implements the variable-list store: owned TVariable records plus nested sub-lists, with a binary
 * stream and file format. Each value is written as a type byte then a payload chosen by type, and
 * readValue mirrors writeValue so a saved list reads back the same. SaveToStream and
 * LoadFromStream walk sub-lists recursively in one order: version, value count, values, sub-list
 * count, sub-lists. The file methods put VariableListFileMagic in front of that stream.
 */
#include "methods/variablelist.h"

#include "engine/variables.h"
#include "methods/objectregistry.h"
#include "platform/fileaccess.h"
#include "storage/streams.h"

#include <QFile>
#include <QSaveFile>

#include <new>

namespace pw {

namespace {

void copyValue(TVariable &target, const TVariable &source)
{
    // The name and ArrayValue are not copied; the reference part is left to CopyReference.
    target.VarType = source.VarType;
    target.IntValue = source.IntValue;
    target.FloatValue = source.FloatValue;
    target.StringValue = source.StringValue;
    CopyReference(target, source);
}

bool writeValue(OutStream &s, const TVariable &v)
{
    // Integer, color and boolean share a 32-bit payload, float and date-time a double; any other
    // type is the type byte alone.
    s.writeUInt8(quint8(v.VarType));
    switch (v.VarType) {
    case vtString:
        return s.writeString(v.StringValue);
    case vtInteger:
    case vtColor:
    case vtBoolean:
        return s.writeInt32(v.IntValue);
    case vtFloat:
    case vtDateTime:
        return s.writeDouble(v.FloatValue);
    default:
        return !s.failed();
    }
}

bool readValue(InStream &s, TVariable &v)
{
    quint8 type = 0;
    if (!s.readUInt8(type))
        return false;
    // A type byte beyond vtRaw is no known type; the stream is put in its failed state and the
    // value is left unassigned.
    if (type > vtRaw) {
        s.fail(0);
        return false;
    }
    v.VarType = TVariableType(type);
    switch (v.VarType) {
    case vtString:
        return s.readString(v.StringValue);
    case vtInteger:
    case vtColor:
    case vtBoolean:
        return s.readInt32(v.IntValue);
    case vtFloat:
    case vtDateTime:
        return s.readDouble(v.FloatValue);
    default:
        return true;
    }
}

} // namespace

TSubVariableList::TSubVariableList()
{
    RegisterMethodObject(this, MethodObjectKind::VariableList, this);
}

TSubVariableList::~TSubVariableList()
{
    // Leaves the registry first, then frees values and sub-lists; each sub-list's own destructor
    // unregisters it in turn.
    UnregisterMethodObject(this);
    Clear();
    ClearSubLists();
}

void TSubVariableList::Read(TVariable &target, int index) const
{
    // operator[] does no bounds check, so callers must pass 0 to count - 1.
    copyValue(target, Variables[std::size_t(index)]);
}

void TSubVariableList::Write(const TVariable &source, int index)
{
    TVariable &slot = Variables[std::size_t(index)];
    // copyValue does not touch ArrayValue, so the slot's old array elements are freed here first.
    DisposeElements(slot.ArrayValue);
    copyValue(slot, source);
}

int TSubVariableList::Add(const TVariable &source)
{
    copyValue(Variables.append(), source);
    return Variables.count() - 1;
}

void TSubVariableList::Delete(int index)
{
    // take throws std::out_of_range on a bad index; otherwise the removed record goes to
    // DisposeVariable.
    DisposeVariable(Variables.take(std::size_t(index)));
}

void TSubVariableList::Clear()
{
    DisposeElements(Variables);
}

TSubVariableList &TSubVariableList::AddSubList()
{
    return SubLists.append();
}

void TSubVariableList::DeleteSubList(int index)
{
    // The taken pointer is a temporary, so the sub-list is destroyed at once and unregisters
    // itself.
    SubLists.take(std::size_t(index));
}

void TSubVariableList::ClearSubLists()
{
    SubLists.clear();
}

bool TSubVariableList::SaveToStream(OutStream &s) const
{
    // The count writes are not checked one by one; failed() at the end catches them.
    s.writeInt32(0);
    s.writeInt32(Variables.count());
    for (const TVariable &v : Variables)
        if (!writeValue(s, v))
            return false;
    s.writeInt32(SubLists.count());
    for (const TSubVariableList &sub : SubLists)
        if (!sub.SaveToStream(s))
            return false;
    return !s.failed();
}

bool TSubVariableList::LoadFromStream(InStream &s)
{
    Clear();
    ClearSubLists();
    // When the guard built on the stream tests false, nothing is read and the list stays empty.
    const DepthGuard depth(s);
    if (!depth)
        return false;
    qint32 version = 0;
    qint32 count = 0;
    if (!s.readInt32(version) || !s.readRecordCount(count, 1))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        auto value = std::make_unique<TVariable>();
        if (!readValue(s, *value))
            return false; // the value not read is dropped
        Variables.append(std::move(value));
    }
    qint32 subCount = 0;
    if (!s.readRecordCount(subCount, 12))
        return false;
    for (qint32 i = 0; i < subCount; ++i)
        if (!AddSubList().LoadFromStream(s))
            return false;
    return true;
}

bool TSubVariableList::SaveToFile(const QString &fileName) const
{
    QByteArray bytes;
    OutStream s(&bytes);
    // The whole list is serialised to memory first, so a stream failure returns before the file is
    // opened.
    if (!s.writeUInt32(VariableListFileMagic) || !SaveToStream(s))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write discards the temporary file and leaves the target as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool TSubVariableList::LoadFromFile(const QString &fileName)
{
    QFile file;
    if (!platform::OpenFileForReading(file, fileName))
        return false;
    InStream s(&file);
    quint32 magic = 0;
    if (!s.readUInt32(magic) || magic != VariableListFileMagic)
        return false;
    TSubVariableList loaded;
    // An allocation failure while reading, such as from a very large count, becomes a false result
    // like any other read failure.
    try {
        if (!loaded.LoadFromStream(s))
            return false;
    } catch (const std::bad_alloc &) {
        return false;
    }
    Clear();
    ClearSubLists();
    // Records stay on the heap through the swap, so sub-lists keep the addresses they were
    // registered under; loaded, left with the emptied containers, unregisters itself at return.
    std::swap(Variables, loaded.Variables);
    std::swap(SubLists, loaded.SubLists);
    return true;
}

} // namespace pw
