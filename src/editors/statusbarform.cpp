/*
 * Edits status bar panels or list view columns as rows of a QTreeWidget whose cells hold caption,
 * alignment and width as text, with a leading name column in panel mode. The caption, alignment
 * and width controls show the current row through showSelection, and writeCell writes their edits
 * back into its cells. m_showing stops the signals the controls fire while being filled from
 * writing back. run resets the flags and runs the dialog. EditStatusBar or EditColumns then
 * rebuild the records from the cells, but only when OK was pressed after a change.
 */
#include "editors/statusbarform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pw {

namespace {

// The picture every panel row shows.
QIcon panelIcon()
{
    // Drawn anew for each panel row: a grey-outlined light box split by one vertical line, on a
    // transparent 16 by 16 pixmap.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(QColor(0xF0, 0xF0, 0xF0));
    painter.drawRect(1, 4, 13, 8);
    painter.drawLine(6, 4, 6, 12);
    return QIcon(pixmap);
}

} // namespace

QString AlignmentText(quint8 alignment)
{
    // Any value other than 1 or 2 shows as "Left", so an unknown alignment reads back as 0 once
    // the rows are saved.
    return alignment == 1   ? QStringLiteral("Right")
           : alignment == 2 ? QStringLiteral("Center")
                            : QStringLiteral("Left");
}

quint8 AlignmentOfText(const QString &text)
{
    // Unknown text, including empty, maps to 0.
    return text == QLatin1String("Right") ? 1 : text == QLatin1String("Center") ? 2 : 0;
}

TStatusBarForm::TStatusBarForm(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    const bool panels = mode == Mode::Panels;
    setObjectName(panels ? QStringLiteral("StatusBarForm") : QStringLiteral("ListColumnForm"));
    setWindowTitle(panels ? QStringLiteral("Status Bar Panels Editor")
                          : QStringLiteral("ListView Column Editor"));
    // Caption is column 1 in panel mode and 0 in column mode, matching captionColumn; widths are
    // set only for the leading columns.
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    QStringList headers;
    if (panels)
        headers << QStringLiteral("Name");
    headers << QStringLiteral("Caption") << QStringLiteral("Alignment") << QStringLiteral("Width");
    m_list->setHeaderLabels(headers);
    if (panels) {
        m_list->setColumnWidth(0, 85);
        m_list->setColumnWidth(1, 200);
        m_list->setColumnWidth(2, 90);
    } else {
        m_list->setColumnWidth(0, 180);
        m_list->setColumnWidth(1, 90);
    }
    m_caption = new QLineEdit(this);
    m_alignment = new QComboBox(this);
    m_alignment->addItems(
        {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    m_width = new QSpinBox(this);
    // A width outside 1 to 9999 is clamped in the spin box when shown, but the cell keeps its text
    // until the width is edited, because showSelection suppresses writeCell.
    m_width->setRange(1, 9999);
    m_captionLabel = new QLabel(QStringLiteral("Ca&ption:"), this);
    m_captionLabel->setBuddy(m_caption);
    m_alignmentLabel = new QLabel(QStringLiteral("Ali&gnment:"), this);
    m_alignmentLabel->setBuddy(m_alignment);
    m_widthLabel = new QLabel(QStringLiteral("&Width:"), this);
    m_widthLabel->setBuddy(m_width);
    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    m_clear = new QPushButton(QStringLiteral("C&lear"), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_ok->setDefault(true);

    auto *controls = new QGridLayout;
    controls->addWidget(m_captionLabel, 0, 0);
    controls->addWidget(m_caption, 0, 1);
    controls->addWidget(m_alignmentLabel, 1, 0);
    controls->addWidget(m_alignment, 1, 1);
    controls->addWidget(m_widthLabel, 2, 0);
    controls->addWidget(m_width, 2, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_delete, m_clear})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(controls);
    layout->addLayout(buttons);
    resize(520, 360);

    connect(m_add, &QPushButton::clicked, this, &TStatusBarForm::AddClick);
    connect(m_delete, &QPushButton::clicked, this, &TStatusBarForm::DeleteClick);
    connect(m_clear, &QPushButton::clicked, this, &TStatusBarForm::ClearClick);
    // m_ok_ is set only here, so closing the window or Cancel makes run return false.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_ok_ = true;
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Recorded for the Clear button: in column mode Clear stays disabled until the selection has
    // moved once during this run.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        m_selectionChanged = true;
        showSelection();
    });
    // textEdited fires only on typing, while currentTextChanged and valueChanged also fire on the
    // sets in showSelection; writeCell drops those through m_showing.
    connect(m_caption, &QLineEdit::textEdited, this,
            [this](const QString &text) { writeCell(0, text); });
    connect(m_alignment, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { writeCell(1, text); });
    connect(m_width, &QSpinBox::valueChanged, this,
            [this](int value) { writeCell(2, QString::number(value)); });
}

TStatusBarForm::~TStatusBarForm() = default;

void TStatusBarForm::addRow(const QString &name, const QString &caption, quint8 alignment,
                            qint32 width)
{
    // The list owns the item; c walks the cells, so the same code fills three cells in column mode
    // and four in panel mode.
    auto *row = new QTreeWidgetItem(m_list);
    int c = 0;
    if (m_mode == Mode::Panels) {
        row->setText(c++, name);
        row->setIcon(0, panelIcon());
    }
    row->setText(c++, caption);
    row->setText(c++, AlignmentText(alignment));
    row->setText(c, QString::number(width));
}

void TStatusBarForm::showSelection()
{
    m_showing = true;
    QTreeWidgetItem *row = m_list->currentItem();
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_caption, m_alignment, m_width, m_captionLabel,
                                          m_alignmentLabel, m_widthLabel, m_delete})
        w->setEnabled(row);
    const int c = captionColumn();
    m_caption->setText(row ? row->text(c) : QString());
    // Cell text not found in the combo gives findText -1, which falls back to index 0, Left.
    m_alignment->setCurrentIndex(row ? std::max(m_alignment->findText(row->text(c + 1)), 0) : 0);
    m_width->setValue(row ? row->text(c + 2).toInt() : 1);
    m_clear->setEnabled(m_list->topLevelItemCount() > 0 &&
                        (m_mode == Mode::Panels || m_selectionChanged));
    m_showing = false;
}

void TStatusBarForm::writeCell(int offset, const QString &text)
{
    QTreeWidgetItem *row = m_list->currentItem();
    // Nothing is written while showSelection fills the controls or when no row is current.
    if (m_showing || !row)
        return;
    row->setText(captionColumn() + offset, text);
    m_changed = true;
}

void TStatusBarForm::AddClick()
{
    // The number is the row count before adding, so with three rows the new panel is "Panel3",
    // which can repeat an existing name after deletions.
    const QString name = QStringLiteral("Panel") + QString::number(m_list->topLevelItemCount());
    if (m_mode == Mode::Panels)
        addRow(name, name, 0, 100);
    else
        addRow(QString(), QStringLiteral("New Column"), 0, 100);
    // Selects the new last row, which fires currentItemChanged and so counts as a selection move.
    m_list->setCurrentItem(m_list->topLevelItem(m_list->topLevelItemCount() - 1));
    m_changed = true;
    showSelection();
}

void TStatusBarForm::DeleteClick()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return;
    // Deleting the item removes it from the list; showSelection then reflects whatever row the
    // list made current.
    delete row;
    m_changed = true;
    showSelection();
}

void TStatusBarForm::ClearClick()
{
    // An empty list is left alone, so m_changed stays false.
    if (!m_list->topLevelItemCount())
        return;
    m_list->clear();
    m_changed = true;
    showSelection();
}

bool TStatusBarForm::run()
{
    // Cleared before m_selectionChanged is reset, so a currentItemChanged fired here does not
    // leave the flag set.
    m_list->setCurrentItem(nullptr);
    m_selectionChanged = false;
    showSelection();
    m_ok_ = false;
    m_changed = false;
    exec();
    // True only when OK was pressed and some add, delete, clear or cell edit happened.
    return m_ok_ && m_changed;
}

bool TStatusBarForm::EditStatusBar(OwnedList<TStatusPanelData> &panels)
{
    m_list->clear();
    int i = 0;
    // Panel names are not stored, so they are numbered Panel0, Panel1 and so on in order.
    for (const TStatusPanelData &p : panels)
        addRow(QStringLiteral("Panel") + QString::number(i++), p.Text, p.Alignment, p.Width);
    if (!run())
        return false;
    OwnedList<TStatusPanelData> result;
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = m_list->topLevelItem(r);
        auto panel = std::make_unique<TStatusPanelData>();
        // Columns 1 to 3 in panel mode; the name in column 0 is dropped.
        panel->Text = row->text(1);
        panel->Alignment = AlignmentOfText(row->text(2));
        panel->Width = row->text(3).toInt();
        result.append(std::move(panel));
    }
    // Only on this path does the caller's list change; otherwise panels is untouched.
    panels = std::move(result);
    return true;
}

bool TStatusBarForm::EditColumns(QList<TListColumn> &columns)
{
    m_list->clear();
    // std::as_const keeps the range loop from detaching the shared list.
    for (const TListColumn &c : std::as_const(columns))
        addRow(QString(), c.Caption, c.Alignment, c.Width);
    if (!run())
        return false;
    QList<TListColumn> result;
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = m_list->topLevelItem(r);
        TListColumn column;
        // Column mode has no name column, so caption, alignment and width sit in columns 0 to 2.
        column.Caption = row->text(0);
        column.Alignment = AlignmentOfText(row->text(1));
        column.Width = row->text(2).toInt();
        result << column;
    }
    columns = std::move(result);
    return true;
}

bool EditStatusBarPanels(QWidget *parent, OwnedList<TStatusPanelData> &panels)
{
    // The form lives on the stack for one modal edit.
    TStatusBarForm form(TStatusBarForm::Mode::Panels, parent);
    return form.EditStatusBar(panels);
}

bool EditListViewColumn(QWidget *parent, QList<TListColumn> &columns)
{
    TStatusBarForm form(TStatusBarForm::Mode::Columns, parent);
    return form.EditColumns(columns);
}

} // namespace pw
