#include "objects/props/reportitemprops.h"

#include "objects/props/reportframe_p.h"

namespace pw {

namespace blockio {

template <> struct Fields<TAuRepLabelProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4023, LoadCode = 4024;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("Alignment", p.Alignment)("AlignToBand", p.AlignToBand)("AutoSize", p.AutoSize);
        v("AutoStretch", p.AutoStretch)("Caption", p.Caption)("Color", p.Color)("Font", p.Font);
        v("Frame", p.Frame)("Transparent", p.Transparent)("WordWrap", p.WordWrap);
    }
};

template <> struct Fields<TAuRepDBTextProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4021, LoadCode = 4022;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("Alignment", p.Alignment)("AlignToBand", p.AlignToBand)("AutoSize", p.AutoSize);
        v("AutoStretch", p.AutoStretch)("Caption", p.Caption)("DataField", p.DataField);
        v("DataSetName", p.DataSetName)("Mask", p.Mask)("Color", p.Color)("Font", p.Font);
        v("Frame", p.Frame)("Transparent", p.Transparent)("WordWrap", p.WordWrap);
    }
};

template <> struct Fields<TAuRepSysDataProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4019, LoadCode = 4020;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("Alignment", p.Alignment)("AlignToBand", p.AlignToBand)("AutoSize", p.AutoSize);
        v("Data", p.Data)("Color", p.Color)("Font", p.Font)("Frame", p.Frame)("Text", p.Text);
        v("Transparent", p.Transparent);
    }
};

template <> struct Fields<TAuRepShapeProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4017, LoadCode = 4018;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("BrushColor", p.BrushColor)("BrushStyle", p.BrushStyle)("Frame", p.Frame);
        v("PenColor", p.PenColor)("PenMode", p.PenMode)("PenStyle", p.PenStyle);
        v("PenWidth", p.PenWidth)("Shape", p.Shape);
    }
};

template <> struct Fields<TAuRepExprProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4013, LoadCode = 4014;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("DataSetName", p.DataSetName)("DataFieldName", p.DataFieldName)("Mask", p.Mask);
        v("Alignment", p.Alignment)("AlignToBand", p.AlignToBand)("AutoSize", p.AutoSize);
        v("AutoStretch", p.AutoStretch)("Color", p.Color)("Font", p.Font)("Frame", p.Frame);
        v("Transparent", p.Transparent)("WordWrap", p.WordWrap);
    }
};

template <> struct Fields<TAuRepMemoProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4011, LoadCode = 4012;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("Alignment", p.Alignment)("AlignToBand", p.AlignToBand)("AutoSize", p.AutoSize);
        v("AutoStretch", p.AutoStretch)("Lines", p.Lines)("Color", p.Color)("Font", p.Font);
        v("Frame", p.Frame)("Transparent", p.Transparent)("WordWrap", p.WordWrap);
    }
};

template <> struct Fields<TAuRepDBRichTextProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4009, LoadCode = 4010;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("DataSetName", p.DataSetName)("DataField", p.DataField)("Alignment", p.Alignment);
        v("AutoStretch", p.AutoStretch)("Color", p.Color)("Font", p.Font)("Frame", p.Frame);
    }
};

template <> struct Fields<TAuRepRichTextProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4007, LoadCode = 4008;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("Rtf", p.Rtf)("Alignment", p.Alignment)("AutoStretch", p.AutoStretch);
        v("Color", p.Color)("Font", p.Font)("Frame", p.Frame);
    }
};

template <> struct Fields<TAuRepDBImageProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4005, LoadCode = 4006;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("DataSetName", p.DataSetName)("DataField", p.DataField)("Center", p.Center);
        v("Stretch", p.Stretch)("Frame", p.Frame);
    }
};

template <> struct Fields<TAuRepImageProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4003, LoadCode = 4004;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("Picture", p.Picture)("AutoSize", p.AutoSize)("Center", p.Center);
        v("Stretch", p.Stretch);
    }
};

template <> struct Fields<TAuRepContainerProps>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4003, LoadCode = 4004;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("ContainedObject", p.ContainedObject)("AutoSize", p.AutoSize)("Center", p.Center);
        v("Stretch", p.Stretch);
    }
};

} // namespace blockio

bool SaveRepLabel(OutStream &s, const TAuRepLabelProps &label)
{
    return blockio::writeRecord(s, label, 0);
}

bool LoadRepLabel(InStream &s, TAuRepLabelProps &label)
{
    return blockio::readRecord(s, label, 0);
}

QJsonObject DescribeRepLabel(const TAuRepLabelProps &label)
{
    return blockio::describeRecord(label);
}

bool SaveRepDBText(OutStream &s, const TAuRepDBTextProps &text)
{
    return blockio::writeRecord(s, text, 0);
}

bool LoadRepDBText(InStream &s, TAuRepDBTextProps &text)
{
    return blockio::readRecord(s, text, 0);
}

QJsonObject DescribeRepDBText(const TAuRepDBTextProps &text)
{
    return blockio::describeRecord(text);
}

bool SaveRepSysData(OutStream &s, const TAuRepSysDataProps &data)
{
    return blockio::writeRecord(s, data, 0);
}

bool LoadRepSysData(InStream &s, TAuRepSysDataProps &data)
{
    return blockio::readRecord(s, data, 0);
}

QJsonObject DescribeRepSysData(const TAuRepSysDataProps &data)
{
    return blockio::describeRecord(data);
}

bool SaveRepShape(OutStream &s, const TAuRepShapeProps &shape)
{
    return blockio::writeRecord(s, shape, 0);
}

bool LoadRepShape(InStream &s, TAuRepShapeProps &shape)
{
    return blockio::readRecord(s, shape, 0);
}

QJsonObject DescribeRepShape(const TAuRepShapeProps &shape)
{
    return blockio::describeRecord(shape);
}

bool SaveRepExpr(OutStream &s, const TAuRepExprProps &expr)
{
    return blockio::writeRecord(s, expr, 0);
}

bool LoadRepExpr(InStream &s, TAuRepExprProps &expr)
{
    return blockio::readRecord(s, expr, 0);
}

QJsonObject DescribeRepExpr(const TAuRepExprProps &expr)
{
    return blockio::describeRecord(expr);
}

bool SaveRepMemo(OutStream &s, const TAuRepMemoProps &memo)
{
    return blockio::writeRecord(s, memo, 0);
}

bool LoadRepMemo(InStream &s, TAuRepMemoProps &memo)
{
    return blockio::readRecord(s, memo, 0);
}

QJsonObject DescribeRepMemo(const TAuRepMemoProps &memo)
{
    return blockio::describeRecord(memo);
}

bool SaveRepDBRichText(OutStream &s, const TAuRepDBRichTextProps &text)
{
    return blockio::writeRecord(s, text, 0);
}

bool LoadRepDBRichText(InStream &s, TAuRepDBRichTextProps &text)
{
    return blockio::readRecord(s, text, 0);
}

QJsonObject DescribeRepDBRichText(const TAuRepDBRichTextProps &text)
{
    return blockio::describeRecord(text);
}

bool SaveRepRichText(OutStream &s, const TAuRepRichTextProps &text)
{
    return blockio::writeRecord(s, text, 0);
}

bool LoadRepRichText(InStream &s, TAuRepRichTextProps &text)
{
    return blockio::readRecord(s, text, 0);
}

QJsonObject DescribeRepRichText(const TAuRepRichTextProps &text)
{
    return blockio::describeRecord(text);
}

bool SaveRepDBImage(OutStream &s, const TAuRepDBImageProps &image)
{
    return blockio::writeRecord(s, image, 0);
}

bool LoadRepDBImage(InStream &s, TAuRepDBImageProps &image)
{
    return blockio::readRecord(s, image, 0);
}

QJsonObject DescribeRepDBImage(const TAuRepDBImageProps &image)
{
    return blockio::describeRecord(image);
}

bool SaveRepImage(OutStream &s, const TAuRepImageProps &image)
{
    return blockio::writeRecord(s, image, 0);
}

bool LoadRepImage(InStream &s, TAuRepImageProps &image)
{
    return blockio::readRecord(s, image, 0);
}

QJsonObject DescribeRepImage(const TAuRepImageProps &image)
{
    return blockio::describeRecord(image);
}

bool SaveRepContainer(OutStream &s, const TAuRepContainerProps &container)
{
    return blockio::writeRecord(s, container, 0);
}

bool LoadRepContainer(InStream &s, TAuRepContainerProps &container)
{
    return blockio::readRecord(s, container, 0);
}

QJsonObject DescribeRepContainer(const TAuRepContainerProps &container)
{
    return blockio::describeRecord(container);
}

} // namespace pw
