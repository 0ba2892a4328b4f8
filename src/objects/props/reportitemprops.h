/*
 * Holds the editable settings of each report item type, one class per type, with the defaults a
 * new item starts with. Every class derives from TObjectProps and answers objectType with its own
 * code, which must agree with that class's row in the kTypes table of reportitemprops.cpp. Only
 * members listed in that file's tables are passed to the save, load and describe record functions.
 * The functions declared at the end are the entry points for that work and are produced there by
 * PW_BLOCK_FUNCTIONS.
 */
#pragma once

#include "objects/props/reportprops.h"

namespace pw {

// The elements placed in reports and bands. None sizes itself automatically
// when created.

class TAuRepLabelProps : public TObjectProps
{
public:
    // Must match the code in this class's kTypes row, which pairs otRepLabel with MakeProps for
    // this class.
    TObjectType objectType() const override { return otRepLabel; }

    quint8 Alignment = kRepAlignLeft;
    bool AlignToBand = false;
    bool AutoSize = false;
    bool AutoStretch = false;
    QString Caption;
    TColor Color = clWhite;
    // Each text item starts with DefaultReportFont, Arial at size 10 in black.
    TFont Font = DefaultReportFont();
    // A default frame; its fields are saved through QRFrameRecord, not one by one in kLabel.
    TQRFrame Frame;
    bool Transparent = false;
    // WordWrap is the only flag of this class that starts on.
    bool WordWrap = true;
};

class TAuRepDBTextProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepDBText; }

    quint8 Alignment = kRepAlignLeft;
    bool AlignToBand = false;
    bool AutoSize = false;
    bool AutoStretch = false;
    QString Caption;
    // DataField and DataSetName together name the bound field; both start empty.
    QString DataField;
    QString DataSetName;
    QString Mask;
    TColor Color = clWhite;
    TFont Font = DefaultReportFont();
    TQRFrame Frame;
    bool Transparent = false;
    bool WordWrap = true;
};

class TAuRepSysDataProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepSysData; }

    quint8 Alignment = kRepAlignLeft;
    bool AlignToBand = false;
    bool AutoSize = false;
    // Starts at qrsTime, the first name in kSysDataNames.
    TQRSysDataType Data = qrsTime;
    TColor Color = clWhite;
    TFont Font = DefaultReportFont();
    TQRFrame Frame;
    QString Text; // printed before the value
    bool Transparent = false;
};

class TAuRepShapeProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepShape; }

    // BrushColor holds the background role for shapes, as no Color member exists here.
    TColor BrushColor = clWhite;
    quint8 BrushStyle = kRepBrushSolid;
    TQRFrame Frame;
    TColor PenColor = clBlack;
    quint8 PenMode = kRepPenModeCopy;
    quint8 PenStyle = kRepPenSolid;
    // Pen width is a 32-bit value starting at 1, while the other pen settings are single bytes.
    qint32 PenWidth = 1;
    TQRShapeType Shape = qrsRectangle;
};

// A sum over a field. The expression is not stored: the page rebuilds it from
// DataSetName and DataFieldName when it loads.
class TAuRepExprProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepExpr; }

    QString Expression = QStringLiteral("SUM()"); // not stored
    QString DataSetName;
    QString DataFieldName;
    QString Mask;
    quint8 Alignment = kRepAlignLeft;
    bool AlignToBand = false;
    bool AutoSize = false;
    bool AutoStretch = false;
    TColor Color = clWhite;
    TFont Font = DefaultReportFont();
    TQRFrame Frame;
    bool Transparent = false;
    bool WordWrap = true;
};

class TAuRepMemoProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepMemo; }

    quint8 Alignment = kRepAlignLeft;
    bool AlignToBand = false;
    bool AutoSize = false;
    bool AutoStretch = false;
    QString Lines; // the lines joined with CR LF, kept as stored
    TColor Color = clWhite;
    TFont Font = DefaultReportFont();
    TQRFrame Frame;
    bool Transparent = false;
    bool WordWrap = true;
};

class TAuRepDBRichTextProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepDBRichText; }

    QString DataSetName;
    QString DataField;
    quint8 Alignment = kRepAlignLeft;
    bool AutoStretch = false;
    TColor Color = clWhite;
    TFont Font = DefaultReportFont();
    TQRFrame Frame;
};

class TAuRepRichTextProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepRichText; }

    QByteArray Rtf; // the rich text exactly as stored
    quint8 Alignment = kRepAlignLeft;
    bool AutoStretch = false;
    TColor Color = clWhite;
    TFont Font = DefaultReportFont();
    TQRFrame Frame;
};

class TAuRepDBImageProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepDBImage; }

    QString DataSetName;
    QString DataField;
    // Database images start centred, whereas TAuRepImageProps starts with Center off.
    bool Center = true;
    bool Stretch = false;
    TQRFrame Frame;
};

class TAuRepImageProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepImage; }

    // The plain image has neither frame nor font; Picture carries the Picture role in kImage.
    TPicture Picture;
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;
};

// Prints a snapshot of a chart or panel of the page, or its own stored picture.
class TAuRepContainerProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otRepContainer; }

    QString ContainedObject;
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;
};

// Defined in reportitemprops.cpp from row 0 of kTypes: Save and Load return what SaveRecord or
// LoadRecord return for that row's block, and Describe returns the JSON object from
// DescribeRecord.
bool SaveRepLabel(OutStream &s, const TAuRepLabelProps &label);
bool LoadRepLabel(InStream &s, TAuRepLabelProps &label);
QJsonObject DescribeRepLabel(const TAuRepLabelProps &label);

// Row 1; each following triple uses the next row, in the same order as kTypes.
bool SaveRepDBText(OutStream &s, const TAuRepDBTextProps &text);
bool LoadRepDBText(InStream &s, TAuRepDBTextProps &text);
QJsonObject DescribeRepDBText(const TAuRepDBTextProps &text);

bool SaveRepSysData(OutStream &s, const TAuRepSysDataProps &data);
bool LoadRepSysData(InStream &s, TAuRepSysDataProps &data);
QJsonObject DescribeRepSysData(const TAuRepSysDataProps &data);

bool SaveRepShape(OutStream &s, const TAuRepShapeProps &shape);
bool LoadRepShape(InStream &s, TAuRepShapeProps &shape);
QJsonObject DescribeRepShape(const TAuRepShapeProps &shape);

bool SaveRepExpr(OutStream &s, const TAuRepExprProps &expr);
bool LoadRepExpr(InStream &s, TAuRepExprProps &expr);
QJsonObject DescribeRepExpr(const TAuRepExprProps &expr);

bool SaveRepMemo(OutStream &s, const TAuRepMemoProps &memo);
bool LoadRepMemo(InStream &s, TAuRepMemoProps &memo);
QJsonObject DescribeRepMemo(const TAuRepMemoProps &memo);

bool SaveRepDBRichText(OutStream &s, const TAuRepDBRichTextProps &text);
bool LoadRepDBRichText(InStream &s, TAuRepDBRichTextProps &text);
QJsonObject DescribeRepDBRichText(const TAuRepDBRichTextProps &text);

bool SaveRepRichText(OutStream &s, const TAuRepRichTextProps &text);
bool LoadRepRichText(InStream &s, TAuRepRichTextProps &text);
QJsonObject DescribeRepRichText(const TAuRepRichTextProps &text);

bool SaveRepDBImage(OutStream &s, const TAuRepDBImageProps &image);
bool LoadRepDBImage(InStream &s, TAuRepDBImageProps &image);
QJsonObject DescribeRepDBImage(const TAuRepDBImageProps &image);

bool SaveRepImage(OutStream &s, const TAuRepImageProps &image);
bool LoadRepImage(InStream &s, TAuRepImageProps &image);
QJsonObject DescribeRepImage(const TAuRepImageProps &image);

// Row 10, whose block carries the same two codes as the image's row 9, so those codes alone do not
// tell a container's block from an image's.
bool SaveRepContainer(OutStream &s, const TAuRepContainerProps &container);
bool LoadRepContainer(InStream &s, TAuRepContainerProps &container);
QJsonObject DescribeRepContainer(const TAuRepContainerProps &container);

} // namespace pw
