/*
 * Builds the input controls of a page, each a Qt widget joined with TAuControl, and moves their
 * values between the widgets and the property records. doApply reads the properties into the
 * widget and records the value it shows in an m_shown member. doStore writes a value back only
 * where the widget differs from that record, so a value the user never touched stays as stored.
 * The changes the user makes fire the OnChange custom event or a Click notification. The list,
 * combo, check and radio controls also answer state queries and the Selected and Unselected
 * settings.
 */
#include "objects/widgets/inputwidgets.h"

#include "common/graphics.h"
#include "common/namedcolors.h"
#include "objects/props/inputprops.h"
#include "objects/widgets/widgetutil.h"

#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>

#include <climits>

namespace pw {

namespace {

const QString kOnChange = QStringLiteral("OnChange");

void applyEditBasics(QLineEdit *edit, const TFont &font, quint16 passwordChar, qint32 maxLength,
                     TColor color, quint8 borderStyle, bool tabStop)
{
    ApplyFont(edit, font);
    // Each setter below costs an update even when nothing changes.
    const auto echo = passwordChar ? QLineEdit::Password : QLineEdit::Normal;
    if (edit->echoMode() != echo)
        edit->setEchoMode(echo);
    // A MaxLength of 0 or less falls back to 32767, Qt's own default limit.
    if (const int max = maxLength > 0 ? maxLength : 32767; edit->maxLength() != max)
        edit->setMaxLength(max);
    ApplyBackground(edit, color, QPalette::Base, true);
    if (edit->hasFrame() != (borderStyle != 0))
        edit->setFrame(borderStyle != 0);
    // Without TabStop the widget still takes focus on a click, but not from the Tab key.
    edit->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Caption, font, the side of the box the caption is on (0: left), background
// and focus of a check box or radio button.
void applyCheckButton(QAbstractButton *button, const QString &caption, const TFont &font,
                      quint8 alignment, TColor color, bool tabStop)
{
    button->setText(caption);
    ApplyFont(button, font);
    // Right-to-left puts the box on the right, so alignment 0 shows the caption to the left of the
    // box.
    button->setLayoutDirection(alignment == 0 ? Qt::RightToLeft : Qt::LeftToRight);
    ApplyBackground(button, color);
    button->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Upper or lower case as the user types.
template <class P> void keepCharCase(QLineEdit *edit, TAuControl *control)
{
    // textEdited comes only from the user's typing, never from setText, so the setText in here
    // does not call the handler again. CharCase 1 makes the text upper case and 2 lower case; any
    // other value leaves it as typed.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, control](const QString &t) {
        const P *p = control->propsAs<P>();
        const QString cased = !p                 ? t
                              : p->CharCase == 1 ? t.toUpper()
                              : p->CharCase == 2 ? t.toLower()
                                                 : t;
        if (cased != t) {
            // setText moves the cursor to the end, so the position from before is put back.
            const int pos = edit->cursorPosition();
            edit->setText(cased);
            edit->setCursorPosition(pos);
        }
    });
}

QStringList comboItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The state of a check box or radio button: its check.
std::optional<SelectionState> checkSelection(const QAbstractButton *button)
{
    SelectionState s;
    s.checkable = true;
    s.checked = button->isChecked();
    return s;
}

std::optional<SelectionState> itemSelection(int index, int count)
{
    SelectionState s;
    s.hasItems = true;
    s.itemIndex = index;
    s.itemCount = count;
    return s;
}

} // namespace

// --- Edit ---------------------------------------------------------------------

TAuEdit::TAuEdit(QWidget *parent) : QLineEdit(parent), TAuControl(this)
{
    // The widget's own height for the default font, measured once per class.
    static const int height = sizeHint().height();
    // Every instance uses the height measured the first time the class is built; a later
    // default-font change is not seen.
    resize(97, height);
    connect(this, &QLineEdit::textChanged, this, [this] { fireCustomEvent(kOnChange); });
    keepCharCase<TAuEditProps>(this, this);
}

void TAuEdit::doApply()
{
    auto *p = propsAs<TAuEditProps>();
    if (!p)
        return;
    applyEditBasics(this, p->Font, p->PasswordChar, p->MaxLength, p->Color, p->BorderStyle,
                    p->TabStop);
    // Set only when the text differs, so an unchanged text is not reset.
    if (text() != p->Text)
        setText(p->Text);
    // Recorded after setting, so it matches what the widget really holds.
    m_shownText = text();
}

void TAuEdit::doStore()
{
    if (auto *p = propsAs<TAuEditProps>())
        StoreIfChanged(p->Text, text(), m_shownText);
}

// --- Check box and radio button -----------------------------------------------

TAuCheckBox::TAuCheckBox(QWidget *parent) : QCheckBox(parent), TAuControl(this)
{
    // The widget's own height for the default font, measured once per class.
    static const int height = sizeHint().height();
    resize(97, height);
    connect(this, &QCheckBox::clicked, this, [this] { notify(ControlEvent::Click); });
}

void TAuCheckBox::doApply()
{
    auto *p = propsAs<TAuCheckBoxProps>();
    if (!p)
        return;
    applyCheckButton(this, p->Caption, p->Font, p->Alignment, p->Color, p->TabStop);
    m_shownCaption = p->Caption;
    // Tri-state comes first, so that a State of 2 can show as partly checked.
    setTristate(p->AllowGrayed);
    // The state byte decides; Checked is the same thing seen as a Boolean.
    setCheckState(p->State == 2   ? Qt::PartiallyChecked
                  : p->State == 1 ? Qt::Checked
                  : p->Checked    ? Qt::Checked
                                  : Qt::Unchecked);
    // Recorded so that doStore writes State and Checked only when the user changed the check.
    m_shownState = checkState();
}

void TAuCheckBox::doStore()
{
    auto *p = propsAs<TAuCheckBoxProps>();
    if (!p)
        return;
    StoreIfChanged(p->Caption, text(), m_shownCaption);
    if (checkState() != m_shownState) {
        // State 2 means partly checked, 1 checked and 0 unchecked. Checked is true only for a full
        // check.
        p->State = checkState() == Qt::PartiallyChecked ? 2 : checkState() == Qt::Checked ? 1 : 0;
        p->Checked = checkState() == Qt::Checked;
    }
}

TAuRadioButton::TAuRadioButton(QWidget *parent) : QRadioButton(parent), TAuControl(this)
{
    // The widget's own height for the default font, measured once per class.
    static const int height = sizeHint().height();
    resize(97, height);
    connect(this, &QRadioButton::clicked, this, [this] { notify(ControlEvent::Click); });
}

void TAuRadioButton::doApply()
{
    auto *p = propsAs<TAuRadioButtonProps>();
    if (!p)
        return;
    applyCheckButton(this, p->Caption, p->Font, p->Alignment, p->Color, p->TabStop);
    m_shownCaption = p->Caption;
    setChecked(p->Checked);
    m_shownChecked = isChecked();
}

void TAuRadioButton::doStore()
{
    auto *p = propsAs<TAuRadioButtonProps>();
    if (!p)
        return;
    StoreIfChanged(p->Caption, text(), m_shownCaption);
    StoreIfChanged(p->Checked, isChecked(), m_shownChecked);
}

// Check boxes and radio buttons share this state code. Selected and Unselected set or clear the
// check, and any other setting goes to the base class.
#define PW_CHECK_STATE(Class)                                                                      \
    std::optional<SelectionState> Class::stateSelection() const                                    \
    {                                                                                              \
        return checkSelection(this);                                                               \
    }                                                                                              \
    QVariant Class::stateValue() const                                                             \
    {                                                                                              \
        return isChecked();                                                                        \
    }                                                                                              \
    void Class::applySetting(ObjectSetting setting, const SettingValue &value)                     \
    {                                                                                              \
        if (setting == ObjectSetting::Selected || setting == ObjectSetting::Unselected)            \
            setChecked(setting == ObjectSetting::Selected);                                        \
        else                                                                                       \
            TAuControl::applySetting(setting, value);                                              \
    }
PW_CHECK_STATE(TAuCheckBox)
PW_CHECK_STATE(TAuRadioButton)
#undef PW_CHECK_STATE

// --- List box -----------------------------------------------------------------

TAuListBox::TAuListBox(QWidget *parent) : QListWidget(parent), TAuControl(this)
{
    resize(193, 193);
    // Relays from the viewport, which is the widget that receives the list's mouse input.
    relayFrom(viewport());
}

QStringList TAuListBox::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << item(i)->text();
    return list;
}

void TAuListBox::doApply()
{
    auto *p = propsAs<TAuListBoxProps>();
    if (!p)
        return;
    // The list is rebuilt from the properties, and m_shownItems holds the items as applied so that
    // doStore can compare them.
    clear();
    addItems(p->Items);
    m_shownItems = p->Items;
    ApplyFont(this, p->Font);
    ApplyBackground(this, p->Color, QPalette::Base);
    setFrameShape(p->BorderStyle ? QFrame::StyledPanel : QFrame::NoFrame);
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    // Multi-select first, then the index; a valid index is also selected.
    setSelectionMode(p->MultiSelect ? ExtendedSelection : SingleSelection);
    // Example: ItemIndex 5 with 3 items is invalid, so no row is current and none is selected.
    const bool valid = p->ItemIndex >= 0 && p->ItemIndex < count();
    setCurrentRow(valid ? p->ItemIndex : -1);
    if (valid)
        item(p->ItemIndex)->setSelected(true);
    m_shownIndex = currentRow();
}

void TAuListBox::doStore()
{
    auto *p = propsAs<TAuListBoxProps>();
    if (!p)
        return;
    StoreIfChanged(p->Items, items(), m_shownItems);
    StoreIfChanged(p->ItemIndex, currentRow(), m_shownIndex);
}

std::optional<SelectionState> TAuListBox::stateSelection() const
{
    return itemSelection(currentRow(), count());
}

QString TAuListBox::stateItemText(int index) const
{
    return index >= 0 && index < count() ? item(index)->text() : QString();
}

void TAuListBox::applySetting(ObjectSetting setting, const SettingValue &value)
{
    if (setting != ObjectSetting::Selected && setting != ObjectSetting::Unselected) {
        TAuControl::applySetting(setting, value);
        return;
    }
    // Unselecting without an index (what the setter sends) clears the choice.
    if (setting == ObjectSetting::Unselected && value.number < 0) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    // Any other out-of-range index is ignored.
    if (value.number < 0 || value.number >= count())
        return;
    // One chosen item: it is the current one, which the list's value and the
    // ObjectSelected condition read. With multi-select, items join or leave
    // the selection.
    const bool on = setting == ObjectSetting::Selected;
    if (selectionMode() == SingleSelection) {
        if (on)
            setCurrentRow(value.number);
        else if (currentRow() == value.number)
            setCurrentRow(-1);
    }
    // In either mode the item's own selection follows the setting.
    item(value.number)->setSelected(on);
}

// --- Combo box ----------------------------------------------------------------

TAuComboBox::TAuComboBox(QWidget *parent) : QComboBox(parent), TAuControl(this)
{
    // The widget's own height for the default font, measured once per class.
    static const int height = sizeHint().height();
    resize(193, height);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { fireCustomEvent(kOnChange); });
}

QStringList TAuComboBox::items() const
{
    return comboItems(this);
}

void TAuComboBox::doApply()
{
    auto *p = propsAs<TAuComboBoxProps>();
    if (!p)
        return;
    clear();
    addItems(p->Items);
    m_shownItems = p->Items;
    ApplyFont(this, p->Font);
    ApplyBackground(this, p->Color, QPalette::Base);
    // The visible drop-down count is held between 1 and 100.
    setMaxVisibleItems(Bounded(p->DropDownCount, 1, 100));
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    // An out-of-range ItemIndex shows no choice, rather than the first item.
    setCurrentIndex(p->ItemIndex >= 0 && p->ItemIndex < count() ? p->ItemIndex : -1);
    m_shownIndex = currentIndex();
}

void TAuComboBox::doStore()
{
    auto *p = propsAs<TAuComboBoxProps>();
    if (!p)
        return;
    StoreIfChanged(p->Items, items(), m_shownItems);
    StoreIfChanged(p->ItemIndex, currentIndex(), m_shownIndex);
}

std::optional<SelectionState> TAuComboBox::stateSelection() const
{
    return itemSelection(currentIndex(), count());
}

QString TAuComboBox::stateItemText(int index) const
{
    return itemText(index);
}

// Selected takes a valid index only. Unselected clears the choice when no index is given or when
// the index is the current one.
void TAuComboBox::applySetting(ObjectSetting setting, const SettingValue &value)
{
    if (setting == ObjectSetting::Selected) {
        if (value.number >= 0 && value.number < count())
            setCurrentIndex(value.number);
    } else if (setting == ObjectSetting::Unselected) {
        // Without an index (what the setter sends) the choice is cleared.
        if (value.number < 0 || currentIndex() == value.number)
            setCurrentIndex(-1);
    } else {
        TAuControl::applySetting(setting, value);
    }
}

// --- Mask edit ----------------------------------------------------------------

QString ToQtInputMask(const QString &editMask)
{
    // Classic masks: "mask;save literals;blank". 0 digit, 9 optional digit,
    // L letter, l optional letter, A alphanumeric, a optional, C any, c optional.
    const QStringList parts = editMask.split(QLatin1Char(';'));
    // Example: "(999)000-0000;1;_" becomes "(000)999-9999;_". The digit codes swap, '(' and ')'
    // stay, and the blank is '_'. The part that keeps literals (index 1) is not used.
    QString out;
    const QString mask = parts.value(0);
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case '0':
            out += QLatin1Char('9');
            break;
        case '9':
            out += QLatin1Char('0');
            break;
        case 'L':
            out += QLatin1Char('A');
            break;
        case 'l':
            out += QLatin1Char('a');
            break;
        case 'A':
            out += QLatin1Char('N');
            break;
        case 'a':
            out += QLatin1Char('n');
            break;
        case 'C':
            out += QLatin1Char('X');
            break;
        case 'c':
            out += QLatin1Char('x');
            break;
        // '!' has no Qt mask equivalent and is dropped.
        case '!':
            break;
        // An escape is copied together with the character it protects, so that character is never
        // translated. A trailing backslash is copied alone.
        case '\\':
            out += c;
            if (i + 1 < mask.size())
                out += mask[++i];
            break;
        // These three mean the same in both forms ('>' and '<' set case) and pass unchanged.
        case '#':
        case '>':
        case '<':
            out += c;
            break;
        default:
            // Characters special to Qt only are literals here.
            if (QStringLiteral("NnXxDdHhBb[]{}").contains(c))
                out += QLatin1Char('\\');
            out += c;
            break;
        }
    }
    // An empty mask gives an empty Qt mask, which removes any mask.
    if (out.isEmpty())
        return {};
    const QString blank = parts.value(2);
    // Only the first character of the blank part is used; when there is none, '_' is the blank.
    return out + QLatin1Char(';') + (blank.isEmpty() ? QStringLiteral("_") : blank.left(1));
}

TAuMaskEdit::TAuMaskEdit(QWidget *parent) : QLineEdit(parent), TAuControl(this)
{
    // The widget's own height for the default font, measured once per class.
    static const int height = sizeHint().height();
    resize(97, height);
    connect(this, &QLineEdit::textChanged, this, [this] { fireCustomEvent(kOnChange); });
    keepCharCase<TAuMaskEditProps>(this, this);
}

void TAuMaskEdit::doApply()
{
    auto *p = propsAs<TAuMaskEditProps>();
    if (!p)
        return;
    applyEditBasics(this, p->Font, p->PasswordChar, p->MaxLength, p->Color, p->BorderStyle,
                    p->TabStop);
    // The mask is set before the text, so the text is fitted into the new mask.
    setInputMask(ToQtInputMask(p->EditMask));
    setText(p->Text);
    m_shownText = text();
}

void TAuMaskEdit::doStore()
{
    if (auto *p = propsAs<TAuMaskEditProps>())
        StoreIfChanged(p->Text, text(), m_shownText);
}

// --- Spin edit ----------------------------------------------------------------

TAuSpinEdit::TAuSpinEdit(QWidget *parent) : QSpinBox(parent), TAuControl(this)
{
    // The widget's own height for the default font, measured once per class.
    static const int height = sizeHint().height();
    resize(97, height);
    // Starts unbounded, so an early setValue is not clipped before the properties apply.
    setRange(INT_MIN, INT_MAX);
    // Relays from the inner line edit, which is the widget that receives the mouse and keys.
    relayFrom(lineEdit());
    connect(this, &QSpinBox::valueChanged, this, [this] { fireCustomEvent(kOnChange); });
}

void TAuSpinEdit::doApply()
{
    auto *p = propsAs<TAuSpinEditProps>();
    if (!p)
        return;
    ApplyFont(this, p->Font);
    ApplyBackground(this, p->Color, QPalette::Base);
    setFrame(p->BorderStyle != 0);
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    // Equal bounds mean no bounds (and so do crossed ones).
    if (p->MinValue < p->MaxValue)
        setRange(p->MinValue, p->MaxValue);
    else
        setRange(INT_MIN, INT_MAX);
    // Set after the range, so Value is clipped to the new bounds. Example: MinValue 0 and MaxValue
    // 10 with Value 20 shows 10.
    setValue(p->Value);
    m_shownValue = value();
}

void TAuSpinEdit::doStore()
{
    auto *p = propsAs<TAuSpinEditProps>();
    if (p && value() != m_shownValue) {
        p->Value = value();
        // Text is kept as the decimal form of Value.
        p->Text = QString::number(value());
    }
}

// --- Date-time picker ---------------------------------------------------------

TAuDateTimePicker::TAuDateTimePicker(QWidget *parent) : QDateTimeEdit(parent), TAuControl(this)
{
    // The widget's own height for the default font, measured once per class.
    static const int height = sizeHint().height();
    resize(193, height);
    relayFrom(lineEdit());
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { fireCustomEvent(kOnChange); });
}

void TAuDateTimePicker::doApply()
{
    auto *p = propsAs<TAuDateTimePickerProps>();
    if (!p)
        return;
    ApplyFont(this, p->Font);
    ApplyBackground(this, p->Color, QPalette::Base);
    QString format = p->Format;
    // The minutes code nn becomes mm, which Qt reads as minutes.
    format.replace(QLatin1String("nn"), QLatin1String("mm"));
    if (format.isEmpty()) {
        const QLocale::FormatType type =
            p->DateFormat == 1 ? QLocale::LongFormat : QLocale::ShortFormat;
        // With no format given, Kind 1 takes the locale's time format and any other Kind its date
        // format; DateFormat 1 selects the long form.
        format = p->Kind == 1 ? locale().timeFormat(type) : locale().dateFormat(type);
    }
    setDisplayFormat(format);
    // The calendar pops up only for the date kind in DateMode 0.
    setCalendarPopup(p->DateMode == 0 && p->Kind == 0);
    // SetNow: every load shows the current date and time.
    setDateTime(p->SetNow ? QDateTime::currentDateTime() : DaysToDateTime(p->DateTime));
    m_shown = dateTime();
}

void TAuDateTimePicker::doStore()
{
    auto *p = propsAs<TAuDateTimePickerProps>();
    if (p && dateTime() != m_shown)
        p->DateTime = DateTimeToDays(dateTime());
}

// --- Colour box ---------------------------------------------------------------

namespace {

QIcon swatch(TColor color)
{
    QPixmap pm(16, 12);
    // clNone is shown as a transparent swatch with only its outline.
    pm.fill(color == clNone ? QColor(Qt::transparent) : ToQColor(color));
    QPainter p(&pm);
    // A 15 by 11 rectangle drawn with a one-pixel pen covers the full 16 by 12 pixmap edge.
    p.drawRect(0, 0, 15, 11);
    return QIcon(pm);
}

} // namespace

TAuColorBox::TAuColorBox(QWidget *parent) : QComboBox(parent), TAuControl(this)
{
    resize(193, 25);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { fireCustomEvent(kOnChange); });
}

TColor TAuColorBox::selectedColor() const
{
    // With no current item the colour is clBlack.
    return currentIndex() < 0 ? clBlack : currentData().toInt();
}

void TAuColorBox::doApply()
{
    auto *p = propsAs<TAuColorBoxProps>();
    if (!p)
        return;
    clear();
    auto add = [this](const char *name, TColor c) {
        addItem(swatch(c), QString::fromLatin1(name), c);
    };
    // Each Style bit adds one group: 0x08 adds None, 0x01 the standard colours, 0x02 the extended
    // ones and 0x04 the system ones, in this order.
    if (p->Style & 0x08)
        add("None", clNone);
    if (p->Style & 0x01)
        for (const NamedColor &c : StandardColors())
            add(c.name, c.color);
    if (p->Style & 0x02)
        for (const NamedColor &c : ExtendedColors())
            add(c.name, c.color);
    if (p->Style & 0x04)
        for (const NamedColor &c : SystemColors())
            add(c.name, c.color);
    int index = findData(p->Selected);
    // A Selected colour that is in none of the groups added gets its own Custom entry at the end,
    // so the stored colour is always shown and read back.
    if (index < 0) {
        addItem(swatch(p->Selected), QStringLiteral("Custom"), p->Selected);
        index = count() - 1;
    }
    setCurrentIndex(index);
    m_shown = selectedColor();
    ApplyFont(this, p->Font);
    ApplyBackground(this, p->Color, QPalette::Base);
    setMaxVisibleItems(Bounded(p->DropDownCount, 1, 100));
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TAuColorBox::doStore()
{
    if (auto *p = propsAs<TAuColorBoxProps>())
        StoreIfChanged(p->Selected, selectedColor(), m_shown);
}

// --- Track bar, progress bar, scroll bar --------------------------------------

TAuTrackBar::TAuTrackBar(QWidget *parent) : QSlider(parent), TAuControl(this)
{
    resize(193, 33);
    connect(this, &QSlider::valueChanged, this, [this] { fireCustomEvent(kOnChange); });
}

void TAuTrackBar::doApply()
{
    auto *p = propsAs<TAuTrackBarProps>();
    if (!p)
        return;
    setOrientation(p->Orientation == 1 ? Qt::Vertical : Qt::Horizontal);
    // A Max below Min gives a range of only Min. Example: Min 10 and Max 5 give 10 to 10.
    setRange(p->Min, std::max(p->Min, p->Max));
    setSingleStep(p->LineSize);
    setPageStep(p->PageSize);
    // A Frequency of 0 or less draws a tick at every step.
    setTickInterval(std::max(p->Frequency, 1));
    // TickStyle 0 hides the ticks whatever TickMarks holds. Otherwise 2 puts them on both sides, 1
    // above and any other value below.
    setTickPosition(p->TickStyle == 0   ? NoTicks
                    : p->TickMarks == 2 ? TicksBothSides
                    : p->TickMarks == 1 ? TicksAbove
                                        : TicksBelow);
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    setValue(p->Position);
    m_shown = value();
}

void TAuTrackBar::doStore()
{
    if (auto *p = propsAs<TAuTrackBarProps>())
        StoreIfChanged(p->Position, value(), m_shown);
}

TAuProgressBar::TAuProgressBar(QWidget *parent) : QProgressBar(parent), TAuControl(this)
{
    resize(193, 17);
    setTextVisible(false);
}

void TAuProgressBar::doApply()
{
    auto *p = propsAs<TAuProgressBarProps>();
    if (!p)
        return;
    setOrientation(p->Orientation == 1 ? Qt::Vertical : Qt::Horizontal);
    setRange(p->Min, std::max(p->Min, p->Max));
    // The value is set after the range, so Position is clipped to it.
    setValue(p->Position);
    m_shown = value();
}

void TAuProgressBar::doStore()
{
    if (auto *p = propsAs<TAuProgressBarProps>())
        StoreIfChanged(p->Position, value(), m_shown);
}

TAuScrollBar::TAuScrollBar(QWidget *parent)
    : QWidget(parent), TAuControl(this), m_bar(new QScrollBar(Qt::Horizontal, this))
{
    resize(193, 17);
    relayFrom(m_bar);
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { fireCustomEvent(kOnChange); });
}

void TAuScrollBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_bar->setGeometry(rect());
}

void TAuScrollBar::doApply()
{
    auto *p = propsAs<TAuScrollBarProps>();
    if (!p)
        return;
    m_bar->setOrientation(p->Kind == 1 ? Qt::Vertical : Qt::Horizontal);
    m_bar->setRange(p->Min, std::max(p->Min, p->Max));
    m_bar->setSingleStep(p->SmallChange);
    m_bar->setPageStep(p->LargeChange);
    m_bar->setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    m_bar->setValue(p->Position);
    m_shown = m_bar->value();
}

void TAuScrollBar::doStore()
{
    if (auto *p = propsAs<TAuScrollBarProps>())
        StoreIfChanged(p->Position, m_bar->value(), m_shown);
}

// --- Month calendar -----------------------------------------------------------

TAuMonthCalendar::TAuMonthCalendar(QWidget *parent) : QCalendarWidget(parent), TAuControl(this)
{
    resize(193, 193);
    connect(this, &QCalendarWidget::clicked, this, [this] { notify(ControlEvent::Click); });
}

void TAuMonthCalendar::doApply()
{
    auto *p = propsAs<TAuMonthCalendarProps>();
    if (!p)
        return;
    // Only the date part of the stored day count is used, and it is stored back as the start of
    // that day.
    setSelectedDate(DaysToDateTime(p->Date).date());
    m_shown = selectedDate();
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TAuMonthCalendar::doStore()
{
    auto *p = propsAs<TAuMonthCalendarProps>();
    if (p && selectedDate() != m_shown)
        p->Date = DateTimeToDays(selectedDate().startOfDay());
}

} // namespace pw
