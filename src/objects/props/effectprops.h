/*
 * Declares the property records of the seven effect object types registered in effectprops.cpp.
 * Each record is tied to its object type through TypedProps, and its member initialisers are the
 * values a newly created object starts with. Enumerated members are stored as small integers whose
 * meaning comes from the name tables in enumnames.h.
 */
#pragma once

#include "objects/props/subrecords.h"

namespace pw {

class TAuLabelProps : public TypedProps<otLabel>
{
public:
    // An ordinal into names::Alignment, where 0 is "taLeftJustify".
    quint8 Alignment = 0;
    bool AutoSize = true;
    quint8 Layout = 1; // tlCenter
    bool Transparent = true;
    qint32 Border = 0;
    // A new label shows this caption; Caption is the member with the caption role.
    QString Caption = QStringLiteral("New Label");
    TFont Font;
    TTextEffect Effect;
    TFadeParam FadeParam;
};

class TAuTextProps : public TypedProps<otText>
{
public:
    // A new text object starts with one line.
    QStringList Lines = {QStringLiteral("New Text")};
    quint8 Alignment = 0;
    bool AutoSize = false;
    bool Transparent = true;
    TColor Color = clBtnFace;
    TFont Font;
    qint32 RowPitch = 0;
    qint32 Border = 0;
    TTextEffect Effect;
    TFadeParam FadeParam;
};

class TAuFadeButtonProps : public TypedProps<otFadeButton>
{
public:
    QString Caption;
    TFont Font;
    TPicture Picture;
    qint32 Margin = 5;
    TImageLayout Layout = ilLeft;
    qint32 Space = 5;
    TColor BackColor = 0xFFC080;
    TColor BorderColor = 0xFFEEDD;
    // Only these four fade fields are set; the other fields keep TFadeParam's defaults. The fade
    // button is the only type here that starts with mouse alpha enabled.
    TFadeParam FadeParam{
        .NormalAlpha = 10, .MouseAlphaEnabled = true, .MouseOverAlpha = 50, .MouseDownAlpha = 30};
};

class TAuShapeProps : public TypedProps<otShape>
{
public:
    TColor Color = 0x00FFFF; // yellow
    qint32 Gradient = 0;     // 0 solid, 1001 clear, 1..8 gradient styles
    TColor GradientColor = 0;
    qint32 Round = 30;
    // A code in names::ShapeCode, which starts at -1, so 0 reads as "Rectangle".
    qint32 Shape = 0;
    qint32 BorderWidth = 4;
    TColor BorderColor = 0x02C5FD;
    QString Caption;
    TFont Font;
    // The shape defaults to Alignment 2, "taCenter", and Layout 1, "tlCenter".
    quint8 Alignment = 2;
    quint8 Layout = 1;
    qint32 Margin = 10;
    TFadeParam FadeParam;
    TPicture Picture;
};

class TAuBalloonProps : public TypedProps<otBalloon>
{
public:
    TFont Font;
    QString Caption = QStringLiteral("New Balloon");
    // Centred by default, like the shape: Alignment 2 and Layout 1.
    quint8 Alignment = 2;
    quint8 Layout = 1;
    qint32 Margin = 12;
    qint32 Arrow = 7; // BottomRight
    TColor BorderColor = clBlack;
    TColor Color = 0x02C5FD;
    TFadeParam FadeParam;
};

class TAuNoteProps : public TypedProps<otNote>
{
public:
    TFont Font;
    QString Caption;
    quint8 Alignment = 0;
    qint32 Margin = 20;
    // An index into names::NoteGraphic, where "None" is 12, not 0.
    qint32 Graphic = 13; // Bind
    qint32 Round = 3;
    TColor BackColor = 0xFF3E00;
    bool Flat = false;
    bool Shadow = true;
    TFadeParam FadeParam;
};

class TAuSlideShowProps : public TypedProps<otSlideShow>
{
public:
    QString Folder;
    qint32 Interval = 2000;
    bool Play = true;
    bool Loop = true;
    TFadeParam FadeParam;
    // A new slide show gets one event list, named "OnChange".
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
};

} // namespace pw
