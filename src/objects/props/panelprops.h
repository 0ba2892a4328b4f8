/*
 * Declares the panel's data: two one-byte border enumerations, the background struct nested in
 * every panel, and the panel's own props class. It also declares the functions that store, read
 * and describe them through the tables in panelprops.cpp.
 */
#pragma once

#include "objects/props/propertyinfo.h"

namespace pw {

// These are stored as one-byte ordinals through EnumProp, named in order from names::PanelBorder.
// Inserting or reordering values changes what stored bytes mean.
enum TPanelBackBorder : quint8
{
    pbbNone,
    pbbBox,
    pbbFrame,
    pbbLeftLine,
    pbbTopLine,
    pbbRightLine,
    pbbBottomLine,
};

enum TPanelBackBorderStyle : quint8
{
    pbbsFlat,
    pbbsLowered,
    pbbsRaised
};

// The background painter inside every panel: picture, gradient, caption, border.
struct TPanelBackProps
{
    TPicture Picture;
    // The text a new panel shows; this row carries the Caption role in the table.
    QString Caption = QStringLiteral("Panel");
    quint8 Alignment = 2; // taCenter
    quint8 Layout = 1;    // tlCenter
    TPictureStyle BackImageStyle = psStretch;
    TGradientStyle GradientStyle = gsNone;
    TColor GradientColor = 0;
    TPanelBackBorder Border = pbbBox;
    TPanelBackBorderStyle BorderStyle = pbbsRaised;
    TColor HighlightColor = clBtnHighlight;
    TColor ShadowColor = clBtnShadow;
};

// The block table stores Back, Color, BorderStyle and Font in that order. That order is fixed by
// the table, not by the order of the members here.
class TAuPanelProps : public TypedProps<otPanel>
{
public:
    TPanelBackProps Back;
    TColor Color = clBtnFace;
    quint8 BorderStyle = 0; // bsNone
    TFont Font;
};

extern const RecordInfo PanelBackRecord;

bool SavePanelBack(OutStream &s, const TPanelBackProps &back);
bool LoadPanelBack(InStream &s, TPanelBackProps &back);
bool SavePanel(OutStream &s, const TAuPanelProps &panel);
bool LoadPanel(InStream &s, TAuPanelProps &panel);
QJsonObject DescribePanel(const TAuPanelProps &panel);

} // namespace pw
