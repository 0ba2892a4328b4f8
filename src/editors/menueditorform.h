#pragma once

#include "model/records.h"

#include <QDialog>
#include <QTreeWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace pw {

// What one edit of a menu needs from its caller.
struct MenuEditOptions
{
    TAppScriptType naming = apstScript;
    // "..." of "OnClick:": edits the item's click actions; true when changed.
    // Without it the button does nothing.
    std::function<bool(QWidget *, TAuActions &)> editActions;
    // "Select...": edits a copy of the item's picture; true when confirmed.
    // Without it the picture editor is opened.
    std::function<bool(QWidget *, TPicture &)> editPicture;
};

// Edits the menu on a copy; true when OK was pressed after a change, and only
// then is the menu rebuilt.
bool EditMenu(QWidget *parent, OwnedList<TMenuItemData> &menu, const MenuEditOptions &options);

// A picture as a menu item keeps it: a bitmap of the picture's size that
// starts fully transparent, so nothing of an earlier picture shows through.
// Empty for an empty or unreadable picture.
TPicture MenuItemBitmap(const TPicture &picture);

// The item tree: drags move an item in front of the item dropped on, or to
// the end of the top level below the last item.
class MenuItemTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit MenuItemTree(QWidget *parent = nullptr);
    // Moves item in front of target (target null: to the end of the top
    // level). False when nothing moves.
    bool moveItem(QTreeWidgetItem *item, QTreeWidgetItem *target);

signals:
    void moved(QTreeWidgetItem *item);

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

class TMenuEditorForm : public QDialog
{
    Q_OBJECT

public:
    explicit TMenuEditorForm(const MenuEditOptions &options, QWidget *parent = nullptr);
    ~TMenuEditorForm() override;

    // Builds the tree from the menu and runs modally; rebuilds the menu and
    // returns true only after OK with changes.
    bool DoMenuEdit(OwnedList<TMenuItemData> &menu);

    // "MenuItem" and the first number free among the siblings of a new child
    // of parentNode (top level for null), or in the whole tree with scripts.
    QString GetNewItemName(QTreeWidgetItem *parentNode) const;
    bool IsNewItemName_Script(const QString &name) const;

    void AddRootItemClick();
    void AddSubItemClick();
    void DeleteItemClick();
    void SelectImageClick();
    void OnClickActionsClick();
    void OkClick();
    // Ctrl+Up / Ctrl+Down: the item one place up or down among its siblings.
    void MoveSelected(int by);

    bool changed() const { return m_changed; }
    // The edited item of a node.
    TMenuItemData *itemOf(QTreeWidgetItem *node) const;
    TAuActions *actionsOf(QTreeWidgetItem *node) const;

    MenuItemTree *tree() const { return m_tree; }
    QGroupBox *propertiesGroup() const { return m_group; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *captionEdit() const { return m_caption; }
    QComboBox *shortCutBox() const { return m_shortCut; }
    QLabel *imagePreview() const { return m_image; }
    QCheckBox *enabledBox() const { return m_enabled; }
    QCheckBox *visibleBox() const { return m_visible; }
    QCheckBox *checkedBox() const { return m_checked; }
    QCheckBox *autoCheckBox() const { return m_autoCheck; }
    QCheckBox *defaultBox() const { return m_default; }
    QCheckBox *radioItemBox() const { return m_radioItem; }
    QSpinBox *groupIndexBox() const { return m_groupIndex; }
    QLabel *onClickPanel() const { return m_onClick; }
    QPushButton *addRootButton() const { return m_addRoot; }
    QPushButton *addSubButton() const { return m_addSub; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Node;
    void readMenu(const OwnedList<TMenuItemData> &menu);
    void writeMenu(OwnedList<TMenuItemData> &menu) const;
    Node *addNode(QTreeWidgetItem *parent);
    Node *current() const;
    void showSelection();
    void showImage(const Node *node);
    void setChanged() { m_changed = true; }
    template <class F> void edit(F &&apply);

    MenuEditOptions m_options;
    bool m_ok_ = false;
    bool m_changed = false;
    bool m_showing = false;
    MenuItemTree *m_tree;
    QGroupBox *m_group;
    QLineEdit *m_name;
    QLineEdit *m_caption;
    QComboBox *m_shortCut;
    QLabel *m_image;
    QPushButton *m_selectImage;
    QCheckBox *m_enabled;
    QCheckBox *m_visible;
    QCheckBox *m_checked;
    QCheckBox *m_autoCheck;
    QCheckBox *m_default;
    QCheckBox *m_radioItem;
    QSpinBox *m_groupIndex;
    QLabel *m_onClick;
    QPushButton *m_onClickButton;
    QPushButton *m_addRoot;
    QPushButton *m_addSub;
    QPushButton *m_delete;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace pw
