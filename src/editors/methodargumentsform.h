#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QTableWidget;

namespace pw {

// What a row's drop-down offers: the variables a row accepts, by the type
// letters of its descriptor (s i f d c b o a).
using VariableNamesFor = std::function<QStringList(const QString &typeLetters)>;

// The argument grid of method calls and variable operations: one row per
// descriptor ("flags:~~Title"), each with a value or a variable.
class TMethodArgumentsForm : public QDialog
{
    Q_OBJECT

public:
    TMethodArgumentsForm(const QStringList &rows, const QStringList &values,
                         const VariableNamesFor &variables, QWidget *parent = nullptr);

    QStringList values() const;
    QTableWidget *grid() const { return m_grid; }
    // "Variables...": edits the local variables.
    std::function<bool(QWidget *)> editLocals;

private:
    void selectValue();

    QStringList m_rows;
    QTableWidget *m_grid = nullptr;
};

// The drop-down entries of one descriptor row.
QStringList ArgumentChoices(const QString &row, const VariableNamesFor &variables);
// A row's title as shown: the text after "~~".
QString ArgumentTitle(const QString &row);

} // namespace pw
