/*
 * Registers property tables for the label, text, fade button, shape, balloon, note and slide-show
 * objects, and hands them out through EffectTypes. Each table lists a type's properties as
 * PropertyInfo entries built from member pointers, with a display name, a category and, for
 * enumerated values, the names from enumnames.h. Role tags mark the property that acts as caption,
 * font, picture, background, lines or events. Nested records such as the text effect and fade
 * parameters are described by their own record descriptors. kTypes pairs each object type with its
 * class name, its table and a factory for a default props object.
 */
#include "objects/props/effectprops.h"

#include "objects/props/enumnames.h"
#include "objects/props/typeregistry.h"

namespace pw {

namespace {

using La = TAuLabelProps;
// Alignment and Layout are quint8 members named through names::Alignment and names::Layout, so the
// label's default Layout of 1 is shown as "tlCenter" and Alignment 0 as "taLeftJustify".
const PropertyInfo kLabel[] = {
    EnumProp<&La::Alignment>("Alignment", "Text", Names(names::Alignment)),
    Prop<&La::AutoSize>("AutoSize", "Layout"),
    EnumProp<&La::Layout>("Layout", "Text", Names(names::Layout)),
    Prop<&La::Transparent>("Transparent", "Appearance"),
    Prop<&La::Border>("Border", "Layout"),
    Role(PropRole::Caption, Prop<&La::Caption>("Caption", "Text")),
    Role(PropRole::Font, Prop<&La::Font>("Font", "Text")),
    RecordProp<&La::Effect>("Effect", "Effect", TextEffectRecord),
    RecordProp<&La::FadeParam>("FadeParam", "Fade", FadeParamRecord),
};

using Tx = TAuTextProps;
// Lines, not a caption, carries the text role here, and Color carries the background role.
// ReservedByte names a slot that is bound to no member of TAuTextProps.
const PropertyInfo kText[] = {
    Role(PropRole::Lines, Prop<&Tx::Lines>("Lines", "Text")),
    EnumProp<&Tx::Alignment>("Alignment", "Text", Names(names::Alignment)),
    Prop<&Tx::AutoSize>("AutoSize", "Layout"),
    ReservedByte("Reserved"),
    Prop<&Tx::Transparent>("Transparent", "Appearance"),
    Role(PropRole::Background, ColorProp<&Tx::Color>("Color", "Appearance")),
    Role(PropRole::Font, Prop<&Tx::Font>("Font", "Text")),
    Prop<&Tx::RowPitch>("RowPitch", "Text"),
    Prop<&Tx::Border>("Border", "Layout"),
    RecordProp<&Tx::Effect>("Effect", "Effect", TextEffectRecord),
    RecordProp<&Tx::FadeParam>("FadeParam", "Fade", FadeParamRecord),
};

using Fb = TAuFadeButtonProps;
// Layout takes its names from names::ImageLayout, whose ordinal 0 is "ilLeft". Picture carries the
// picture role, and BackColor carries the background role, where most other types use a property
// named Color.
const PropertyInfo kFadeButton[] = {
    Role(PropRole::Caption, Prop<&Fb::Caption>("Caption", "Text")),
    Role(PropRole::Font, Prop<&Fb::Font>("Font", "Text")),
    Role(PropRole::Picture, Prop<&Fb::Picture>("Picture", "Appearance")),
    Prop<&Fb::Margin>("Margin", "Layout"),
    EnumProp<&Fb::Layout>("Layout", "Layout", Names(names::ImageLayout)),
    Prop<&Fb::Space>("Space", "Layout"),
    Role(PropRole::Background, ColorProp<&Fb::BackColor>("BackColor", "Appearance")),
    ColorProp<&Fb::BorderColor>("BorderColor", "Appearance"),
    RecordProp<&Fb::FadeParam>("FadeParam", "Fade", FadeParamRecord),
};

using Sh = TAuShapeProps;
// Shape is named from names::ShapeCode with a first code of -1, so the default Shape 0 reads as
// "Rectangle" and -1 as "None". The shape is the only type in this file with both a gradient
// colour and a picture.
const PropertyInfo kShape[] = {
    Role(PropRole::Background, ColorProp<&Sh::Color>("Color", "Appearance")),
    Prop<&Sh::Gradient>("Gradient", "Appearance"),
    ColorProp<&Sh::GradientColor>("GradientColor", "Appearance"),
    Prop<&Sh::Round>("Round", "Shape"),
    EnumProp<&Sh::Shape>("Shape", "Shape", Names(names::ShapeCode, -1)),
    Prop<&Sh::BorderWidth>("BorderWidth", "Shape"),
    ColorProp<&Sh::BorderColor>("BorderColor", "Shape"),
    Role(PropRole::Caption, Prop<&Sh::Caption>("Caption", "Text")),
    Role(PropRole::Font, Prop<&Sh::Font>("Font", "Text")),
    EnumProp<&Sh::Alignment>("Alignment", "Text", Names(names::Alignment)),
    EnumProp<&Sh::Layout>("Layout", "Text", Names(names::Layout)),
    Prop<&Sh::Margin>("Margin", "Text"),
    RecordProp<&Sh::FadeParam>("FadeParam", "Fade", FadeParamRecord),
    Role(PropRole::Picture, Prop<&Sh::Picture>("Picture", "Appearance")),
};

using Ba = TAuBalloonProps;
// Arrow is named from names::BalloonArrow, which starts at 0. The default Arrow of 7 is the eighth
// name, "BottomRight", and 0 is "None".
const PropertyInfo kBalloon[] = {
    Role(PropRole::Font, Prop<&Ba::Font>("Font", "Text")),
    Role(PropRole::Caption, Prop<&Ba::Caption>("Caption", "Text")),
    EnumProp<&Ba::Alignment>("Alignment", "Text", Names(names::Alignment)),
    EnumProp<&Ba::Layout>("Layout", "Text", Names(names::Layout)),
    Prop<&Ba::Margin>("Margin", "Text"),
    EnumProp<&Ba::Arrow>("Arrow", "Shape", Names(names::BalloonArrow)),
    ColorProp<&Ba::BorderColor>("BorderColor", "Shape"),
    Role(PropRole::Background, ColorProp<&Ba::Color>("Color", "Appearance")),
    RecordProp<&Ba::FadeParam>("FadeParam", "Fade", FadeParamRecord),
};

using No = TAuNoteProps;
// Graphic is named from names::NoteGraphic, where "None" sits at 12 rather than 0. The default 13
// is therefore "Bind", and a stored 0 is "ArrowLeftBottomCorner".
const PropertyInfo kNote[] = {
    Role(PropRole::Font, Prop<&No::Font>("Font", "Text")),
    Role(PropRole::Caption, Prop<&No::Caption>("Caption", "Text")),
    EnumProp<&No::Alignment>("Alignment", "Text", Names(names::Alignment)),
    Prop<&No::Margin>("Margin", "Text"),
    EnumProp<&No::Graphic>("Graphic", "Shape", Names(names::NoteGraphic)),
    Prop<&No::Round>("Round", "Shape"),
    Role(PropRole::Background, ColorProp<&No::BackColor>("BackColor", "Appearance")),
    Prop<&No::Flat>("Flat", "Appearance"),
    Prop<&No::Shadow>("Shadow", "Appearance"),
    RecordProp<&No::FadeParam>("FadeParam", "Fade", FadeParamRecord),
};

using Ss = TAuSlideShowProps;
// The slide show has no caption or font. It is the only type here whose table has an events
// property, tagged with the Events role.
const PropertyInfo kSlideShow[] = {
    Prop<&Ss::Folder>("Folder", "Slides"),
    Prop<&Ss::Interval>("Interval", "Slides"),
    Prop<&Ss::Play>("Play", "Slides"),
    Prop<&Ss::Loop>("Loop", "Slides"),
    RecordProp<&Ss::FadeParam>("FadeParam", "Fade", FadeParamRecord),
    Role(PropRole::Events, Prop<&Ss::CustomEvents>("CustomEvents", "Events")),
};

// clang-format off
const TypeInfo kTypes[] = {
    {otLabel, "TAuLabel", {"TAuLabel", 0, 5415, 5416, kLabel}, &MakeProps<La>},
    {otText, "TAuText", {"TAuText", 0, 5413, 5414, kText}, &MakeProps<Tx>},
    {otFadeButton, "TAuFadeButton", {"TAuFadeButton", 0, 5481, 5482, kFadeButton}, &MakeProps<Fb>},
    {otShape, "TAuShape", {"TAuShape", 0, 5411, 5412, kShape}, &MakeProps<Sh>},
    {otBalloon, "TAuBalloon", {"TAuBalloon", 0, 5409, 5410, kBalloon}, &MakeProps<Ba>},
    {otNote, "TAuNote", {"TAuNote", 0, 5407, 5408, kNote}, &MakeProps<No>},
    {otSlideShow, "TAuSlideShow", {"TAuSlideShow", 0, 0, 0, kSlideShow}, &MakeProps<Ss>},
};
// clang-format on

} // namespace

// The span points at a namespace-scope constant array, so it stays valid for the whole run.
// Callers only read the entries and never own them.
std::span<const TypeInfo> EffectTypes()
{
    return kTypes;
}

} // namespace pw
