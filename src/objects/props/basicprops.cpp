/*
 * Describes the editable properties of seven basic object types as static tables, and lists those
 * types with their tables and a factory for each. Each table entry binds a member of the type's
 * props struct to a property name and a category. An entry may also carry a role, a Since number
 * or a list of enum names. BasicTypes hands out the type list as a span over static storage.
 */
#include "objects/props/basicprops.h"

#include "objects/props/enumnames.h"
#include "objects/props/typeregistry.h"

namespace pw {

namespace {

using B = TAuStandardButtonProps;
// Entries reach the props struct through member pointers, so renaming a member fails to compile
// rather than binding the wrong field.
const PropertyInfo kStandardButton[] = {
    Role(PropRole::Caption, Prop<&B::Caption>("Caption", "Text")),
    Role(PropRole::Font, Prop<&B::Font>("Font", "Text")),
    Prop<&B::Cancel>("Cancel", "Behaviour"),
    Prop<&B::Default>("Default", "Behaviour"),
    Prop<&B::TabStop>("TabStop", "Behaviour"),
    Prop<&B::WordWrap>("WordWrap", "Text"),
};

using I = TAuImageButtonProps;
// Enum entries pass a name list from names:: along with the member; FontOver and ImageOver carry
// no role, unlike Font and Image.
const PropertyInfo kImageButton[] = {
    Role(PropRole::Caption, Prop<&I::Caption>("Caption", "Text")),
    Role(PropRole::Font, Prop<&I::Font>("Font", "Text")),
    Prop<&I::FontOver>("FontOver", "Text"),
    Role(PropRole::Picture, Prop<&I::Image>("Image", "Appearance")),
    Prop<&I::ImageOver>("ImageOver", "Appearance"),
    Prop<&I::Hint>("Hint", "Behaviour"),
    Prop<&I::Cursor>("Cursor", "Behaviour"),
    EnumProp<&I::ButtonStyle>("ButtonStyle", "Appearance", Names(names::ButtonStyle)),
    Prop<&I::Margin>("Margin", "Layout"),
    EnumProp<&I::Layout>("Layout", "Layout", Names(names::ImageLayout)),
    Prop<&I::Space>("Space", "Layout"),
    Prop<&I::Slide>("Slide", "Behaviour"),
};

using Im = TAuImageProps;
// Only Proportional carries Since(1), matching the 1 given for TAuImage in the type list.
const PropertyInfo kImage[] = {
    Since(1, Prop<&Im::Proportional>("Proportional", "Layout")),
    Role(PropRole::Picture, Prop<&Im::Picture>("Picture", "Appearance")),
    Prop<&Im::AutoSize>("AutoSize", "Layout"),
    Prop<&Im::Center>("Center", "Layout"),
    Prop<&Im::Stretch>("Stretch", "Layout"),
    Prop<&Im::Transparent>("Transparent", "Appearance"),
};

using St = TAuSimpleTextProps;
const PropertyInfo kSimpleText[] = {
    Role(PropRole::Caption, Prop<&St::Caption>("Caption", "Text")),
    Role(PropRole::Font, Prop<&St::Font>("Font", "Text")),
    EnumProp<&St::Alignment>("Alignment", "Text", Names(names::Alignment)),
    EnumProp<&St::Layout>("Layout", "Text", Names(names::Layout)),
    Role(PropRole::Background, ColorProp<&St::Color>("Color", "Appearance")),
    Prop<&St::Transparent>("Transparent", "Appearance"),
};

using Me = TAuMemoProps;
// The entries with a Since number come first; the highest is 2, the number given for TAuMemo in
// the type list.
const PropertyInfo kMemo[] = {
    Since(2, Role(PropRole::Events, Prop<&Me::CustomEvents>("CustomEvents", "Events"))),
    Since(1, Role(PropRole::ReadOnly, Prop<&Me::ReadOnly>("ReadOnly", "Behaviour"))),
    Role(PropRole::Lines, Prop<&Me::Lines>("Lines", "Text")),
    Role(PropRole::Font, Prop<&Me::Font>("Font", "Text")),
    EnumProp<&Me::Alignment>("Alignment", "Text", Names(names::Alignment)),
    Prop<&Me::WordWrap>("WordWrap", "Text"),
    EnumProp<&Me::ScrollBars>("ScrollBars", "Appearance", Names(names::ScrollBars)),
    Role(PropRole::Background, ColorProp<&Me::Color>("Color", "Appearance")),
    EnumProp<&Me::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Prop<&Me::TabStop>("TabStop", "Behaviour"),
};

using R = TAuRichTextProps;
const PropertyInfo kRichText[] = {
    Role(PropRole::RichText, Prop<&R::RichText>("RichText", "Text")),
    Role(PropRole::Font, Prop<&R::Font>("Font", "Text")),
    EnumProp<&R::Alignment>("Alignment", "Text", Names(names::Alignment)),
    Prop<&R::WordWrap>("WordWrap", "Text"),
    Prop<&R::PlainText>("PlainText", "Text"),
    EnumProp<&R::ScrollBars>("ScrollBars", "Appearance", Names(names::ScrollBars)),
    Role(PropRole::Background, ColorProp<&R::Color>("Color", "Appearance")),
    EnumProp<&R::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Prop<&R::TabStop>("TabStop", "Behaviour"),
};

using Bv = TAuBevelProps;
// Both colours use ColorProp without a role, so neither carries the Background role that the text
// types give their Color.
const PropertyInfo kBevel[] = {
    EnumProp<&Bv::Style>("Style", "Appearance", Names(names::BevelStyle)),
    EnumProp<&Bv::Shape>("Shape", "Appearance", Names(names::BevelShape)),
    ColorProp<&Bv::HighlightColor>("HighlightColor", "Appearance"),
    ColorProp<&Bv::ShadowColor>("ShadowColor", "Appearance"),
};

// Each entry holds the type constant and type name, then a record with the name again, a number
// equal to the highest Since in its table (0 where there is none), two further numbers and the
// property table, then MakeProps for its props struct.
const TypeInfo kTypes[] = {
    {otStandardButton,
     "TAuStandardButton",
     {"TAuStandardButton", 0, 4077, 4078, kStandardButton},
     &MakeProps<B>},
    {otImageButton,
     "TAuImageButton",
     {"TAuImageButton", 0, 4001, 4002, kImageButton},
     &MakeProps<I>},
    {otImage, "TAuImage", {"TAuImage", 1, 4075, 4076, kImage}, &MakeProps<Im>},
    {otSimpleText, "TAuSimpleText", {"TAuSimpleText", 0, 4073, 4074, kSimpleText}, &MakeProps<St>},
    {otMemo, "TAuMemo", {"TAuMemo", 2, 4071, 4072, kMemo}, &MakeProps<Me>},
    {otRichText, "TAuRichText", {"TAuRichText", 0, 4069, 4070, kRichText}, &MakeProps<R>},
    {otBevel, "TAuBevel", {"TAuBevel", 0, 4065, 4066, kBevel}, &MakeProps<Bv>},
};

} // namespace

// The span refers to a namespace-scope static array, so it stays valid for the life of the
// program.
std::span<const TypeInfo> BasicTypes()
{
    return kTypes;
}

} // namespace pw
