/*
 * Describes the stored properties of the report itself, its bands and its sub-detail bands, plus
 * the QRFrame record nested in them and in the report items. Each table entry gives a member, its
 * stored name, a category and sometimes a role, and enum and set entries also get their names.
 * kTypes binds the three tables to object types and codes. ReportTypes hands it out, and the
 * PW_BLOCK_FUNCTIONS lines at the end read it by row index. DefaultReportFont supplies the
 * starting font of the report item classes.
 */
#include "objects/props/reportprops.h"

#include "objects/props/reportframe_p.h"
#include "objects/props/typeregistry.h"

namespace pw {

namespace {

// Names for BandType in kBand; kSubDetail has no BandType entry.
const char *const kBandTypeNames[] = {
    "rbTitle",       "rbPageHeader", "rbDetail",       "rbPageFooter", "rbSummary", "rbGroupHeader",
    "rbGroupFooter", "rbSubDetail",  "rbColumnHeader", "rbOverlay",    "rbWild",    "rbChild"};
const char *const kUnitNames[] = {"MM", "Inches", "Pixels", "Characters", "Native"};
const char *const kPaperSizeNames[] = {"Default", "Letter",    "LetterSmall", "Tabloid", "Ledger",
                                       "Legal",   "Statement", "Executive",   "A3",      "A4"};
// Names for the Options set entry of kReport.
const char *const kOptionNames[] = {"FirstPageHeader", "LastPageFooter", "Compression"};

using F = TQRFrame;
// The seven frame fields, shared by reports, bands and items through QRFrameRecord.
const PropertyInfo kFrame[] = {
    ColorProp<&F::Color>("Color", "Frame"),  Prop<&F::DrawBottom>("DrawBottom", "Frame"),
    Prop<&F::DrawLeft>("DrawLeft", "Frame"), Prop<&F::DrawRight>("DrawRight", "Frame"),
    Prop<&F::DrawTop>("DrawTop", "Frame"),   Prop<&F::Style>("Style", "Frame"),
    Prop<&F::Width>("Width", "Frame"),
};

} // namespace

// Kept outside the unnamed namespace because reportframe_p.h declares it extern for
// reportitemprops.cpp, and placed after kFrame, which it refers to.
const RecordInfo QRFrameRecord{"QRFrame", RecordInfo::NoVersion, 0, 0, kFrame};

namespace {

using R = TAuReportProps;
// Page measures go through ExtendedProp, while Columns, Orientation and Zoom are plain entries.
const PropertyInfo kReport[] = {
    Role(PropRole::DataSet, Prop<&R::DataSetName>("DataSetName", "Data")),
    Role(PropRole::Font, Prop<&R::Font>("Font", "Text")),
    RecordProp<&R::Frame>("Frame", "Frame", QRFrameRecord),
    SetProp<&R::Options>("Options", "Page", Names(kOptionNames)),
    ExtendedProp<&R::BottomMargin>("BottomMargin", "Page"),
    Prop<&R::Columns>("Columns", "Page"),
    ExtendedProp<&R::ColumnSpace>("ColumnSpace", "Page"),
    ExtendedProp<&R::LeftMargin>("LeftMargin", "Page"),
    ExtendedProp<&R::PageLength>("PageLength", "Page"),
    Prop<&R::Orientation>("Orientation", "Page"),
    EnumProp<&R::PaperSize>("PaperSize", "Page", Names(kPaperSizeNames)),
    ExtendedProp<&R::RightMargin>("RightMargin", "Page"),
    Prop<&R::Ruler>("Ruler", "Design"),
    ExtendedProp<&R::TopMargin>("TopMargin", "Page"),
    ExtendedProp<&R::PageWidth>("PageWidth", "Page"),
    Prop<&R::PrintIfEmpty>("PrintIfEmpty", "Behaviour"),
    Role(PropRole::Caption, Prop<&R::ReportTitle>("ReportTitle", "Text")),
    Prop<&R::ShowProgress>("ShowProgress", "Behaviour"),
    Prop<&R::SnapToGrid>("SnapToGrid", "Design"),
    EnumProp<&R::Units>("Units", "Design", Names(kUnitNames)),
    Prop<&R::Zoom>("Zoom", "Design"),
};

using B = TAuRepBandProps;
const PropertyInfo kBand[] = {
    Prop<&B::AlignToBottom>("AlignToBottom", "Layout"),
    EnumProp<&B::BandType>("BandType", "Band", Names(kBandTypeNames)),
    Role(PropRole::Background, ColorProp<&B::Color>("Color", "Appearance")),
    Role(PropRole::Font, Prop<&B::Font>("Font", "Text")),
    Prop<&B::ForceNewColumn>("ForceNewColumn", "Layout"),
    Prop<&B::ForceNewPage>("ForceNewPage", "Layout"),
    RecordProp<&B::Frame>("Frame", "Frame", QRFrameRecord),
    Prop<&B::HasChild>("HasChild", "Band"),
    Prop<&B::LinkBandName>("LinkBandName", "Band"),
};

using Sd = TAuRepSubDetailBandProps;
// Unlike kBand there is no BandType entry; the sub-detail adds a data set, a master band name,
// header and footer flags and PrintBefore.
const PropertyInfo kSubDetail[] = {
    Prop<&Sd::AlignToBottom>("AlignToBottom", "Layout"),
    Prop<&Sd::HasFooter>("HasFooter", "Band"),
    Prop<&Sd::HasHeader>("HasHeader", "Band"),
    Role(PropRole::Background, ColorProp<&Sd::Color>("Color", "Appearance")),
    Role(PropRole::DataSet, Prop<&Sd::DataSetName>("DataSetName", "Data")),
    Role(PropRole::Font, Prop<&Sd::Font>("Font", "Text")),
    Prop<&Sd::ForceNewColumn>("ForceNewColumn", "Layout"),
    Prop<&Sd::ForceNewPage>("ForceNewPage", "Layout"),
    RecordProp<&Sd::Frame>("Frame", "Frame", QRFrameRecord),
    Prop<&Sd::HasChild>("HasChild", "Band"),
    Prop<&Sd::LinkBandName>("LinkBandName", "Band"),
    Prop<&Sd::MasterBandName>("MasterBandName", "Band"),
    Prop<&Sd::PrintBefore>("PrintBefore", "Band"),
};

// Rows 0 to 2 must match the indices passed to PW_BLOCK_FUNCTIONS at the end of this file.
const TypeInfo kTypes[] = {
    {otReport, "TAuReport", {"TAuReport", 0, 4029, 4030, kReport}, &MakeProps<R>},
    {otRepBand, "TAuRepBand", {"TAuRepBand", 0, 4027, 4028, kBand}, &MakeProps<B>},
    {otRepSubDetailBand,
     "TAuRepSubDetailBand",
     {"TAuRepSubDetailBand", 0, 4025, 4026, kSubDetail},
     &MakeProps<Sd>},
};

} // namespace

std::span<const TypeInfo> ReportTypes()
{
    return kTypes;
}

// Only the name, colour and size are set; every other TFont member keeps its default.
TFont DefaultReportFont()
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Color = clBlack;
    font.Size = 10;
    return font;
}

// These expansions bind to this file's kTypes, since each file keeps its table in its own unnamed
// namespace.
PW_BLOCK_FUNCTIONS(Report, TAuReportProps, 0)
PW_BLOCK_FUNCTIONS(RepBand, TAuRepBandProps, 1)
PW_BLOCK_FUNCTIONS(RepSubDetailBand, TAuRepSubDetailBandProps, 2)

} // namespace pw
