/*
 * Default property values for the simple page controls: standard and image buttons, image, simple
 * text, memo, rich text and bevel. Each class ties its fields to one object type through
 * TypedProps. A new control of that type starts from the member initializers here, and the image
 * button also sets its hover font in its constructor.
 */
#pragma once

#include "objects/props/propertyinfo.h"

namespace pw {

class TAuStandardButtonProps : public TypedProps<otStandardButton>
{
public:
    QString Caption;
    TFont Font;
    bool Cancel = false;
    bool Default = false;
    bool TabStop = true;
    bool WordWrap = false;
};

class TAuImageButtonProps : public TypedProps<otImageButton>
{
public:
    // FontOver starts as a default font coloured clBlue, so until it is edited it differs from
    // Font only in colour.
    TAuImageButtonProps() { FontOver.Color = clBlue; }

    QString Caption = QStringLiteral("New ImageButton");
    TFont Font;
    TFont FontOver;
    TPicture Image;
    TPicture ImageOver;
    QString Hint; // the object record's hint replaces it when the page is built
    qint16 Cursor = 0;
    TButtonStyle ButtonStyle = bsThemes;
    qint32 Margin = 10;
    TImageLayout Layout = ilLeft;
    qint32 Space = 5;
    bool Slide = true;
};

class TAuImageProps : public TypedProps<otImage>
{
public:
    bool Proportional = false;
    TPicture Picture;
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;
    bool Transparent = false;
};

class TAuSimpleTextProps : public TypedProps<otSimpleText>
{
public:
    QString Caption;
    TFont Font;
    quint8 Alignment = 0;
    quint8 Layout = 0;
    TColor Color = clBtnFace;
    bool Transparent = true;
};

class TAuMemoProps : public TypedProps<otMemo>
{
public:
    // Built from the single name OnChange, so the memo starts with one event list under that name.
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
    bool ReadOnly = false;
    QStringList Lines;
    TFont Font;
    quint8 Alignment = 0;
    bool WordWrap = true;
    quint8 ScrollBars = 2; // ssVertical
    TColor Color = clWindow;
    quint8 BorderStyle = 1;
    bool TabStop = true;
};

class TAuRichTextProps : public TypedProps<otRichText>
{
public:
    QByteArray RichText; // the content as RTF, kept as stored
    TFont Font;
    quint8 Alignment = 0;
    bool WordWrap = true;
    bool PlainText = false;
    // Same ordinal as the memo's default, ssVertical.
    quint8 ScrollBars = 2;
    TColor Color = clWindow;
    quint8 BorderStyle = 1;
    // Unlike the memo, a rich text control starts outside the tab order.
    bool TabStop = false;
};

class TAuBevelProps : public TypedProps<otBevel>
{
public:
    quint8 Style = 0; // bsLowered
    quint8 Shape = 0; // bsBox
    TColor HighlightColor = clBtnHighlight;
    TColor ShadowColor = clBtnShadow;
};

} // namespace pw
