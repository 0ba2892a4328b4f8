/*
 * Declares the panel's property tables and the helpers that store and describe a panel. One table
 * holds the nested background record and one the TAuPanel block, and PanelTypes registers that
 * block. The save, load and describe helpers run the generic table codec over these tables. The
 * order of the rows is the stored order, so reordering them changes the file layout.
 */
#include "objects/props/panelprops.h"

#include "objects/props/enumnames.h"
#include "objects/props/typeregistry.h"

namespace pw {

namespace {

using B = TPanelBackProps;
// Picture and Caption carry roles here, inside the nested record. FindRole reaches them because it
// descends into Record rows.
const PropertyInfo kPanelBack[] = {
    Role(PropRole::Picture, Prop<&B::Picture>("Picture", "Background")),
    Role(PropRole::Caption, Prop<&B::Caption>("Caption", "Text")),
    EnumProp<&B::Alignment>("Alignment", "Text", Names(names::Alignment)),
    EnumProp<&B::Layout>("Layout", "Text", Names(names::Layout)),
    EnumProp<&B::BackImageStyle>("BackImageStyle", "Background", Names(names::PictureStyle)),
    EnumProp<&B::GradientStyle>("GradientStyle", "Background", Names(names::GradientStyle)),
    ColorProp<&B::GradientColor>("GradientColor", "Background"),
    EnumProp<&B::Border>("Border", "Border", Names(names::PanelBorder)),
    EnumProp<&B::BorderStyle>("BorderStyle", "Border", Names(names::PanelBorderStyle)),
    ColorProp<&B::HighlightColor>("HighlightColor", "Border"),
    ColorProp<&B::ShadowColor>("ShadowColor", "Border"),
};

} // namespace

// The record has version 0, so a version word is written and readers accept only 0, since
// NoVersion is -1. Its save code is 4087 and its load code 4088. Because these codes are its own,
// placeCode reports its failures under them rather than under the panel block's codes.
const RecordInfo PanelBackRecord{"PanelBack", 0, 4087, 4088, kPanelBack};

namespace {

using P = TAuPanelProps;
// Back is stored first, so the whole nested record precedes Color, BorderStyle and Font in the
// block. The Background and Font roles sit here at the top level.
const PropertyInfo kPanel[] = {
    RecordProp<&P::Back>("Back", "Background", PanelBackRecord),
    Role(PropRole::Background, ColorProp<&P::Color>("Color", "Appearance")),
    EnumProp<&P::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Role(PropRole::Font, Prop<&P::Font>("Font", "Text")),
};

// A single entry with no loaded hook, which stays null by default. The functions below use
// kTypes[0].block directly.
const TypeInfo kTypes[] = {
    {otPanel, "TAuPanel", {"TAuPanel", 0, 4089, 4090, kPanel}, &MakeProps<P>},
};

} // namespace

std::span<const TypeInfo> PanelTypes()
{
    return kTypes;
}

bool SavePanelBack(OutStream &s, const TPanelBackProps &back)
{
    return SaveRecord(s, PanelBackRecord, &back);
}

bool LoadPanelBack(InStream &s, TPanelBackProps &back)
{
    return LoadRecord(s, PanelBackRecord, &back);
}

bool SavePanel(OutStream &s, const TAuPanelProps &panel)
{
    // Type-block rows read their owner through a TObjectProps pointer (ownerOf), so the panel is
    // converted to that base before it is passed as void*.
    return SaveRecord(s, kTypes[0].block, static_cast<const TObjectProps *>(&panel));
}

bool LoadPanel(InStream &s, TAuPanelProps &panel)
{
    return LoadRecord(s, kTypes[0].block, static_cast<TObjectProps *>(&panel));
}

QJsonObject DescribePanel(const TAuPanelProps &panel)
{
    // The detail argument is left out, so the description uses JsonDetail::Summary.
    return DescribeRecord(kTypes[0].block, static_cast<const TObjectProps *>(&panel));
}

} // namespace pw
