#pragma once

#include "designer/designsurface.h"
#include "designer/gridrows.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QUndoCommand>

class QUndoGroup;
class QUndoStack;

namespace pw {

class TMainForm;
class TPropertyGrid;

// The rows of the current selection as a two-column table ("Name", "Value").
class PropertyGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PropertyGridModel(TPropertyGrid &grid) : m_grid(grid) {}

    void reset(QList<GridRow> rows, const GridTarget &target, bool web);
    void refreshTexts();
    const QList<GridRow> &rows() const { return m_rows; }
    const GridTarget &target() const { return m_target; }
    GridTarget &target() { return m_target; }
    bool webProject() const { return m_web; }
    // Read-only and drawn "Disabled".
    bool isDisabled(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    TPropertyGrid &m_grid;
    QList<GridRow> m_rows;
    QStringList m_texts;
    GridTarget m_target;
    bool m_web = false;
};

// Draws the rows (section icons, swatches, fonts in their face, "Disabled")
// and gives each row kind its editor.
class PropertyGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PropertyGridDelegate(TPropertyGrid &grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    TPropertyGrid &m_grid;
};

// The property grid of the main window: shows and edits the project, the
// loaded page or one object, each change one undoable command.
class TPropertyGrid : public QTreeView
{
    Q_OBJECT

public:
    explicit TPropertyGrid(TMainForm &main, QWidget *parent = nullptr);
    ~TPropertyGrid() override;

    // Rebuilds the rows for the tree's current node.
    void ShowProperties();
    // Re-reads every cell (after an undo or a change elsewhere).
    void refreshValues();
    // Commits the open editor; false when its value was refused.
    bool commitPending();
    bool showing() const { return m_showing; }

    // The history of project rows (pages and objects use their page's).
    QUndoStack *projectHistory() const { return m_projectHistory; }

    PropertyGridModel &model() { return m_model; }
    int rowNamed(const QString &name) const;
    QString cellText(const QString &name) const;
    // Applies a value as the row's editor would: typed text, a word, a number
    // as text; validation, messages and commands included. fromTyping: a
    // keystroke of a text cell (merged with the ones before).
    bool applyValue(int row, const QVariant &value, bool fromTyping = false);
    // The ellipsis of a dialog row.
    bool openDialog(int row);
    // The page's menu bar ("@menubar") or status panels ("@statuspanels")
    // editor, as the surface opens it: one undoable command when it changed.
    bool editPageList(const QString &binding);
    // Sets (or with an empty one, clears) the picture of a picture row.
    bool applyPicture(int row, const TPicture &picture);
    // The names a dynamic row offers; a message and an empty list when the
    // names cannot be had.
    QStringList dynamicNames(int row);

    // Used by the undo commands.
    TMainForm &mainForm() const { return m_main; }
    void applyEffects(const GridRow &row, GridTarget &target);
    bool targetFor(int kind, const ObjectPath &path, GridTarget &out) const;

    // A new editor starts a new run of keystrokes (they merge into one command).
    void setEditorOpen(QWidget *editor)
    {
        m_editor = editor;
        ++m_editSession;
    }
    int editSession() const { return m_editSession; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    bool validateAndApply(int row, const QVariant &value, bool fromTyping);
    bool checkName(const GridRow &row, const QString &name);
    QRect objectRect() const;
    void refuse();
    void push(const GridRow &row, const QVariant &before, const QVariant &after,
              const QRect &rectBefore, bool merge);
    bool connectionKnown(const QString &name) const;
    // The data set a report's column chooser reads; empty (after a message)
    // when it is not on the page.
    QString dynamicNamesSource(const GridRow &row);

    TMainForm &m_main;
    PropertyGridModel m_model;
    PropertyGridDelegate m_delegate;
    QUndoStack *m_projectHistory = nullptr;
    QPointer<QUndoGroup> m_group;
    QPointer<QUndoStack> m_pageHistory; // active before the project was selected
    QPointer<QWidget> m_editor;
    bool m_showing = false;
    int m_editSession = 0;
    bool m_committing = false;
    bool m_failed = false;
    QString m_typed; // the letters of the row search
    int m_kind = 0;  // 0 project, 1 page, 2 object
    ObjectPath m_path;
};

// One grid change: the row's value before and after, found again by the
// selection kind and the object's path when undone or redone.
class PropertyCommand : public QUndoCommand
{
public:
    PropertyCommand(TPropertyGrid &grid, int kind, ObjectPath path, GridRow row, QVariant before,
                    QVariant after, QRect rectBefore, QRect rectAfter, bool mergeable);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeable ? 0x6772 : -1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    void set(const QVariant &value, const QRect &rect);

    TPropertyGrid &m_grid;
    int m_kind;
    ObjectPath m_path;
    GridRow m_row;
    QVariant m_before;
    QVariant m_after;
    QRect m_rectBefore;
    QRect m_rectAfter;
    bool m_mergeable;
    int m_session;
    bool m_applied = true;
};

} // namespace pw
