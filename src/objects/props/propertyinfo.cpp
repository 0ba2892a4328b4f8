#include "objects/props/propertyinfo.h"

#include "storage/records.h"

#include <QJsonArray>

namespace pw {

namespace {

template <class T> T &at(const PropertyInfo &p, void *owner)
{
    return *static_cast<T *>(p.ref(owner));
}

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
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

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
        ok = s.writeInt32(static_cast<qint32>(bytes.size())) && s.writeBytes(bytes);
        break;
    }
    case PropKind::Reserved:
        ok = s.writeUInt8(0);
        break;
    case PropKind::Record:
        return SaveRecord(s, *p.record, p.ref(owner));
    case PropKind::RecordList: {
        void *list = p.ref(owner);
        const int count = p.list->count(list);
        ok = s.writeInt32(count);
        if (!ok)
            break;
        for (int i = 0; i < count; ++i)
            if (!SaveRecord(s, *p.record, p.list->at(list, i)))
                return false;
        return true;
    }
    case PropKind::Custom:
        return p.custom->save(s, p.ref(owner), code);
    }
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
        ok = s.readCount(size, 1) && s.readBytes(size, at<QByteArray>(p, owner));
        break;
    }
    case PropKind::Reserved: {
        quint8 ignored = 0;
        ok = s.readUInt8(ignored);
        break;
    }
    case PropKind::Record:
        return LoadRecord(s, *p.record, p.ref(owner));
    case PropKind::RecordList: {
        void *list = p.ref(owner);
        p.list->clear(list);
        qint32 count = 0;
        ok = s.readRecordCount(count, 1);
        if (!ok)
            break;
        for (qint32 i = 0; i < count; ++i)
            if (!LoadRecord(s, *p.record, p.list->append(list)))
                return false;
        return true;
    }
    case PropKind::Custom:
        return p.custom->load(s, p.ref(owner), code);
    }
    return ok || ReadFailed(s, code);
}

QString colorText(TColor c)
{
    return QStringLiteral("0x") +
           QString::number(static_cast<quint32>(c), 16).rightJustified(8, u'0').toUpper();
}

QJsonValue enumValue(const EnumNames &n, qint64 value)
{
    const qint64 i = value - n.first;
    if (i >= 0 && i < n.count)
        return QString::fromLatin1(n.names[i]);
    return value;
}

QJsonValue setValue(const EnumNames &n, quint32 bits)
{
    QJsonArray members;
    for (int i = 0; i < n.count && i < 32; ++i)
        if (bits & (1u << i))
            members.append(QString::fromLatin1(n.names[i]));
    const quint32 unnamed = n.count >= 32 ? 0 : bits & ~((1u << n.count) - 1);
    if (unnamed)
        members.append(static_cast<qint64>(unnamed));
    return members;
}

QJsonObject fontValue(const TFont &f)
{
    QJsonObject o;
    o[QStringLiteral("Name")] = f.Name;
    o[QStringLiteral("Color")] = colorText(f.Color);
    o[QStringLiteral("Size")] = f.Size;
    o[QStringLiteral("Charset")] = f.Charset;
    o[QStringLiteral("Style")] = f.Style;
    return o;
}

QJsonValue pictureValue(const TPicture &p)
{
    if (p.isEmpty())
        return QJsonValue::Null;
    QJsonObject o;
    o[QStringLiteral("class")] = p.ClassName;
    o[QStringLiteral("bytes")] = static_cast<qint64>(p.Data.size());
    return o;
}

QJsonValue groupValue(const TAuActionsGroup &g)
{
    QJsonArray lists;
    for (const TAuActions &list : g.ActionsGroup) {
        QJsonObject o;
        o[QStringLiteral("Name")] = list.StringParam;
        o[QStringLiteral("Actions")] = list.Actions.count();
        o[QStringLiteral("Locals")] = list.Variables.ArrayValue.count();
        lists.append(o);
    }
    return lists;
}

} // namespace

const char *KindName(PropKind kind)
{
    static const char *const names[] = {
        "bool",   "byte",  "enum",     "enum",     "set",    "set",    "uint16", "int16",
        "int32",  "color", "double",   "datetime", "string", "lines",  "font",   "picture",
        "events", "rtf",   "reserved", "record",   "list",   "custom",
    };
    return names[static_cast<int>(kind)];
}

TAuActionsGroup NamedLists(std::initializer_list<const char *> names)
{
    TAuActionsGroup group;
    for (const char *name : names)
        group.ActionsGroup.append().StringParam = QString::fromLatin1(name);
    return group;
}

bool SaveRecord(OutStream &s, const RecordInfo &r, const void *owner)
{
    void *o = const_cast<void *>(owner); // rows give mutable access; nothing is changed here
    if (r.version != RecordInfo::NoVersion && !s.writeInt32(r.version))
        return WriteFailed(s, r.saveCode);
    for (const PropertyInfo &p : r.props)
        if (!saveValue(s, p, o, r.saveCode))
            return false;
    return true;
}

bool LoadRecord(InStream &s, const RecordInfo &r, void *owner)
{
    qint32 version = 0;
    if (r.version != RecordInfo::NoVersion) {
        if (!s.readInt32(version))
            return ReadFailed(s, r.loadCode);
        if (version < 0 || version > r.version)
            return VersionRefused(s);
    }
    for (const PropertyInfo &p : r.props) {
        if (p.since > version)
            continue; // not in this stored version: the value at creation stays
        if (!loadValue(s, p, owner, r.loadCode))
            return false;
    }
    return true;
}

QJsonValue DescribeProperty(const PropertyInfo &p, const void *owner)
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
        return colorText(at<qint32>(p, o));
    case PropKind::Double:
    case PropKind::DateTime:
        return at<double>(p, o);
    case PropKind::String:
        return at<QString>(p, o);
    case PropKind::Lines:
        return QJsonArray::fromStringList(at<QStringList>(p, o));
    case PropKind::Font:
        return fontValue(at<TFont>(p, o));
    case PropKind::Picture:
        return pictureValue(at<TPicture>(p, o));
    case PropKind::Group:
        return groupValue(at<TAuActionsGroup>(p, o));
    case PropKind::RichText:
        return QString::fromLatin1(at<QByteArray>(p, o));
    case PropKind::Reserved:
        return QJsonValue::Undefined;
    case PropKind::Record:
        return DescribeRecord(*p.record, p.ref(o));
    case PropKind::RecordList: {
        void *list = p.ref(o);
        QJsonArray items;
        for (int i = 0, n = p.list->count(list); i < n; ++i)
            items.append(DescribeRecord(*p.record, p.list->at(list, i)));
        return items;
    }
    case PropKind::Custom:
        return p.custom->describe(p.ref(o));
    }
    return QJsonValue::Undefined;
}

QJsonObject DescribeRecord(const RecordInfo &r, const void *owner)
{
    QJsonObject o;
    for (const PropertyInfo &p : r.props) {
        if (p.kind == PropKind::Reserved || p.isRepeated())
            continue;
        o[QString::fromLatin1(p.name)] = DescribeProperty(p, owner);
    }
    return o;
}

QJsonArray DescribeMetadata(const RecordInfo &r, const void *defaults)
{
    QJsonArray rows;
    for (const PropertyInfo &p : r.props) {
        if (p.kind == PropKind::Reserved || p.isRepeated())
            continue;
        QJsonObject row;
        row[QStringLiteral("name")] = QString::fromLatin1(p.name);
        row[QStringLiteral("kind")] = QString::fromLatin1(KindName(p.kind));
        if (p.group)
            row[QStringLiteral("group")] = QString::fromLatin1(p.group);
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
        if (p.kind != PropKind::Record)
            row[QStringLiteral("default")] = DescribeProperty(p, defaults);
        rows.append(row);
    }
    return rows;
}

void *PropertyAddress(const PropertyInfo &prop, void *owner)
{
    return prop.ref ? prop.ref(owner) : nullptr;
}

} // namespace pw
