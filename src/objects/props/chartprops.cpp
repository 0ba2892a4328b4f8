#include "objects/props/chartprops.h"

#include "common/errorbox.h"
#include "objects/props/dbreportblock_p.h"

#include <QRandomGenerator>

namespace pw {

namespace blockio {

template <> struct Fields<TChartPen>
{
    static constexpr qint32 Version = -1;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("Color", p.Color)("Mode", p.Mode)("Style", p.Style)("Visible", p.Visible);
        v("Width", p.Width);
    }
};

template <> struct Fields<TChartBrush>
{
    static constexpr qint32 Version = -1;
    template <class V, class S> static void visit(V &v, S &b)
    {
        v("Color", b.Color)("Style", b.Style);
    }
};

template <> struct Fields<TChartPointer>
{
    static constexpr qint32 Version = -1;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("Brush", p.Brush)("Draw3D", p.Draw3D)("Dark3D", p.Dark3D)("HorizSize", p.HorizSize);
        v("InflateMargins", p.InflateMargins)("Pen", p.Pen)("Style", p.Style);
        v("VertSize", p.VertSize)("Visible", p.Visible);
    }
};

template <> struct Fields<TChartSeriesCommon>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4091, LoadCode = 4092;
    template <class V, class S> static void visit(V &v, S &c)
    {
        v("Active", c.Active)("ColorEachPoint", c.ColorEachPoint)("ColorSource", c.ColorSource);
        v("Cursor", c.Cursor)("HorizAxis", c.HorizAxis)("MarksArrow", c.MarksArrow);
        v("MarksArrowLength", c.MarksArrowLength)("MarksBackColor", c.MarksBackColor);
        v("MarksClip", c.MarksClip)("MarksFont", c.MarksFont)("MarksFrame", c.MarksFrame);
        v("MarksStyle", c.MarksStyle)("MarksTransparent", c.MarksTransparent);
        v("MarksVisible", c.MarksVisible)("PercentFormat", c.PercentFormat);
        v("SeriesColor", c.SeriesColor)("ShowInLegend", c.ShowInLegend)("Title", c.Title);
        v("ValueFormat", c.ValueFormat)("VertAxis", c.VertAxis);
        v("XLabelsSource", c.XLabelsSource)("XDateTime", c.XDateTime);
        // The value lists' names are fixed; a stored name is read and dropped.
        v.fixed("XListName", QStringLiteral("X"));
        v("XOrder", c.XOrder)("XValueSource", c.XValueSource)("YDateTime", c.YDateTime);
        v.fixed("YListName", QStringLiteral("Y"));
        v("YOrder", c.YOrder)("YValueSource", c.YValueSource);
    }
};

template <> struct Fields<TLineSeriesProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4093, LoadCode = 4094;
    template <class V, class S> static void visit(V &v, S &l)
    {
        v("LineBrushStyle", l.LineBrushStyle)("LinePen", l.LinePen)("Dark3D", l.Dark3D);
        v("InvertedStairs", l.InvertedStairs)("Stairs", l.Stairs)("Pointer", l.Pointer);
        v("Common", l.Common);
    }
};

template <> struct Fields<TAreaSeriesProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4095, LoadCode = 4096;
    template <class V, class S> static void visit(V &v, S &a)
    {
        v("AreaBrushStyle", a.AreaBrushStyle)("AreaColor", a.AreaColor);
        v("AreaLinesPen", a.AreaLinesPen)("DrawArea", a.DrawArea)("LinePen", a.LinePen);
        v("InvertedStairs", a.InvertedStairs)("MultiArea", a.MultiArea)("Stairs", a.Stairs);
        v("Pointer", a.Pointer)("Common", a.Common);
    }
};

template <> struct Fields<TPointSeriesProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4097, LoadCode = 4098;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("Pointer", p.Pointer)("Common", p.Common);
    }
};

template <> struct Fields<TBarSeriesProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4099, LoadCode = 4100;
    template <class V, class S> static void visit(V &v, S &b)
    {
        v("AutoMarkPosition", b.AutoMarkPosition)("BarBrush", b.BarBrush)("BarPen", b.BarPen);
        v("BarStyle", b.BarStyle)("BarWidthPercent", b.BarWidthPercent);
        v("CustomBarWidth", b.CustomBarWidth)("Dark3D", b.Dark3D)("MultiBar", b.MultiBar);
        v("OffsetPercent", b.OffsetPercent)("SideMargins", b.SideMargins);
        v("UseYOrigin", b.UseYOrigin)("YOrigin", b.YOrigin)("Common", b.Common);
    }
};

template <> struct Fields<THorizBarSeriesProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4101, LoadCode = 4102;
    template <class V, class S> static void visit(V &v, S &b)
    {
        v("AutoMarkPosition", b.AutoMarkPosition)("BarBrush", b.BarBrush)("BarPen", b.BarPen);
        v("BarStyle", b.BarStyle)("BarWidthPercent", b.BarWidthPercent)("Dark3D", b.Dark3D);
        v("MultiBar", b.MultiBar)("OffsetPercent", b.OffsetPercent);
        v("SideMargins", b.SideMargins)("UseYOrigin", b.UseYOrigin)("YOrigin", b.YOrigin);
        v("Common", b.Common);
    }
};

template <> struct Fields<TPieSeriesProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4103, LoadCode = 4104;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("Dark3D", p.Dark3D)("ExplodeBiggest", p.ExplodeBiggest)("PiePen", p.PiePen);
        v("OtherSliceStyle", p.OtherSliceStyle)("OtherSliceText", p.OtherSliceText);
        v("OtherSliceValue", p.OtherSliceValue)("UsePatterns", p.UsePatterns);
        v("Circled", p.Circled)("CustomXRadius", p.CustomXRadius);
        v("CustomYRadius", p.CustomYRadius)("RotationAngle", p.RotationAngle);
        v("Common", p.Common);
    }
};

// A series entry has no version word: the kind, the source, then the kind's block.
template <> struct Fields<TAuChartSeriesProps>
{
    static constexpr qint32 Version = -1;
    template <class V, class S> static void visit(V &v, S &e)
    {
        quint8 kind = static_cast<quint8>(e.Settings.index());
        v("Kind", kind);
        if constexpr (V::Reading) {
            if (v.ok() && !TAuChartSeriesProps::makeKind(kind, e.Settings)) {
                ShowErrorBox(QStringLiteral("Unknown chart series type!"));
                v.refuse();
            }
        }
        v("DataSetName", e.DataSetName)("DataString", e.DataString);
        v("DataFileName", e.DataFileName)("DataSourceType", e.DataSourceType);
        std::visit([&v](auto &settings) { v("Settings", settings); }, e.Settings);
    }
};

template <> struct Fields<TChartTitle>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4105, LoadCode = 4106;
    template <class V, class S> static void visit(V &v, S &t)
    {
        v("Transparent", t.Transparent)("AdjustFrame", t.AdjustFrame)("Alignment", t.Alignment);
        v("Brush", t.Brush)("Color", t.Color)("Font", t.Font)("Pen", t.Pen)("Text", t.Text);
        v("Visible", t.Visible)("ShadowSize", t.ShadowSize)("ShadowColor", t.ShadowColor);
    }
};

template <> struct Fields<TChartWall>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4107, LoadCode = 4108;
    template <class V, class S> static void visit(V &v, S &w)
    {
        v("Transparent", w.Transparent)("Brush", w.Brush)("Color", w.Color)("Size", w.Size);
        v("Dark3D", w.Dark3D)("Pen", w.Pen);
    }
};

template <> struct Fields<TChartAxis>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4109, LoadCode = 4110;
    template <class V, class S> static void visit(V &v, S &a)
    {
        v("Automatic", a.Automatic)("AutomaticMaximum", a.AutomaticMaximum);
        v("AutomaticMinimum", a.AutomaticMinimum)("AxisPen", a.AxisPen);
        v("ValuesFormat", a.ValuesFormat)("DateTimeFormat", a.DateTimeFormat);
        v("ExactDateTime", a.ExactDateTime)("GridPen", a.GridPen)("Increment", a.Increment);
        v("Inverted", a.Inverted)("Labels", a.Labels)("LabelsAngle", a.LabelsAngle);
        v("GridCentered", a.GridCentered)("PositionPercent", a.PositionPercent);
        v("LabelsFont", a.LabelsFont)("LabelsOnAxis", a.LabelsOnAxis);
        v("LabelsSeparation", a.LabelsSeparation)("LabelsSize", a.LabelsSize);
        v("LabelStyle", a.LabelStyle)("Logarithmic", a.Logarithmic)("Maximum", a.Maximum);
        v("Minimum", a.Minimum)("MinorTickCount", a.MinorTickCount);
        v("MinorTickLength", a.MinorTickLength)("MinorTicksPen", a.MinorTicksPen);
        v("MinorGridPen", a.MinorGridPen)("StartPosition", a.StartPosition);
        v("RoundFirstLabel", a.RoundFirstLabel)("InnerTickLength", a.InnerTickLength);
        v("TickLength", a.TickLength)("TicksOnLabelsOnly", a.TicksOnLabelsOnly);
        v("TicksPen", a.TicksPen)("InnerTicksPen", a.InnerTicksPen);
        v("TitleAngle", a.TitleAngle)("TitleCaption", a.TitleCaption);
        v("TitleFont", a.TitleFont)("TitleSize", a.TitleSize)("Visible", a.Visible);
        v("LabelsMultiLine", a.LabelsMultiLine)("EndPosition", a.EndPosition);
    }
};

template <> struct Fields<TChartLegend>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4111, LoadCode = 4112;
    template <class V, class S> static void visit(V &v, S &l)
    {
        v("Alignment", l.Alignment)("Color", l.Color)("ColorWidth", l.ColorWidth);
        v("DividingLines", l.DividingLines)("FirstValue", l.FirstValue)("Font", l.Font);
        v("Pen", l.Pen)("HorizMargin", l.HorizMargin)("Inverted", l.Inverted);
        v("LegendStyle", l.LegendStyle)("ResizeChart", l.ResizeChart);
        v("ShadowColor", l.ShadowColor)("ShadowSize", l.ShadowSize)("TextStyle", l.TextStyle);
        v("TopPosition", l.TopPosition)("Visible", l.Visible);
    }
};

template <> struct Fields<TAuDBChartProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4031, LoadCode = 4032;
    template <class V, class S> static void visit(V &v, S &c)
    {
        v("Walls3D", c.Walls3D)("AxisVisible", c.AxisVisible)("Color", c.Color);
        v("GradientVisible", c.GradientVisible)("GradientDirection", c.GradientDirection);
        v("GradientStartColor", c.GradientStartColor)("GradientEndColor", c.GradientEndColor);
        v("BorderStyle", c.BorderStyle)("View3D", c.View3D)("Orthogonal", c.Orthogonal);
        v("ZoomText", c.ZoomText)("Chart3DPercent", c.Chart3DPercent)("Zoom", c.Zoom);
        v("Rotation", c.Rotation)("Elevation", c.Elevation)("HorizOffset", c.HorizOffset);
        v("VertOffset", c.VertOffset)("Perspective", c.Perspective)("Tilt", c.Tilt);
        v("Legend", c.Legend)("Title", c.Title)("Foot", c.Foot)("LeftWall", c.LeftWall);
        v("BottomWall", c.BottomWall)("BackWall", c.BackWall)("LeftAxis", c.LeftAxis);
        v("RightAxis", c.RightAxis)("TopAxis", c.TopAxis)("BottomAxis", c.BottomAxis);
        v("Series", c.Series);
    }
};

} // namespace blockio

bool TAuChartSeriesProps::makeKind(int seriesType, Kind &kind)
{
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
    for (int i = 0; i <= 6; ++i) {
        const int r = static_cast<int>(QRandomGenerator::global()->bounded(1000));
        text += QStringLiteral("%1,%2,Label%1\r\n").arg(i).arg(r);
    }
    return text;
}

TAuChartSeriesProps *AddChartSeries(TAuDBChartProps &chart, int seriesType)
{
    TAuChartSeriesProps series;
    if (!TAuChartSeriesProps::makeKind(seriesType, series.Settings))
        return nullptr;
    series.DataString = DefaultChartDataString();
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
    return &chart.Series.last();
}

bool SaveDBChart(OutStream &s, const TAuDBChartProps &chart)
{
    return blockio::writeRecord(s, chart, 0);
}

bool LoadDBChart(InStream &s, TAuDBChartProps &chart)
{
    return blockio::readRecord(s, chart, 0);
}

QJsonObject DescribeDBChart(const TAuDBChartProps &chart)
{
    return blockio::describeRecord(chart);
}

} // namespace pw
