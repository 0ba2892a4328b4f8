#pragma once

#include "editors/variablesform.h"
#include "model/records.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pw {

// Opens the action editor on one list, captioned as given; projectList for
// the project's own lists. Returns whether the list changed.
using ActionsEditorHook = std::function<bool(QWidget *parent, TAuActions &list,
                                             const QString &caption, bool projectList)>;

struct CustomMethodsOptions
{
    TAppScriptType syntax = apstScript;
    NameUsesLookup usesOf;         // by the name stored when the dialog opened
    ActionsEditorHook editActions; // empty: the action editor is not available
};

// The custom methods editor. It edits the group in place.
class TCustomMethodsForm : public QDialog
{
    Q_OBJECT

public:
    TCustomMethodsForm(bool isProject, TAuActionsGroup &methods,
                       const CustomMethodsOptions &options, QWidget *parent = nullptr);

    bool changed() const { return m_changed; }

    QTreeWidget *list() const { return m_list; }
    QLineEdit *nameEdit() const { return m_name; }
    QPushButton *actionsButton() const { return m_actions; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *upButton() const { return m_up; }
    QPushButton *downButton() const { return m_down; }
    QPushButton *closeButton() const { return m_close; }

    void AddClick();
    void DeleteClick();
    void ClearClick();
    void MoveClick(int by);
    void ActionsClick();
    // Closes after the name checks; false when the user keeps the dialog open.
    bool CloseClick();

    void reject() override;

private:
    TAuActions *methodOf(QTreeWidgetItem *item) const;
    QTreeWidgetItem *appendItem(TAuActions &method);
    void refreshItem(QTreeWidgetItem *item);
    void loadEditors();
    bool nameTaken(const QString &name, const TAuActions *except) const;
    void NameEdited(const QString &text);
    bool NameValidate();
    // The group follows the list's order after a move or a drop.
    void syncOrder();
    QList<QPair<QString, QList<NameUse>>> usesOfStored(const QList<TAuActions *> &methods) const;

    bool m_project;
    TAuActionsGroup &m_methods;
    CustomMethodsOptions m_options;
    QHash<const TAuActions *, QString> m_stored; // names when the dialog opened
    bool m_changed = false;
    bool m_loading = false;
    bool m_validating = false;
    bool m_closing = false;
    QTreeWidgetItem *m_nameItem = nullptr;

    QTreeWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_actions = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_close = nullptr;
};

// Edits the group in place; returns whether anything changed, even when the
// dialog was left with "&Close".
bool EditCustomMethods(QWidget *parent, bool isProject, TAuActionsGroup &group,
                       const CustomMethodsOptions &options);

// Custom events have fixed names: their rows open the action editor on the
// event's list in the group directly. Returns whether it changed.
bool EditCustomEvent(QWidget *parent, TAuActionsGroup &events, const QString &name,
                     bool projectList, const ActionsEditorHook &editActions);

} // namespace pw
