/*
 * Lists the display names of stored enumeration and set values, one table per kind. A value's
 * position in its table is the number kept in the block, so a stored Alignment of 2 reads as
 * "taCenter". Tables are looked up by property, not by name prefix, so two tables may share a name
 * at different ordinals. Being inline constexpr, each table has one definition shared by every
 * file that includes this header.
 */
#pragma once

// Value names of the enumerations and sets stored in property blocks, in
// ordinal order: the ordinals are part of the file format.

namespace pw::names {

// Used by the label, text, shape, balloon and note tables; a stored 2 is "taCenter".
inline constexpr const char *Alignment[] = {"taLeftJustify", "taRightJustify", "taCenter"};
// Has the same first two names and ordinals as Alignment, but no name for a stored 2.
inline constexpr const char *LeftRight[] = {"taLeftJustify", "taRightJustify"};
// A default Layout of 1 in the label, shape and balloon reads as "tlCenter".
inline constexpr const char *Layout[] = {"tlTop", "tlCenter", "tlBottom"};
inline constexpr const char *BorderStyle[] = {"bsNone", "bsSingle"};
// Ordinal 3, "ssBoth", is one value that names both bars.
inline constexpr const char *ScrollBars[] = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
inline constexpr const char *CharCase[] = {"ecNormal", "ecUpperCase", "ecLowerCase"};
inline constexpr const char *BevelStyle[] = {"bsLowered", "bsRaised"};
// Seven shapes, with ordinals 0 to 6.
inline constexpr const char *BevelShape[] = {
    "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"};
inline constexpr const char *ResizeStyle[] = {"rsNone", "rsLine", "rsUpdate", "rsPattern"};
// A third state, "cbGrayed", is ordinal 2.
inline constexpr const char *CheckState[] = {"cbUnchecked", "cbChecked", "cbGrayed"};
inline constexpr const char *DateKind[] = {"dtkDate", "dtkTime"};
inline constexpr const char *DateMode[] = {"dmComboBox", "dmUpDown"};
inline constexpr const char *DateFormat[] = {"dfShort", "dfLong"};
// A set: each name stands for the member whose ordinal is its index, from 0 to 7.
inline constexpr const char *ColorBoxStyle[] = {
    "cbStandardColors", "cbExtendedColors", "cbSystemColors", "cbIncludeNone",
    "cbIncludeDefault", "cbCustomColor",    "cbPrettyNames",  "cbCustomColors"};
inline constexpr const char *TrackOrientation[] = {"trHorizontal", "trVertical"};
inline constexpr const char *TickMarks[] = {"tmBottomRight", "tmTopLeft", "tmBoth"};
inline constexpr const char *TickStyle[] = {"tsNone", "tsAuto", "tsManual"};
inline constexpr const char *ProgressOrientation[] = {"pbHorizontal", "pbVertical"};
inline constexpr const char *ScrollBarKind[] = {"sbHorizontal", "sbVertical"};
inline constexpr const char *ComboStyle[] = {"csDropDown", "csSimple", "csDropDownList",
                                             "csOwnerDrawFixed", "csOwnerDrawVariable"};
// Four styles, ordinals 0 to 3, with "vsReport" last.
inline constexpr const char *ViewStyle[] = {"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
inline constexpr const char *SortType[] = {"stNone", "stData", "stText", "stBoth"};
inline constexpr const char *HotTrackStyles[] = {"htHandPoint", "htUnderlineCold",
                                                 "htUnderlineHot"};
inline constexpr const char *DropDownAlign[] = {"daLeft", "daRight", "daCenter"};
// A set with fifteen members, ordinals 0 to 14. For example, "dgRowSelect" is 8 and
// "dgTitleHotTrack" is 14.
inline constexpr const char *GridOptions[] = {"dgEditing",       "dgAlwaysShowEditor",
                                              "dgTitles",        "dgIndicator",
                                              "dgColumnResize",  "dgColLines",
                                              "dgRowLines",      "dgTabs",
                                              "dgRowSelect",     "dgAlwaysShowSelection",
                                              "dgConfirmDelete", "dgCancelOnExit",
                                              "dgMultiSelect",   "dgTitleClick",
                                              "dgTitleHotTrack"};
// A set of ten buttons, from "nbFirst" at 0 to "nbRefresh" at 9.
inline constexpr const char *NavigatorButtons[] = {"nbFirst",  "nbPrior",  "nbNext", "nbLast",
                                                   "nbInsert", "nbDelete", "nbEdit", "nbPost",
                                                   "nbCancel", "nbRefresh"};
inline constexpr const char *PictureStyle[] = {"psNormal", "psCenter", "psStretch", "psTile",
                                               "psAutoSize"};
// Nine styles, with "gsNone" as ordinal 0.
inline constexpr const char *GradientStyle[] = {
    "gsNone",           "gsTopBottom",       "gsBottomTop",       "gsLeftRight",
    "gsRightLeft",      "gsMiddleTopBottom", "gsMiddleLeftRight", "gsTopBottomMiddle",
    "gsLeftRightMiddle"};
// Seven borders; "pbbBox" is 1, and "pbbNone" is 0.
inline constexpr const char *PanelBorder[] = {
    "pbbNone", "pbbBox", "pbbFrame", "pbbLeftLine", "pbbTopLine", "pbbRightLine", "pbbBottomLine"};
inline constexpr const char *PanelBorderStyle[] = {"pbbsFlat", "pbbsLowered", "pbbsRaised"};
inline constexpr const char *ButtonStyle[] = {"bsNormal", "bsNormalFlat", "bsThemes",
                                              "bsThemesFlat", "bsTransparent"};
// Used by the fade button, whose default layout is ordinal 0, "ilLeft".
inline constexpr const char *ImageLayout[] = {"ilLeft",   "ilTop",    "ilRight",
                                              "ilBottom", "ilCenter", "ilCenterStretch"};
// Kept apart from GradientStyle: ordinal 2 reads "gsBottomTop" there but "gsTopToBottom" here, so
// each property must use its own table.
inline constexpr const char *EffectGradient[] = {"gsLeftToRight", "gsRightToLeft", "gsTopToBottom",
                                                 "gsBottomToTop", "gsCenterToLR",  "gsCenterToTB"};
// Four modes, ordinals 0 to 3.
inline constexpr const char *TextureMode[] = {"tmTiled", "tmStretched", "tmCenter", "tmNormal"};
// A set of four members; ordinal 1 is "fsItalic".
inline constexpr const char *FontStyle[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
// Shape codes start at -1.
inline constexpr const char *ShapeCode[] = {"None",
                                            "Rectangle",
                                            "RoundRect",
                                            "Ellipse",
                                            "Diamond",
                                            "Triangle1",
                                            "Triangle2",
                                            "Triangle3",
                                            "Triangle4",
                                            "Triangle5",
                                            "Triangle6",
                                            "Triangle7",
                                            "Triangle8",
                                            "Polygon1",
                                            "Polygon2",
                                            "Polygon3",
                                            "Polygon4",
                                            "Polygon5",
                                            "Polygon6",
                                            "Polygon7",
                                            "Polygon8",
                                            "Polygon9",
                                            "Polygon10",
                                            "Polygon11",
                                            "Polygon12",
                                            "Polygon13",
                                            "Polygon14",
                                            "3DFrameLowered",
                                            "3DFrameRaised",
                                            "3DBorderLowered",
                                            "3DBorderRaised",
                                            "3DBoxLowered",
                                            "3DBoxRaised",
                                            "3DRoundBoxLowered",
                                            "3DRoundBoxRaised",
                                            "HorizontalLine",
                                            "VerticalLine",
                                            "LeftTopRightBottomLine",
                                            "RightTopLeftBottomLine"};
// Starts at 0, unlike ShapeCode. Nine names, so 7 is "BottomRight" and 8 "BottomLeft".
inline constexpr const char *BalloonArrow[] = {"None",      "LeftDown",    "LeftUp",
                                               "TopLeft",   "TopRight",    "RightUp",
                                               "RightDown", "BottomRight", "BottomLeft"};
// Fifteen names, ordinals 0 to 14. "None" is 12, "Bind" is 13 and "Pad" is 14.
inline constexpr const char *NoteGraphic[] = {"ArrowLeftBottomCorner",
                                              "ArrowLeftBottom",
                                              "ArrowLeftTop",
                                              "ArrowLeftTopCorner",
                                              "ArrowTopLeft",
                                              "ArrowTopRight",
                                              "ArrowTopRightCorner",
                                              "ArrowRightTop",
                                              "ArrowRightBottom",
                                              "ArrowRightBottmCorner",
                                              "ArrowBottomRight",
                                              "ArrowBottomLeft",
                                              "None",
                                              "Bind",
                                              "Pad"};

} // namespace pw::names
