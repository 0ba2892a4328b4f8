#pragma once

#include "model/records.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace pw {

class TAuListView;
class TAuTreeView;

// What one edit of a view's items needs from its caller.
struct ViewItemsOptions
{
    // The page's objects: image lists and a tree's associated list view are
    // looked up there. May be null.
    TAuObject *pageRoot = nullptr;
    TAppScriptType naming = apstScript;
    // "..." of "OnSelect:" ("Actions (OnSelected)"); true when changed.
    std::function<bool(QWidget *, TAuActions &)> editActions;
    // "Select..." on an item's icon; the picture editor when not set.
    std::function<bool(QWidget *, TPicture &)> editPicture;
    // Where the dialog opens; centred when either is 0.
    int left = 0;
    int top = 0;
};

// "ListView Item Editor" / "TreeView Item Editor": the items of a list or
// tree view object, edited in a private view over a copy of its props.
class TViewItemsForm : public QDialog
{
    Q_OBJECT

public:
    TViewItemsForm(TAuObject &object, const ViewItemsOptions &options, QWidget *parent = nullptr);
    ~TViewItemsForm() override;

    // Runs modally; writes back and returns true after OK with changes.
    bool run();
    // The private props become the object's (once; the form shows nothing
    // afterwards). False, the object untouched, when that cannot be done.
    bool writeBack();

    bool isTree() const { return m_tree != nullptr; }
    bool IsImageList() const { return m_isImageList; }
    bool changed() const { return m_changed; }
    // The private view (one of the two is null).
    TAuTreeView *treeView() const { return m_tree; }
    TAuListView *listView() const { return m_list; }
    QTreeWidget *view() const;
    // The private copy of the object's props.
    TObjectProps &props() const { return *m_record->Properties; }
    TListViewItem *currentRecord() const;
    // Selects the item showing the record; false when none does.
    bool selectRecord(const TListViewItem *record);

    void AddItemClick();
    void AddRootItemClick();
    void DeleteItemClick();
    void ClearClick();
    void SelectIconClick();
    void DefaultIconClick();
    void OnSelectActionsClick();
    void AssociatedListViewClick();
    void OkClick();

    QGroupBox *propertiesGroup() const { return m_group; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *captionEdit() const { return m_caption; }
    QSpinBox *imageIndexBox() const { return m_imageIndex; }
    QLabel *iconPreview() const { return m_icon; }
    QPushButton *selectIconButton() const { return m_selectIcon; }
    QPushButton *defaultIconButton() const { return m_defaultIcon; }
    QLabel *onSelectPanel() const { return m_onSelect; }
    QPushButton *onSelectButton() const { return m_onSelectButton; }
    QPlainTextEdit *subItemsEdit() const { return m_subItems; }
    QPushButton *addItemButton() const { return m_addItem; }
    QPushButton *addRootButton() const { return m_addRoot; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *associatedButton() const { return m_associated; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // The editor a tree's "Edit Items display in associated ListView
    // Object..." opens, while it runs (tests drive it).
    TViewItemsForm *childEditor() const { return m_child; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ListClick();
    void rebuild();
    void addTreeNode(bool asRoot);
    void showIcon(const TListViewItem *record);
    template <class F> void edit(F &&apply);

    TAuObject &m_object;
    ViewItemsOptions m_options;
    std::unique_ptr<TAuObject> m_record;
    TAuTreeView *m_tree = nullptr;
    TAuListView *m_list = nullptr;
    TViewItemsForm *m_child = nullptr;
    bool m_isImageList = false;
    bool m_ok_ = false;
    bool m_changed = false;
    bool m_showing = false;
    QGroupBox *m_group;
    QLineEdit *m_name;
    QLineEdit *m_caption;
    QSpinBox *m_imageIndex;
    QLabel *m_iconLabel;
    QLabel *m_icon;
    QPushButton *m_selectIcon;
    QPushButton *m_defaultIcon;
    QLabel *m_note;
    QLabel *m_onSelect;
    QPushButton *m_onSelectButton;
    QLabel *m_subItemsLabel;
    QPlainTextEdit *m_subItems;
    QPushButton *m_addItem;
    QPushButton *m_addRoot;
    QPushButton *m_delete;
    QPushButton *m_clear;
    QPushButton *m_associated;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// The item editor for a list or tree view object; false at once for other
// types, else true when it wrote back.
bool DoEditViewItems(QWidget *parent, TAuObject &object, const ViewItemsOptions &options);

// Deep copies of item records through their stored form; false, with `to`
// untouched, when one does not copy.
bool CopyListItems(const OwnedList<TListViewItem> &from, OwnedList<TListViewItem> &to);

} // namespace pw
