/*
 * Declares input controls that each inherit a Qt widget, which does the display and input, and
 * TAuControl, which ties the widget to its object. Every class overrides doApply and doStore. Some
 * classes also report their state through stateSelection, stateValue or stateItemText, or take
 * single settings through applySetting. The check box, radio button and month calendar answer true
 * to ownClick. The scroll bar is the one control that is not itself the Qt widget: it is a plain
 * QWidget holding a QScrollBar child.
 */
#pragma once

#include "objects/widgets/control.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

namespace pw {

class TAuEdit : public QLineEdit, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuEdit(QWidget *parent = nullptr);
    // A public plain field that starts at zero; it is not a Qt property.
    qint32 RetryCount = 0; // not stored

protected:
    void doApply() override;
    void doStore() override;

private:
    QString m_shownText;
};

class TAuCheckBox : public QCheckBox, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuCheckBox(QWidget *parent = nullptr);
    // Always true for this class.
    bool ownClick() const override { return true; }
    std::optional<SelectionState> stateSelection() const override;
    QVariant stateValue() const override;
    void applySetting(ObjectSetting setting, const SettingValue &value) override;

protected:
    void doApply() override;
    void doStore() override;

private:
    QString m_shownCaption;
    Qt::CheckState m_shownState = Qt::Unchecked;
};

class TAuRadioButton : public QRadioButton, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuRadioButton(QWidget *parent = nullptr);
    bool ownClick() const override { return true; }
    std::optional<SelectionState> stateSelection() const override;
    QVariant stateValue() const override;
    void applySetting(ObjectSetting setting, const SettingValue &value) override;

protected:
    void doApply() override;
    void doStore() override;

private:
    QString m_shownCaption;
    bool m_shownChecked = false;
};

class TAuListBox : public QListWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuListBox(QWidget *parent = nullptr);
    std::optional<SelectionState> stateSelection() const override;
    QString stateItemText(int index) const override;
    void applySetting(ObjectSetting setting, const SettingValue &value) override;

protected:
    void doApply() override;
    void doStore() override;

private:
    // A private helper that returns a list of texts, kept apart from the m_shownItems field.
    QStringList items() const;
    QStringList m_shownItems;
    // Starts at -1, the value Qt's list and combo widgets use for no current row.
    int m_shownIndex = -1;
};

class TAuComboBox : public QComboBox, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuComboBox(QWidget *parent = nullptr);
    std::optional<SelectionState> stateSelection() const override;
    QString stateItemText(int index) const override;
    void applySetting(ObjectSetting setting, const SettingValue &value) override;

protected:
    void doApply() override;
    void doStore() override;

private:
    // A private helper returning a list of texts, like TAuListBox::items.
    QStringList items() const;
    QStringList m_shownItems;
    // Starts at -1, the QComboBox value for no current item.
    int m_shownIndex = -1;
};

// The stored edit mask is in the classic notation; Qt's input mask differs.
class TAuMaskEdit : public QLineEdit, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuMaskEdit(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void doStore() override;

private:
    QString m_shownText;
};

// A free function, so callers can convert a mask without a control instance.
QString ToQtInputMask(const QString &editMask);

class TAuSpinEdit : public QSpinBox, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuSpinEdit(QWidget *parent = nullptr);
    // Wraps QSpinBox::value, an int, in the QVariant.
    QVariant stateValue() const override { return value(); }

protected:
    void doApply() override;
    void doStore() override;

private:
    int m_shownValue = 0;
};

class TAuDateTimePicker : public QDateTimeEdit, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDateTimePicker(QWidget *parent = nullptr);
    // Returns the editor's current QDateTime inside the QVariant.
    QVariant stateValue() const override { return dateTime(); }

protected:
    void doApply() override;
    void doStore() override;

private:
    QDateTime m_shown;
};

class TAuColorBox : public QComboBox, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuColorBox(QWidget *parent = nullptr);
    // Returns the colour as the object-side TColor type rather than a QColor.
    TColor selectedColor() const;

protected:
    void doApply() override;
    void doStore() override;

private:
    TColor m_shown = 0;
};

class TAuTrackBar : public QSlider, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuTrackBar(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void doStore() override;

private:
    int m_shown = 0;
};

class TAuProgressBar : public QProgressBar, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuProgressBar(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void doStore() override;

private:
    int m_shown = 0;
};

// A scroll bar filling the object.
class TAuScrollBar : public QWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuScrollBar(QWidget *parent = nullptr);
    // The inner bar is where the QScrollBar API lives, because this class derives from QWidget,
    // not QScrollBar.
    QScrollBar *scrollBar() const { return m_bar; }

protected:
    void doApply() override;
    void doStore() override;
    // Overridden because the bar is a child: without a layout, a child's geometry does not follow
    // its parent's resize on its own.
    void resizeEvent(QResizeEvent *event) override;

private:
    QScrollBar *m_bar;
    int m_shown = 0;
};

class TAuMonthCalendar : public QCalendarWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuMonthCalendar(QWidget *parent = nullptr);
    // Always true, as for the check box and radio button.
    bool ownClick() const override { return true; }

protected:
    void doApply() override;
    void doStore() override;

private:
    QDate m_shown;
};

} // namespace pw
