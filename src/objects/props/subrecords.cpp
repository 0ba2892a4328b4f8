/*
 * Stores and describes the sub-records of object properties: four table-driven records (fade, text
 * effect, grid column, list column) and three custom codecs for members the tables cannot express,
 * which are nested list-view items, tree nodes and lists of BMP files. Each codec has a save, a
 * load and a describe function that work on an untyped member pointer handed over by the record
 * machinery. List items nest: an item record ends with its child item list, and a tree node is an
 * item record followed by its child node list, so writing and reading recurse and both readers
 * take a depth guard. Loaders clear their target first and report failures with the place code
 * they are given.
 */
#include "objects/props/subrecords.h"

#include "objects/props/enumnames.h"
#include "platform/system.h"
#include "storage/records.h"

#include <QJsonArray>
#include <QtEndian>

namespace pw {

namespace {

using F = TFadeParam;
const PropertyInfo kFadeParam[] = {
    Prop<&F::NormalAlpha>("NormalAlpha", "Fade"),
    Prop<&F::MouseAlphaEnabled>("MouseAlphaEnabled", "Fade"),
    Prop<&F::MouseOverAlpha>("MouseOverAlpha", "Fade"),
    Prop<&F::Fade>("Fade", "Fade"),
    Prop<&F::FadeInStep>("FadeInStep", "Fade"),
    Prop<&F::FadeOutStep>("FadeOutStep", "Fade"),
    Prop<&F::MouseDownAlpha>("MouseDownAlpha", "Fade"),
    // Stored twice; the second copy is the one that counts when read.
    Repeated(Prop<&F::FadeOutStep>("FadeOutStep", "Fade")),
};

using E = TTextEffect;
// Dotted names such as Gradual.Enabled give flat members of TTextEffect a nested stored name;
// EnumProp rows also carry the names of their values, and ColorProp rows hold a TColor.
const PropertyInfo kTextEffect[] = {
    Prop<&E::Alpha>("Alpha", "Effect"),
    Prop<&E::Angle>("Angle", "Effect"),
    Prop<&E::Blur>("Blur", "Effect"),
    Prop<&E::HorzMirror>("HorzMirror", "Effect"),
    Prop<&E::Noise>("Noise", "Effect"),
    Prop<&E::Outline>("Outline", "Effect"),
    Prop<&E::Spray>("Spray", "Effect"),
    Prop<&E::VertMirror>("VertMirror", "Effect"),
    Prop<&E::GradualEnabled>("Gradual.Enabled", "Effect"),
    ColorProp<&E::GradualEndColor>("Gradual.EndColor", "Effect"),
    ColorProp<&E::GradualStartColor>("Gradual.StartColor", "Effect"),
    EnumProp<&E::GradualStyle>("Gradual.Style", "Effect", Names(names::EffectGradient)),
    Prop<&E::ShadowAlpha>("Shadow.Alpha", "Effect"),
    Prop<&E::ShadowBlur>("Shadow.Blur", "Effect"),
    ColorProp<&E::ShadowColor>("Shadow.Color", "Effect"),
    Prop<&E::ShadowEnabled>("Shadow.Enabled", "Effect"),
    Prop<&E::ShadowOffsetX>("Shadow.OffsetX", "Effect"),
    Prop<&E::ShadowOffsetY>("Shadow.OffsetY", "Effect"),
    Prop<&E::TextureEnabled>("Texture.Enabled", "Effect"),
    EnumProp<&E::TextureMode>("Texture.Mode", "Effect", Names(names::TextureMode)),
    Prop<&E::TexturePicture>("Texture.Picture", "Effect"),
};

using G = TGridColumn;
const PropertyInfo kGridColumn[] = {
    EnumProp<&G::Alignment>("Alignment", "Column", Names(names::Alignment)),
    ColorProp<&G::Color>("Color", "Column"),
    Prop<&G::DropDownRows>("DropDownRows", "Column"),
    Prop<&G::FieldName>("FieldName", "Column"),
    Prop<&G::Font>("Font", "Column"),
    Prop<&G::PickList>("PickList", "Column"),
    Prop<&G::ReadOnly>("ReadOnly", "Column"),
    Prop<&G::Width>("Width", "Column"),
    EnumProp<&G::TitleAlignment>("Title.Alignment", "Title", Names(names::Alignment)),
    Prop<&G::TitleCaption>("Title.Caption", "Title"),
    ColorProp<&G::TitleColor>("Title.Color", "Title"),
    Prop<&G::TitleFont>("Title.Font", "Title"),
};

using L = TListColumn;
const PropertyInfo kListColumn[] = {
    EnumProp<&L::Alignment>("Alignment", "Column", Names(names::Alignment)),
    Prop<&L::AutoSize>("AutoSize", "Column"),
    Prop<&L::Caption>("Caption", "Column"),
    Prop<&L::ImageIndex>("ImageIndex", "Column"),
    Prop<&L::MaxWidth>("MaxWidth", "Column"),
    Prop<&L::MinWidth>("MinWidth", "Column"),
    Prop<&L::Tag>("Tag", "Column"),
    Prop<&L::Width>("Width", "Column"),
};

// Smallest stored item record and tree node, to bound counts.
constexpr qint64 kMinListItem = 33;
// A tree node's smallest record is the smallest item plus the four bytes of the int32 child-node
// count that saveNodes writes after it.
constexpr qint64 kMinTreeNode = kMinListItem + 4;

// Declared ahead because describeItems and describeItem call each other for nested items.
QJsonObject describeItem(const TListViewItem &item);

QJsonArray describeItems(const OwnedList<TListViewItem> &items)
{
    QJsonArray a;
    for (const TListViewItem &item : items)
        a.append(describeItem(item));
    return a;
}

// The icon is null when empty and otherwise only its class name, the action lists appear only as
// counts, and Items is added only when the item has children, so leaves carry no empty array.
QJsonObject describeItem(const TListViewItem &item)
{
    QJsonObject o;
    o[QStringLiteral("ImageIndex")] = item.ImageIndex;
    o[QStringLiteral("Name")] = item.Name;
    o[QStringLiteral("Caption")] = item.Caption;
    o[QStringLiteral("Icon")] =
        item.Icon.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(item.Icon.ClassName);
    o[QStringLiteral("Selected")] = item.Selected;
    o[QStringLiteral("SubItems")] = item.SubItems;
    o[QStringLiteral("OnSelectActions")] = item.ObjectItemActions.OnSelectActions.Actions.count();
    o[QStringLiteral("SelectActions")] = item.ObjectItemActions.SelectActions.Actions.count();
    if (!item.ListViewItems.isEmpty())
        o[QStringLiteral("Items")] = describeItems(item.ListViewItems);
    return o;
}

// Each node starts from its Data item's description, so the Data item's own ListViewItems still
// show as Items beside the node's Nodes.
QJsonArray describeNodes(const OwnedList<TTreeNode> &nodes)
{
    QJsonArray a;
    for (const TTreeNode &node : nodes) {
        QJsonObject o = describeItem(node.Data);
        if (!node.Nodes.isEmpty())
            o[QStringLiteral("Nodes")] = describeNodes(node.Nodes);
        a.append(o);
    }
    return a;
}

// Writes the int32 count and then each item's whole record, children included; a failing item
// returns false after its own writer has reported it with ListItemWrite.
bool saveItems(OutStream &s, const void *member, int code)
{
    const auto &items = *static_cast<const OwnedList<TListViewItem> *>(member);
    if (!s.writeInt32(items.count()))
        return WriteFailed(s, code);
    for (const TListViewItem &item : items)
        if (!WriteListItem(s, item))
            return false;
    return true;
}

// The list is cleared before the count is read, so a failed load leaves only the items read so
// far; readRecordCount gets the smallest item size so the count can be bounded by what the stream
// holds.
bool loadItems(InStream &s, void *member, int code)
{
    auto &items = *static_cast<OwnedList<TListViewItem> *>(member);
    items.clear();
    qint32 count = 0;
    if (!s.readRecordCount(count, kMinListItem))
        return ReadFailed(s, code);
    for (qint32 i = 0; i < count; ++i)
        if (!ReadListItem(s, items.append()))
            return false;
    return true;
}

QJsonValue describeItemsMember(const void *member)
{
    return describeItems(*static_cast<const OwnedList<TListViewItem> *>(member));
}

// Same layout as saveItems, with each element a tree-node record.
bool saveNodes(OutStream &s, const void *member, int code)
{
    const auto &nodes = *static_cast<const OwnedList<TTreeNode> *>(member);
    if (!s.writeInt32(nodes.count()))
        return WriteFailed(s, code);
    for (const TTreeNode &node : nodes)
        if (!WriteTreeNode(s, node))
            return false;
    return true;
}

// Same as loadItems, with the count bounded by the smallest tree-node record.
bool loadNodes(InStream &s, void *member, int code)
{
    auto &nodes = *static_cast<OwnedList<TTreeNode> *>(member);
    nodes.clear();
    qint32 count = 0;
    if (!s.readRecordCount(count, kMinTreeNode))
        return ReadFailed(s, code);
    for (qint32 i = 0; i < count; ++i)
        if (!ReadTreeNode(s, nodes.append()))
            return false;
    return true;
}

QJsonValue describeNodesMember(const void *member)
{
    return describeNodes(*static_cast<const OwnedList<TTreeNode> *>(member));
}

// Image-list images: an int32 count, then each image as a whole BMP file,
// whose own header gives its length.
constexpr qint64 kBmpFileHeader = 14;
constexpr qint64 kBmpSmallestFile = kBmpFileHeader + 12; // with the oldest info header

// Writes the count and then each stored file's bytes as kept; nothing is re-encoded.
bool saveBitmaps(OutStream &s, const void *member, int code)
{
    const auto &images = *static_cast<const QList<QByteArray> *>(member);
    if (!s.writeInt32(static_cast<qint32>(images.size())))
        return WriteFailed(s, code);
    for (const QByteArray &bmp : images)
        if (!s.writeBytes(bmp))
            return WriteFailed(s, code);
    return true;
}

// Each image is read as a 14-byte file header, whose bytes 2 to 5 hold the whole file length
// little-endian, then the rest of the file. Example: a header giving 70 makes the loop read 56
// more bytes and keep all 70 as one entry.
bool loadBitmaps(InStream &s, void *member, int code)
{
    auto &images = *static_cast<QList<QByteArray> *>(member);
    images.clear();
    qint32 count = 0;
    if (!s.readRecordCount(count, kBmpSmallestFile))
        return ReadFailed(s, code);
    for (qint32 i = 0; i < count; ++i) {
        char header[kBmpFileHeader];
        if (!s.readRaw(header, kBmpFileHeader))
            return ReadFailed(s, code);
        const qint64 size = qFromLittleEndian<quint32>(header + 2);
        // The image is refused as invalid data unless it starts with BM, is at least the smallest
        // file, and its remaining bytes fit in what the stream still holds, so a wrong length
        // never asks for more than is there.
        if (header[0] != 'B' || header[1] != 'M' || size < kBmpSmallestFile ||
            size - kBmpFileHeader > s.remaining()) {
            s.fail(platform::ErrorInvalidData());
            return ReadFailed(s, code);
        }
        QByteArray rest;
        if (!s.readBytes(size - kBmpFileHeader, rest))
            return ReadFailed(s, code);
        // The header is put back in front so each entry is the complete file as read.
        images.append(QByteArray(header, kBmpFileHeader) + rest);
    }
    return true;
}

// Only each file's byte length is described, not its contents.
QJsonValue describeBitmaps(const void *member)
{
    QJsonArray a;
    for (const QByteArray &bmp : *static_cast<const QList<QByteArray> *>(member))
        a.append(static_cast<qint64>(bmp.size()));
    return a;
}

} // namespace

// FadeParam and ListColumn records carry a version number; TextEffect and GridColumn are stored
// with no version.
const RecordInfo FadeParamRecord{"FadeParam", recver::FadeParam, place::FadeParamWrite,
                                 place::FadeParamRead, kFadeParam};
const RecordInfo TextEffectRecord{"TextEffect", RecordInfo::NoVersion, place::TextEffectWrite,
                                  place::TextEffectRead, kTextEffect};
const RecordInfo GridColumnRecord{"GridColumn", RecordInfo::NoVersion, place::GridColumnWrite, 4058,
                                  kGridColumn};
const RecordInfo ListColumnRecord{"ListColumn", recver::ListColumn, place::ListColumnWrite,
                                  place::ListColumnRead, kListColumn};

// Each codec pairs the save, load and describe functions above for one kind of Custom member.
const CustomCodec ListItemsCodec{&saveItems, &loadItems, &describeItemsMember};
const CustomCodec TreeNodesCodec{&saveNodes, &loadNodes, &describeNodesMember};
const CustomCodec BitmapListCodec{&saveBitmaps, &loadBitmaps, &describeBitmaps};

// Record layout: version, image index, name, caption, icon, selected flag, sub-items, the two
// action lists, then the child items. It is always written as version recver::ListItem; failures
// of the string, picture and action writers are returned as they are, and only the int and bool
// writes report ListItemWrite here.
bool WriteListItem(OutStream &s, const TListViewItem &item)
{
    const bool ok = s.writeInt32(recver::ListItem) && s.writeInt32(item.ImageIndex);
    if (!ok)
        return WriteFailed(s, place::ListItemWrite);
    if (!WriteString(s, item.Name) || !WriteString(s, item.Caption) || !WritePicture(s, &item.Icon))
        return false;
    if (!s.writeBool(item.Selected))
        return WriteFailed(s, place::ListItemWrite);
    if (!WriteString(s, item.SubItems) ||
        !WriteActions(s, item.ObjectItemActions.OnSelectActions) ||
        !WriteActions(s, item.ObjectItemActions.SelectActions))
        return false;
    return saveItems(s, &item.ListViewItems, place::ListItemWrite);
}

// Reads the layout WriteListItem writes, recursing through loadItems for the children.
bool ReadListItem(InStream &s, TListViewItem &item)
{
    // The guard bounds how deeply item records may nest; ReadTreeNode holds its own guard around
    // this one.
    DepthGuard depth(s);
    if (!depth)
        return ReadFailed(s, place::ListItemRead);
    // Variable is not in the record, so it is reset to nil; ImageIndex starts at -1 because a
    // version 0 record has no index and keeps that value.
    item.Variable.clearValue();
    item.Variable.VarType = vtNil;
    item.ImageIndex = -1;
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::ListItemRead);
    // Negative versions and versions above recver::ListItem are refused rather than read with an
    // unknown layout.
    if (version < 0 || version > recver::ListItem)
        return VersionRefused(s);
    if (version >= 1 && !s.readInt32(item.ImageIndex))
        return ReadFailed(s, place::ListItemRead);
    if (!ReadString(s, item.Name) || !ReadString(s, item.Caption) || !ReadPicture(s, item.Icon))
        return false;
    if (!s.readBool(item.Selected))
        return ReadFailed(s, place::ListItemRead);
    if (!ReadString(s, item.SubItems) || !ReadActions(s, item.ObjectItemActions.OnSelectActions) ||
        !ReadActions(s, item.ObjectItemActions.SelectActions))
        return false;
    return loadItems(s, &item.ListViewItems, place::ListItemRead);
}

// A tree node is its Data item record, with that item's own children, followed by the node's child
// nodes.
bool WriteTreeNode(OutStream &s, const TTreeNode &node)
{
    if (!WriteListItem(s, node.Data))
        return false;
    return saveNodes(s, &node.Nodes, place::TreeNodeWrite);
}

bool ReadTreeNode(InStream &s, TTreeNode &node)
{
    DepthGuard depth(s);
    if (!depth)
        return ReadFailed(s, place::TreeNodeRead);
    if (!ReadListItem(s, node.Data))
        return false;
    return loadNodes(s, &node.Nodes, place::TreeNodeRead);
}

} // namespace pw
