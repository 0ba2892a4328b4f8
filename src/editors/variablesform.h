#pragma once

#include "engine/nameuses.h"
#include "model/records.h"

#include <QDialog>
#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace pw {

// What a variables editor edits; each has its own caption.
enum class VariablesEditMode
{
    Project, // "Application Variables (Global)"
    Page,    // "Form Variables"
    Array,   // "Array Elements", placed where the caller says
    Local    // "Actions Local Variables", names and types only
};

// The actions that use a stored name; an empty function looks nothing up.
using NameUsesLookup = std::function<QList<NameUse>(const QString &name)>;

struct VariablesEditOptions
{
    TAppScriptType syntax = apstScript;
    QPoint position; // Array: the window's top left
    NameUsesLookup usesOf;
};

// The variables editor. It edits copies; the caller takes them after OK.
class TVariablesForm : public QDialog
{
    Q_OBJECT

public:
    TVariablesForm(VariablesEditMode mode, const OwnedList<TVariable> &variables,
                   const VariablesEditOptions &options, QWidget *parent = nullptr);
    ~TVariablesForm() override;

    bool changed() const { return m_changed; }
    // The edited variables in list order; the form is empty afterwards.
    OwnedList<TVariable> takeVariables();
    // The variable of a row, in list order; null past the end.
    const TVariable *variableAt(int row) const;

    QTreeWidget *list() const { return m_list; }
    QComboBox *typeBox() const { return m_type; }
    QLineEdit *nameEdit() const { return m_name; }
    QLabel *valueLabel() const { return m_valueLabel; }
    QLineEdit *textValue() const { return m_text; }
    QSpinBox *intValue() const { return m_int; }
    QDateEdit *dateValue() const { return m_date; }
    QTimeEdit *timeValue() const { return m_time; }
    QComboBox *colorValue() const { return m_color; }
    QComboBox *boolValue() const { return m_bool; }
    QCheckBox *renameByType() const { return m_renameByType; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *upButton() const { return m_up; }
    QPushButton *downButton() const { return m_down; }
    QPushButton *elementsButton() const { return m_elements; }

    void AddClick();
    void DeleteClick();
    void ClearClick();
    void MoveClick(int by);
    void ElementsClick();
    void OkClick();

private:
    struct Row;

    void buildUi();
    Row *rowOf(QTreeWidgetItem *item) const;
    Row *currentRow() const;
    QTreeWidgetItem *appendRow(std::unique_ptr<TVariable> variable, bool stored);
    void showRow(QTreeWidgetItem *item);
    void refreshItem(QTreeWidgetItem *item);
    void loadEditors();
    bool nameTaken(const QString &name, const Row *except) const;
    QString freeName(const QString &stem, const Row *except) const;
    void TypeChange(int index);
    void NameEdited(const QString &text);
    bool NameValidate();
    void valueEdited();
    void removeItem(QTreeWidgetItem *item);
    void markChanged();

    VariablesEditOptions m_options;
    bool m_local = false;
    bool m_changed = false;
    bool m_loading = false;
    bool m_validating = false;
    std::vector<std::unique_ptr<Row>> m_rows;
    QTreeWidgetItem *m_nameItem = nullptr; // the row whose name the field shows

    QTreeWidget *m_list = nullptr;
    QComboBox *m_type = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_valueLabel = nullptr;
    QStackedWidget *m_values = nullptr;
    QLineEdit *m_text = nullptr;
    QSpinBox *m_int = nullptr;
    QDateEdit *m_date = nullptr;
    QTimeEdit *m_time = nullptr;
    QComboBox *m_color = nullptr;
    QComboBox *m_bool = nullptr;
    QPushButton *m_elements = nullptr;
    QCheckBox *m_renameByType = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
};

// Edits a list of variables in a modal dialog; on OK with changes the list is
// replaced by the edited variables in list order. Returns whether it changed.
bool DoEditVariables(QWidget *parent, VariablesEditMode mode, OwnedList<TVariable> &variables,
                     const VariablesEditOptions &options);

// The lookups the designer passes: the project's or a page's variables
// (custom methods likewise) over every action list of the project, the held
// page taken as it is; a list's locals inside that list. The state, the
// source's storage and held page, and the list must outlive the lookup.
NameUsesLookup ProjectNameUses(AppState &state, NameTarget::Kind kind, VariableScope scope,
                               int page, const UsesSource &source);
NameUsesLookup LocalVariableUses(TAuActions &list, TAppScriptType syntax);

// The question text that lists where names are used, at most ten places each.
QString UsesQuestionText(const QString &intro, const QList<QPair<QString, QList<NameUse>>> &uses,
                         const QString &question);

} // namespace pw
