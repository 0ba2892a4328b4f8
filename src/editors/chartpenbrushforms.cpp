/*
 * Provides the small modal choosers the chart editors open: a pen dialog (colour, style, width), a
 * brush dialog (pattern style, colour) and a series-kind picker with icons drawn in code. Each
 * dialog has an Ok flag, which only its OK button (or a double click in the picker) sets, and the
 * pen and brush dialogs have a Changed flag set by any user edit of their controls. EditChartPen,
 * EditChartBrush and SelectSeriesType build a dialog, run it through RunChartDialog, and write
 * back to the caller only when those flags allow. Colour buttons write into the dialog's own
 * m_color through a reference.
 */
#include "editors/chartpenbrushforms.h"

#include "common/graphics.h"
#include "editors/selectcolorform.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pw {

namespace {

// "&OK" sets Ok; both buttons close.
QDialogButtonBox *okCancel(QDialog *dialog, bool &ok)
{
    // ok is captured by reference, so it must live as long as the dialog; the callers pass a
    // member of the same dialog. Closing the window or pressing Cancel leaves ok false.
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *okButton = buttons->addButton(QObject::tr("&OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("ok"));
    okButton->setDefault(true);
    buttons->addButton(QObject::tr("&Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, &ok] {
        ok = true;
        dialog->accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void showSwatch(QPushButton *button, TColor color)
{
    // A wide 32×16 swatch, set as the icon size too, so the colour shows unscaled.
    QPixmap swatch(32, 16);
    swatch.fill(ToQColor(color));
    button->setIcon(QIcon(swatch));
    button->setIconSize(QSize(32, 16));
}

// A button showing the colour that opens the colour chooser.
QPushButton *colorButton(QDialog *dialog, TColor &color, bool &changed,
                         const ChartEditContext &context)
{
    auto *button = new QPushButton(dialog);
    button->setObjectName(QStringLiteral("color"));
    showSwatch(button, color);
    // color and changed are references to the dialog's own members, which outlive the button. The
    // chooser gets a copy, so a cancelled choice or the same colour neither writes nor marks a
    // change.
    QObject::connect(button, &QPushButton::clicked, dialog, [=, &color, &changed] {
        TColor c = color;
        const bool confirmed = context.color ? context.color(dialog, c) : SelectColor(dialog, c);
        if (!confirmed || c == color)
            return;
        color = c;
        changed = true;
        showSwatch(button, c);
    });
    return button;
}

} // namespace

TChartPenForm::TChartPenForm(TColor color, int style, int width, const QString &caption,
                             const ChartEditContext &context, QWidget *parent)
    : QDialog(parent), m_color(color)
{
    setWindowTitle(caption);
    auto *form = new QFormLayout;
    form->addRow(tr("&Color:"), colorButton(this, m_color, Changed, context));
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("style"));
    m_style->addItems({tr("Solid"), tr("Dash"), tr("Dot"), tr("DashDot"), tr("DashDotDot"),
                       tr("Clear"), tr("InsideFrame")});
    // An out-of-range style falls back to Solid (0). This fallback is not a change, so pressing OK
    // without edits returns false and the caller keeps its own value.
    m_style->setCurrentIndex(style >= 0 && style < m_style->count() ? style : 0);
    form->addRow(tr("&Style:"), m_style);
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("width"));
    m_width->setRange(1, 9999);
    // Set before the signals are connected below, so the start values (including a width of 0
    // clamped to 1) are not counted as changes.
    m_width->setValue(width);
    form->addRow(tr("&Width:"), m_width);
    // activated fires on re-choosing the same item too, so that alone sets Changed.
    connect(m_style, &QComboBox::activated, this, [this] { Changed = true; });
    connect(m_width, &QSpinBox::valueChanged, this, [this] { Changed = true; });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this, Ok));
}

int TChartPenForm::style() const
{
    return m_style->currentIndex();
}

int TChartPenForm::width() const
{
    return m_width->value();
}

TChartBrushForm::TChartBrushForm(int style, TColor color, const QString &caption,
                                 const ChartEditContext &context, QWidget *parent)
    : QDialog(parent), m_color(color)
{
    setWindowTitle(caption);
    auto *form = new QFormLayout;
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("style"));
    m_style->addItems({tr("Solid"), tr("Clear"), tr("Horizontal"), tr("Vertical"), tr("FDiagonal"),
                       tr("BDiagonal"), tr("Cross"), tr("DiagCross")});
    // Same fallback as the pen style: an unknown ordinal shows as Solid without counting as a
    // change.
    m_style->setCurrentIndex(style >= 0 && style < m_style->count() ? style : 0);
    form->addRow(tr("Pattern &Style:"), m_style);
    form->addRow(tr("Pattern &Color:"), colorButton(this, m_color, Changed, context));
    connect(m_style, &QComboBox::activated, this, [this] { Changed = true; });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this, Ok));
}

int TChartBrushForm::style() const
{
    return m_style->currentIndex();
}

// The order gives each kind's row, and SelectSeriesType casts that row straight to TSeriesType.
const QStringList &ChartSeriesKindNames()
{
    static const QStringList names = {QStringLiteral("Line"),      QStringLiteral("Bar"),
                                      QStringLiteral("Horiz Bar"), QStringLiteral("Area"),
                                      QStringLiteral("Point"),     QStringLiteral("Pie")};
    return names;
}

// Shapes are laid out on a 16-unit grid scaled by u. For example, at size 48 u is 3, so the first
// bar spans x 6 to 15 and y 24 to 45. Any kind not matched below, stPie included, is drawn as a
// pie.
QIcon ChartSeriesKindIcon(int kind)
{
    // Drawn at every size asked for, so they stay sharp at any scale.
    QIcon icon;
    for (int size : {16, 32, 48, 64, 96}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal u = size / 16.0;
        p.setPen(QPen(QColor(0, 0, 160), u));
        p.setBrush(QColor(80, 140, 230));
        switch (kind) {
        case stLine:
            p.drawPolyline(
                QPolygonF({{1 * u, 13 * u}, {5 * u, 6 * u}, {10 * u, 9 * u}, {15 * u, 2 * u}}));
            break;
        case stBar:
            p.drawRect(QRectF(2 * u, 8 * u, 3 * u, 7 * u));
            p.drawRect(QRectF(7 * u, 3 * u, 3 * u, 12 * u));
            p.drawRect(QRectF(12 * u, 6 * u, 3 * u, 9 * u));
            break;
        case stHBar:
            p.drawRect(QRectF(1 * u, 2 * u, 7 * u, 3 * u));
            p.drawRect(QRectF(1 * u, 7 * u, 13 * u, 3 * u));
            p.drawRect(QRectF(1 * u, 12 * u, 9 * u, 3 * u));
            break;
        case stArea:
            p.drawPolygon(QPolygonF({{1 * u, 15 * u},
                                     {1 * u, 10 * u},
                                     {6 * u, 4 * u},
                                     {10 * u, 8 * u},
                                     {15 * u, 3 * u},
                                     {15 * u, 15 * u}}));
            break;
        case stPoint:
            for (QPointF c : {QPointF(4, 11), QPointF(8, 5), QPointF(12, 9)})
                p.drawEllipse(c * u, 2 * u, 2 * u);
            break;
        default:
            // Qt angles are in sixteenths of a degree, so this is a 270-degree pie with a quarter
            // missing.
            p.drawPie(QRectF(1 * u, 1 * u, 14 * u, 14 * u), 0, 270 * 16);
            break;
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

TSelectSeriesForm::TSelectSeriesForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Select Series "));
    m_list = new QListWidget(this);
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(48, 48));
    m_list->setMovement(QListView::Static);
    m_list->setGridSize(QSize(90, 80));
    m_list->setMinimumSize(300, 180);
    // Rows follow ChartSeriesKindNames, so row i is series kind i.
    for (int i = 0; i < ChartSeriesKindNames().size(); ++i)
        m_list->addItem(new QListWidgetItem(ChartSeriesKindIcon(i), ChartSeriesKindNames()[i]));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(okCancel(this, Ok));
    // A double click acts as OK on the item clicked, which QListWidget has already made current.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        Ok = true;
        accept();
    });
}

bool EditChartPen(QWidget *parent, TColor &color, int &style, const QString &caption, int &width,
                  const ChartEditContext &context)
{
    // The dialog lives on the stack; its values are read after RunChartDialog returns, while it
    // still exists.
    TChartPenForm form(color, style, width, caption, context, parent);
    RunChartDialog(form);
    // The outputs are untouched unless the dialog was both confirmed and edited, so a caller can
    // tell "no change" from "changed" by the return value alone.
    if (!form.Ok || !form.Changed)
        return false;
    color = form.color();
    style = form.style();
    width = form.width();
    return true;
}

bool EditChartBrush(QWidget *parent, int &style, TColor &color, const QString &caption,
                    const ChartEditContext &context)
{
    TChartBrushForm form(style, color, caption, context, parent);
    RunChartDialog(form);
    if (!form.Ok || !form.Changed)
        return false;
    style = form.style();
    color = form.color();
    return true;
}

bool SelectSeriesType(QWidget *parent, TSeriesType &kind)
{
    TSelectSeriesForm form(parent);
    RunChartDialog(form);
    const int row = form.list()->currentRow();
    // A current row can exist with nothing selected, for example after a ctrl-click deselects it,
    // so the selection is checked too. kind is written only on success.
    if (!form.Ok || row < 0 || !form.list()->currentItem()->isSelected())
        return false;
    kind = static_cast<TSeriesType>(row);
    return true;
}

} // namespace pw
