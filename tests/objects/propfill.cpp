/*
 * Writes sample values into property records for tests. fillRecord walks a record's property table
 * and passes each non-repeated property, with its own seed, to fillProperty. fillProperty finds
 * the member through PropertyAddress and changes it according to its kind. Record and record-list
 * properties recurse back into fillRecord, while list-view items and tree nodes are built by the
 * recursive fillItem and fillNodes. filledProps creates an object from its type info and then
 * fills its block.
 */
#include "propfill.h"

#include "fixture.h"

#include "objects/props/subrecords.h"

#include <QtEndian>

namespace pw::testing {

namespace {

// Reinterprets a property's address as the member type; the PropKind case that calls it fixes T,
// so T must match how that kind is stored.
template <class T> T &as(void *member)
{
    return *static_cast<T *>(member);
}

// Steps to the next name of an enum spanning n.first to n.first + n.count - 1 and wraps at the
// end: with first 0 and count 3, value 2 gives (2 - 0 + 1) % 3 + 0 = 0.
template <class T> T nextName(const EnumNames &n, T value)
{
    return static_cast<T>((value - n.first + 1) % n.count + n.first);
}

// Odd seeds select the item and give it an icon. Each level with depth above zero adds two
// children seeded seed * 3 + i, so depth 2 builds 1 + 2 + 4 = 7 items.
void fillItem(TListViewItem &item, int seed, int depth)
{
    item.Name = QStringLiteral("Item%1").arg(seed);
    item.Caption = QStringLiteral("Caption %1").arg(seed);
    item.ImageIndex = seed % 5;
    item.Selected = seed % 2;
    item.SubItems = QStringLiteral("a\r\nb%1").arg(seed);
    if (seed % 2)
        item.Icon = samplePicture(seed);
    fillActions(item.ObjectItemActions.OnSelectActions, 1, seed);
    if (depth > 0)
        for (int i = 0; i < 2; ++i)
            fillItem(item.ListViewItems.append(), seed * 3 + i, depth - 1);
}

void fillNodes(OwnedList<TTreeNode> &nodes, int seed, int depth)
{
    // Each level adds two nodes, each holding an item with two children; depth 2 gives 2 + 4 + 8 =
    // 14 nodes.
    for (int i = 0; i < 2; ++i) {
        TTreeNode &node = nodes.append();
        fillItem(node.Data, seed + i, 1);
        if (depth > 0)
            fillNodes(node.Nodes, seed * 2 + i, depth - 1);
    }
}

void fillProperty(const PropertyInfo &p, void *owner, int seed)
{
    void *m = PropertyAddress(p, owner);
    // Most kinds change relative to the current value: flags flip, bytes grow by 1 to 3, enums
    // step to the next name, and sets are XORed with nonzero masks.
    switch (p.kind) {
    case PropKind::Bool:
        as<bool>(m) = !as<bool>(m);
        break;
    case PropKind::Byte:
        as<quint8>(m) += 1 + seed % 3;
        break;
    case PropKind::Enum:
        as<quint8>(m) = nextName<quint8>(p.names, as<quint8>(m));
        break;
    case PropKind::Enum32:
        as<qint32>(m) = nextName<qint32>(p.names, as<qint32>(m));
        break;
    case PropKind::Set8:
        as<quint8>(m) ^= 0x5A;
        break;
    case PropKind::Set16:
        as<quint16>(m) ^= 0x2A5;
        break;
    case PropKind::UInt16:
        as<quint16>(m) += 0x41 + seed;
        break;
    case PropKind::Int16:
        as<qint16>(m) -= 3 + seed;
        break;
    case PropKind::Int32:
        as<qint32>(m) += 1000 + seed;
        break;
    case PropKind::Color:
        as<qint32>(m) = 0x123456 + seed;
        break;
    case PropKind::Double:
    case PropKind::DateTime:
        as<double>(m) += 45000.25 + seed;
        break;
    case PropKind::String:
        as<QString>(m) += QStringLiteral("s%1 \u00e9").arg(seed);
        break;
    case PropKind::Lines:
        as<QStringList>(m) = {QStringLiteral("line %1").arg(seed), QString(),
                              QStringLiteral("\u00e9")};
        break;
    case PropKind::Font: {
        TFont &f = as<TFont>(m);
        f.Name = QStringLiteral("Arial");
        f.Size += seed;
        f.Color = 0x0000FF;
        f.Style = TFont::fsBold | TFont::fsUnderline;
        break;
    }
    case PropKind::Picture:
        as<TPicture>(m) = samplePicture(seed);
        break;
    case PropKind::Group: {
        TAuActions &list = as<TAuActionsGroup>(m).ActionsGroup.append();
        fillActions(list, 1, seed);
        list.StringParam = QStringLiteral("OnCustom%1").arg(seed);
        break;
    }
    case PropKind::RichText:
        as<QByteArray>(m) = QByteArray("{\\rtf1\\ansi hello \\b world\\b0}");
        break;
    // These kinds are left as created.
    case PropKind::Reserved:
    case PropKind::Fixed:
        break;
    case PropKind::Extended:
        as<TExtended>(m) = TExtended::fromDouble(as<TExtended>(m).toDouble() + 2.5 + seed);
        break;
    case PropKind::Record:
        fillRecord(*p.record, m, seed + 1);
        break;
    case PropKind::RecordList:
        // Each appended element's owner address, returned by append, receives its own seed.
        for (int i = 0; i < 3; ++i)
            fillRecord(*p.record, p.list->append(m), seed + i);
        break;
    case PropKind::Custom:
        // Custom properties are told apart by their codec's address; one with any other codec is
        // left as created.
        if (p.custom == &ListItemsCodec) {
            auto &items = as<OwnedList<TListViewItem>>(m);
            for (int i = 0; i < 3; ++i)
                fillItem(items.append(), seed + i, 2);
        } else if (p.custom == &TreeNodesCodec) {
            fillNodes(as<OwnedList<TTreeNode>>(m), seed, 2);
        } else if (p.custom == &BitmapListCodec) {
            as<QList<QByteArray>>(m) = {sampleBitmap(seed), sampleBitmap(seed + 1)};
        }
        break;
    }
}

} // namespace

void fillRecord(const RecordInfo &record, void *owner, int seed)
{
    // seed++ passes the current seed and then advances it, so the properties of one record get
    // consecutive seeds.
    for (const PropertyInfo &p : record.props)
        if (!p.isRepeated())
            fillProperty(p, owner, seed++);
}

std::unique_ptr<TObjectProps> filledProps(const TypeInfo &info, int seed)
{
    std::unique_ptr<TObjectProps> props = info.create();
    // create() gives the type's creation values, which the fill then changes.
    fillRecord(info.block, static_cast<TObjectProps *>(props.get()), seed);
    return props;
}

QByteArray sampleBitmap(int seed)
{
    // The length is 54 plus 4, 8 or 12 bytes by seed % 3, so seed 4 gives 62. Every byte starts as
    // char(seed); the BM signature and the little-endian total length at offset 2 are then written
    // over it.
    QByteArray bmp(54 + 4 * (seed % 3 + 1), char(seed));
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(bmp.size()), bmp.data() + 2);
    return bmp;
}

} // namespace pw::testing
