/*
 * Builds the tables that save, load and describe as JSON a database chart's properties, plus the
 * helpers that create chart series. Each nested structure gets a PropertyInfo array listing its
 * fields in stored order with a group name, wrapped in a RecordInfo that carries a name, a version
 * and a pair of report codes. RecordProp nests one record inline inside another. A series holds
 * its kind as a variant, so two custom codecs on the same member split each entry: first a kind
 * byte that builds the alternative, then that alternative's own block. The chart's top-level block
 * is registered in kTypes and reused by SaveDBChart, LoadDBChart and DescribeDBChart.
 */
#include "objects/props/chartprops.h"

#include "common/errorbox.h"
#include "objects/props/typeregistry.h"
#include "platform/system.h"
#include "storage/records.h"

#include <QRandomGenerator>

#include <iterator>

namespace pw {

namespace {

// Records without a version word report with the codes of the record they sit in.
constexpr auto NoVersion = RecordInfo::NoVersion;

using Pn = TChartPen;
// The order of entries in each table is the stored order, so moving an entry changes the layout
// and earlier stored data would be misread.
const PropertyInfo kPen[] = {
    ColorProp<&Pn::Color>("Color", "Pen"), Prop<&Pn::Mode>("Mode", "Pen"),
    Prop<&Pn::Style>("Style", "Pen"),      Prop<&Pn::Visible>("Visible", "Pen"),
    Prop<&Pn::Width>("Width", "Pen"),
};
// Shared by every pen field in the tables below. It has no version word, so it reports with the
// enclosing record's codes, which is why both of its codes are zero.
const RecordInfo kPenRecord{"ChartPen", NoVersion, 0, 0, kPen};

using Br = TChartBrush;
const PropertyInfo kBrush[] = {
    ColorProp<&Br::Color>("Color", "Brush"),
    Prop<&Br::Style>("Style", "Brush"),
};
const RecordInfo kBrushRecord{"ChartBrush", NoVersion, 0, 0, kBrush};

using Pt = TChartPointer;
// A pointer stores its brush and pen inline among its own fields, in the same order as the struct.
const PropertyInfo kPointer[] = {
    RecordProp<&Pt::Brush>("Brush", "Pointer", kBrushRecord),
    Prop<&Pt::Draw3D>("Draw3D", "Pointer"),
    Prop<&Pt::Dark3D>("Dark3D", "Pointer"),
    Prop<&Pt::HorizSize>("HorizSize", "Pointer"),
    Prop<&Pt::InflateMargins>("InflateMargins", "Pointer"),
    RecordProp<&Pt::Pen>("Pen", "Pointer", kPenRecord),
    Prop<&Pt::Style>("Style", "Pointer"),
    Prop<&Pt::VertSize>("VertSize", "Pointer"),
    Prop<&Pt::Visible>("Visible", "Pointer"),
};
const RecordInfo kPointerRecord{"ChartPointer", NoVersion, 0, 0, kPointer};

using Cm = TChartSeriesCommon;
// Role marks SeriesColor as the series' background and Title as its caption, so code that works
// through roles can reach them without knowing this table's layout.
const PropertyInfo kCommon[] = {
    Prop<&Cm::Active>("Active", "Series"),
    Prop<&Cm::ColorEachPoint>("ColorEachPoint", "Series"),
    Prop<&Cm::ColorSource>("ColorSource", "Data"),
    Prop<&Cm::Cursor>("Cursor", "Series"),
    Prop<&Cm::HorizAxis>("HorizAxis", "Axes"),
    RecordProp<&Cm::MarksArrow>("MarksArrow", "Marks", kPenRecord),
    Prop<&Cm::MarksArrowLength>("MarksArrowLength", "Marks"),
    ColorProp<&Cm::MarksBackColor>("MarksBackColor", "Marks"),
    Prop<&Cm::MarksClip>("MarksClip", "Marks"),
    Prop<&Cm::MarksFont>("MarksFont", "Marks"),
    RecordProp<&Cm::MarksFrame>("MarksFrame", "Marks", kPenRecord),
    Prop<&Cm::MarksStyle>("MarksStyle", "Marks"),
    Prop<&Cm::MarksTransparent>("MarksTransparent", "Marks"),
    Prop<&Cm::MarksVisible>("MarksVisible", "Marks"),
    Prop<&Cm::PercentFormat>("PercentFormat", "Series"),
    Role(PropRole::Background, ColorProp<&Cm::SeriesColor>("SeriesColor", "Series")),
    Prop<&Cm::ShowInLegend>("ShowInLegend", "Series"),
    Role(PropRole::Caption, Prop<&Cm::Title>("Title", "Series")),
    Prop<&Cm::ValueFormat>("ValueFormat", "Series"),
    Prop<&Cm::VertAxis>("VertAxis", "Axes"),
    Prop<&Cm::XLabelsSource>("XLabelsSource", "Data"),
    Prop<&Cm::XDateTime>("XDateTime", "Data"),
    // The value lists' names are fixed; a stored name is read and dropped.
    FixedText("XListName", "X"),
    Prop<&Cm::XOrder>("XOrder", "Data"),
    Prop<&Cm::XValueSource>("XValueSource", "Data"),
    Prop<&Cm::YDateTime>("YDateTime", "Data"),
    FixedText("YListName", "Y"),
    Prop<&Cm::YOrder>("YOrder", "Data"),
    Prop<&Cm::YValueSource>("YValueSource", "Data"),
};
// Unlike the pen and brush records, this block has a version (0) and its own codes 4091 and 4092,
// so failures inside a series' shared settings are reported apart from the kind block around it.
const RecordInfo kCommonRecord{"ChartSeriesCommon", 0, 4091, 4092, kCommon};

using Ln = TLineSeriesProps;
// Common is the last entry of every kind table, matching the shared settings that close each
// kind's block.
const PropertyInfo kLine[] = {
    Prop<&Ln::LineBrushStyle>("LineBrushStyle", "Line"),
    RecordProp<&Ln::LinePen>("LinePen", "Line", kPenRecord),
    Prop<&Ln::Dark3D>("Dark3D", "Line"),
    Prop<&Ln::InvertedStairs>("InvertedStairs", "Line"),
    Prop<&Ln::Stairs>("Stairs", "Line"),
    RecordProp<&Ln::Pointer>("Pointer", "Pointer", kPointerRecord),
    RecordProp<&Ln::Common>("Common", "Series", kCommonRecord),
};

using Bar = TBarSeriesProps;
const PropertyInfo kBar[] = {
    Prop<&Bar::AutoMarkPosition>("AutoMarkPosition", "Bar"),
    RecordProp<&Bar::BarBrush>("BarBrush", "Bar", kBrushRecord),
    RecordProp<&Bar::BarPen>("BarPen", "Bar", kPenRecord),
    Prop<&Bar::BarStyle>("BarStyle", "Bar"),
    Prop<&Bar::BarWidthPercent>("BarWidthPercent", "Bar"),
    Prop<&Bar::CustomBarWidth>("CustomBarWidth", "Bar"),
    Prop<&Bar::Dark3D>("Dark3D", "Bar"),
    Prop<&Bar::MultiBar>("MultiBar", "Bar"),
    Prop<&Bar::OffsetPercent>("OffsetPercent", "Bar"),
    Prop<&Bar::SideMargins>("SideMargins", "Bar"),
    Prop<&Bar::UseYOrigin>("UseYOrigin", "Bar"),
    Prop<&Bar::YOrigin>("YOrigin", "Bar"),
    RecordProp<&Bar::Common>("Common", "Series", kCommonRecord),
};

using Hb = THorizBarSeriesProps;
// Same as kBar without CustomBarWidth, so a horizontal bar block is one field shorter than a bar
// block.
const PropertyInfo kHorizBar[] = {
    Prop<&Hb::AutoMarkPosition>("AutoMarkPosition", "Bar"),
    RecordProp<&Hb::BarBrush>("BarBrush", "Bar", kBrushRecord),
    RecordProp<&Hb::BarPen>("BarPen", "Bar", kPenRecord),
    Prop<&Hb::BarStyle>("BarStyle", "Bar"),
    Prop<&Hb::BarWidthPercent>("BarWidthPercent", "Bar"),
    Prop<&Hb::Dark3D>("Dark3D", "Bar"),
    Prop<&Hb::MultiBar>("MultiBar", "Bar"),
    Prop<&Hb::OffsetPercent>("OffsetPercent", "Bar"),
    Prop<&Hb::SideMargins>("SideMargins", "Bar"),
    Prop<&Hb::UseYOrigin>("UseYOrigin", "Bar"),
    Prop<&Hb::YOrigin>("YOrigin", "Bar"),
    RecordProp<&Hb::Common>("Common", "Series", kCommonRecord),
};

using Ar = TAreaSeriesProps;
const PropertyInfo kArea[] = {
    Prop<&Ar::AreaBrushStyle>("AreaBrushStyle", "Area"),
    ColorProp<&Ar::AreaColor>("AreaColor", "Area"),
    RecordProp<&Ar::AreaLinesPen>("AreaLinesPen", "Area", kPenRecord),
    Prop<&Ar::DrawArea>("DrawArea", "Area"),
    RecordProp<&Ar::LinePen>("LinePen", "Area", kPenRecord),
    Prop<&Ar::InvertedStairs>("InvertedStairs", "Area"),
    Prop<&Ar::MultiArea>("MultiArea", "Area"),
    Prop<&Ar::Stairs>("Stairs", "Area"),
    RecordProp<&Ar::Pointer>("Pointer", "Pointer", kPointerRecord),
    RecordProp<&Ar::Common>("Common", "Series", kCommonRecord),
};

using Po = TPointSeriesProps;
// A point series stores only its marker and the shared settings.
const PropertyInfo kPoint[] = {
    RecordProp<&Po::Pointer>("Pointer", "Pointer", kPointerRecord),
    RecordProp<&Po::Common>("Common", "Series", kCommonRecord),
};

using Pi = TPieSeriesProps;
const PropertyInfo kPie[] = {
    Prop<&Pi::Dark3D>("Dark3D", "Pie"),
    Prop<&Pi::ExplodeBiggest>("ExplodeBiggest", "Pie"),
    RecordProp<&Pi::PiePen>("PiePen", "Pie", kPenRecord),
    Prop<&Pi::OtherSliceStyle>("OtherSliceStyle", "Pie"),
    Prop<&Pi::OtherSliceText>("OtherSliceText", "Pie"),
    Prop<&Pi::OtherSliceValue>("OtherSliceValue", "Pie"),
    Prop<&Pi::UsePatterns>("UsePatterns", "Pie"),
    Prop<&Pi::Circled>("Circled", "Pie"),
    Prop<&Pi::CustomXRadius>("CustomXRadius", "Pie"),
    Prop<&Pi::CustomYRadius>("CustomYRadius", "Pie"),
    Prop<&Pi::RotationAngle>("RotationAngle", "Pie"),
    RecordProp<&Pi::Common>("Common", "Series", kCommonRecord),
};

// The blocks of the series kinds, in TSeriesType order.
const RecordInfo kKindRecords[] = {
    {"LineSeries", 0, 4093, 4094, kLine},         {"BarSeries", 0, 4099, 4100, kBar},
    {"HorizBarSeries", 0, 4101, 4102, kHorizBar}, {"AreaSeries", 0, 4095, 4096, kArea},
    {"PointSeries", 0, 4097, 4098, kPoint},       {"PieSeries", 0, 4103, 4104, kPie},
};
// kKindRecords is indexed by Settings.index(), so it needs one record per variant alternative in
// the same order; adding an alternative without a record stops the build here.
static_assert(std::size(kKindRecords) == std::variant_size_v<TAuChartSeriesProps::Kind>);

// Indexed by the variant index for JSON output; for example, index 2, a horizontal bar, gives
// stHBar.
const char *const kSeriesTypeNames[] = {"stLine", "stBar", "stHBar", "stArea", "stPoint", "stPie"};
const char *const kDataSourceNames[] = {"dstDataSet", "dstDataString", "dstSingleRecord",
                                        "dstCalculated"};

using Kind = TAuChartSeriesProps::Kind;

// Returns the address of whichever alternative the variant holds, so the record routines can fill
// it as untyped storage described by kKindRecords[kind.index()]. The address goes stale once the
// variant switches to another alternative.
void *kindSettings(Kind &kind)
{
    return std::visit([](auto &settings) -> void * { return &settings; }, kind);
}

// A series entry starts with its kind: one byte, the alternative held.
const CustomCodec kSeriesKindCodec = {
    [](OutStream &s, const void *member, int code) {
        const auto &kind = *static_cast<const Kind *>(member);
        // The byte is the variant index, which equals the TSeriesType value because the
        // alternatives follow that order; six alternatives fit in one byte. On a failed write,
        // WriteFailed's result is returned with this entry's code.
        return s.writeUInt8(static_cast<quint8>(kind.index())) || WriteFailed(s, code);
    },
    [](InStream &s, void *member, int code) {
        quint8 ordinal = 0;
        if (!s.readUInt8(ordinal))
            return ReadFailed(s, code);
        // makeKind replaces whatever the variant held with a default alternative, which the
        // Settings entry then fills. An ordinal of 6 or more shows an error box and fails the
        // stream with an invalid-data error.
        if (!TAuChartSeriesProps::makeKind(ordinal, *static_cast<Kind *>(member))) {
            ShowErrorBox(QStringLiteral("Unknown chart series type!"));
            s.fail(platform::ErrorInvalidData());
            return false;
        }
        return true;
    },
    [](const void *member) -> QJsonValue {
        // JSON names the kind instead of giving the byte; for example, a bar series (index 1)
        // appears as stBar.
        return QString::fromLatin1(kSeriesTypeNames[static_cast<const Kind *>(member)->index()]);
    },
};

// The kind's own block closes the entry.
const CustomCodec kSeriesSettingsCodec = {
    [](OutStream &s, const void *member, int) {
        // kindSettings takes a non-const variant, hence the const_cast.
        auto &kind = *const_cast<Kind *>(static_cast<const Kind *>(member));
        // The block written matches the alternative held; for example, a pie series writes the
        // PieSeries record.
        return SaveRecord(s, kKindRecords[kind.index()], kindSettings(kind));
    },
    [](InStream &s, void *member, int) {
        auto &kind = *static_cast<Kind *>(member);
        // On load this depends on the Kind entry having run first: the alternative it built picks
        // the block that is read. For example, ordinal 5 reads a PieSeries block into
        // TPieSeriesProps.
        return LoadRecord(s, kKindRecords[kind.index()], kindSettings(kind));
    },
    [](const void *member) -> QJsonValue {
        auto &kind = *const_cast<Kind *>(static_cast<const Kind *>(member));
        return DescribeRecord(kKindRecords[kind.index()], kindSettings(kind));
    },
};

using Se = TAuChartSeriesProps;
// Kind and Settings both bind to the Settings member. Kind must come before Settings so that a
// load builds the right alternative before its block is read; the data source fields are stored
// between the two.
const PropertyInfo kSeries[] = {
    CustomProp<&Se::Settings>("Kind", "Series", kSeriesKindCodec),
    Role(PropRole::DataSet, Prop<&Se::DataSetName>("DataSetName", "Data")),
    Prop<&Se::DataString>("DataString", "Data"),
    Prop<&Se::DataFileName>("DataFileName", "Data"),
    EnumProp<&Se::DataSourceType>("DataSourceType", "Data", Names(kDataSourceNames)),
    CustomProp<&Se::Settings>("Settings", "Series", kSeriesSettingsCodec),
};
const RecordInfo kSeriesRecord{"ChartSeries", NoVersion, 0, 0, kSeries};

using Ti = TChartTitle;
const PropertyInfo kTitle[] = {
    Prop<&Ti::Transparent>("Transparent", "Title"),
    Prop<&Ti::AdjustFrame>("AdjustFrame", "Title"),
    Prop<&Ti::Alignment>("Alignment", "Title"),
    RecordProp<&Ti::Brush>("Brush", "Title", kBrushRecord),
    ColorProp<&Ti::Color>("Color", "Title"),
    Prop<&Ti::Font>("Font", "Title"),
    RecordProp<&Ti::Pen>("Pen", "Title", kPenRecord),
    Prop<&Ti::Text>("Text", "Title"),
    Prop<&Ti::Visible>("Visible", "Title"),
    Prop<&Ti::ShadowSize>("ShadowSize", "Title"),
    ColorProp<&Ti::ShadowColor>("ShadowColor", "Title"),
};
// One record serves both the chart's Title and Foot.
const RecordInfo kTitleRecord{"ChartTitle", 0, 4105, 4106, kTitle};

using Wa = TChartWall;
const PropertyInfo kWall[] = {
    Prop<&Wa::Transparent>("Transparent", "Wall"),
    RecordProp<&Wa::Brush>("Brush", "Wall", kBrushRecord),
    ColorProp<&Wa::Color>("Color", "Wall"),
    Prop<&Wa::Size>("Size", "Wall"),
    Prop<&Wa::Dark3D>("Dark3D", "Wall"),
    RecordProp<&Wa::Pen>("Pen", "Wall", kPenRecord),
};
// Used by all three walls.
const RecordInfo kWallRecord{"ChartWall", 0, 4107, 4108, kWall};

using Ax = TChartAxis;
const PropertyInfo kAxis[] = {
    Prop<&Ax::Automatic>("Automatic", "Scale"),
    Prop<&Ax::AutomaticMaximum>("AutomaticMaximum", "Scale"),
    Prop<&Ax::AutomaticMinimum>("AutomaticMinimum", "Scale"),
    RecordProp<&Ax::AxisPen>("AxisPen", "Axis", kPenRecord),
    Prop<&Ax::ValuesFormat>("ValuesFormat", "Labels"),
    Prop<&Ax::DateTimeFormat>("DateTimeFormat", "Labels"),
    Prop<&Ax::ExactDateTime>("ExactDateTime", "Labels"),
    RecordProp<&Ax::GridPen>("GridPen", "Grid", kPenRecord),
    Prop<&Ax::Increment>("Increment", "Scale"),
    Prop<&Ax::Inverted>("Inverted", "Scale"),
    Prop<&Ax::Labels>("Labels", "Labels"),
    Prop<&Ax::LabelsAngle>("LabelsAngle", "Labels"),
    Prop<&Ax::GridCentered>("GridCentered", "Grid"),
    Prop<&Ax::PositionPercent>("PositionPercent", "Axis"),
    Prop<&Ax::LabelsFont>("LabelsFont", "Labels"),
    Prop<&Ax::LabelsOnAxis>("LabelsOnAxis", "Labels"),
    Prop<&Ax::LabelsSeparation>("LabelsSeparation", "Labels"),
    Prop<&Ax::LabelsSize>("LabelsSize", "Labels"),
    Prop<&Ax::LabelStyle>("LabelStyle", "Labels"),
    Prop<&Ax::Logarithmic>("Logarithmic", "Scale"),
    Prop<&Ax::Maximum>("Maximum", "Scale"),
    Prop<&Ax::Minimum>("Minimum", "Scale"),
    Prop<&Ax::MinorTickCount>("MinorTickCount", "Ticks"),
    Prop<&Ax::MinorTickLength>("MinorTickLength", "Ticks"),
    RecordProp<&Ax::MinorTicksPen>("MinorTicksPen", "Ticks", kPenRecord),
    RecordProp<&Ax::MinorGridPen>("MinorGridPen", "Grid", kPenRecord),
    Prop<&Ax::StartPosition>("StartPosition", "Axis"),
    Prop<&Ax::RoundFirstLabel>("RoundFirstLabel", "Labels"),
    Prop<&Ax::InnerTickLength>("InnerTickLength", "Ticks"),
    Prop<&Ax::TickLength>("TickLength", "Ticks"),
    Prop<&Ax::TicksOnLabelsOnly>("TicksOnLabelsOnly", "Ticks"),
    RecordProp<&Ax::TicksPen>("TicksPen", "Ticks", kPenRecord),
    RecordProp<&Ax::InnerTicksPen>("InnerTicksPen", "Ticks", kPenRecord),
    Prop<&Ax::TitleAngle>("TitleAngle", "Title"),
    Prop<&Ax::TitleCaption>("TitleCaption", "Title"),
    Prop<&Ax::TitleFont>("TitleFont", "Title"),
    Prop<&Ax::TitleSize>("TitleSize", "Title"),
    Prop<&Ax::Visible>("Visible", "Axis"),
    Prop<&Ax::LabelsMultiLine>("LabelsMultiLine", "Labels"),
    Prop<&Ax::EndPosition>("EndPosition", "Axis"),
};
// Used by all four axes.
const RecordInfo kAxisRecord{"ChartAxis", 0, 4109, 4110, kAxis};

using Lg = TChartLegend;
const PropertyInfo kLegend[] = {
    Prop<&Lg::Alignment>("Alignment", "Legend"),
    ColorProp<&Lg::Color>("Color", "Legend"),
    Prop<&Lg::ColorWidth>("ColorWidth", "Legend"),
    RecordProp<&Lg::DividingLines>("DividingLines", "Legend", kPenRecord),
    Prop<&Lg::FirstValue>("FirstValue", "Legend"),
    Prop<&Lg::Font>("Font", "Legend"),
    RecordProp<&Lg::Pen>("Pen", "Legend", kPenRecord),
    Prop<&Lg::HorizMargin>("HorizMargin", "Legend"),
    Prop<&Lg::Inverted>("Inverted", "Legend"),
    Prop<&Lg::LegendStyle>("LegendStyle", "Legend"),
    Prop<&Lg::ResizeChart>("ResizeChart", "Legend"),
    ColorProp<&Lg::ShadowColor>("ShadowColor", "Legend"),
    Prop<&Lg::ShadowSize>("ShadowSize", "Legend"),
    Prop<&Lg::TextStyle>("TextStyle", "Legend"),
    Prop<&Lg::TopPosition>("TopPosition", "Legend"),
    Prop<&Lg::Visible>("Visible", "Legend"),
};
const RecordInfo kLegendRecord{"ChartLegend", 0, 4111, 4112, kLegend};

// Smallest stored series entry: the kind byte and a counted string.
constexpr quint8 kMinSeries = 4;

using Ch = TAuDBChartProps;
// Top-level chart table: plain settings first, then the legend, titles, walls and axes as nested
// records, and last the series list, whose entries use kSeriesRecord with kMinSeries passed
// alongside.
const PropertyInfo kChart[] = {
    Prop<&Ch::Walls3D>("Walls3D", "3D"),
    Prop<&Ch::AxisVisible>("AxisVisible", "Axes"),
    Role(PropRole::Background, ColorProp<&Ch::Color>("Color", "Appearance")),
    Prop<&Ch::GradientVisible>("GradientVisible", "Gradient"),
    Prop<&Ch::GradientDirection>("GradientDirection", "Gradient"),
    ColorProp<&Ch::GradientStartColor>("GradientStartColor", "Gradient"),
    ColorProp<&Ch::GradientEndColor>("GradientEndColor", "Gradient"),
    Prop<&Ch::BorderStyle>("BorderStyle", "Appearance"),
    Prop<&Ch::View3D>("View3D", "3D"),
    Prop<&Ch::Orthogonal>("Orthogonal", "3D"),
    Prop<&Ch::ZoomText>("ZoomText", "3D"),
    Prop<&Ch::Chart3DPercent>("Chart3DPercent", "3D"),
    Prop<&Ch::Zoom>("Zoom", "3D"),
    Prop<&Ch::Rotation>("Rotation", "3D"),
    Prop<&Ch::Elevation>("Elevation", "3D"),
    Prop<&Ch::HorizOffset>("HorizOffset", "3D"),
    Prop<&Ch::VertOffset>("VertOffset", "3D"),
    Prop<&Ch::Perspective>("Perspective", "3D"),
    Prop<&Ch::Tilt>("Tilt", "3D"),
    RecordProp<&Ch::Legend>("Legend", "Legend", kLegendRecord),
    RecordProp<&Ch::Title>("Title", "Titles", kTitleRecord),
    RecordProp<&Ch::Foot>("Foot", "Titles", kTitleRecord),
    RecordProp<&Ch::LeftWall>("LeftWall", "Walls", kWallRecord),
    RecordProp<&Ch::BottomWall>("BottomWall", "Walls", kWallRecord),
    RecordProp<&Ch::BackWall>("BackWall", "Walls", kWallRecord),
    RecordProp<&Ch::LeftAxis>("LeftAxis", "Axes", kAxisRecord),
    RecordProp<&Ch::RightAxis>("RightAxis", "Axes", kAxisRecord),
    RecordProp<&Ch::TopAxis>("TopAxis", "Axes", kAxisRecord),
    RecordProp<&Ch::BottomAxis>("BottomAxis", "Axes", kAxisRecord),
    ListProp<&Ch::Series>("Series", "Series", kSeriesRecord, kMinSeries),
};

const TypeInfo kTypes[] = {
    {otDBChart, "TAuDBChart", {"TAuDBChart", 0, 4031, 4032, kChart}, &MakeProps<Ch>},
};

} // namespace

std::span<const TypeInfo> ChartTypes()
{
    // The span views a namespace-scope array, so it stays valid for the whole run of the program.
    return kTypes;
}

bool TAuChartSeriesProps::makeKind(int seriesType, Kind &kind)
{
    // Assigns a default-constructed alternative for the TSeriesType value, replacing any settings
    // held before. For other values, such as 6 or -1, kind is left as it was and false is
    // returned.
    switch (seriesType) {
    case stLine:
        kind = TLineSeriesProps{};
        return true;
    case stBar:
        kind = TBarSeriesProps{};
        return true;
    case stHBar:
        kind = THorizBarSeriesProps{};
        return true;
    case stArea:
        kind = TAreaSeriesProps{};
        return true;
    case stPoint:
        kind = TPointSeriesProps{};
        return true;
    case stPie:
        kind = TPieSeriesProps{};
        return true;
    default:
        return false;
    }
}

TChartSeriesCommon &TAuChartSeriesProps::common()
{
    // Every alternative has a Common member, so one generic lambda serves all six. The returned
    // reference points into Settings and is only good until Settings changes alternative.
    return std::visit([](auto &settings) -> TChartSeriesCommon & { return settings.Common; },
                      Settings);
}

const TChartSeriesCommon &TAuChartSeriesProps::common() const
{
    return std::visit(
        [](const auto &settings) -> const TChartSeriesCommon & { return settings.Common; },
        Settings);
}

QString DefaultChartDataString()
{
    QString text;
    // i runs from 0 to 6 inclusive, giving seven lines, and bounded(1000) yields 0 to 999. For
    // example, i = 2 and r = 417 give 2,417,Label2 followed by CR LF.
    for (int i = 0; i <= 6; ++i) {
        const int r = static_cast<int>(QRandomGenerator::global()->bounded(1000));
        text += QStringLiteral("%1,%2,Label%1\r\n").arg(i).arg(r);
    }
    return text;
}

TAuChartSeriesProps *AddChartSeries(TAuDBChartProps &chart, int seriesType)
{
    TAuChartSeriesProps series;
    // The kind is checked first, so an invalid ordinal returns null and leaves the chart
    // unchanged.
    if (!TAuChartSeriesProps::makeKind(seriesType, series.Settings))
        return nullptr;
    series.DataString = DefaultChartDataString();
    // Tries Series 1, Series 2 and so on until no series has that title. With Series 1 and Series
    // 3 present, n = 2 is taken. With k series at most k titles are taken, so the loop ends by n =
    // k + 1.
    for (int n = 1;; ++n) {
        const QString title = QStringLiteral("Series %1").arg(n);
        bool used = false;
        for (const TAuChartSeriesProps &other : chart.Series)
            used = used || other.common().Title == title;
        if (!used) {
            series.common().Title = title;
            break;
        }
    }
    chart.Series.append(std::move(series));
    // The pointer refers into chart.Series and stops being valid once the list reallocates or this
    // entry is removed.
    return &chart.Series.last();
}

bool SaveDBChart(OutStream &s, const TAuDBChartProps &chart)
{
    // Save, load and describe all pass the chart as its TObjectProps base with the block
    // registered in kTypes, so they use the same table as the type entry.
    return SaveRecord(s, kTypes[0].block, static_cast<const TObjectProps *>(&chart));
}

bool LoadDBChart(InStream &s, TAuDBChartProps &chart)
{
    // A stored series of unknown kind ends the load through the kind codec above, after it shows
    // its error box.
    return LoadRecord(s, kTypes[0].block, static_cast<TObjectProps *>(&chart));
}

QJsonObject DescribeDBChart(const TAuDBChartProps &chart)
{
    return DescribeRecord(kTypes[0].block, static_cast<const TObjectProps *>(&chart));
}

} // namespace pw
