/*
 * Builds the modal frame editor: a colour list with swatches, a width spin box, four side check
 * boxes and a hidden style list. setFrame copies the frame into m_frame and loads the widgets from
 * it. frame() starts from that copy and overwrites only colour, width and sides from the widgets,
 * so every field without a widget, the style included, comes back as it went in. Picking the last
 * colour entry opens a colour dialog, and the chosen colour is added as its own entry through
 * selectColor. EditReportFrame runs the sequence setFrame, exec, frame.
 */
#include "reports/reportframeform.h"

#include "common/graphics.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pw {

namespace {

// A colour entry: the caption shown in the list and the value stored as that entry's item data,
// which frame() reads back.
struct NamedColor
{
    const char *name;
    TColor value;
};

// Standard and extended colours, then the system colours.
constexpr NamedColor kColors[] = {
    {"clBlack", 0x000000},    {"clMaroon", 0x000080},     {"clGreen", 0x008000},
    {"clOlive", 0x008080},    {"clNavy", 0x800000},       {"clPurple", 0x800080},
    {"clTeal", 0x808000},     {"clGray", 0x808080},       {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},      {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},     {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},    {"clMedGray", 0xA4A0A0},    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace}, {"clWindow", clWindow},
};

// A 16 by 12 pixel icon filled with the colour, shown beside each entry.
QIcon swatch(TColor color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(color));
    return QIcon(pixmap);
}

} // namespace

TReportFrameForm::TReportFrameForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Frame"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    m_color = new QComboBox(this);
    // Each entry stores its value as item data so findData in selectColor can locate it.
    for (const NamedColor &c : kColors)
        m_color->addItem(swatch(c.value), QString::fromLatin1(c.name), c.value);
    // Added last and with no data; the activated handler and selectColor both rely on it staying
    // the final entry.
    m_color->addItem(QStringLiteral("Custom..."));
    form->addRow(QStringLiteral("Color:"), m_color);
    // activated fires only on a user's choice, so setCurrentIndex in selectColor does not re-enter
    // here. Any entry but the last is left for frame() to read. The last opens the colour dialog
    // seeded with the stored frame colour, and a cancelled dialog reselects that colour so the
    // list does not rest on the data-less "Custom..." entry.
    connect(m_color, &QComboBox::activated, this, [this](int index) {
        if (index != m_color->count() - 1)
            return;
        const QColor chosen = QColorDialog::getColor(ToQColor(m_frame.Color), this);
        selectColor(chosen.isValid() ? FromQColor(chosen) : m_frame.Color);
    });
    // Never added to a layout; setFrame sets its index but frame() does not read it.
    m_style = new QComboBox(this);
    m_style->addItems({"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame"});
    m_style->hide();
    m_width = new QSpinBox(this);
    // Same range as the clamp in setFrame.
    m_width->setRange(1, 9999);
    form->addRow(QStringLiteral("Width:"), m_width);
    m_left = new QCheckBox(QStringLiteral("Draw Left"), this);
    m_right = new QCheckBox(QStringLiteral("Draw Right"), this);
    m_top = new QCheckBox(QStringLiteral("Draw Top"), this);
    m_bottom = new QCheckBox(QStringLiteral("Draw Bottom"), this);
    for (QCheckBox *b : {m_left, m_right, m_top, m_bottom})
        layout->addWidget(b);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Records the colour in m_frame and shows it in the list, adding an entry when none holds that
// value. Example: 0x123456 gets the caption "$00123456" (eight uppercase hex digits), inserted
// just before "Custom...". A later call with the same value finds that entry, so no duplicate is
// made.
void TReportFrameForm::selectColor(TColor color)
{
    m_frame.Color = color;
    int index = m_color->findData(color);
    if (index < 0) {
        // A custom colour goes before "Custom...".
        index = m_color->count() - 1;
        m_color->insertItem(
            index, swatch(color),
            QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper(), color);
    }
    m_color->setCurrentIndex(index);
}

void TReportFrameForm::setFrame(const TQRFrame &frame)
{
    m_frame = frame;
    selectColor(frame.Color);
    // Style values of 7 or more fall back to the first name.
    m_style->setCurrentIndex(frame.Style < 7 ? frame.Style : 0);
    // Out-of-range widths are clamped, e.g. 0 becomes 1, and frame() then returns the clamped
    // width.
    m_width->setValue(qBound(1, frame.Width, 9999));
    m_left->setChecked(frame.DrawLeft);
    m_right->setChecked(frame.DrawRight);
    m_top->setChecked(frame.DrawTop);
    m_bottom->setChecked(frame.DrawBottom);
}

TQRFrame TReportFrameForm::frame() const
{
    TQRFrame f = m_frame; // the style stays as it was
    // Only "Custom..." has no data, and in that case the colour already in m_frame is kept.
    const QVariant color = m_color->currentData();
    if (color.isValid())
        f.Color = color.toInt();
    f.Width = m_width->value();
    f.DrawLeft = m_left->isChecked();
    f.DrawRight = m_right->isChecked();
    f.DrawTop = m_top->isChecked();
    f.DrawBottom = m_bottom->isChecked();
    return f;
}

// Finds a side check box by its exact caption, such as "Draw Top"; null for any other text.
QCheckBox *TReportFrameForm::side(const QString &caption) const
{
    for (QCheckBox *b : {m_left, m_right, m_top, m_bottom})
        if (b->text() == caption)
            return b;
    return nullptr;
}

// The dialog lives on the stack and is destroyed on return; frame is written only on Accepted.
bool EditReportFrame(QWidget *parent, TQRFrame &frame)
{
    TReportFrameForm form(parent);
    form.setFrame(frame);
    if (form.exec() != QDialog::Accepted)
        return false;
    frame = form.frame();
    return true;
}

} // namespace pw
