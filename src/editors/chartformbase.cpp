/*
 * Supplies the shared machinery of the chart editors: a replaceable way to run any chart dialog,
 * the rule that maps a chart pen onto the pen chooser, and TChartLiveForm, the base of the dialogs
 * that edit a chart while it stays on screen. Each add* helper creates a control and binds it to a
 * Field getter that finds the edited value anew at each use. A loader copies that value into the
 * control while Showing is set. A user edit runs beforeChange (one undo closure from m_capture),
 * writes the value, then applied (Changed set, chart redrawn). undoLast runs the newest closure,
 * reloads every control and redraws.
 */
#include "editors/chartformbase.h"

#include "common/graphics.h"
#include "editors/chartpenbrushforms.h"
#include "editors/selectcolorform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>

#include <cmath>

namespace pw {

namespace {

// A function-local static, so the runner exists on first use whatever the start-up order; it
// starts empty, which makes RunChartDialog fall back to exec().
ChartDialogRunner &runner()
{
    static ChartDialogRunner r;
    return r;
}

} // namespace

void SetChartDialogRunner(ChartDialogRunner r)
{
    runner() = std::move(r);
}

// With a runner set the dialog is never exec'd: the runner closes it, and the result is read back
// from dialog.result(), so callers see the same value either way.
int RunChartDialog(QDialog &dialog)
{
    if (runner()) {
        runner()(dialog);
        return dialog.result();
    }
    return dialog.exec();
}

// Worked example: an invisible pen with style 2 opens as style 5; choosing Solid (0) stores Style
// 0 and Visible true. Keeping Clear but changing the width stores Style 5 and Visible false. A
// cancelled or unchanged dialog leaves the pen as it was.
bool EditChartPenOf(QWidget *parent, TChartPen &pen, const QString &caption,
                    const ChartEditContext &context)
{
    // The position of "Clear" in the pen chooser's style list (Solid, Dash, Dot, DashDot,
    // DashDotDot, Clear, InsideFrame).
    constexpr int Clear = 5;
    TColor color = pen.Color;
    int style = pen.Visible ? pen.Style : Clear;
    int width = pen.Width;
    if (!EditChartPen(parent, color, style, caption, width, context))
        return false;
    pen.Color = color;
    pen.Style = quint8(style);
    pen.Width = width;
    pen.Visible = style != Clear;
    return true;
}

TChartLiveForm::TChartLiveForm(const QString &caption, const ChartEditContext &context,
                               QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setWindowTitle(caption);
    auto *undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, this, &TChartLiveForm::undoLast);
}

// Nothing is recorded while controls are being loaded or when no capture is set. Each call pushes
// exactly one closure, so every user change is one Ctrl+Z step.
void TChartLiveForm::beforeChange()
{
    if (m_capture && !Showing)
        m_undo << m_capture();
}

// The newest closure restores the element; the controls are then reloaded because they still show
// the undone value. applied() marks the dialog changed and redraws the chart even when the undo
// brings back the opening state.
void TChartLiveForm::undoLast()
{
    if (m_undo.isEmpty())
        return;
    m_undo.takeLast()();
    loadControls();
    applied();
}

void TChartLiveForm::loadControls()
{
    // Showing is put back as it was rather than cleared, so a caller that already set it (an undo
    // restore, say) still has it set afterwards.
    const bool was = Showing;
    Showing = true;
    for (const auto &load : m_loaders)
        load();
    Showing = was;
}

void TChartLiveForm::applied()
{
    Changed = true;
    if (m_context.refresh)
        m_context.refresh();
}

void TChartLiveForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QRect chart = m_context.chartRect;
    // An empty chartRect means the chart's place is unknown. If no screen holds the chart's
    // centre, the dialog likewise stays where Qt put it.
    QScreen *screen = chart.isEmpty() ? nullptr : QGuiApplication::screenAt(chart.center());
    if (!screen)
        return;
    // Beside the chart, on the side with room for the whole dialog; over it
    // only when neither side has room.
    const QRect area = screen->availableGeometry();
    // Frame geometry includes the window decorations, so the whole window, not just its client
    // area, is checked against the screen.
    const QSize size = frameGeometry().size();
    // Worked example: with a chart spanning 300 to 900, a 400-wide dialog and a screen from 0 to
    // 1279, the right side gives 908 + 400 > 1279. The left side gives 300 - 8 - 400 = -108, which
    // is < 0, so the dialog is not moved.
    int x = chart.right() + 8;
    if (x + size.width() > area.right())
        x = chart.left() - 8 - size.width();
    if (x < area.left())
        return;
    // Aligned with the chart's top but pulled up so its bottom stays on screen. The max() keeps
    // the upper bound at the screen's top when the dialog is taller than the screen.
    const int y =
        std::clamp(chart.top(), area.top(), std::max(area.top(), area.bottom() - size.height()));
    move(x, y);
}

void TChartLiveForm::addCloseButton(QBoxLayout *box)
{
    auto *close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    box->addLayout(row);
}

// box may be null for a caller that places the check in a grid itself. With no element to edit the
// loader shows the check unticked.
QCheckBox *TChartLiveForm::addCheck(QBoxLayout *box, const QString &text, Field<bool> field)
{
    auto *check = new QCheckBox(text, this);
    if (box)
        box->addWidget(check);
    onLoad([check, field] {
        const bool *v = field();
        check->setChecked(v && *v);
    });
    connect(check, &QCheckBox::toggled, this, [this, field](bool on) {
        // Showing is tested before field() is called, so loads neither look up the element nor
        // record undo steps.
        bool *v = Showing ? nullptr : field();
        if (!v)
            return;
        beforeChange();
        *v = on;
        applied();
    });
    return check;
}

QSpinBox *TChartLiveForm::addSpin(QFormLayout *form, const QString &label, int min, int max,
                                  Field<qint32> field)
{
    auto *spin = new QSpinBox(this);
    spin->setRange(min, max);
    form->addRow(label, spin);
    onLoad([spin, field] {
        const qint32 *v = field();
        // QSpinBox clamps the shown value to its range. The clamp happens under Showing, so an
        // out-of-range stored value is displayed clamped but not rewritten until the user edits
        // it.
        spin->setValue(v ? *v : spin->minimum());
    });
    connect(spin, &QSpinBox::valueChanged, this, [this, field](int value) {
        qint32 *v = Showing ? nullptr : field();
        if (!v)
            return;
        beforeChange();
        *v = value;
        applied();
    });
    return spin;
}

QSpinBox *TChartLiveForm::addRoundedSpin(QFormLayout *form, const QString &label, int min, int max,
                                         Field<double> field)
{
    auto *spin = new QSpinBox(this);
    spin->setRange(min, max);
    form->addRow(label, spin);
    onLoad([spin, field] {
        const double *v = field();
        // Worked example: 12.6 shows as 13, 5e12 as 2147483647 with the origin spin's range, and
        // NaN or infinity as 0. The double is replaced by a whole number only on a user edit.
        spin->setValue(
            v && std::isfinite(*v)
                ? int(std::lround(std::clamp(*v, double(spin->minimum()), double(spin->maximum()))))
                : 0);
    });
    connect(spin, &QSpinBox::valueChanged, this, [this, field](int value) {
        double *v = Showing ? nullptr : field();
        if (!v)
            return;
        beforeChange();
        *v = value;
        applied();
    });
    return spin;
}

QComboBox *TChartLiveForm::addCombo(QFormLayout *form, const QString &label,
                                    const QStringList &items, Field<quint8> field,
                                    QList<int> ordinals)
{
    auto *combo = new QComboBox(this);
    for (int i = 0; i < items.size(); ++i)
        combo->addItem(items[i], ordinals.isEmpty() ? i : ordinals[i]);
    form->addRow(label, combo);
    onLoad([combo, field] {
        const quint8 *v = field();
        // A stored value with no matching item (findData gives -1) leaves the combo blank. For
        // example, ordinals {0, 6, 1, …} show a stored 6 on row 1.
        combo->setCurrentIndex(v ? combo->findData(int(*v)) : -1);
    });
    // activated fires only on a user choice, including re-choosing the current item, which still
    // counts as a change.
    connect(combo, &QComboBox::activated, this, [this, combo, field](int index) {
        quint8 *v = Showing || index < 0 ? nullptr : field();
        if (!v)
            return;
        beforeChange();
        *v = quint8(combo->itemData(index).toInt());
        applied();
    });
    return combo;
}

QLineEdit *TChartLiveForm::addLine(QFormLayout *form, const QString &label, Field<QString> field)
{
    auto *edit = new QLineEdit(this);
    form->addRow(label, edit);
    onLoad([edit, field] {
        const QString *v = field();
        edit->setText(v ? *v : QString());
    });
    // textEdited fires on each user keystroke but not on setText, so every keystroke is its own
    // change and undo step.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) {
        QString *v = Showing ? nullptr : field();
        if (!v)
            return;
        beforeChange();
        *v = text;
        applied();
    });
    return edit;
}

namespace {

void showColor(QPushButton *button, TColor color)
{
    QPixmap swatch(16, 16);
    swatch.fill(ToQColor(color));
    button->setIcon(QIcon(swatch));
}

} // namespace

QPushButton *TChartLiveForm::addColor(QBoxLayout *box, const QString &text, Field<TColor> field)
{
    auto *button = new QPushButton(text, this);
    box->addWidget(button);
    onLoad([button, field] {
        // With nothing to edit, the button keeps whatever swatch it showed last.
        if (const TColor *v = field())
            showColor(button, *v);
    });
    connect(button, &QPushButton::clicked, this, [this, button, field] {
        TColor *v = field();
        if (!v)
            return;
        // The chooser works on a copy. beforeChange must capture the element before the write, so
        // *v stays untouched until a different colour is confirmed.
        TColor c = *v;
        const bool confirmed = m_context.color ? m_context.color(this, c) : SelectColor(this, c);
        if (!confirmed || c == *v)
            return;
        beforeChange();
        *v = c;
        showColor(button, c);
        applied();
    });
    return button;
}

// The pen has no loader, so the button shows no swatch. The pen dialog edits in place.
QPushButton *TChartLiveForm::addPen(QBoxLayout *box, const QString &text, const QString &caption,
                                    Field<TChartPen> field)
{
    auto *button = new QPushButton(text, this);
    box->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, caption, field] {
        TChartPen *pen = field();
        if (!pen)
            return;
        // EditChartPenOf writes straight into *pen. The old value is put back for a moment so that
        // beforeChange captures the pre-edit state; otherwise Ctrl+Z would restore the
        // already-edited pen.
        const TChartPen before = *pen;
        if (!EditChartPenOf(this, *pen, caption, m_context))
            return;
        const TChartPen after = *pen;
        *pen = before;
        beforeChange();
        *pen = after;
        applied();
    });
    return button;
}

QPushButton *TChartLiveForm::addBrush(QBoxLayout *box, const QString &text, const QString &caption,
                                      Field<TChartBrush> field)
{
    auto *button = new QPushButton(text, this);
    box->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, caption, field] {
        TChartBrush *brush = field();
        if (!brush)
            return;
        // The brush is copied into locals, so it is written only when EditChartBrush reports OK
        // after a change.
        int style = brush->Style;
        TColor color = brush->Color;
        if (!EditChartBrush(this, style, color, caption, m_context))
            return;
        beforeChange();
        brush->Style = quint8(style);
        brush->Color = color;
        applied();
    });
    return button;
}

QPushButton *TChartLiveForm::addFont(QBoxLayout *box, const QString &text, Field<TFont> field)
{
    auto *button = new QPushButton(text, this);
    box->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, field] {
        TFont *font = field();
        // Without a font chooser in the context the button does nothing. Choosing the same font
        // records no change.
        if (!font || !m_context.font)
            return;
        const std::optional<TFont> chosen = m_context.font(this, *font);
        if (!chosen || *chosen == *font)
            return;
        beforeChange();
        *font = *chosen;
        applied();
    });
    return button;
}

} // namespace pw
