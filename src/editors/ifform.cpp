/*
 * Edits the condition of an If action in a dialog: a combo box lists the conditions that fit the
 * list being edited, and three label and line edit rows hold the parameters. Each combo item
 * carries its condition number as data, so the item order can differ from the numbering.
 * updateRows shows only the rows the chosen condition uses, and apply copies the condition and the
 * visible rows back into the action, clearing the hidden ones.
 */
#include "editors/ifform.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace pw {

namespace {

// The values 0 to 6 in this order are the stored OptionInt and also index the names array in
// ConditionName.
enum Condition
{
    ModalResultNone,
    ModalResultOK,
    ModalResultCancel,
    DataSetRecordExists,
    ObjectSelected,
    DataSetActive,
    DatabaseActive,
};

} // namespace

QString TIfForm::ConditionName(int option)
{
    static const char *names[] = {"ModalResultNone",     "ModalResultOK",  "ModalResultCancel",
                                  "DataSetRecordExists", "ObjectSelected", "DataSetActive",
                                  "DatabaseActive"};
    return option >= 0 && option < 7 ? QString::fromLatin1(names[option])
                                     : QStringLiteral("Unknown");
}

// Example: a page list that is no modal result gets ObjectSelected, DataSetRecordExists,
// DataSetActive, DatabaseActive; DatabaseActive is offered in every case.
QList<int> TIfForm::OfferedConditions(bool projectList, bool modalResult)
{
    QList<int> out;
    if (modalResult)
        out << ModalResultNone << ModalResultOK << ModalResultCancel;
    if (!projectList)
        out << ObjectSelected << DataSetRecordExists << DataSetActive;
    out << DatabaseActive;
    return out;
}

TIfForm::TIfForm(const TAuAction &action, bool projectList, bool modalResult,
                 const QStringList &dataSets, const QStringList &objects, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("If"));
    m_conditions = new QComboBox(this);
    for (int c : OfferedConditions(projectList, modalResult))
        m_conditions->addItem(ConditionName(c), c);
    const int at = m_conditions->findData(action.OptionInt);
    // A stored condition that is not offered here, such as DataSetActive in a project list, falls
    // back to the first offered item.
    m_conditions->setCurrentIndex(at < 0 ? 0 : at);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Condition:"), m_conditions);
    const QString values[3] = {action.Param1, action.Param2, action.Param3};
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new QLabel(this);
        m_params[i] = new QLineEdit(values[i], this);
        form->addRow(m_labels[i], m_params[i]);
    }
    m_params[0]->setCompleter(new QCompleter(dataSets + objects, this));
    // Connected only after the rows exist and the index is set, so updateRows never sees null
    // labels; the call at the end sets the first layout.
    connect(m_conditions, &QComboBox::currentIndexChanged, this, &TIfForm::updateRows);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    setLayout(form);
    updateRows();
}

void TIfForm::updateRows()
{
    const int c = m_conditions->currentData().toInt();
    QString labels[3];
    // The ModalResult conditions take no parameter, so all three labels stay empty and every row
    // is hidden.
    if (c == DataSetRecordExists || c == DataSetActive)
        labels[0] = QStringLiteral("DataSet:");
    else if (c == ObjectSelected) {
        labels[0] = QStringLiteral("Object:");
        labels[1] = QStringLiteral("Item Index:");
    } else if (c == DatabaseActive)
        labels[0] = QStringLiteral("Database:");
    for (int i = 0; i < 3; ++i) {
        m_labels[i]->setText(labels[i]);
        m_labels[i]->setVisible(!labels[i].isEmpty());
        m_params[i]->setVisible(!labels[i].isEmpty());
    }
}

void TIfForm::apply(TAuAction &action) const
{
    action.OptionInt = m_conditions->currentData().toInt();
    QString *fields[3] = {&action.Param1, &action.Param2, &action.Param3};
    for (int i = 0; i < 3; ++i)
        *fields[i] = m_params[i]->isVisibleTo(this) ? m_params[i]->text() : QString();
}

} // namespace pw
