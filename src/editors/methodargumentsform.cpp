/*
 * Builds a modal grid of method arguments from descriptor rows: each row gets a read-only title
 * and an editable drop-down filled by ArgumentChoices and preset from the caller's values.
 * values() reads the grid back in row order, giving "~" for disabled rows. The Select... button
 * opens the colour picker, but only for rows whose descriptor accepts a colour. The caller
 * supplies variable names through a callback and may set editLocals for the Variables... button.
 */
#include "editors/methodargumentsform.h"

#include "editors/selectcolorform.h"
#include "methods/descriptor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pw {

// Takes the text after "~~" when present, else everything after the first colon: "a:~~Count" gives
// "Count", "a:b:c" gives "b:c", and a row with neither gives an empty title.
QString ArgumentTitle(const QString &row)
{
    const qsizetype at = row.indexOf(QStringLiteral("~~"));
    return at < 0 ? row.section(u':', 1) : row.mid(at + 2);
}

QStringList ArgumentChoices(const QString &row, const VariableNamesFor &variables)
{
    const ArgumentDescriptor d = ArgumentDescriptor::parse(row);
    QString letters = d.typeLetters();
    // Rows that accept objects also list object variables, under the letter 'o'.
    if (d.acceptsObject)
        letters += u'o';
    // "vr" rows (operands of any type) take every variable.
    if (letters.isEmpty())
        letters = QStringLiteral("sifdcboa");
    // Entries come in this order: matching variables, then Nil, True and False as the row allows,
    // "~" for optional rows, and last the descriptor's fixed choices; without a callback only the
    // literals remain.
    QStringList out = variables ? variables(letters) : QStringList();
    if (d.acceptsObject)
        out << QStringLiteral("Nil");
    if (d.acceptsBoolean)
        out << QStringLiteral("True") << QStringLiteral("False");
    if (!d.required)
        out << QStringLiteral("~");
    out += d.choices;
    return out;
}

TMethodArgumentsForm::TMethodArgumentsForm(const QStringList &rows, const QStringList &values,
                                           const VariableNamesFor &variables, QWidget *parent)
    : QDialog(parent), m_rows(rows)
{
    setWindowTitle(QStringLiteral("Method Arguments"));
    m_grid = new QTableWidget(int(rows.size()), 2, this);
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Argument"), QStringLiteral("Variable or Value")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    for (int r = 0; r < rows.size(); ++r) {
        auto *title = new QTableWidgetItem(ArgumentTitle(rows.at(r)));
        // Only enabled, so the title can be neither selected nor edited.
        title->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(r, 0, title);
        auto *box = new QComboBox;
        box->setEditable(true);
        const ArgumentDescriptor d = ArgumentDescriptor::parse(rows.at(r));
        if (d.disabled) {
            box->addItem(QStringLiteral("Disabled"));
            box->setEnabled(false);
        } else {
            box->addItems(ArgumentChoices(rows.at(r), variables));
            // The fallback covers callers passing fewer values than rows: with three rows and one
            // value, rows two and three start empty if required and as "~" if optional.
            box->setCurrentText(values.value(r, d.required ? QString() : QStringLiteral("~")));
        }
        m_grid->setCellWidget(r, 1, box);
    }
    m_grid->resizeColumnToContents(0);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    auto *select = buttons->addButton(QStringLiteral("Select..."), QDialogButtonBox::ActionRole);
    auto *locals = buttons->addButton(QStringLiteral("Variables..."), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(select, &QPushButton::clicked, this, &TMethodArgumentsForm::selectValue);
    connect(locals, &QPushButton::clicked, this, [this] {
        if (editLocals)
            editLocals(this);
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
    resize(480, 300);
}

QStringList TMethodArgumentsForm::values() const
{
    QStringList out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        auto *box = qobject_cast<QComboBox *>(m_grid->cellWidget(r, 1));
        // A disabled row reads as "~", whatever its box shows.
        const bool disabled = box && !box->isEnabled();
        out << (disabled ? QStringLiteral("~") : box ? box->currentText().trimmed() : QString());
    }
    return out;
}

void TMethodArgumentsForm::selectValue()
{
    const int r = m_grid->currentRow();
    if (r < 0)
        return;
    const ArgumentDescriptor d = ArgumentDescriptor::parse(m_rows.at(r));
    auto *box = qobject_cast<QComboBox *>(m_grid->cellWidget(r, 1));
    // The text is read as a decimal colour value; text that is not a number starts the picker at
    // 0.
    if (!box || !d.acceptsColor)
        return;
    bool ok = false;
    TColor color = TColor(box->currentText().toInt(&ok));
    // SelectColor is true only after OK with a different colour, so an unchanged pick leaves the
    // text as typed.
    if (SelectColor(this, color))
        box->setCurrentText(QString::number(color));
}

} // namespace pw
