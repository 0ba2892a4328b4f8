/*
 * Declares one props class per input object type; each derives from TypedProps with its object
 * type constant. Each holds the values that the matching table in inputprops.cpp reaches by member
 * pointer, so renaming a member means changing its table entry too. No class declares a
 * constructor, so defaults come from the member initialisers. Most classes start CustomEvents with
 * one list named OnChange. The list box starts it empty, and the check box, radio button, progress
 * bar and month calendar have no CustomEvents member.
 */
#pragma once

#include "objects/props/propertyinfo.h"

namespace pw {

// The input-check settings (AllowRetry, the error texts, NeedCheck, ...) and
// the data fields of the list and combo boxes are stored and restored only.

class TAuEditProps : public TypedProps<otEdit>
{
public:
    // One action list named OnChange to begin with; TAuListBoxProps starts with none.
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
    QString Text;
    TFont Font;
    bool AutoSize = true;
    quint8 CharCase = 0;
    quint16 PasswordChar = 0; // a UTF-16 unit, 0 for none
    qint32 MaxLength = 0;
    TColor Color = clWindow;
    quint8 BorderStyle = 1;
    bool TabStop = true;
    // A qint32, not a bool. The table entry is built from the member pointer, so its type follows
    // this declaration.
    qint32 AllowRetry = 0;
    QString ErrorMessage = QStringLiteral("Invalid text, please retry.");
    QString ErrorCaption = QStringLiteral("Invalid");
    QString CanNotRetryMessage = QStringLiteral("Invalid text, can not retry.");
    QString CanNotRetryCaption = QStringLiteral("Invalid");
    QString AccurateText;
};

class TAuCheckBoxProps : public TypedProps<otCheckBox>
{
public:
    QString Caption;
    TFont Font;
    quint8 Alignment = 1; // right of the box
    bool Checked = false;
    bool WordWrap = false;
    TColor Color = clBtnFace;
    bool TabStop = true;
    bool AllowGrayed = false;
    // Shown through names::CheckState, and kept as a member separate from the Checked flag.
    quint8 State = 0;
    QString CheckedValue = QStringLiteral("true");
    QString UncheckedValue = QStringLiteral("false");
    QString GrayedValue = QStringLiteral("null");
    QString ErrorMessage = QStringLiteral("Please select the check box.");
    QString ErrorCaption = QStringLiteral("Invalid");
    bool NeedCheck = true;
};

class TAuRadioButtonProps : public TypedProps<otRadioButton>
{
public:
    QString Caption;
    TFont Font;
    // Same default alignment as TAuCheckBoxProps.
    quint8 Alignment = 1;
    bool Checked = false;
    bool WordWrap = false;
    TColor Color = clBtnFace;
    bool TabStop = true;
    QString CheckedValue = QStringLiteral("true");
    QString UncheckedValue = QStringLiteral("false");
    QString ErrorMessage = QStringLiteral("Please select the radio button.");
    QString ErrorCaption = QStringLiteral("Invalid");
    bool NeedCheck = true;
};

class TAuListBoxProps : public TypedProps<otListBox>
{
public:
    TAuActionsGroup CustomEvents; // empty: a stored block brings its own lists
    QStringList Items;
    QStringList Values; // line i is the value of item i
    QString DataSetName;
    QString ItemField;
    QString ValueField;
    TFont Font;
    bool MultiSelect = false;
    // Starts at -1, below the first index 0 of Items.
    qint32 ItemIndex = -1;
    TColor Color = clWindow;
    quint8 BorderStyle = 1;
    bool TabStop = true;
};

class TAuComboBoxProps : public TypedProps<otComboBox>
{
public:
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
    QStringList Items;
    // Paired with Items line by line, as in TAuListBoxProps.
    QStringList Values;
    QString DataSetName;
    QString ItemField;
    QString ValueField;
    TFont Font;
    qint32 DropDownCount = 8;
    qint32 ItemIndex = -1;
    TColor Color = clWindow;
    bool TabStop = true;
};

class TAuMaskEditProps : public TypedProps<otMaskEdit>
{
public:
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
    QString EditMask;
    QString Text;
    TFont Font;
    bool AutoSize = true;
    quint8 CharCase = 0;
    // Same encoding as TAuEditProps::PasswordChar.
    quint16 PasswordChar = 0;
    qint32 MaxLength = 0;
    TColor Color = clWindow;
    quint8 BorderStyle = 1;
    bool TabStop = true;
};

class TAuSpinEditProps : public TypedProps<otSpinEdit>
{
public:
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
    QString Text = QStringLiteral("0");
    TFont Font;
    bool AutoSize = true;
    quint8 CharCase = 0;
    quint16 PasswordChar = 0;
    qint32 MaxLength = 0;
    TColor Color = clWindow;
    quint8 BorderStyle = 1;
    bool TabStop = true;
    // Value, MaxValue and MinValue all start at 0, and Text starts as the same number in text
    // form.
    qint32 Value = 0;
    qint32 MaxValue = 0;
    qint32 MinValue = 0;
};

class TAuDateTimePickerProps : public TypedProps<otDateTimePicker>
{
public:
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
    TColor Color = clWindow;
    quint8 DateFormat = 0;
    quint8 DateMode = 0;
    TFont Font;
    QString Format;
    quint8 Kind = 0;
    bool SetNow = true; // the run time shows the current time instead of DateTime
    // Read through DateProp in the table, as is TAuMonthCalendarProps::Date.
    double DateTime = 0.0;
    QString ValueFormat;
};

class TAuColorBoxProps : public TypedProps<otColorBox>
{
public:
    TColor Color = clWindow;
    qint32 DropDownCount = 8;
    TFont Font;
    qint32 ItemHeight = 16;
    TColor Selected = clBlack;
    // Read through SetProp, so the value is a bit set: 0x07 has bits 0, 1 and 2 set.
    quint8 Style = 0x07; // standard, extended and system colours
    bool TabStop = true;
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
};

class TAuTrackBarProps : public TypedProps<otTrackBar>
{
public:
    qint32 BorderWidth = 0;
    qint32 Frequency = 1;
    qint32 LineSize = 1;
    // Default range 0 to 10, with Position at 0 and an empty selection because SelStart equals
    // SelEnd.
    qint32 Max = 10;
    qint32 Min = 0;
    quint8 Orientation = 0;
    qint32 PageSize = 2;
    qint32 Position = 0;
    qint32 SelEnd = 0;
    qint32 SelStart = 0;
    bool SliderVisible = true;
    bool TabStop = true;
    qint32 ThumbLength = 20;
    quint8 TickMarks = 0;
    quint8 TickStyle = 1; // tsAuto
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
};

class TAuProgressBarProps : public TypedProps<otProgressBar>
{
public:
    qint32 BorderWidth = 0;
    qint32 Max = 100;
    qint32 Min = 0;
    quint8 Orientation = 0;
    // Starts at 10 within the 0 to 100 range, the same as Step. This is the only class here whose
    // TabStop starts false.
    qint32 Position = 10;
    bool Smooth = false;
    qint32 Step = 10;
    bool TabStop = false;
};

class TAuScrollBarProps : public TypedProps<otScrollBar>
{
public:
    quint8 Kind = 0;
    qint32 LargeChange = 10;
    // Position starts at Min of the 0 to 100 range.
    qint32 Max = 100;
    qint32 Min = 0;
    qint32 PageSize = 0;
    qint32 Position = 0;
    qint32 SmallChange = 1;
    bool TabStop = true;
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
};

class TAuMonthCalendarProps : public TypedProps<otMonthCalendar>
{
public:
    double Date = 0.0;
    bool TabStop = true;
};

} // namespace pw
