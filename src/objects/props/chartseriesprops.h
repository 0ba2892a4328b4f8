#pragma once

#include "model/records.h"

#include <QList>

#include <variant>

namespace pw {

// Pen, brush and point marker settings of charts, as stored.
struct TChartPen
{
    TColor Color = clBlack;
    quint8 Mode = 4;  // copy
    quint8 Style = 0; // solid
    bool Visible = true;
    qint32 Width = 1;

    bool operator==(const TChartPen &) const = default;
};

struct TChartBrush
{
    TColor Color = clWhite;
    quint8 Style = 0; // solid

    bool operator==(const TChartBrush &) const = default;
};

struct TChartPointer
{
    TChartBrush Brush;
    bool Draw3D = true;
    bool Dark3D = true;
    qint32 HorizSize = 4;
    bool InflateMargins = true;
    TChartPen Pen;
    quint8 Style = 0; // rectangle
    qint32 VertSize = 4;
    bool Visible = true;

    bool operator==(const TChartPointer &) const = default;
};

// The settings every series kind has, stored at the end of its block.
struct TChartSeriesCommon
{
    bool Active = true;
    bool ColorEachPoint = false;
    QString ColorSource;
    qint16 Cursor = 0;
    quint8 HorizAxis = 1; // bottom
    TChartPen MarksArrow;
    qint32 MarksArrowLength = 8;
    TColor MarksBackColor = 0x80FFFF;
    bool MarksClip = false;
    TFont MarksFont;
    TChartPen MarksFrame;
    quint8 MarksStyle = 2; // label
    bool MarksTransparent = false;
    bool MarksVisible = false;
    QString PercentFormat = QStringLiteral("##0.## %");
    TColor SeriesColor = clNone; // automatic
    bool ShowInLegend = true;
    QString Title;
    QString ValueFormat = QStringLiteral("#,##0.###");
    quint8 VertAxis = 0; // left
    QString XLabelsSource;
    bool XDateTime = false;
    quint8 XOrder = 1; // ascending
    QString XValueSource;
    bool YDateTime = false;
    quint8 YOrder = 0; // none
    // For a single-record source: field names separated by ";"; for a
    // calculated one: "#SUM#field" and the like.
    QString YValueSource;

    bool operator==(const TChartSeriesCommon &) const = default;
};

struct TLineSeriesProps
{
    quint8 LineBrushStyle = 0;
    TChartPen LinePen;
    bool Dark3D = true;
    bool InvertedStairs = false;
    bool Stairs = false;
    TChartPointer Pointer = hiddenPointer();
    TChartSeriesCommon Common;

    static TChartPointer hiddenPointer()
    {
        TChartPointer p;
        p.Visible = false;
        return p;
    }
    bool operator==(const TLineSeriesProps &) const = default;
};

struct TBarSeriesProps
{
    bool AutoMarkPosition = true;
    TChartBrush BarBrush;
    TChartPen BarPen;
    quint8 BarStyle = 0; // rectangle
    qint32 BarWidthPercent = 70;
    qint32 CustomBarWidth = 0;
    bool Dark3D = true;
    quint8 MultiBar = 1; // side by side
    qint32 OffsetPercent = 0;
    bool SideMargins = true;
    bool UseYOrigin = true;
    double YOrigin = 0.0;
    TChartSeriesCommon Common;

    bool operator==(const TBarSeriesProps &) const = default;
};

// A horizontal bar has no custom bar width.
struct THorizBarSeriesProps
{
    bool AutoMarkPosition = true;
    TChartBrush BarBrush;
    TChartPen BarPen;
    quint8 BarStyle = 0;
    qint32 BarWidthPercent = 70;
    bool Dark3D = true;
    quint8 MultiBar = 1;
    qint32 OffsetPercent = 0;
    bool SideMargins = true;
    bool UseYOrigin = true;
    double YOrigin = 0.0;
    TChartSeriesCommon Common;

    bool operator==(const THorizBarSeriesProps &) const = default;
};

struct TAreaSeriesProps
{
    quint8 AreaBrushStyle = 0;
    TColor AreaColor = clNone;
    TChartPen AreaLinesPen;
    bool DrawArea = true;
    TChartPen LinePen;
    bool InvertedStairs = false;
    quint8 MultiArea = 0; // none
    bool Stairs = false;
    TChartPointer Pointer = TLineSeriesProps::hiddenPointer();
    TChartSeriesCommon Common;

    bool operator==(const TAreaSeriesProps &) const = default;
};

struct TPointSeriesProps
{
    TChartPointer Pointer;
    TChartSeriesCommon Common;

    bool operator==(const TPointSeriesProps &) const = default;
};

struct TPieSeriesProps
{
    bool Dark3D = true;
    qint32 ExplodeBiggest = 0;
    TChartPen PiePen;
    quint8 OtherSliceStyle = 0; // none
    QString OtherSliceText = QStringLiteral("Other");
    double OtherSliceValue = 0.0;
    bool UsePatterns = false;
    bool Circled = false;
    qint32 CustomXRadius = 0;
    qint32 CustomYRadius = 0;
    qint32 RotationAngle = 0;
    TChartSeriesCommon Common;

    bool operator==(const TPieSeriesProps &) const = default;
};

// One series of a chart: where its values come from and its kind's settings.
// The kind is the alternative held, in TSeriesType order.
struct TAuChartSeriesProps
{
    using Kind = std::variant<TLineSeriesProps, TBarSeriesProps, THorizBarSeriesProps,
                              TAreaSeriesProps, TPointSeriesProps, TPieSeriesProps>;

    QString DataSetName;
    QString DataString;
    QString DataFileName; // stored only
    TDataSourceType DataSourceType = dstDataString;
    Kind Settings;

    // A series of the kind with that kind's values at creation; false for an
    // ordinal outside TSeriesType.
    static bool makeKind(int seriesType, Kind &kind);
    TSeriesType seriesType() const { return static_cast<TSeriesType>(Settings.index()); }
    TChartSeriesCommon &common();
    const TChartSeriesCommon &common() const;

    bool operator==(const TAuChartSeriesProps &) const = default;
};

} // namespace pw
