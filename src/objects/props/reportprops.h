#pragma once

#include "model/records.h"
#include "objects/props/reportmeasure.h"
#include "storage/streams.h"

#include <QJsonObject>

namespace pw {

// Ordinals of the report enumerations, as stored.
enum TQRBandType : quint8
{
    rbTitle,
    rbPageHeader,
    rbDetail,
    rbPageFooter,
    rbSummary,
    rbGroupHeader,
    rbGroupFooter,
    rbSubDetail,
    rbColumnHeader,
    rbOverlay,
    rbWild,
    rbChild
};

enum TQRSysDataType : quint8
{
    qrsTime,
    qrsDate,
    qrsDateTime,
    qrsPageNumber,
    qrsReportTitle,
    qrsDetailCount,
    qrsDetailNo
};

enum TQRShapeType : quint8
{
    qrsRectangle,
    qrsCircle,
    qrsVertLine,
    qrsHorLine,
    qrsTopAndBottom,
    qrsRightAndLeft,
    qrsRoundRect,
    qrsLeftDiagonal,
    qrsRightDiagonal
};

enum TQRUnit : quint8
{
    quMM,
    quInches,
    quPixels,
    quCharacters,
    quNative
};

// Report option bits.
enum TReportOption : quint8
{
    qroFirstPageHeader = 1,
    qroLastPageFooter = 2,
    qroCompression = 4
};

// Paper sizes up to the last one the designer offers by name.
enum TQRPaperSize : quint8
{
    qrpDefault,
    qrpLetter,
    qrpLetterSmall,
    qrpTabloid,
    qrpLedger,
    qrpLegal,
    qrpStatement,
    qrpExecutive,
    qrpA3,
    qrpA4,
};

// Text alignment: left, right, centre.
constexpr quint8 kRepAlignLeft = 0, kRepAlignRight = 1, kRepAlignCenter = 2;
// Pen styles: solid, dash, dot, dash-dot, dash-dot-dot, clear, inside frame.
constexpr quint8 kRepPenSolid = 0;
// Brush styles: solid, clear, horizontal, vertical, two diagonals, cross, diagonal cross.
constexpr quint8 kRepBrushSolid = 0;
// Pen modes start black, white, nop, not, copy, ...
constexpr quint8 kRepPenModeCopy = 4;

// The border of a report item.
struct TQRFrame
{
    TColor Color = clBlack;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    bool DrawTop = false;
    quint8 Style = kRepPenSolid;
    qint32 Width = 1; // pixels

    bool operator==(const TQRFrame &) const = default;
};

// The font report items start with.
TFont DefaultReportFont();

// A report page measure in the report's units (kept at millimetres).
inline TExtended Measure(double value)
{
    return TExtended::fromDouble(value);
}

class TAuReportProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otReport; }

    QString DataSetName; // the data-set object that drives the detail band
    TFont Font = DefaultReportFont();
    TQRFrame Frame;
    quint8 Options = qroFirstPageHeader | qroLastPageFooter;
    TExtended BottomMargin = Measure(10);
    qint32 Columns = 1;
    TExtended ColumnSpace = Measure(0);
    TExtended LeftMargin = Measure(10);
    TExtended PageLength = Measure(297);
    quint8 Orientation = 0; // portrait, landscape
    TQRPaperSize PaperSize = qrpA4;
    TExtended RightMargin = Measure(10);
    bool Ruler = true;
    TExtended TopMargin = Measure(10);
    TExtended PageWidth = Measure(210);
    bool PrintIfEmpty = true;
    QString ReportTitle;
    bool ShowProgress = true;
    bool SnapToGrid = true;
    TQRUnit Units = quMM;
    qint32 Zoom = 100; // percent
};

class TAuRepBandProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepBand; }

    bool AlignToBottom = false;
    TQRBandType BandType = rbTitle;
    TColor Color = clWhite;
    TFont Font = DefaultReportFont();
    bool ForceNewColumn = false;
    bool ForceNewPage = false;
    TQRFrame Frame;
    bool HasChild = false;
    QString LinkBandName; // stored only
};

class TAuRepSubDetailBandProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepSubDetailBand; }

    bool AlignToBottom = false;
    bool HasFooter = false;
    bool HasHeader = false;
    TColor Color = clWhite;
    QString DataSetName;
    TFont Font = DefaultReportFont();
    bool ForceNewColumn = false;
    bool ForceNewPage = false;
    TQRFrame Frame;
    bool HasChild = false;
    QString LinkBandName;   // stored only
    QString MasterBandName; // the sub-detail band that drives this one; empty = the report
    bool PrintBefore = false;
};

bool SaveReport(OutStream &s, const TAuReportProps &report);
bool LoadReport(InStream &s, TAuReportProps &report);
QJsonObject DescribeReport(const TAuReportProps &report);

bool SaveRepBand(OutStream &s, const TAuRepBandProps &band);
bool LoadRepBand(InStream &s, TAuRepBandProps &band);
QJsonObject DescribeRepBand(const TAuRepBandProps &band);

bool SaveRepSubDetailBand(OutStream &s, const TAuRepSubDetailBandProps &band);
bool LoadRepSubDetailBand(InStream &s, TAuRepSubDetailBandProps &band);
QJsonObject DescribeRepSubDetailBand(const TAuRepSubDetailBandProps &band);

} // namespace pw
