#pragma once

#include "model/records.h"
#include "objects/props/jsonform.h"
#include "objects/props/reportmeasure.h"
#include "storage/streams.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <span>
#include <type_traits>

namespace pw {

// Property metadata: every stored property of every object type is declared
// once, as one row of its type's table, in stored order. The block reader and
// writer, the JSON description, the property grid and the web run time all
// walk the same rows, so a property added to a table is stored, dumped and
// edited without further code.

// How a property is stored and edited. The member type behind each kind is
// fixed (checked when the table is compiled).
enum class PropKind : quint8
{
    Bool,       // bool, one byte
    Byte,       // quint8
    Enum,       // quint8 (or a one-byte enum), with value names
    Enum32,     // qint32 with value names starting at EnumNames::first
    Set8,       // quint8 bit set, bit i named names[i]
    Set16,      // quint16 bit set
    UInt16,     // quint16
    Int16,      // qint16
    Int32,      // qint32
    Color,      // TColor
    Double,     // double
    DateTime,   // double: days since 1899-12-30
    String,     // QString
    Lines,      // QStringList, stored as one CR LF text
    Font,       // TFont
    Picture,    // TPicture
    Group,      // TAuActionsGroup (named action lists)
    RichText,   // QByteArray: the RTF bytes as stored, counted by an int32
    Reserved,   // no member: written as a zero byte, read and ignored
    Record,     // a nested struct described by a RecordInfo
    RecordList, // QList of such structs, counted by an int32
    Custom,     // a member with its own codec (item trees, images)
    Extended,   // TExtended: ten bytes kept as stored
    Fixed,      // no member: a constant text written, read and ignored
};

const char *KindName(PropKind kind);

// What a property means to the layers that show and change objects without
// knowing their classes: the property grid, undo commands, the web run time
// and the object settings of the executor. At most one row of a type (its
// block and the records nested in it, not lists) has a given role.
enum class PropRole : quint8
{
    None,
    Caption,    // QString: the text the object shows as its title or label
    Text,       // QString: the text the user edits or the object prints
    Lines,      // QStringList: the lines of a memo or text (a String row: joined by CR LF)
    RichText,   // QByteArray: the RTF
    Font,       // TFont
    FontColor,  // TColor: the colour of the Font row; no row of its own
    Background, // TColor: the fill of the object
    Items,      // QStringList: the choices of a list
    ItemIndex,  // int: the chosen item, -1 for none
    Checked,    // bool
    Picture,    // TPicture
    Position,   // int: the value of a range control
    DateTime,   // double: days since 1899-12-30
    DataSet,    // QString: the data-set object the object reads
    DataField,  // QString: the field of that data set
    ReadOnly,   // bool
    Events,     // the object's custom event lists (through PropertyAddress)
};

const char *RoleName(PropRole role);

struct EnumNames
{
    const char *const *names = nullptr;
    int count = 0;
    int first = 0; // the value of names[0]
};

template <std::size_t N> constexpr EnumNames Names(const char *const (&names)[N], int first = 0)
{
    return {names, static_cast<int>(N), first};
}

struct RecordInfo;

// Type-erased access to a QList<T> member of kind RecordList.
struct ListOps
{
    int (*count)(const void *list);
    void *(*at)(void *list, int index);
    void *(*append)(void *list);
    void (*clear)(void *list);
    QJsonArray (*fields)(const RecordInfo &record); // metadata of a new element
};

// A member whose encoding is not a plain sequence of properties. The place
// codes are those of the enclosing block, for its counts.
struct CustomCodec
{
    bool (*save)(OutStream &s, const void *member, int saveCode);
    bool (*load)(InStream &s, void *member, int loadCode);
    QJsonValue (*describe)(const void *member);
};

struct PropertyInfo
{
    enum Flag : quint8
    {
        Repeated = 1, // a second stored copy of a property listed before it
    };

    const char *name = nullptr;
    PropKind kind = PropKind::Int32;
    const char *group = nullptr;
    qint32 since = 0;                    // the block version that added it
    void *(*ref)(void *owner) = nullptr; // the member inside its owner
    EnumNames names{};
    const RecordInfo *record = nullptr; // Record, RecordList
    const ListOps *list = nullptr;      // RecordList
    const CustomCodec *custom = nullptr;
    const char *text = nullptr; // Fixed: the constant written
    quint8 flags = 0;
    quint8 minItem = 1; // RecordList: the smallest stored element, to bound counts
    PropRole role = PropRole::None;

    bool isRepeated() const { return flags & Repeated; }
};

// A block or a nested record: its version word and its place codes.
struct RecordInfo
{
    static constexpr qint32 NoVersion = -1;

    const char *name = nullptr;
    qint32 version = 0; // written; readers accept 0..version
    int saveCode = 0;
    int loadCode = 0;
    std::span<const PropertyInfo> props;
};

// One object type: its class, its block and its values at creation.
struct TypeInfo
{
    TObjectType type;
    const char *className;
    RecordInfo block;
    std::unique_ptr<TObjectProps> (*create)();
    // Brings a block read from an older version up to date; null for none.
    void (*loaded)(TObjectProps &props) = nullptr;
};

// The plain data class of one object type.
template <TObjectType T> class TypedProps : public TObjectProps
{
public:
    static constexpr TObjectType Type = T;
    TObjectType objectType() const override { return T; }
};

template <class P> std::unique_ptr<TObjectProps> MakeProps()
{
    return std::make_unique<P>();
}

// Named action lists made with a new object (its custom events).
TAuActionsGroup NamedLists(std::initializer_list<const char *> names);

// Generic block and record codecs over a table. owner is the struct the
// table's rows point into (for a type's block, the TObjectProps). A record
// without a version word and without place codes of its own reports failures
// with the codes of the record it is stored in.
bool SaveRecord(OutStream &s, const RecordInfo &record, const void *owner);
bool LoadRecord(InStream &s, const RecordInfo &record, void *owner);
QJsonObject DescribeRecord(const RecordInfo &record, const void *owner,
                           JsonDetail detail = JsonDetail::Summary);
QJsonValue DescribeProperty(const PropertyInfo &prop, const void *owner,
                            JsonDetail detail = JsonDetail::Summary);

// The metadata of a record's properties for editors: name, kind, group, role,
// version, value names, and the value at creation taken from `defaults`.
QJsonArray DescribeMetadata(const RecordInfo &record, const void *defaults);

// The member behind a row, for editors; its C++ type is the one of the row's
// kind (see PropKind). Null for a reserved byte or a fixed text.
void *PropertyAddress(const PropertyInfo &prop, void *owner);

// A row's value as a QVariant: bool, int (bytes, enumerations, sets, whole
// numbers, colours), double (dates, measures), QString, QStringList,
// QByteArray, TFont or TPicture. Invalid for action lists, records, lists and
// custom members, which editors reach through PropertyAddress. Not for the
// stream path: blocks are read and written without it.
QVariant PropertyValue(const PropertyInfo &prop, const void *owner);
// Sets a row from a QVariant of its type or one that converts to it (a value
// name for an enumeration, lines for a text); false, the member unchanged,
// for a value that does not fit.
bool SetPropertyValue(const PropertyInfo &prop, void *owner, const QVariant &value);

// The row of a record with the role, looked for in the record and in the
// records nested in it (not in lists). FontColor finds the Font row. With an
// owner, *member is set to the struct the row points into.
const PropertyInfo *FindRole(const RecordInfo &record, PropRole role, void *owner = nullptr,
                             void **member = nullptr);
// The value of the role in a record, and setting it; FontColor reads and
// changes the colour of the font.
QVariant RoleValue(const RecordInfo &record, const void *owner, PropRole role);
bool SetRoleValue(const RecordInfo &record, void *owner, PropRole role, const QVariant &value);

namespace propinfo {

template <class> struct Member;
template <class C, class T> struct Member<T C::*>
{
    using Class = C;
    using Type = T;
};

template <class C> C &ownerOf(void *owner)
{
    if constexpr (std::is_base_of_v<TObjectProps, C>)
        return static_cast<C &>(*static_cast<TObjectProps *>(owner));
    else
        return *static_cast<C *>(owner);
}

template <auto M> void *memberRef(void *owner)
{
    using C = typename Member<decltype(M)>::Class;
    return &(ownerOf<C>(owner).*M);
}

template <class T> int listCount(const void *l)
{
    return static_cast<int>(static_cast<const QList<T> *>(l)->size());
}
template <class T> void *listAt(void *l, int i)
{
    return &(*static_cast<QList<T> *>(l))[i];
}
template <class T> void *listAppend(void *l)
{
    return &static_cast<QList<T> *>(l)->emplace_back();
}
template <class T> void listClear(void *l)
{
    static_cast<QList<T> *>(l)->clear();
}
template <class T> QJsonArray listFields(const RecordInfo &record)
{
    const T element{};
    return DescribeMetadata(record, &element);
}
template <class T>
constexpr ListOps listOps = {&listCount<T>, &listAt<T>, &listAppend<T>, &listClear<T>,
                             &listFields<T>};

template <class T> constexpr PropKind plainKind()
{
    if constexpr (std::is_same_v<T, bool>)
        return PropKind::Bool;
    else if constexpr (std::is_same_v<T, quint8>)
        return PropKind::Byte;
    else if constexpr (std::is_same_v<T, quint16>)
        return PropKind::UInt16;
    else if constexpr (std::is_same_v<T, qint16>)
        return PropKind::Int16;
    else if constexpr (std::is_same_v<T, qint32>)
        return PropKind::Int32;
    else if constexpr (std::is_same_v<T, double>)
        return PropKind::Double;
    else if constexpr (std::is_same_v<T, QString>)
        return PropKind::String;
    else if constexpr (std::is_same_v<T, QStringList>)
        return PropKind::Lines;
    else if constexpr (std::is_same_v<T, TFont>)
        return PropKind::Font;
    else if constexpr (std::is_same_v<T, TPicture>)
        return PropKind::Picture;
    else if constexpr (std::is_same_v<T, TAuActionsGroup>)
        return PropKind::Group;
    else if constexpr (std::is_same_v<T, QByteArray>)
        return PropKind::RichText;
    else
        static_assert(sizeof(T) == 0, "no plain kind for this member type");
}

template <class T> constexpr bool isByteEnum = std::is_enum_v<T> && sizeof(T) == 1;

} // namespace propinfo

// Table rows. The member pointer gives the owner and the member type; the
// kind is deduced from the type or checked against it.

template <auto M> constexpr PropertyInfo Prop(const char *name, const char *group)
{
    using T = typename propinfo::Member<decltype(M)>::Type;
    return {.name = name,
            .kind = propinfo::plainKind<T>(),
            .group = group,
            .ref = &propinfo::memberRef<M>};
}

template <auto M> constexpr PropertyInfo ColorProp(const char *name, const char *group)
{
    static_assert(std::is_same_v<typename propinfo::Member<decltype(M)>::Type, TColor>);
    return {.name = name, .kind = PropKind::Color, .group = group, .ref = &propinfo::memberRef<M>};
}

template <auto M> constexpr PropertyInfo DateProp(const char *name, const char *group)
{
    static_assert(std::is_same_v<typename propinfo::Member<decltype(M)>::Type, double>);
    return {
        .name = name, .kind = PropKind::DateTime, .group = group, .ref = &propinfo::memberRef<M>};
}

template <auto M>
constexpr PropertyInfo EnumProp(const char *name, const char *group, EnumNames names)
{
    using T = typename propinfo::Member<decltype(M)>::Type;
    static_assert(std::is_same_v<T, quint8> || std::is_same_v<T, qint32> ||
                  propinfo::isByteEnum<T>);
    return {.name = name,
            .kind = std::is_same_v<T, qint32> ? PropKind::Enum32 : PropKind::Enum,
            .group = group,
            .ref = &propinfo::memberRef<M>,
            .names = names};
}

template <auto M>
constexpr PropertyInfo SetProp(const char *name, const char *group, EnumNames names)
{
    using T = typename propinfo::Member<decltype(M)>::Type;
    static_assert(std::is_same_v<T, quint8> || std::is_same_v<T, quint16>);
    return {.name = name,
            .kind = std::is_same_v<T, quint8> ? PropKind::Set8 : PropKind::Set16,
            .group = group,
            .ref = &propinfo::memberRef<M>,
            .names = names};
}

template <auto M>
constexpr PropertyInfo RecordProp(const char *name, const char *group, const RecordInfo &record)
{
    return {.name = name,
            .kind = PropKind::Record,
            .group = group,
            .ref = &propinfo::memberRef<M>,
            .record = &record};
}

template <auto M>
constexpr PropertyInfo ListProp(const char *name, const char *group, const RecordInfo &record,
                                quint8 minItem = 1)
{
    using L = typename propinfo::Member<decltype(M)>::Type;
    using T = typename L::value_type;
    static_assert(std::is_same_v<L, QList<T>>);
    return {.name = name,
            .kind = PropKind::RecordList,
            .group = group,
            .ref = &propinfo::memberRef<M>,
            .record = &record,
            .list = &propinfo::listOps<T>,
            .minItem = minItem};
}

template <auto M> constexpr PropertyInfo ExtendedProp(const char *name, const char *group)
{
    static_assert(std::is_same_v<typename propinfo::Member<decltype(M)>::Type, TExtended>);
    return {
        .name = name, .kind = PropKind::Extended, .group = group, .ref = &propinfo::memberRef<M>};
}

template <auto M>
constexpr PropertyInfo CustomProp(const char *name, const char *group, const CustomCodec &codec)
{
    return {.name = name,
            .kind = PropKind::Custom,
            .group = group,
            .ref = &propinfo::memberRef<M>,
            .custom = &codec};
}

constexpr PropertyInfo ReservedByte(const char *name)
{
    return {.name = name, .kind = PropKind::Reserved, .group = nullptr};
}

// A text kept only for the layout: always written as given, skipped on reading.
constexpr PropertyInfo FixedText(const char *name, const char *text)
{
    return {.name = name, .kind = PropKind::Fixed, .group = nullptr, .text = text};
}

constexpr PropertyInfo Role(PropRole role, PropertyInfo prop)
{
    prop.role = role;
    return prop;
}

// A field that a later block version added.
constexpr PropertyInfo Since(qint32 version, PropertyInfo prop)
{
    prop.since = version;
    return prop;
}

constexpr PropertyInfo Repeated(PropertyInfo prop)
{
    prop.flags |= PropertyInfo::Repeated;
    return prop;
}

} // namespace pw
