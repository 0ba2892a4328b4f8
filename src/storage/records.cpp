/*
 * Encodes and decodes the shared records of a project, such as strings, pictures, fonts,
 * variables, action lists, object summaries, menu items and status panels. Most writers emit a
 * record version and then their fields, all little-endian through OutStream. The matching reader
 * refuses any other version. Nested readers enter a DepthGuard and check every count against the
 * bytes left, so hostile sizes fail before anything is allocated. A failure reports its place code
 * once and returns false. The stream's sticky failure then makes every later call on it fail too.
 * Menu item hints carry a whole action list packed into the string after a U+0001 mark.
 */
#include "storage/records.h"

#include "common/errorbox.h"
#include "platform/system.h"

#include <QtEndian>

#include <array>

namespace pw {

namespace {

constexpr std::array<const char *, 7> kPictureClasses = {
    "TJPEGImage", "TBitmap", "TIcon", "TMetafile", "TPngImage", "TGIFImage", "TWICImage"};

} // namespace

// The stream's own error code is preferred. A record that read cleanly but held bad values reports
// invalid data.
bool ReadFailed(InStream &s, int placeCode)
{
    ReportErrorCode(placeCode, s.errorCode() ? s.errorCode() : platform::ErrorInvalidData());
    return false;
}

bool WriteFailed(OutStream &s, int placeCode)
{
    ReportErrorCode(placeCode, s.errorCode() ? s.errorCode() : platform::ErrorInvalidData());
    return false;
}

// Marks the stream failed first, so callers further up stop reading, then shows the data version
// message.
bool VersionRefused(InStream &s)
{
    s.fail(platform::ErrorInvalidData());
    ShowDataVersionError();
    return false;
}

bool IsKnownPictureClass(const QString &className)
{
    // A linear scan of the seven names, compared without regard to letter case.
    for (const char *name : kPictureClasses)
        if (className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool WriteString(OutStream &s, const QString &value)
{
    // The || form reports the failure and still yields false, because WriteFailed always returns
    // false.
    return s.writeString(value) || WriteFailed(s, place::StringWrite);
}

bool ReadString(InStream &s, QString &value)
{
    return s.readString(value) || ReadFailed(s, place::StringRead);
}

bool WritePicture(OutStream &s, const TPicture *picture)
{
    // A null or empty picture is written as an empty class name with no size or data. ReadPicture
    // turns that back into an empty TPicture.
    if (!picture || picture->isEmpty())
        return s.writeString(QString()) || WriteFailed(s, place::PictureWrite);
    const bool ok = s.writeString(picture->ClassName) &&
                    s.writeInt32(static_cast<qint32>(picture->Data.size())) &&
                    s.writeBytes(picture->Data);
    return ok || WriteFailed(s, place::PictureWrite);
}

bool ReadPicture(InStream &s, TPicture &picture)
{
    QString name;
    if (!s.readString(name))
        return ReadFailed(s, place::PictureRead);
    if (name.isEmpty()) {
        picture = TPicture{};
        return true;
    }
    // Any class name outside the known list fails the read as invalid data before the size is
    // read.
    if (!IsKnownPictureClass(name)) {
        s.fail(platform::ErrorInvalidData());
        return ReadFailed(s, place::PictureRead);
    }
    qint32 size = 0;
    QByteArray data;
    // readCount with a minimum item size of 1 ensures the stated byte count fits in what is left
    // of the stream.
    if (!s.readCount(size, 1) || !s.readBytes(size, data))
        return ReadFailed(s, place::PictureRead);
    // The picture is changed only after all its data has been read, so a failed read leaves the
    // old content.
    picture.ClassName = name;
    picture.Data = std::move(data);
    return true;
}

bool WriteFont(OutStream &s, const TFont &font)
{
    const bool ok = s.writeString(font.Name) && s.writeInt32(font.Color) &&
                    s.writeInt32(font.Size) && s.writeUInt8(font.Charset) &&
                    s.writeUInt8(font.Style);
    return ok || WriteFailed(s, place::FontWrite);
}

bool ReadFont(InStream &s, TFont &font)
{
    // Fields go into a local first, so a failed read leaves the caller's font untouched.
    TFont f;
    const bool ok = s.readString(f.Name) && s.readInt32(f.Color) && s.readInt32(f.Size) &&
                    s.readUInt8(f.Charset) && s.readUInt8(f.Style);
    if (!ok)
        return ReadFailed(s, place::FontRead);
    font = std::move(f);
    return true;
}

namespace {

// A variable record written with the given type; the locals of an action list
// travel as one record typed vtArray whatever the list's variable says.
bool writeVariableAs(OutStream &s, const TVariable &v, TVariableType type)
{
    // Only an array-typed record carries elements. Any other type writes a count of 0 even if
    // ArrayValue holds items. Elements are written with their own VarType.
    const qint32 count = type == vtArray ? v.ArrayValue.count() : 0;
    const bool ok = s.writeInt32(recver::Variable) && s.writeString(v.VarName) &&
                    s.writeUInt8(type) && s.writeInt32(v.IntValue) && s.writeDouble(v.FloatValue) &&
                    s.writeString(v.StringValue) && s.writeInt32(count);
    if (!ok)
        return WriteFailed(s, place::VariableRecord);
    for (qint32 i = 0; i < count; ++i)
        if (!writeVariableAs(s, v.ArrayValue[static_cast<std::size_t>(i)],
                             v.ArrayValue[static_cast<std::size_t>(i)].VarType))
            return false;
    return true;
}

} // namespace

bool WriteVariable(OutStream &s, const TVariable &v)
{
    return writeVariableAs(s, v, v.VarType);
}

bool ReadVariable(InStream &s, TVariable &v)
{
    // The guard bounds recursion through nested array elements. Past the stream's maximum depth
    // the read fails.
    DepthGuard depth(s);
    if (!depth)
        return ReadFailed(s, place::VariableRecord);
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::VariableRecord);
    if (version != recver::Variable)
        return VersionRefused(s);
    quint8 type = 0;
    qint32 count = 0;
    // readRecordCount checks count against minsize::Variable bytes per element (29: version, name
    // length, type, int, double, string length, count). It also adds the elements to the stream's
    // total record budget.
    const bool ok = s.readString(v.VarName) && s.readUInt8(type) && s.readInt32(v.IntValue) &&
                    s.readDouble(v.FloatValue) && s.readString(v.StringValue) &&
                    s.readRecordCount(count, minsize::Variable);
    if (!ok)
        return ReadFailed(s, place::VariableRecord);
    // The type byte is cast without a range check. The pointer value never travels, so it is reset
    // to null.
    v.VarType = static_cast<TVariableType>(type);
    v.PointerValue = nullptr;
    v.ArrayValue.clear();
    for (qint32 i = 0; i < count; ++i)
        if (!ReadVariable(s, v.ArrayValue.append()))
            return false;
    return true;
}

bool WriteActions(OutStream &s, const TAuActions &actions)
{
    // The -1 marks the versioned form, so ReadActions can tell it from the unversioned form, which
    // starts directly with a non-negative action count.
    if (!s.writeInt32(-1) || !s.writeInt32(recver::ActionList))
        return WriteFailed(s, place::ActionListWrite);
    // The local variables always travel as an array record, whatever VarType the list's variable
    // holds.
    if (!writeVariableAs(s, actions.Variables, vtArray))
        return false;
    if (!s.writeString(actions.StringParam) || !s.writeInt32(actions.Actions.count()))
        return WriteFailed(s, place::ActionListWrite);
    for (const TAuAction &action : actions.Actions)
        if (!WriteAction(s, action))
            return false;
    return true;
}

bool ReadActions(InStream &s, TAuActions &actions)
{
    DepthGuard depth(s);
    if (!depth)
        return ReadFailed(s, place::ActionListRead);
    actions.clear();
    actions.StringParam.clear();
    qint32 first = 0;
    if (!s.readInt32(first))
        return ReadFailed(s, place::ActionListRead);
    qint32 count = first;
    // A negative first word means marker and version follow. Version 0 has the string parameter
    // and count only, while version 1 adds the local variables in front. A non-negative first word
    // is itself the action count, with no variables or string parameter.
    if (first < 0) {
        qint32 version = 0;
        if (!s.readInt32(version))
            return ReadFailed(s, place::ActionListRead);
        if (version < 0 || version > recver::ActionList)
            return VersionRefused(s);
        if (version >= 1) {
            if (!ReadVariable(s, actions.Variables))
                return false;
            // The type is forced back to array, mirroring the writer, which always writes this
            // record as vtArray.
            actions.Variables.VarType = vtArray;
        }
        if (!ReadString(s, actions.StringParam))
            return false;
        if (!s.readInt32(count))
            return ReadFailed(s, place::ActionListRead);
    }
    // Each action takes at least minsize::Action (38) bytes. With 100 bytes left, a count above 2
    // fails here before any action is appended.
    if (count < 0 || static_cast<qint64>(count) * minsize::Action > s.remaining()) {
        s.fail(platform::ErrorEndOfData());
        return ReadFailed(s, place::ActionListRead);
    }
    if (!s.claimRecords(count))
        return ReadFailed(s, place::ActionListRead);
    for (qint32 i = 0; i < count; ++i)
        if (!ReadAction(s, actions.Actions.append()))
            return false;
    return true;
}

bool WriteAction(OutStream &s, const TAuAction &a)
{
    // An empty picture counts as none, so it is written as flag 0 and read back as no picture.
    const bool hasPicture = a.Picture && !a.Picture->isEmpty();
    if (!s.writeInt32(recver::Action) || !s.writeUInt8(a.Command))
        return WriteFailed(s, place::ActionWrite);
    if (!WriteString(s, a.Param1) || !WriteString(s, a.Param2) || !WriteString(s, a.Param3))
        return false;
    // Picture and font are each preceded by a 32-bit presence flag of 1 or 0. The reader treats
    // any positive flag as present.
    if (!s.writeBool(a.OptionBool) || !s.writeInt32(a.OptionInt) ||
        !s.writeInt32(hasPicture ? 1 : 0))
        return WriteFailed(s, place::ActionWrite);
    if (hasPicture && !WritePicture(s, a.Picture.get()))
        return false;
    if (!s.writeInt32(a.Font ? 1 : 0))
        return WriteFailed(s, place::ActionWrite);
    if (a.Font && !WriteFont(s, *a.Font))
        return false;
    // The two nested lists are written after the font and read in the same order. ReadActions'
    // depth guard bounds this mutual recursion.
    return WriteActions(s, a.Actions1) && WriteActions(s, a.Actions2);
}

bool ReadAction(InStream &s, TAuAction &a)
{
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::ActionRead);
    if (version != recver::Action)
        return VersionRefused(s);
    quint8 command = 0;
    if (!s.readUInt8(command))
        return ReadFailed(s, place::ActionRead);
    a.Command = static_cast<TCommandType>(command);
    if (!ReadString(s, a.Param1) || !ReadString(s, a.Param2) || !ReadString(s, a.Param3))
        return false;
    qint32 pictureFlag = 0;
    if (!s.readBool(a.OptionBool) || !s.readInt32(a.OptionInt) || !s.readInt32(pictureFlag))
        return ReadFailed(s, place::ActionRead);
    // The new picture replaces the old one only after it has been read fully. A flag of zero or
    // less clears it.
    if (pictureFlag > 0) {
        auto picture = std::make_unique<TPicture>();
        if (!ReadPicture(s, *picture))
            return false;
        a.Picture = std::move(picture);
    } else {
        a.Picture.reset();
    }
    qint32 fontFlag = 0;
    if (!s.readInt32(fontFlag))
        return ReadFailed(s, place::ActionRead);
    if (fontFlag > 0) {
        auto font = std::make_unique<TFont>();
        if (!ReadFont(s, *font))
            return false;
        a.Font = std::move(font);
    } else {
        a.Font.reset();
    }
    return ReadActions(s, a.Actions1) && ReadActions(s, a.Actions2);
}

bool WriteActionsGroup(OutStream &s, const TAuActionsGroup &group)
{
    if (!s.writeInt32(recver::ActionGroup) || !s.writeInt32(group.ActionsGroup.count()))
        return WriteFailed(s, place::ActionGroup);
    for (const TAuActions &list : group.ActionsGroup)
        if (!WriteActions(s, list))
            return false;
    return true;
}

bool ReadActionsGroup(InStream &s, TAuActionsGroup &group)
{
    group.clear();
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::ActionGroup);
    if (version != recver::ActionGroup)
        return VersionRefused(s);
    qint32 count = 0;
    // Each list is assumed to take at least four bytes, the size of its first word.
    if (!s.readRecordCount(count, minsize::ActionList))
        return ReadFailed(s, place::ActionGroup);
    for (qint32 i = 0; i < count; ++i)
        if (!ReadActions(s, group.ActionsGroup.append()))
            return false;
    return true;
}

bool WriteObjectInfo(OutStream &s, const TObjectInfo &info)
{
    const bool ok = s.writeInt32(recver::Summary) && s.writeString(info.ObjectName) &&
                    s.writeUInt8(info.ObjectType) && s.writeInt32(info.Objects.count());
    if (!ok)
        return WriteFailed(s, place::SummaryWrite);
    for (const TObjectInfo &child : info.Objects)
        if (!WriteObjectInfo(s, child))
            return false;
    return true;
}

bool ReadObjectInfo(InStream &s, TObjectInfo &info)
{
    DepthGuard depth(s);
    if (!depth)
        return ReadFailed(s, place::SummaryRead);
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::SummaryRead);
    if (version != recver::Summary)
        return VersionRefused(s);
    quint8 type = 0;
    qint32 count = 0;
    // Children per object are capped at limit::Objects (10000) on top of the byte and total-record
    // checks.
    if (!s.readString(info.ObjectName) || !s.readUInt8(type) ||
        !s.readRecordCount(count, minsize::Summary, limit::Objects))
        return ReadFailed(s, place::SummaryRead);
    info.ObjectType = static_cast<TObjectType>(type);
    info.Objects.clear();
    for (qint32 i = 0; i < count; ++i)
        if (!ReadObjectInfo(s, info.Objects.append()))
            return false;
    return true;
}

bool WriteMenuItem(OutStream &s, const TMenuItemData &item)
{
    if (!s.writeInt32(recver::MenuItem))
        return WriteFailed(s, place::MenuItemWrite);
    if (!WriteString(s, item.Caption) || !WriteString(s, item.Hint))
        return false;
    const bool ok = s.writeUInt16(item.ShortCut) && s.writeBool(item.RadioItem) &&
                    s.writeUInt8(item.GroupIndex) && s.writeBool(item.Enabled) &&
                    s.writeBool(item.Default) && s.writeBool(item.Checked) &&
                    s.writeBool(item.AutoCheck) && s.writeBool(item.Visible);
    if (!ok)
        return WriteFailed(s, place::MenuItemWrite);
    // The bitmap travels as a bitmap picture or as none.
    if (!WritePicture(s, item.Bitmap.isEmpty() ? nullptr : &item.Bitmap))
        return false;
    if (!s.writeInt32(item.Items.count()))
        return WriteFailed(s, place::MenuItemWrite);
    for (const TMenuItemData &child : item.Items)
        if (!WriteMenuItem(s, child))
            return false;
    return true;
}

bool ReadMenuItem(InStream &s, TMenuItemData &item)
{
    DepthGuard depth(s);
    if (!depth)
        return ReadFailed(s, place::MenuItemRead);
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::MenuItemRead);
    if (version != recver::MenuItem)
        return VersionRefused(s);
    if (!ReadString(s, item.Caption) || !ReadString(s, item.Hint))
        return false;
    const bool ok = s.readUInt16(item.ShortCut) && s.readBool(item.RadioItem) &&
                    s.readUInt8(item.GroupIndex) && s.readBool(item.Enabled) &&
                    s.readBool(item.Default) && s.readBool(item.Checked) &&
                    s.readBool(item.AutoCheck) && s.readBool(item.Visible);
    if (!ok)
        return ReadFailed(s, place::MenuItemRead);
    if (!ReadPicture(s, item.Bitmap))
        return false;
    qint32 count = 0;
    if (!s.readRecordCount(count, minsize::MenuItem))
        return ReadFailed(s, place::MenuItemRead);
    // The children are cleared only once the count has passed its checks, so a bad count leaves
    // the old list in place.
    item.Items.clear();
    for (qint32 i = 0; i < count; ++i)
        if (!ReadMenuItem(s, item.Items.append()))
            return false;
    return true;
}

bool WriteStatusPanel(OutStream &s, const TStatusPanelData &panel)
{
    const bool ok = s.writeInt32(recver::StatusPanel) && s.writeUInt8(panel.Alignment) &&
                    s.writeString(panel.Text) && s.writeInt32(panel.Width);
    return ok || WriteFailed(s, place::StatusPanelWrite);
}

bool ReadStatusPanel(InStream &s, TStatusPanelData &panel)
{
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::StatusPanelRead);
    if (version != recver::StatusPanel)
        return VersionRefused(s);
    // The three fields are read straight into the panel, so a failed read may leave it partly
    // updated.
    const bool ok =
        s.readUInt8(panel.Alignment) && s.readString(panel.Text) && s.readInt32(panel.Width);
    return ok || ReadFailed(s, place::StatusPanelRead);
}

QString PackItemActions(const QString &name, const TAuActions &actions)
{
    QByteArray bytes;
    OutStream out(&bytes);
    // If serialising fails, the hint is just the name with no mark, and UnpackItemActions then
    // reports no actions.
    if (!WriteActions(out, actions))
        return name;
    // As many code units as the serialisation has bytes; the bytes fill the
    // first half and the unused units stay zero.
    QString packed(bytes.size(), QChar(0));
    char16_t *units = reinterpret_cast<char16_t *>(packed.data());
    // Each pair of bytes becomes one code unit, low byte first. For 5 bytes, units 0 and 1 take
    // bytes 0-3, unit 2 takes byte 4 alone, and units 3 and 4 stay zero.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        units[i / 2] = qFromLittleEndian<quint16>(bytes.constData() + i);
    if (bytes.size() % 2)
        units[bytes.size() / 2] = static_cast<quint8>(bytes.back());
    return name + QChar(1) + packed;
}

bool UnpackItemActions(const QString &hint, TAuActions &actions)
{
    // The first U+0001 separates the name from the packed bytes. A hint without one holds no
    // actions, so the list is cleared and false returned.
    const qsizetype mark = hint.indexOf(QChar(1));
    if (mark < 0) {
        actions.clear();
        return false;
    }
    const QString packed = hint.mid(mark + 1);
    QByteArray bytes(packed.size() * 2, '\0');
    for (qsizetype i = 0; i < packed.size(); ++i)
        qToLittleEndian<quint16>(packed[i].unicode(), bytes.data() + 2 * i);
    // Every unit is expanded back into two bytes, which gives twice the stored length. Cutting to
    // the unit count recovers the original bytes: 5 units become 10 bytes, cut to 5.
    bytes.truncate(packed.size());
    InStream in(bytes);
    return ReadActions(in, actions);
}

QString ItemNameOf(const QString &hint)
{
    const qsizetype mark = hint.indexOf(QChar(1));
    // A hint without the mark yields an empty name, not the whole hint.
    return mark < 0 ? QString() : hint.left(mark);
}

} // namespace pw
