#pragma once

#include "objects/props/chartseriesprops.h"
#include "storage/streams.h"

#include <QJsonObject>

namespace pw {

constexpr TColor clYellow = 0x00FFFF;

// The chart's title and its foot.
struct TChartTitle
{
    bool Transparent = true;
    bool AdjustFrame = true;
    quint8 Alignment = 2; // centre
    TChartBrush Brush;
    TColor Color = clBtnFace;
    TFont Font;
    TChartPen Pen;
    QString Text; // lines joined by CR LF
    bool Visible = true;
    qint32 ShadowSize = 0;
    TColor ShadowColor = clBlack;

    bool operator==(const TChartTitle &) const = default;
};

struct TChartWall
{
    bool Transparent = false;
    TChartBrush Brush;
    TColor Color = clWhite;
    qint32 Size = 0;
    bool Dark3D = true;
    TChartPen Pen;

    bool operator==(const TChartWall &) const = default;
};

struct TChartAxis
{
    bool Automatic = true;
    bool AutomaticMaximum = true;
    bool AutomaticMinimum = true;
    TChartPen AxisPen;
    QString ValuesFormat = QStringLiteral("#,##0.###");
    QString DateTimeFormat;
    bool ExactDateTime = true;
    TChartPen GridPen;
    double Increment = 0.0;
    bool Inverted = false;
    bool Labels = true;
    qint32 LabelsAngle = 0;
    bool GridCentered = false;
    double PositionPercent = 0.0;
    TFont LabelsFont;
    bool LabelsOnAxis = true;
    qint32 LabelsSeparation = 10;
    qint32 LabelsSize = 0;
    quint8 LabelStyle = 0; // automatic
    bool Logarithmic = false;
    double Maximum = 0.0;
    double Minimum = 0.0;
    qint32 MinorTickCount = 3;
    qint32 MinorTickLength = 2;
    TChartPen MinorTicksPen;
    TChartPen MinorGridPen = hiddenPen();
    double StartPosition = 0.0;
    bool RoundFirstLabel = true;
    qint32 InnerTickLength = 0;
    qint32 TickLength = 4;
    bool TicksOnLabelsOnly = true;
    TChartPen TicksPen;
    TChartPen InnerTicksPen;
    qint32 TitleAngle = 0;
    QString TitleCaption;
    TFont TitleFont;
    qint32 TitleSize = 0;
    bool Visible = true;
    bool LabelsMultiLine = false;
    double EndPosition = 100.0;

    static TChartPen hiddenPen()
    {
        TChartPen p;
        p.Visible = false;
        return p;
    }
    bool operator==(const TChartAxis &) const = default;
};

struct TChartLegend
{
    quint8 Alignment = 1; // right
    TColor Color = clWhite;
    qint32 ColorWidth = 25;
    TChartPen DividingLines = TChartAxis::hiddenPen();
    qint32 FirstValue = 0;
    TFont Font;
    TChartPen Pen;
    qint32 HorizMargin = 0;
    bool Inverted = false;
    quint8 LegendStyle = 0; // automatic
    bool ResizeChart = true;
    TColor ShadowColor = clBlack;
    qint32 ShadowSize = 3;
    quint8 TextStyle = 1; // plain label
    qint32 TopPosition = 10;
    bool Visible = true;

    bool operator==(const TChartLegend &) const = default;
};

class TAuDBChartProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otDBChart; }

    bool Walls3D = true;
    bool AxisVisible = true;
    TColor Color = clBtnFace;
    bool GradientVisible = true;
    quint8 GradientDirection = 0; // top to bottom
    TColor GradientStartColor = clYellow;
    TColor GradientEndColor = clWhite;
    quint8 BorderStyle = 1; // single line
    bool View3D = true;
    bool Orthogonal = true;
    bool ZoomText = true;
    qint32 Chart3DPercent = 15;
    qint32 Zoom = 100;
    qint32 Rotation = 345;
    qint32 Elevation = 345;
    qint32 HorizOffset = 0;
    qint32 VertOffset = 0;
    qint32 Perspective = 15;
    qint32 Tilt = 0;
    TChartLegend Legend;
    TChartTitle Title; // the page gives a new chart its name as the title text
    TChartTitle Foot;
    TChartWall LeftWall;
    TChartWall BottomWall;
    TChartWall BackWall;
    TChartAxis LeftAxis;
    TChartAxis RightAxis;
    TChartAxis TopAxis;
    TChartAxis BottomAxis;
    QList<TAuChartSeriesProps> Series;
};

// Seven lines "i,r,Labeli" (i from 0 to 6, r a random whole number from 0 to
// 999), each ended by CR LF: the points a new series shows.
QString DefaultChartDataString();

// Appends a new series of the kind: the default data string as its source and
// the title "Series n" with the smallest n no series of the chart has. Null
// for an ordinal outside TSeriesType.
TAuChartSeriesProps *AddChartSeries(TAuDBChartProps &chart, int seriesType);

bool SaveDBChart(OutStream &s, const TAuDBChartProps &chart);
bool LoadDBChart(InStream &s, TAuDBChartProps &chart);
QJsonObject DescribeDBChart(const TAuDBChartProps &chart);

} // namespace pw
