#pragma once

#include "methods/script.h"
#include "model/pagedata.h"
#include "model/records.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QUndoStack;

namespace pw {

class TCodeEditor;

// What one edit of an action list works on.
struct ActionEditContext
{
    QString caption = QStringLiteral("Actions");
    TAutoRunProject *project = nullptr;
    TPageData *page = nullptr; // the page being edited; null for project lists
    bool projectAction = false;
    bool modalResult = false; // the result list of a modal page
    TAppScriptType naming = apstScript;
    // The outer list's locals for a nested block: shown, not owned.
    TVariable *inheritedVariables = nullptr;
    // "Local Variables...": edits the locals of the list in place (the list
    // is there to look up where a local is used); true when changed. Without
    // it a message says that the editor is not available yet.
    std::function<bool(QWidget *, TAuActions &list)> editLocals;
};

// Edits the list modally on a copy; true when OK changed it.
bool DoEditActions(QWidget *parent, TAuActions &list, const ActionEditContext &context);

// How a panel row is bound to the action.
enum class PanelBinding
{
    Param1,
    Param2,
    Param3,
    OptionInt,  // through the row's values
    OptionBool, // a check box or a False/True choice
    Actions1,   // a nested editor
    Actions2,
    Font,
    Color,
    Picture,
    Arguments, // the argument dialog over Param3
    Operands,  // the argument dialog over Param1..Param3 (variable operations)
    ClassicIf, // "Old Version": the If dialog
    Method,    // Param2 from the methods of the chosen object or system object
};

struct PanelRow
{
    QString label;
    PanelBinding binding = PanelBinding::Param1;
    QStringList choices;   // fixed choices (OptionInt or text)
    QList<int> values;     // OptionInt per choice
    QString names;         // the name list offered: "pages", "booleans", ...
    QString nestedCaption; // caption of a nested editor
};

// The rows of the parameter panel for a command; empty for commands without
// parameters.
QList<PanelRow> ParameterRows(TCommandType command);
// The commands the "Action Type:" drop-down offers in a context.
QList<TCommandType> OfferedCommands(const TAutoRunProject &project, bool projectList);
// The Settings column of an action.
QString ActionSettingsText(const TAuAction &action);
// A command chosen anew: its parameters reset to the command's defaults.
void ResetAction(TAuAction &action, TCommandType command);
// The fixed argument rows of a variable operation.
QStringList OperandRows(TCommandType command);

class TActionsForm : public QDialog
{
    Q_OBJECT

public:
    TActionsForm(TAuActions &list, const ActionEditContext &context, QWidget *parent = nullptr);
    ~TActionsForm() override;

    bool changed() const { return m_changed; }
    // The edited copy.
    TAuActions &items() { return m_list; }
    TVariable &variables();

    // Operations of the buttons and keys.
    void addAction();
    void deleteSelected();
    void clearAll();
    void moveSelected(int delta);
    void moveAction(int from, int to);
    void copySelected();
    bool paste();
    void setCommand(TCommandType command);
    void selectRow(int row);
    int currentRow() const;
    // Switches tabs with the conversions; false when a conversion refused.
    bool showScript(bool script);
    // Inserts a palette item at the caret of the script editor.
    void insertPaletteItem(const QString &category, const QString &item);
    // Applies a value to a panel row (as its widget would).
    void setRowValue(int row, const QString &text);
    void openNested(PanelBinding which);

    QTreeWidget *list() const { return m_tree; }
    QComboBox *commandBox() const { return m_command; }
    QTabWidget *tabs() const { return m_tabs; }
    TCodeEditor *scriptEditor() const { return m_editor; }
    QUndoStack *undoStack() const { return m_undo; }
    QComboBox *paletteCategories() const { return m_categories; }
    QListWidget *paletteItems() const { return m_items; }
    QListWidget *argumentTitles() const { return m_argumentTitles; }
    QLabel *rowLabel(int i) const { return m_rowLabels[i]; }
    QComboBox *rowBox(int i) const { return m_rowBoxes[i]; }
    QPushButton *rowButton(int i) const { return m_rowButtons[i]; }
    QCheckBox *rowCheck() const { return m_check; }
    QPushButton *localsButton() const { return m_localsButton; }

    // Hooks for tests: the nested editor and the dialogs run through these.
    static std::function<bool(QWidget *, TAuActions &, const ActionEditContext &)> nestedEditor;

    void accept() override;

private:
    void buildUi();
    void refreshList(int select);
    void refreshRow(int row);
    void showPanel();
    void rowEdited(int index);
    void rowButtonClicked(int index);
    void snapshot(const QString &text, const std::function<void()> &change);
    void restore(const QByteArray &state);
    QByteArray state() const;
    TAuAction *current();
    QStringList names(const QString &source) const;
    QStringList variableNames(const QString &letters) const;
    void fillPalette();
    void paletteChosen(const QString &item);
    void updateVariableList();
    bool scriptToList();
    bool listToScript();
    void showError(const QString &message, int line);

    TAuActions m_list;
    TAuActions &m_target;
    ActionEditContext m_context;
    bool m_changed = false;
    bool m_scriptChanged = false;
    bool m_showing = false;
    bool m_switching = false;
    QList<PanelRow> m_rows;

    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_tree = nullptr;
    QComboBox *m_command = nullptr;
    QLabel *m_rowLabels[6] = {};
    QComboBox *m_rowBoxes[6] = {};
    QPushButton *m_rowButtons[6] = {};
    int m_rowOf[6] = {-1, -1, -1, -1, -1, -1};
    QCheckBox *m_check = nullptr;
    int m_checkRow = -1;
    TCodeEditor *m_editor = nullptr;
    QComboBox *m_categories = nullptr;
    QListWidget *m_items = nullptr;
    QListWidget *m_argumentTitles = nullptr;
    QListWidget *m_variableList = nullptr;
    QPushButton *m_localsButton = nullptr;
    QWidget *m_buttonColumn = nullptr;
    QWidget *m_palette = nullptr;
    QUndoStack *m_undo = nullptr;
    QList<TCommandType> m_offered;
};

} // namespace pw
