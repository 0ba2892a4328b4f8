/*
 * Declares one property class per data-aware control. Each derives from TypedProps with its object
 * type, and its field initialisers are the defaults a new control starts with. The tables in
 * dataawareprops.cpp read and write these fields by member pointer. Enum fields are quint8 indexes
 * into name lists, and set fields are bit masks.
 */
#pragma once

#include "objects/props/subrecords.h"

namespace pw {

// Data-aware controls bind to the TAuDBTable or TAuDBQuery object named by
// DataSetName.

class TAuDBNavigatorProps : public TypedProps<otDBNavigator>
{
public:
    bool ConfirmDelete = true;
    QString DataSetName;
    QStringList Hints;
    bool TabStop = false;
    // 0x3FF sets the ten lowest bits.
    quint16 VisibleButtons = 0x3FF; // all ten
};

class TAuDBGridProps : public TypedProps<otDBGrid>
{
public:
    // A grid on a web page shows 10 rows at a time by default.
    qint32 WebRowLimit = 10;
    // The three web colours default to clNone, unlike the grid's own colours.
    TColor WebRowCurrentColor = clNone;
    TColor WebRowAlternateColor = clNone;
    TColor WebRollOverColor = clNone;
    bool WebRowClick = false;
    bool WebFromStart = true;
    bool WebUseFrame = false;
    bool WebUseSize = true;
    bool WebGridLines = true;
    quint8 BorderStyle = 1;
    TColor Color = clWindow;
    QString DataSetName;
    TColor FixedColor = clBtnFace;
    TFont Font;
    // editing, titles, indicator, column resize, column and row lines, tabs,
    // confirm delete, cancel on exit, title click and hot track
    quint16 Options = 0x6CFD;
    bool ReadOnly = false;
    bool TabStop = true;
    TFont TitleFont;
    // Empty while the columns follow the data set's fields.
    QList<TGridColumn> Columns;
};

class TAuDBTextProps : public TypedProps<otDBText>
{
public:
    quint8 Alignment = 0;
    bool AutoSize = false;
    TColor Color = clBtnFace;
    QString DataField;
    QString DataSetName;
    TFont Font;
    bool Transparent = false;
    bool WordWrap = false;
};

class TAuDBEditProps : public TypedProps<otDBEdit>
{
public:
    // A new edit starts with one event list, named OnChange.
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
    bool AutoSize = true;
    quint8 BorderStyle = 1;
    quint8 CharCase = 0;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFont Font;
    // The default MaxLength is 0.
    qint32 MaxLength = 0;
    bool ReadOnly = false;
    bool TabStop = true;
};

class TAuDBMemoProps : public TypedProps<otDBMemo>
{
public:
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
    quint8 Alignment = 0;
    bool AutoDisplay = true;
    quint8 BorderStyle = 1;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFont Font;
    qint32 MaxLength = 0;
    bool ReadOnly = false;
    // 2 is an index into names::ScrollBars. The rich text default below is 0.
    quint8 ScrollBars = 2;
    bool TabStop = true;
    bool WordWrap = true;
};

class TAuDBCheckBoxProps : public TypedProps<otDBCheckBox>
{
public:
    // A new check box starts with "True" and "False" as its two values.
    QString ValueChecked = QStringLiteral("True");
    QString ValueUnchecked = QStringLiteral("False");
    quint8 Alignment = 1; // right of the box
    QString Caption;
    TColor Color = clBtnFace;
    QString DataField;
    QString DataSetName;
    TFont Font;
    bool ReadOnly = false;
    bool TabStop = true;
    bool WordWrap = false;
};

class TAuDBListBoxProps : public TypedProps<otDBListBox>
{
public:
    quint8 BorderStyle = 1;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFont Font;
    QStringList Items;
    bool ReadOnly = false;
    bool TabStop = true;
};

class TAuDBComboBoxProps : public TypedProps<otDBComboBox>
{
public:
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    // A drop-down lists 8 entries by default.
    qint32 DropDownCount = 8;
    TFont Font;
    QStringList Items;
    bool ReadOnly = false;
    quint8 Style = 2; // csDropDownList
    bool TabStop = true;
};

class TAuDBRadioGroupProps : public TypedProps<otDBRadioGroup>
{
public:
    QString Caption;
    TColor Color = clBtnFace;
    QString DataField;
    QString DataSetName;
    TFont Font;
    QStringList Items;
    bool ReadOnly = false;
    bool TabStop = true;
    QStringList Values;
};

class TAuDBLookupListBoxProps : public TypedProps<otDBLookupListBox>
{
public:
    quint8 BorderStyle = 1;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFont Font;
    QString KeyField;
    QString ListField;
    // ListFieldIndex starts at 0.
    qint32 ListFieldIndex = 0;
    QString ListDataSetName;
    quint16 NullValueKey = 0; // a key shortcut
    bool ReadOnly = false;
    bool TabStop = true;
};

class TAuDBLookupComboBoxProps : public TypedProps<otDBLookupComboBox>
{
public:
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    quint8 DropDownAlign = 0;
    // A lookup combo drops down 7 rows by default, and DropDownWidth starts at 0.
    qint32 DropDownRows = 7;
    qint32 DropDownWidth = 0;
    TFont Font;
    QString KeyField;
    QString ListField;
    qint32 ListFieldIndex = 0;
    QString ListDataSetName;
    quint16 NullValueKey = 0;
    bool ReadOnly = false;
    bool TabStop = true;
};

class TAuDBRichTextProps : public TypedProps<otDBRichText>
{
public:
    quint8 Alignment = 0;
    bool AutoDisplay = true;
    quint8 BorderStyle = 1;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    bool HideScrollBars = true;
    bool HideSelection = true;
    bool ReadOnly = false;
    quint8 ScrollBars = 0;
    bool TabStop = true;
    bool WordWrap = true;
};

class TAuDBImageProps : public TypedProps<otDBImage>
{
public:
    bool AutoDisplay = true;
    quint8 BorderStyle = 1;
    bool Center = true;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFont Font;
    // QuickDraw and Center are on by default, and Stretch is off.
    bool QuickDraw = true;
    bool ReadOnly = false;
    bool Stretch = false;
    bool TabStop = true;
};

} // namespace pw
