/*
 * Defines the property tables for the tree view, list view, image list and timer types and returns
 * them through ListTypes(), in the same form as the input tables. Some entries here go through
 * CustomProp with a named codec, or ListProp with a record description, for node trees, list
 * items, columns and bitmap lists. Rows whose table has Since(1, ...) entries carry 1 as their
 * second number. The timer table has none and carries 0.
 */
#include "objects/props/listprops.h"

#include "objects/props/enumnames.h"
#include "objects/props/typeregistry.h"

namespace pw {

namespace {

using Tv = TAuTreeViewProps;
// Tree view table. The two Since(1, ...) entries come first, and Nodes, stored through
// TreeNodesCodec, comes last.
const PropertyInfo kTreeView[] = {
    Since(1, Prop<&Tv::ImageListName>("ImageListName", "Icons")),
    Since(1, EnumProp<&Tv::SortType>("SortType", "Items", Names(names::SortType))),
    Role(PropRole::Events, Prop<&Tv::CustomEvents>("CustomEvents", "Events")),
    Role(PropRole::Font, Prop<&Tv::Font>("Font", "Text")),
    EnumProp<&Tv::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Role(PropRole::Background, ColorProp<&Tv::Color>("Color", "Appearance")),
    Prop<&Tv::IconWidth>("IconWidth", "Icons"),
    Prop<&Tv::IconHeight>("IconHeight", "Icons"),
    Prop<&Tv::HotTrack>("HotTrack", "Appearance"),
    Prop<&Tv::ShowRoot>("ShowRoot", "Appearance"),
    Prop<&Tv::ShowButtons>("ShowButtons", "Appearance"),
    Prop<&Tv::ShowLines>("ShowLines", "Appearance"),
    Prop<&Tv::TabStop>("TabStop", "Behaviour"),
    Prop<&Tv::ExpandLevels>("ExpandLevels", "Items"),
    Prop<&Tv::AssociatedListView>("AssociatedListView", "Items"),
    CustomProp<&Tv::Nodes>("Nodes", "Items", TreeNodesCodec),
};

using Lv = TAuListViewProps;
// List view table. Columns uses ListProp with ListColumnRecord, while Items uses CustomProp with
// ListItemsCodec. HotTrackStyles is a SetProp bit set, and SortType shares names::SortType with
// kTreeView.
const PropertyInfo kListView[] = {
    Since(1, Prop<&Lv::ImageListName>("ImageListName", "Icons")),
    Since(1, Prop<&Lv::Checkboxes>("Checkboxes", "Appearance")),
    Role(PropRole::Events, Prop<&Lv::CustomEvents>("CustomEvents", "Events")),
    Role(PropRole::Font, Prop<&Lv::Font>("Font", "Text")),
    EnumProp<&Lv::BorderStyle>("BorderStyle", "Appearance", Names(names::BorderStyle)),
    Role(PropRole::Background, ColorProp<&Lv::Color>("Color", "Appearance")),
    Prop<&Lv::IconWidth>("IconWidth", "Icons"),
    Prop<&Lv::IconHeight>("IconHeight", "Icons"),
    Prop<&Lv::HotTrack>("HotTrack", "Appearance"),
    SetProp<&Lv::HotTrackStyles>("HotTrackStyles", "Appearance", Names(names::HotTrackStyles)),
    ListProp<&Lv::Columns>("Columns", "Items", ListColumnRecord),
    CustomProp<&Lv::Items>("Items", "Items", ListItemsCodec),
    Prop<&Lv::ColumnClick>("ColumnClick", "Behaviour"),
    Prop<&Lv::GridLines>("GridLines", "Appearance"),
    Prop<&Lv::HideSelection>("HideSelection", "Appearance"),
    Prop<&Lv::RowSelect>("RowSelect", "Behaviour"),
    Prop<&Lv::ShowColumnHeaders>("ShowColumnHeaders", "Appearance"),
    EnumProp<&Lv::SortType>("SortType", "Items", Names(names::SortType)),
    EnumProp<&Lv::ViewStyle>("ViewStyle", "Appearance", Names(names::ViewStyle)),
    Prop<&Lv::TabStop>("TabStop", "Behaviour"),
};

using Il = TAuImageListProps;
// Image list table. Every Tray_ entry is Since(1, ...) under the "Tray" category. There are no
// Role entries, no font and no events, and Images is read through BitmapListCodec.
const PropertyInfo kImageList[] = {
    Since(1, Prop<&Il::Tray_Animate>("Tray_Animate", "Tray")),
    Since(1, Prop<&Il::Tray_AnimateInterval>("Tray_AnimateInterval", "Tray")),
    Since(1, Prop<&Il::Tray_BalloonHint>("Tray_BalloonHint", "Tray")),
    Since(1, Prop<&Il::Tray_BalloonTimeout>("Tray_BalloonTimeout", "Tray")),
    Since(1, Prop<&Il::Tray_BalloonTitle>("Tray_BalloonTitle", "Tray")),
    Since(1, Prop<&Il::Tray_IconIndex>("Tray_IconIndex", "Tray")),
    Since(1, Prop<&Il::Tray_Visible>("Tray_Visible", "Tray")),
    ColorProp<&Il::TransparentColor>("TransparentColor", "Images"),
    Prop<&Il::ImageWidth>("ImageWidth", "Images"),
    Prop<&Il::ImageHeight>("ImageHeight", "Images"),
    CustomProp<&Il::Images>("Images", "Images", BitmapListCodec),
};

using Tm = TAuTimerProps;
// Timer table: only Interval, Enabled and the events list.
const PropertyInfo kTimer[] = {
    Prop<&Tm::Interval>("Interval", "Behaviour"),
    Prop<&Tm::Enabled>("Enabled", "Behaviour"),
    Role(PropRole::Events, Prop<&Tm::CustomEvents>("CustomEvents", "Events")),
};

// clang-format off
const TypeInfo kTypes[] = {
    {otTreeView, "TAuTreeView", {"TAuTreeView", 1, 5451, 5452, kTreeView}, &MakeProps<Tv>},
    {otListView, "TAuListView", {"TAuListView", 1, 5447, 5448, kListView}, &MakeProps<Lv>},
    {otImageList, "TAuImageList", {"TAuImageList", 1, 0, 0, kImageList}, &MakeProps<Il>},
    {otTimer, "TAuTimer", {"TAuTimer", 0, 0, 0, kTimer}, &MakeProps<Tm>},
};
// clang-format on

} // namespace

// Returns a span over the static four-row kTypes array, valid for the whole run. The tree view and
// list view rows have consecutive number pairs, and the image list and timer rows have 0 there.
std::span<const TypeInfo> ListTypes()
{
    return kTypes;
}

} // namespace pw
