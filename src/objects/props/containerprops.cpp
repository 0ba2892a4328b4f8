/*
 * Builds the property tables for containers and embedded-content objects. Each table is registered
 * in kTypes together with its object type, class name, stored block and factory. A block is given
 * as {name, version, save code, load code, table}, and every block here is at version 0. Role tags
 * an entry as the type's caption, font or background, so generic code can find that property
 * whatever the type. EnumProp entries store an index that is named by a list from enumnames.
 */
#include "objects/props/containerprops.h"

#include "objects/props/enumnames.h"
#include "objects/props/typeregistry.h"

namespace pw {

namespace {

using N = TAuTabNotebookProps;
// Font and Color carry roles. The icon sizes, default page and TabStop are plain properties.
const PropertyInfo kTabNotebook[] = {
    Role(PropRole::Font, Prop<&N::Font>("Font", "Text")),
    Role(PropRole::Background, ColorProp<&N::Color>("Color", "Appearance")),
    Prop<&N::IconWidth>("IconWidth", "Icons"),
    Prop<&N::IconHeight>("IconHeight", "Icons"),
    Prop<&N::DefaultActivePageIndex>("DefaultActivePageIndex", "Behaviour"),
    Prop<&N::TabStop>("TabStop", "Behaviour"),
};

using T = TAuTabSheetProps;
// A tab sheet stores only its caption and its icon picture.
const PropertyInfo kTabSheet[] = {
    Role(PropRole::Caption, Prop<&T::Caption>("Caption", "Text")),
    Prop<&T::Icon>("Icon", "Appearance"),
};

using G = TAuGroupBoxProps;
const PropertyInfo kGroupBox[] = {
    Role(PropRole::Caption, Prop<&G::Caption>("Caption", "Text")),
    Role(PropRole::Font, Prop<&G::Font>("Font", "Text")),
    Role(PropRole::Background, ColorProp<&G::Color>("Color", "Appearance")),
};

using S = TAuScrollBoxProps;
// BorderStyle is stored as an index into names::BorderStyle. The same list serves the flash player
// and PDF reader tables below.
const PropertyInfo kScrollBox[] = {
    Role(PropRole::Background, ColorProp<&S::Color>("Color", "Appearance")),
    EnumProp<&S::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Role(PropRole::Font, Prop<&S::Font>("Font", "Text")),
};

using Sp = TAuSplitterProps;
// ResizeStyle takes its names from names::ResizeStyle, and its default index is set in the class.
const PropertyInfo kSplitter[] = {
    Prop<&Sp::AutoSnap>("AutoSnap", "Behaviour"),
    Prop<&Sp::Beveled>("Beveled", "Appearance"),
    Role(PropRole::Background, ColorProp<&Sp::Color>("Color", "Appearance")),
    Prop<&Sp::MinSize>("MinSize", "Behaviour"),
    EnumProp<&Sp::ResizeStyle>("ResizeStyle", "Behaviour", Names(names::ResizeStyle)),
};

using W = TAuWebBrowserProps;
const PropertyInfo kWebBrowser[] = {
    Prop<&W::URL>("URL", "Content"),
};

using M = TAuMediaPlayerProps;
// The media player has no Color and no role-tagged entry, so role lookups find nothing for it.
const PropertyInfo kMediaPlayer[] = {
    Prop<&M::Active>("Active", "Behaviour"),     Prop<&M::ControlBar>("ControlBar", "Appearance"),
    Prop<&M::Border>("Border", "Appearance"),    Prop<&M::IsRepeat>("IsRepeat", "Behaviour"),
    Prop<&M::MediaFile>("MediaFile", "Content"),
};

using Fl = TAuFlashPlayerProps;
const PropertyInfo kFlashPlayer[] = {
    Role(PropRole::Background, ColorProp<&Fl::Color>("Color", "Appearance")),
    EnumProp<&Fl::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Prop<&Fl::Loop>("Loop", "Behaviour"),
    Prop<&Fl::ContextMenu>("ContextMenu", "Behaviour"),
    Prop<&Fl::MovieFile>("MovieFile", "Content"),
};

using Pd = TAuPDFReaderProps;
const PropertyInfo kPDFReader[] = {
    Role(PropRole::Background, ColorProp<&Pd::Color>("Color", "Appearance")),
    EnumProp<&Pd::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Prop<&Pd::FileName>("FileName", "Content"),
};

// The web browser, media player, flash player, PDF reader and variable list entries carry 0 for
// both save and load codes. The variable list's block has an empty table.
const TypeInfo kTypes[] = {
    {otTabNotebook,
     "TAuTabNotebook",
     {"TAuTabNotebook", 0, 4085, 4086, kTabNotebook},
     &MakeProps<N>},
    {otTabSheet, "TAuTabSheet", {"TAuTabSheet", 0, 4083, 4084, kTabSheet}, &MakeProps<T>},
    {otGroupBox, "TAuGroupBox", {"TAuGroupBox", 0, 4081, 4082, kGroupBox}, &MakeProps<G>},
    {otScrollBox, "TAuScrollBox", {"TAuScrollBox", 0, 4067, 4068, kScrollBox}, &MakeProps<S>},
    {otSplitter, "TAuSplitter", {"TAuSplitter", 0, 4079, 4080, kSplitter}, &MakeProps<Sp>},
    {otWebBrowser, "TAuWebBrowser", {"TAuWebBrowser", 0, 0, 0, kWebBrowser}, &MakeProps<W>},
    {otMediaPlayer, "TAuMediaPlayer", {"TAuMediaPlayer", 0, 0, 0, kMediaPlayer}, &MakeProps<M>},
    {otFlashPlayer, "TAuFlashPlayer", {"TAuFlashPlayer", 0, 0, 0, kFlashPlayer}, &MakeProps<Fl>},
    {otPDFReader, "TAuPDFReader", {"TAuPDFReader", 0, 0, 0, kPDFReader}, &MakeProps<Pd>},
    {otVariableList,
     "TAuVariableList",
     {"TAuVariableList", 0, 0, 0, {}},
     &MakeProps<TAuVariableListProps>},
};

} // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const TypeInfo> ContainerTypes()
{
    return kTypes;
}

} // namespace pw
