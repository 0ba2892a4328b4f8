/*
 * Implements the generic codec over property tables. saveValue and loadValue switch on a row's
 * kind and reach the member through the row's ref. saveRecord and loadRecord walk a record's rows
 * in table order, handle its version word and place codes, and recurse into nested records and
 * lists. The same rows drive the JSON description and editor metadata, QVariant access for
 * editors, and role lookup across nested records. Save and load must visit the rows identically,
 * so the table order is the stored layout.
 */
#include "objects/props/propertyinfo.h"

#include "storage/records.h"

#include <QJsonArray>
#include <QStringList>

#include <limits>

namespace pw {

namespace {

// Nothing checks T here: the caller's choice of T must match the member type of the row's kind, or
// the cast reads the wrong object.
template <class T> T &at(const PropertyInfo &p, void *owner)
{
    return *static_cast<T *>(p.ref(owner));
}

// Every line gets a CR LF, the last included, and an empty list gives empty text. For example,
// {"a","b"} becomes "a\r\nb\r\n".
QString linesText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

// Splits at CR LF, a lone CR or a lone LF; a final line break ends the last
// line and does not start another.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // A CR directly followed by LF is one break, so the LF is skipped. A lone CR or LF ends a
        // line by itself.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last break adds a line. So "a\r\nb\r\n" gives {"a","b"}, and linesText
    // followed by splitLines returns the original list, including {""}.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// Declared ahead because saveValue and loadValue recurse into nested records.
bool saveRecord(OutStream &s, const RecordInfo &r, const void *owner, int enclosingCode);
bool loadRecord(InStream &s, const RecordInfo &r, void *owner, int enclosingCode);

// Kinds handled by helpers return their result directly, and those helpers report their own
// failures. Plain writes only set ok, and a failure among them is reported once at the end under
// code.
bool saveValue(OutStream &s, const PropertyInfo &p, void *owner, int code)
{
    bool ok = true;
    switch (p.kind) {
    case PropKind::Bool:
        ok = s.writeBool(at<bool>(p, owner));
        break;
    case PropKind::Byte:
    case PropKind::Enum:
    case PropKind::Set8:
        ok = s.writeUInt8(at<quint8>(p, owner));
        break;
    case PropKind::UInt16:
    case PropKind::Set16:
        ok = s.writeUInt16(at<quint16>(p, owner));
        break;
    case PropKind::Int16:
        ok = s.writeInt16(at<qint16>(p, owner));
        break;
    case PropKind::Int32:
    case PropKind::Enum32:
    case PropKind::Color:
        ok = s.writeInt32(at<qint32>(p, owner));
        break;
    case PropKind::Double:
    case PropKind::DateTime:
        ok = s.writeDouble(at<double>(p, owner));
        break;
    case PropKind::String:
        return WriteString(s, at<QString>(p, owner));
    case PropKind::Lines:
        return WriteString(s, linesText(at<QStringList>(p, owner)));
    case PropKind::Font:
        return WriteFont(s, at<TFont>(p, owner));
    case PropKind::Picture:
        return WritePicture(s, &at<TPicture>(p, owner));
    case PropKind::Group:
        return WriteActionsGroup(s, at<TAuActionsGroup>(p, owner));
    case PropKind::RichText: {
        const QByteArray &bytes = at<QByteArray>(p, owner);
        // The byte count comes first as an int32, then the bytes as stored.
        ok = s.writeInt32(static_cast<qint32>(bytes.size())) && s.writeBytes(bytes);
        break;
    }
    case PropKind::Reserved:
        // No member backs this row, so a zero byte is written every time.
        ok = s.writeUInt8(0);
        break;
    case PropKind::Extended: {
        const TExtended &v = at<TExtended>(p, owner);
        // Exactly the ten held bytes are written, unconverted.
        ok = s.writeRaw(reinterpret_cast<const char *>(v.Bytes.data()), 10);
        break;
    }
    case PropKind::Fixed:
        // The row's constant text is written; no member is read.
        return WriteString(s, QString::fromLatin1(p.text));
    case PropKind::Record:
        // The enclosing code goes down so that a nested record without codes of its own reports
        // under it.
        return saveRecord(s, *p.record, p.ref(owner), code);
    case PropKind::RecordList: {
        void *list = p.ref(owner);
        const int count = p.list->count(list);
        ok = s.writeInt32(count);
        if (!ok)
            break;
        // An element failure returns false at once. saveRecord has already reported it, so
        // WriteFailed is not called a second time.
        for (int i = 0; i < count; ++i)
            if (!saveRecord(s, *p.record, p.list->at(list, i), code))
                return false;
        return true;
    }
    case PropKind::Custom:
        return p.custom->save(s, p.ref(owner), code);
    }
    // WriteFailed is reached only when ok is false, and its result becomes the return value.
    return ok || WriteFailed(s, code);
}

bool loadValue(InStream &s, const PropertyInfo &p, void *owner, int code)
{
    bool ok = true;
    switch (p.kind) {
    case PropKind::Bool:
        ok = s.readBool(at<bool>(p, owner));
        break;
    case PropKind::Byte:
    case PropKind::Enum:
    case PropKind::Set8:
        ok = s.readUInt8(at<quint8>(p, owner));
        break;
    case PropKind::UInt16:
    case PropKind::Set16:
        ok = s.readUInt16(at<quint16>(p, owner));
        break;
    case PropKind::Int16:
        ok = s.readInt16(at<qint16>(p, owner));
        break;
    case PropKind::Int32:
    case PropKind::Enum32:
    case PropKind::Color:
        ok = s.readInt32(at<qint32>(p, owner));
        break;
    case PropKind::Double:
    case PropKind::DateTime:
        ok = s.readDouble(at<double>(p, owner));
        break;
    case PropKind::String:
        return ReadString(s, at<QString>(p, owner));
    case PropKind::Lines: {
        QString text;
        if (!ReadString(s, text))
            return false;
        // The whole text is read as one string and split again at CR LF, lone CR or lone LF.
        at<QStringList>(p, owner) = splitLines(text);
        return true;
    }
    case PropKind::Font:
        return ReadFont(s, at<TFont>(p, owner));
    case PropKind::Picture:
        return ReadPicture(s, at<TPicture>(p, owner));
    case PropKind::Group:
        return ReadActionsGroup(s, at<TAuActionsGroup>(p, owner));
    case PropKind::RichText: {
        qint32 size = 0;
        // A byte count is read, then that many bytes replace the member.
        ok = s.readCount(size, 1) && s.readBytes(size, at<QByteArray>(p, owner));
        break;
    }
    case PropKind::Reserved: {
        quint8 ignored = 0;
        // The reserved byte is consumed and its value is not checked.
        ok = s.readUInt8(ignored);
        break;
    }
    case PropKind::Extended: {
        TExtended &v = at<TExtended>(p, owner);
        ok = s.readRaw(reinterpret_cast<char *>(v.Bytes.data()), 10);
        break;
    }
    case PropKind::Fixed: {
        // The stored text is read and dropped, with no comparison against the row's constant.
        QString ignored;
        return ReadString(s, ignored);
    }
    case PropKind::Record:
        return loadRecord(s, *p.record, p.ref(owner), code);
    case PropKind::RecordList: {
        void *list = p.ref(owner);
        // The list is cleared first, so the stored elements replace the creation values instead of
        // adding to them.
        p.list->clear(list);
        qint32 count = 0;
        // p.minItem, the smallest size of a stored element, is passed so that the count can be
        // bounded.
        ok = s.readRecordCount(count, p.minItem);
        if (!ok)
            break;
        for (qint32 i = 0; i < count; ++i)
            if (!loadRecord(s, *p.record, p.list->append(list), code))
                return false;
        return true;
    }
    case PropKind::Custom:
        return p.custom->load(s, p.ref(owner), code);
    }
    return ok || ReadFailed(s, code);
}

QJsonValue enumValue(const EnumNames &n, qint64 value)
{
    // Values are offset by first. With first 1 and three names, 2 gives names[1], while 7 falls
    // outside and is returned as the number 7.
    const qint64 i = value - n.first;
    if (i >= 0 && i < n.count)
        return QString::fromLatin1(n.names[i]);
    return value;
}

// Set bits give their names in bit order, and the bits without a name are added as one number.
// With three names, bits 11 (binary 1011) give names[0], names[1] and then 8.
QJsonValue setValue(const EnumNames &n, quint32 bits)
{
    QJsonArray members;
    for (int i = 0; i < n.count && i < 32; ++i)
        if (bits & (1u << i))
            members.append(QString::fromLatin1(n.names[i]));
    // A count of 32 or more would shift by 32, which is undefined, so every bit counts as named.
    const quint32 unnamed = n.count >= 32 ? 0 : bits & ~((1u << n.count) - 1);
    if (unnamed)
        members.append(static_cast<qint64>(unnamed));
    return members;
}

} // namespace

const char *KindName(PropKind kind)
{
    // Indexed by the PropKind ordinal with no bounds check. The 24 entries must keep the
    // enumeration's order and count.
    static const char *const names[] = {
        "bool",   "byte",  "enum",     "enum",     "set",    "set",    "uint16",   "int16",
        "int32",  "color", "double",   "datetime", "string", "lines",  "font",     "picture",
        "events", "rtf",   "reserved", "record",   "list",   "custom", "extended", "fixed",
    };
    return names[static_cast<int>(kind)];
}

const char *RoleName(PropRole role)
{
    // Indexed by the PropRole ordinal, with 18 entries matching the enumeration. The empty string
    // stands for None.
    static const char *const names[] = {
        "",          "caption",    "text",    "lines",     "richtext", "font",
        "fontcolor", "background", "items",   "itemindex", "checked",  "picture",
        "position",  "datetime",   "dataset", "datafield", "readonly", "events",
    };
    return names[static_cast<int>(role)];
}

TAuActionsGroup NamedLists(std::initializer_list<const char *> names)
{
    TAuActionsGroup group;
    // One entry per name, in the given order; an empty list gives an empty group.
    for (const char *name : names)
        group.ActionsGroup.append().StringParam = QString::fromLatin1(name);
    return group;
}

namespace {

// A record without a version word and without codes of its own is part of
// the record it is stored in and reports with that record's codes.
int placeCode(const RecordInfo &r, int own, int enclosingCode)
{
    // PanelBackRecord has version 0 and its own codes, so its failures report 4087 or 4088 rather
    // than the panel block's codes.
    return r.version == RecordInfo::NoVersion && r.saveCode == 0 && r.loadCode == 0 ? enclosingCode
                                                                                    : own;
}

bool saveRecord(OutStream &s, const RecordInfo &r, const void *owner, int enclosingCode)
{
    void *o = const_cast<void *>(owner); // rows give mutable access; nothing is changed here
    const int code = placeCode(r, r.saveCode, enclosingCode);
    // An unversioned record adds no bytes of its own; only its rows are written.
    if (r.version != RecordInfo::NoVersion && !s.writeInt32(r.version))
        return WriteFailed(s, code);
    for (const PropertyInfo &p : r.props)
        if (!saveValue(s, p, o, code))
            return false;
    return true;
}

bool loadRecord(InStream &s, const RecordInfo &r, void *owner, int enclosingCode)
{
    const int code = placeCode(r, r.loadCode, enclosingCode);
    // An unversioned record keeps version 0, so only its rows with since 0 are read.
    qint32 version = 0;
    if (r.version != RecordInfo::NoVersion) {
        if (!s.readInt32(version))
            return ReadFailed(s, code);
        // A negative stored version or one newer than the table is refused as a version error, not
        // as a read failure. With version 2, a stored 3 is refused and a stored 1 reads the rows
        // with since at most 1.
        if (version < 0 || version > r.version)
            return VersionRefused(s);
    }
    for (const PropertyInfo &p : r.props) {
        if (p.since > version)
            continue; // not in this stored version: the value at creation stays
        if (!loadValue(s, p, owner, code))
            return false;
    }
    return true;
}

} // namespace

bool SaveRecord(OutStream &s, const RecordInfo &r, const void *owner)
{
    // At the top level the record's own code is also the enclosing code, so placeCode yields the
    // same value either way.
    return saveRecord(s, r, owner, r.saveCode);
}

bool LoadRecord(InStream &s, const RecordInfo &r, void *owner)
{
    return loadRecord(s, r, owner, r.loadCode);
}

// Enumerations and sets come out as names where they have them, colours, fonts and pictures
// through their JSON helpers, and records and lists as nested objects and arrays. Reserved and
// Fixed rows give Undefined.
QJsonValue DescribeProperty(const PropertyInfo &p, const void *owner, JsonDetail detail)
{
    void *o = const_cast<void *>(owner);
    switch (p.kind) {
    case PropKind::Bool:
        return at<bool>(p, o);
    case PropKind::Byte:
        return at<quint8>(p, o);
    case PropKind::Enum:
        return enumValue(p.names, at<quint8>(p, o));
    case PropKind::Enum32:
        return enumValue(p.names, at<qint32>(p, o));
    case PropKind::Set8:
        return setValue(p.names, at<quint8>(p, o));
    case PropKind::Set16:
        return setValue(p.names, at<quint16>(p, o));
    case PropKind::UInt16:
        return at<quint16>(p, o);
    case PropKind::Int16:
        return at<qint16>(p, o);
    case PropKind::Int32:
        return at<qint32>(p, o);
    case PropKind::Color:
        return JsonColor(at<qint32>(p, o));
    case PropKind::Double:
    case PropKind::DateTime:
        return at<double>(p, o);
    case PropKind::String:
        return at<QString>(p, o);
    case PropKind::Lines:
        return QJsonArray::fromStringList(at<QStringList>(p, o));
    case PropKind::Font:
        return JsonFont(at<TFont>(p, o));
    case PropKind::Picture:
        return JsonPicture(at<TPicture>(p, o));
    case PropKind::Group:
        return JsonActionsGroup(at<TAuActionsGroup>(p, o), detail);
    case PropKind::RichText:
        // Each RTF byte becomes one Latin-1 character, so the text keeps the stored bytes one to
        // one.
        return QString::fromLatin1(at<QByteArray>(p, o));
    case PropKind::Reserved:
    case PropKind::Fixed:
        return QJsonValue::Undefined;
    case PropKind::Extended:
        // The ten stored bytes are converted to a double, so only the JSON value can lose
        // precision; the member stays untouched.
        return at<TExtended>(p, o).toDouble();
    case PropKind::Record:
        return DescribeRecord(*p.record, p.ref(o), detail);
    case PropKind::RecordList: {
        void *list = p.ref(o);
        QJsonArray items;
        for (int i = 0, n = p.list->count(list); i < n; ++i)
            items.append(DescribeRecord(*p.record, p.list->at(list, i), detail));
        return items;
    }
    case PropKind::Custom:
        return p.custom->describe(p.ref(o));
    }
    return QJsonValue::Undefined;
}

namespace {

bool described(const PropertyInfo &p)
{
    // Reserved, fixed and repeated rows are excluded, so each described member appears once, under
    // the name of its first row.
    return p.kind != PropKind::Reserved && p.kind != PropKind::Fixed && !p.isRepeated();
}

} // namespace

QJsonObject DescribeRecord(const RecordInfo &r, const void *owner, JsonDetail detail)
{
    QJsonObject o;
    for (const PropertyInfo &p : r.props) {
        if (described(p))
            o[QString::fromLatin1(p.name)] = DescribeProperty(p, owner, detail);
    }
    return o;
}

// Builds one JSON row per described property. defaults must point at a freshly constructed owner
// of this record, because its values become the defaults.
QJsonArray DescribeMetadata(const RecordInfo &r, const void *defaults)
{
    QJsonArray rows;
    for (const PropertyInfo &p : r.props) {
        if (!described(p))
            continue;
        QJsonObject row;
        row[QStringLiteral("name")] = QString::fromLatin1(p.name);
        row[QStringLiteral("kind")] = QString::fromLatin1(KindName(p.kind));
        if (p.role != PropRole::None)
            row[QStringLiteral("role")] = QString::fromLatin1(RoleName(p.role));
        if (p.group)
            row[QStringLiteral("group")] = QString::fromLatin1(p.group);
        // Since is omitted when it is 0, and first is omitted the same way below.
        if (p.since)
            row[QStringLiteral("since")] = p.since;
        if (p.names.count) {
            QJsonArray names;
            for (int i = 0; i < p.names.count; ++i)
                names.append(QString::fromLatin1(p.names.names[i]));
            row[QStringLiteral("values")] = names;
            if (p.names.first)
                row[QStringLiteral("first")] = p.names.first;
        }
        if (p.kind == PropKind::Record || p.kind == PropKind::RecordList) {
            row[QStringLiteral("record")] = QString::fromLatin1(p.record->name);
            // A list's elements start from a new element's values.
            row[QStringLiteral("fields")] =
                p.kind == PropKind::Record
                    ? DescribeMetadata(*p.record, p.ref(const_cast<void *>(defaults)))
                    : p.list->fields(*p.record);
        }
        // A nested record's defaults already appear in its fields, so it gets no default entry of
        // its own.
        if (p.kind != PropKind::Record)
            row[QStringLiteral("default")] = DescribeProperty(p, defaults);
        rows.append(row);
    }
    return rows;
}

void *PropertyAddress(const PropertyInfo &prop, void *owner)
{
    // Rows built without a member, ReservedByte and FixedText, have no ref and give null.
    return prop.ref ? prop.ref(owner) : nullptr;
}

} // namespace pw

namespace pw {

namespace {

// Whole numbers of the stored width only: a value that does not fit is refused.
template <class T> bool setWhole(void *m, const QVariant &v)
{
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // The value must convert to a whole number and fit T. For quint8, 300 and -1 are refused and
    // the member is left unchanged.
    if (!ok || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
        return false;
    *static_cast<T *>(m) = static_cast<T>(n);
    return true;
}

// A value name of the row, or its ordinal.
template <class T> bool setEnum(const PropertyInfo &p, void *m, const QVariant &v)
{
    // A string is matched exactly against the row's value names, and a match gives first plus its
    // index. An unmatched string, such as "2", falls through to the numeric path.
    if (v.typeId() == QMetaType::QString) {
        const QString name = v.toString();
        for (int i = 0; i < p.names.count; ++i) {
            if (name == QLatin1String(p.names.names[i])) {
                *static_cast<T *>(m) = static_cast<T>(p.names.first + i);
                return true;
            }
        }
    }
    return setWhole<T>(m, v);
}

} // namespace

QVariant PropertyValue(const PropertyInfo &p, const void *owner)
{
    void *o = const_cast<void *>(owner);
    // Every whole-number kind is widened to int and Extended to a double. The kinds without a
    // QVariant form break out of the switch to an invalid value.
    switch (p.kind) {
    case PropKind::Bool:
        return at<bool>(p, o);
    case PropKind::Byte:
    case PropKind::Enum:
    case PropKind::Set8:
        return int(at<quint8>(p, o));
    case PropKind::UInt16:
    case PropKind::Set16:
        return int(at<quint16>(p, o));
    case PropKind::Int16:
        return int(at<qint16>(p, o));
    case PropKind::Int32:
    case PropKind::Enum32:
    case PropKind::Color:
        return int(at<qint32>(p, o));
    case PropKind::Double:
    case PropKind::DateTime:
        return at<double>(p, o);
    case PropKind::Extended:
        return at<TExtended>(p, o).toDouble();
    case PropKind::String:
        return at<QString>(p, o);
    case PropKind::Lines:
        return at<QStringList>(p, o);
    case PropKind::RichText:
        return at<QByteArray>(p, o);
    case PropKind::Font:
        return QVariant::fromValue(at<TFont>(p, o));
    case PropKind::Picture:
        return QVariant::fromValue(at<TPicture>(p, o));
    case PropKind::Group:
    case PropKind::Reserved:
    case PropKind::Fixed:
    case PropKind::Record:
    case PropKind::RecordList:
    case PropKind::Custom:
        break;
    }
    return {};
}

bool SetPropertyValue(const PropertyInfo &p, void *owner, const QVariant &v)
{
    // An invalid variant or a row without a member is refused before anything is touched.
    if (!v.isValid() || !p.ref)
        return false;
    void *m = p.ref(owner);
    switch (p.kind) {
    case PropKind::Bool:
        // Accepts a bool or anything convertible to int, then takes its truth value.
        if (v.typeId() != QMetaType::Bool && !v.canConvert<int>())
            return false;
        at<bool>(p, owner) = v.toBool();
        return true;
    case PropKind::Byte:
    case PropKind::Set8:
        return setWhole<quint8>(m, v);
    case PropKind::Enum:
        return setEnum<quint8>(p, m, v);
    case PropKind::UInt16:
    case PropKind::Set16:
        return setWhole<quint16>(m, v);
    case PropKind::Int16:
        return setWhole<qint16>(m, v);
    case PropKind::Int32:
    case PropKind::Color:
        return setWhole<qint32>(m, v);
    case PropKind::Enum32:
        return setEnum<qint32>(p, m, v);
    case PropKind::Double:
    case PropKind::DateTime:
    case PropKind::Extended: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return false;
        // Extended stores the converted ten-byte form of the double rather than the double itself.
        if (p.kind == PropKind::Extended)
            at<TExtended>(p, owner) = TExtended::fromDouble(d);
        else
            at<double>(p, owner) = d;
        return true;
    }
    case PropKind::String:
        // A list is joined with CR LF between lines and no final break, unlike linesText.
        if (v.typeId() == QMetaType::QStringList)
            at<QString>(p, owner) = v.toStringList().join(QStringLiteral("\r\n"));
        else if (v.canConvert<QString>())
            at<QString>(p, owner) = v.toString();
        else
            return false;
        return true;
    case PropKind::Lines:
        // Lines accepts only a list or a string, and a string is split as on loading.
        if (v.typeId() == QMetaType::QStringList)
            at<QStringList>(p, owner) = v.toStringList();
        else if (v.typeId() == QMetaType::QString)
            at<QStringList>(p, owner) = splitLines(v.toString());
        else
            return false;
        return true;
    case PropKind::RichText:
        if (!v.canConvert<QByteArray>())
            return false;
        at<QByteArray>(p, owner) = v.toByteArray();
        return true;
    case PropKind::Font:
        // Fonts and pictures need exactly their own meta type; no conversion is tried.
        if (v.metaType() != QMetaType::fromType<TFont>())
            return false;
        at<TFont>(p, owner) = v.value<TFont>();
        return true;
    case PropKind::Picture:
        if (v.metaType() != QMetaType::fromType<TPicture>())
            return false;
        at<TPicture>(p, owner) = v.value<TPicture>();
        return true;
    case PropKind::Group:
    case PropKind::Reserved:
    case PropKind::Fixed:
    case PropKind::Record:
    case PropKind::RecordList:
    case PropKind::Custom:
        break;
    }
    // Action lists, records, lists, custom members and fixed or reserved rows cannot be set here
    // and return false.
    return false;
}

const PropertyInfo *FindRole(const RecordInfo &r, PropRole role, void *owner, void **member)
{
    // FontColor has no row of its own, so the search looks for the Font row.
    const PropRole wanted = role == PropRole::FontColor ? PropRole::Font : role;
    if (wanted == PropRole::None)
        return nullptr;
    for (const PropertyInfo &p : r.props) {
        // Rows of this record are checked first, so a direct row wins over any nested one.
        if (p.role == wanted) {
            if (member)
                *member = owner;
            return &p;
        }
    }
    // Only Record rows are searched next, depth first in table order; RecordList rows are never
    // searched. For a panel, Caption is not among the block's rows, so the search enters Back and
    // *member becomes the panel's Back struct.
    for (const PropertyInfo &p : r.props) {
        if (p.kind != PropKind::Record)
            continue;
        if (const PropertyInfo *found =
                FindRole(*p.record, wanted, owner ? p.ref(owner) : nullptr, member))
            return found;
    }
    return nullptr;
}

QVariant RoleValue(const RecordInfo &r, const void *owner, PropRole role)
{
    void *member = nullptr;
    const PropertyInfo *p = FindRole(r, role, const_cast<void *>(owner), &member);
    if (!p)
        return {};
    // FontColor returns only the font's colour, as an int.
    if (role == PropRole::FontColor)
        return int(at<TFont>(*p, member).Color);
    return PropertyValue(*p, member);
}

bool SetRoleValue(const RecordInfo &r, void *owner, PropRole role, const QVariant &value)
{
    void *member = nullptr;
    const PropertyInfo *p = FindRole(r, role, owner, &member);
    if (!p)
        return false;
    if (role == PropRole::FontColor) {
        qint32 color = 0;
        // The colour is checked in a local first, so a value that does not fit leaves the font
        // unchanged.
        if (!setWhole<qint32>(&color, value))
            return false;
        at<TFont>(*p, member).Color = color;
        return true;
    }
    return SetPropertyValue(*p, member, value);
}

} // namespace pw
