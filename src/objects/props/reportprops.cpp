#include "objects/props/reportprops.h"

#include "objects/props/reportframe_p.h"

namespace pw {

namespace blockio {

template <> struct Fields<TAuReportProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4029, LoadCode = 4030;
    template <class V, class S> static void visit(V &v, S &r)
    {
        v("DataSetName", r.DataSetName)("Font", r.Font)("Frame", r.Frame)("Options", r.Options);
        v("BottomMargin", r.BottomMargin)("Columns", r.Columns)("ColumnSpace", r.ColumnSpace);
        v("LeftMargin", r.LeftMargin)("PageLength", r.PageLength)("Orientation", r.Orientation);
        v("PaperSize", r.PaperSize)("RightMargin", r.RightMargin)("Ruler", r.Ruler);
        v("TopMargin", r.TopMargin)("PageWidth", r.PageWidth)("PrintIfEmpty", r.PrintIfEmpty);
        v("ReportTitle", r.ReportTitle)("ShowProgress", r.ShowProgress);
        v("SnapToGrid", r.SnapToGrid)("Units", r.Units)("Zoom", r.Zoom);
    }
};

template <> struct Fields<TAuRepBandProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4027, LoadCode = 4028;
    template <class V, class S> static void visit(V &v, S &b)
    {
        v("AlignToBottom", b.AlignToBottom)("BandType", b.BandType)("Color", b.Color);
        v("Font", b.Font)("ForceNewColumn", b.ForceNewColumn)("ForceNewPage", b.ForceNewPage);
        v("Frame", b.Frame)("HasChild", b.HasChild)("LinkBandName", b.LinkBandName);
    }
};

template <> struct Fields<TAuRepSubDetailBandProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4025, LoadCode = 4026;
    template <class V, class S> static void visit(V &v, S &b)
    {
        v("AlignToBottom", b.AlignToBottom)("HasFooter", b.HasFooter)("HasHeader", b.HasHeader);
        v("Color", b.Color)("DataSetName", b.DataSetName)("Font", b.Font);
        v("ForceNewColumn", b.ForceNewColumn)("ForceNewPage", b.ForceNewPage)("Frame", b.Frame);
        v("HasChild", b.HasChild)("LinkBandName", b.LinkBandName);
        v("MasterBandName", b.MasterBandName)("PrintBefore", b.PrintBefore);
    }
};

} // namespace blockio

TFont DefaultReportFont()
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Color = clBlack;
    font.Size = 10;
    return font;
}

bool SaveReport(OutStream &s, const TAuReportProps &report)
{
    return blockio::writeRecord(s, report, 0);
}

bool LoadReport(InStream &s, TAuReportProps &report)
{
    return blockio::readRecord(s, report, 0);
}

QJsonObject DescribeReport(const TAuReportProps &report)
{
    return blockio::describeRecord(report);
}

bool SaveRepBand(OutStream &s, const TAuRepBandProps &band)
{
    return blockio::writeRecord(s, band, 0);
}

bool LoadRepBand(InStream &s, TAuRepBandProps &band)
{
    return blockio::readRecord(s, band, 0);
}

QJsonObject DescribeRepBand(const TAuRepBandProps &band)
{
    return blockio::describeRecord(band);
}

bool SaveRepSubDetailBand(OutStream &s, const TAuRepSubDetailBandProps &band)
{
    return blockio::writeRecord(s, band, 0);
}

bool LoadRepSubDetailBand(InStream &s, TAuRepSubDetailBandProps &band)
{
    return blockio::readRecord(s, band, 0);
}

QJsonObject DescribeRepSubDetailBand(const TAuRepSubDetailBandProps &band)
{
    return blockio::describeRecord(band);
}

} // namespace pw
