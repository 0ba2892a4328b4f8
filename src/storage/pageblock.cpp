/*
 * Reads and writes objects and pages in the project's binary streams. Every record starts with a
 * version int32; writers always emit the current version, ReadObject accepts only that version,
 * and ReadPageBlock and ReadPageEntry accept any version from 0 up, reading the fields older
 * versions lack only when present. Fields are read in exactly the order they are written, and
 * objects nest recursively through their Objects lists. Property blocks go through the codec in
 * StorageContext::props, and failures are reported through WriteFailed and ReadFailed with a place
 * code.
 */
#include "storage/pageblock.h"

#include "platform/system.h"

namespace pw {

namespace {

bool writeMenu(OutStream &s, const OwnedList<TMenuItemData> &items, int placeCode)
{
    // A menu is its item count followed by the items.
    if (!s.writeInt32(items.count()))
        return WriteFailed(s, placeCode);
    for (const TMenuItemData &item : items)
        if (!WriteMenuItem(s, item))
            return false;
    return true;
}

bool readMenu(InStream &s, OwnedList<TMenuItemData> &items, int placeCode)
{
    qint32 count = 0;
    if (!s.readRecordCount(count, minsize::MenuItem))
        return ReadFailed(s, placeCode);
    // The items are cleared only after the count reads, so a failed count leaves the old items.
    items.clear();
    for (qint32 i = 0; i < count; ++i)
        if (!ReadMenuItem(s, items.append()))
            return false;
    return true;
}

} // namespace

bool WriteObject(OutStream &s, const TAuObject &o, const StorageContext &ctx, qint64 *childCountPos)
{
    if (!s.writeInt32(recver::Object))
        return WriteFailed(s, place::ObjectWrite);
    if (!WriteString(s, o.ObjectName) || !WriteString(s, o.Hint))
        return false;
    const bool ok = s.writeUInt8(o.ObjectType) && s.writeBool(o.Enable) && s.writeBool(o.Visible) &&
                    s.writeUInt8(o.Align) && s.writeBool(o.Locked) && s.writeBool(o.MoveHandle) &&
                    s.writeInt16(o.Cursor) && s.writeInt32(o.Left) && s.writeInt32(o.Top) &&
                    s.writeInt32(o.Width) && s.writeInt32(o.Height);
    if (!ok)
        return WriteFailed(s, place::ObjectWrite);
    // The event lists are written in the order eventLists gives them, and ReadObject reads them in
    // that same order.
    for (const TAuActions *list : const_cast<TAuObject &>(o).eventLists())
        if (!WriteActions(s, *list))
            return false;
    if (!writeMenu(s, o.PopupMenu, place::ObjectWrite))
        return false;
    // A missing property block or codec fails the write, since the reader always expects a
    // property block here.
    if (!o.Properties || !ctx.props)
        return WriteFailed(s, place::ObjectWrite);
    if (!ctx.props->save(s, *o.Properties))
        return false;
    // Receives the stream position of the child count before it is written; WritePageBlock turns
    // it into an offset inside the block.
    if (childCountPos)
        *childCountPos = s.pos();
    if (!s.writeInt32(o.Objects.count()))
        return WriteFailed(s, place::ObjectWrite);
    // Children are written without childCountPos, so only the top object's position is reported.
    for (const TAuObject &child : o.Objects)
        if (!WriteObject(s, child, ctx))
            return false;
    return true;
}

bool ReadObject(InStream &s, TAuObject &o, const StorageContext &ctx)
{
    // Each nested child recurses through here and passes the depth guard before anything is read.
    DepthGuard depth(s);
    if (!depth)
        return ReadFailed(s, place::ObjectRead);
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::ObjectRead);
    // Only the current object version is accepted.
    if (version != recver::Object)
        return VersionRefused(s);
    if (!ReadString(s, o.ObjectName) || !ReadString(s, o.Hint))
        return false;
    quint8 type = 0;
    quint8 align = 0;
    const bool ok = s.readUInt8(type) && s.readBool(o.Enable) && s.readBool(o.Visible) &&
                    s.readUInt8(align) && s.readBool(o.Locked) && s.readBool(o.MoveHandle) &&
                    s.readInt16(o.Cursor) && s.readInt32(o.Left) && s.readInt32(o.Top) &&
                    s.readInt32(o.Width) && s.readInt32(o.Height);
    if (!ok)
        return ReadFailed(s, place::ObjectRead);
    // Type and alignment are read as raw bytes and cast only after the whole group has read.
    o.ObjectType = static_cast<TObjectType>(type);
    o.Align = static_cast<TAlign>(align);
    for (TAuActions *list : o.eventLists())
        if (!ReadActions(s, *list))
            return false;
    if (!readMenu(s, o.PopupMenu, place::ObjectRead))
        return false;
    // Children are cleared before the property block, so a failed read leaves the object without
    // its old children.
    o.Objects.clear();
    // The block has no length of its own: a type without a codec cannot be
    // skipped, so the read stops here.
    std::unique_ptr<TObjectProps> props =
        ctx.props && isValidObjectType(type) ? ctx.props->create(o.ObjectType) : nullptr;
    if (!props) {
        s.fail(platform::ErrorInvalidData());
        return ReadFailed(s, place::ObjectRead);
    }
    if (!ctx.props->load(s, *props))
        return false;
    // Properties are set only after a complete load.
    o.Properties = std::move(props);
    qint32 count = 0;
    // The child count is bounded by limit::Objects before any child is read.
    if (!s.readRecordCount(count, minsize::Object, limit::Objects))
        return ReadFailed(s, place::ObjectRead);
    for (qint32 i = 0; i < count; ++i)
        if (!ReadObject(s, o.Objects.append(), ctx))
            return false;
    return true;
}

bool WritePageBlock(OutStream &s, const TPageData &p, const StorageContext &ctx,
                    PageBlockPositions *positions)
{
    // `start` is the block's own start, so the positions saved are offsets inside the block.
    const qint64 start = s.pos();
    if (!s.writeInt32(recver::PageBlock))
        return WriteFailed(s, place::PageBlockWrite);
    // Just past the version int32, so dataPos is 4.
    const qint64 dataPos = s.pos() - start;
    if (!s.writeInt32(p.Variables.count()))
        return WriteFailed(s, place::PageBlockWrite);
    for (const TVariable &v : p.Variables)
        if (!WriteVariable(s, v))
            return false;
    if (!WriteActionsGroup(s, p.CustomMethods) || !WriteActionsGroup(s, p.CustomEvents))
        return false;
    if (!WriteString(s, p.Caption))
        return false;
    bool ok = s.writeUInt8(p.BorderIcons) && s.writeUInt8(p.BorderStyle) &&
              s.writeUInt8(p.FormPositionType) && s.writeInt32(p.FormPositionMargin) &&
              s.writeUInt8(p.FormPosition) && s.writeUInt8(p.FormWindowState) &&
              s.writeUInt8(p.FormStyle) && s.writeBool(p.TransparentColor) &&
              s.writeInt32(p.TransparentColorValue) && s.writeInt32(p.FormAlpha) &&
              s.writeBool(p.FormFade) && s.writeInt32(p.FormFadeInStep) &&
              s.writeInt32(p.FormFadeOutStep);
    if (!ok)
        return WriteFailed(s, place::PageBlockWrite);
    if (!WritePicture(s, &p.Icon) || !WriteActions(s, p.OnShowActions) ||
        !WriteActions(s, p.OnCloseActions) || !writeMenu(s, p.MainMenu, place::PageBlockWrite))
        return false;
    if (!s.writeInt32(p.StatusBarHeight))
        return WriteFailed(s, place::PageBlockWrite);
    if (!WriteFont(s, p.StatusBarFont))
        return false;
    if (!s.writeInt32(p.StatusPanels.count()))
        return WriteFailed(s, place::PageBlockWrite);
    for (const TStatusPanelData &panel : p.StatusPanels)
        if (!WriteStatusPanel(s, panel))
            return false;
    ok = s.writeInt32(p.FormPositionX) && s.writeInt32(p.FormPositionY) && s.writeInt32(p.Width) &&
         s.writeInt32(p.Height);
    if (!ok)
        return WriteFailed(s, place::PageBlockWrite);
    qint64 childCountPos = 0;
    // PanelObject is dereferenced, so a page must have its root object; its child count position
    // is taken here.
    if (!WriteObject(s, *p.PanelObject, ctx, &childCountPos))
        return false;
    if (positions) {
        // Both offsets are stored as 32-bit values.
        positions->dataPosition = static_cast<qint32>(dataPos);
        positions->objectsPosition = static_cast<qint32>(childCountPos - start);
    }
    return true;
}

bool ReadPageBlock(InStream &s, TPageData &p, const StorageContext &ctx)
{
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::PageBlockRead);
    // Versions 0 up to the current one are read; version 0 has no variables or custom methods and
    // events, and those keep whatever p held.
    if (version < 0 || version > recver::PageBlock)
        return VersionRefused(s);
    p.Version = version;
    if (version >= 1) {
        qint32 count = 0;
        if (!s.readRecordCount(count, minsize::Variable))
            return ReadFailed(s, place::PageBlockRead);
        p.Variables.clear();
        for (qint32 i = 0; i < count; ++i)
            if (!ReadVariable(s, p.Variables.append()))
                return false;
        if (!ReadActionsGroup(s, p.CustomMethods) || !ReadActionsGroup(s, p.CustomEvents))
            return false;
    }
    if (!ReadString(s, p.Caption))
        return false;
    quint8 positionType = 0;
    quint8 position = 0;
    bool ok = s.readUInt8(p.BorderIcons) && s.readUInt8(p.BorderStyle) &&
              s.readUInt8(positionType) && s.readInt32(p.FormPositionMargin) &&
              s.readUInt8(position) && s.readUInt8(p.FormWindowState) && s.readUInt8(p.FormStyle) &&
              s.readBool(p.TransparentColor) && s.readInt32(p.TransparentColorValue) &&
              s.readInt32(p.FormAlpha) && s.readBool(p.FormFade) && s.readInt32(p.FormFadeInStep) &&
              s.readInt32(p.FormFadeOutStep);
    if (!ok)
        return ReadFailed(s, place::PageBlockRead);
    // Position type and position are read as bytes and cast after the group reads.
    p.FormPositionType = static_cast<TFormPositionType>(positionType);
    p.FormPosition = static_cast<TFormPosition>(position);
    if (!ReadPicture(s, p.Icon) || !ReadActions(s, p.OnShowActions) ||
        !ReadActions(s, p.OnCloseActions) || !readMenu(s, p.MainMenu, place::PageBlockRead))
        return false;
    if (!s.readInt32(p.StatusBarHeight))
        return ReadFailed(s, place::PageBlockRead);
    if (!ReadFont(s, p.StatusBarFont))
        return false;
    qint32 panels = 0;
    if (!s.readRecordCount(panels, minsize::StatusPanel))
        return ReadFailed(s, place::PageBlockRead);
    p.StatusPanels.clear();
    for (qint32 i = 0; i < panels; ++i)
        if (!ReadStatusPanel(s, p.StatusPanels.append()))
            return false;
    ok = s.readInt32(p.FormPositionX) && s.readInt32(p.FormPositionY) && s.readInt32(p.Width) &&
         s.readInt32(p.Height);
    if (!ok)
        return ReadFailed(s, place::PageBlockRead);
    // A fresh root object replaces any earlier one before reading.
    p.PanelObject = std::make_unique<TAuObject>();
    return ReadObject(s, *p.PanelObject, ctx);
}

bool WritePageEntry(OutStream &s, const TFormData &page)
{
    // The field order matches ReadPageEntry for version 2 and later.
    const bool ok = s.writeInt32(recver::PageEntry) && s.writeInt32(page.WebFormDataPosition) &&
                    s.writeString(page.WebFormCaption) && s.writeInt32(page.WebFormColor) &&
                    s.writeInt32(page.WebFormObjectsPosition) && s.writeString(page.FormName) &&
                    s.writeInt32(page.Position) && s.writeInt32(page.Length);
    // True on success, otherwise whatever WriteFailed returns.
    return ok || WriteFailed(s, place::PageEntryWrite);
}

bool ReadPageEntry(InStream &s, TFormData &page)
{
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::PageEntryRead);
    if (version < 0 || version > recver::PageEntry)
        return VersionRefused(s);
    // Fields older versions lack are reset first: version 0 has only name, position and length;
    // version 1 adds caption, color and objects position; version 2 adds the data position.
    page.WebFormDataPosition = 0;
    page.WebFormCaption.clear();
    page.WebFormColor = 0;
    page.WebFormObjectsPosition = 0;
    bool ok = true;
    if (version >= 2)
        ok = s.readInt32(page.WebFormDataPosition);
    if (ok && version >= 1)
        ok = s.readString(page.WebFormCaption) && s.readInt32(page.WebFormColor) &&
             s.readInt32(page.WebFormObjectsPosition);
    ok =
        ok && s.readString(page.FormName) && s.readInt32(page.Position) && s.readInt32(page.Length);
    return ok || ReadFailed(s, place::PageEntryRead);
}

} // namespace pw
