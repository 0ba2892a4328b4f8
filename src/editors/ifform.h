#pragma once

#include "model/records.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace pw {

// The classic condition of an IfThenElse (OptionInt 0 to 6) with its
// parameters in Param1..Param3.
class TIfForm : public QDialog
{
    Q_OBJECT

public:
    // The conditions offered depend on the list: project or page, and
    // whether it is the result list of a modal page.
    TIfForm(const TAuAction &action, bool projectList, bool modalResult,
            const QStringList &dataSets, const QStringList &objects, QWidget *parent = nullptr);

    // Writes the chosen condition and its parameters into the action.
    void apply(TAuAction &action) const;

    QComboBox *conditions() const { return m_conditions; }
    QLineEdit *parameter(int i) const { return m_params[i]; }

    static QString ConditionName(int option);
    static QList<int> OfferedConditions(bool projectList, bool modalResult);

private:
    void updateRows();

    QComboBox *m_conditions = nullptr;
    QLineEdit *m_params[3] = {};
    QLabel *m_labels[3] = {};
};

} // namespace pw
