/*
 * Edits the items of a list view or tree view object on a private copy, through a modal dialog.
 * The constructor copies the object's props through their stored form into a private record, shows
 * that record in a design-mode view, and builds the item property panel beside it. Field edits
 * reach the record behind the view's current item through edit(), which does nothing while
 * ListClick is filling the fields. run() shows the dialog; only after OK with changes does
 * writeBack move the edited props into the object. A tree node's associated list view rows are
 * edited in a nested instance of this dialog over a temporary list view object, and they replace
 * the node's rows only when every row copies back.
 */
#include "editors/viewitemsform.h"

#include "common/graphics.h"
#include "editors/imageeditorform.h"
#include "objects/props/listprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/subrecords.h"
#include "objects/widgets/imagelist.h"
#include "objects/widgets/listwidgets.h"
#include "objects/widgets/picture.h"
#include "platform/messagebox.h"
#include "storage/streams.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace pw {

namespace {

// Sub items are stored joined by CR LF, while the text box shows them one per line with plain line
// feeds; the two are converted where the box is read and where it is filled.
const QString kCrLf = QStringLiteral("\r\n");

// Shows a refusal or a notice; it is used when a linked row cannot be deleted and when a tree view
// has no associated list view.
void inform(const QString &text, const QString &caption)
{
    platform::ShowMessage(text, caption, platform::MessageIcon::Information);
}

// A copy of props through their stored form; null when it does not read.
std::unique_ptr<TObjectProps> copyProps(TObjectType type, const TObjectProps &props)
{
    // The props are saved to bytes and read back into a newly created object of the same type, so
    // the copy shares nothing with the object being edited.
    QByteArray bytes;
    {
        OutStream out(&bytes);
        if (!ObjectCodec().save(out, props))
            return nullptr;
        // The bytes are read only after this flush, so anything the stream still buffered is
        // included.
        out.flush();
    }
    // A failed create or a failed load gives null; the constructor then starts from empty props of
    // the type.
    auto copy = ObjectCodec().create(type);
    InStream in(bytes);
    if (!copy || !ObjectCodec().load(in, *copy))
        return nullptr;
    return copy;
}

// The same save-and-read round trip for a single row; CopyListItems discards the destination when
// this returns false.
bool copyItem(const TListViewItem &from, TListViewItem &to)
{
    QByteArray bytes;
    OutStream out(&bytes);
    if (!WriteListItem(out, from))
        return false;
    out.flush();
    InStream in(bytes);
    return ReadListItem(in, to);
}

// "ListItem" or "TreeNode" with the smallest number from 1 no name in the
// list uses (exact comparison).
template <class List, class Name>
QString freeName(const QString &stem, const List &list, Name nameOf)
{
    // Counts up from 1 and returns the first unused name. For example, with ListItem1 and
    // ListItem3 taken, ListItem2 comes back. The loop ends because the list is finite.
    for (int i = 1;; ++i) {
        const QString name = stem + QString::number(i);
        bool used = false;
        for (const auto &entry : list)
            if (nameOf(entry) == name) {
                used = true;
                break;
            }
        if (!used)
            return name;
    }
}

// A bare row holding only a caption, used for the rows an associated list view shows for a tree
// node.
std::unique_ptr<TListViewItem> rowFor(const QString &caption)
{
    auto row = std::make_unique<TListViewItem>();
    row->Caption = caption;
    return row;
}

// The node whose data the record is.
TTreeNode *nodeOf(OwnedList<TTreeNode> &nodes, const TListViewItem *data)
{
    // Depth-first search over every level, comparing addresses rather than names. Null data, from
    // no selection or a forced root add, gives null, which addTreeNode reads as the top level.
    if (!data)
        return nullptr;
    for (TTreeNode &n : nodes) {
        if (&n.Data == data)
            return &n;
        if (TTreeNode *found = nodeOf(n.Nodes, data))
            return found;
    }
    return nullptr;
}

// Decodes each stored bitmap in stored order, using the image list's own transparent color.
QList<QPixmap> imagesOf(const TAuImageListProps &p)
{
    QList<QPixmap> images;
    for (const QByteArray &bmp : p.Images)
        images << DecodeListImage(bmp, ToQColor(p.TransparentColor));
    return images;
}

} // namespace

// The copies are collected apart and assigned only after every row has copied, so on failure `to`
// keeps what it had. An empty source makes `to` empty.
bool CopyListItems(const OwnedList<TListViewItem> &from, OwnedList<TListViewItem> &to)
{
    OwnedList<TListViewItem> copies;
    for (const TListViewItem &item : from) {
        auto copy = std::make_unique<TListViewItem>();
        if (!copyItem(item, *copy))
            return false;
        copies.append(std::move(copy));
    }
    to = std::move(copies);
    return true;
}

TViewItemsForm::TViewItemsForm(TAuObject &object, const ViewItemsOptions &options, QWidget *parent)
    : QDialog(parent), m_object(object), m_options(options), m_record(std::make_unique<TAuObject>())
{
    const bool tree = object.ObjectType == otTreeView;
    setObjectName(QStringLiteral("ViewItemsForm"));
    setWindowTitle(tree ? QStringLiteral("TreeView Item Editor")
                        : QStringLiteral("ListView Item Editor"));
    // The private record takes the object's type and name. If the object has no props, or they do
    // not copy, it starts from empty props of that type instead.
    m_record->ObjectType = object.ObjectType;
    m_record->ObjectName = object.ObjectName;
    if (object.Properties)
        m_record->Properties = copyProps(object.ObjectType, *object.Properties);
    if (!m_record->Properties)
        m_record->Properties = ObjectCodec().create(object.ObjectType);

    QTreeWidget *view = nullptr;
    if (tree) {
        m_tree = new TAuTreeView(this);
        view = m_tree;
    } else {
        m_list = new TAuListView(this);
        view = m_list;
    }
    // The control is bound to the private record in design mode, so the view shows and changes
    // copies, never the object's own records.
    TAuControl *control = ControlOf(view);
    control->AuObject = m_record.get();
    control->setDesignMode(true);
    view->setMinimumSize(260, 300);

    // The view's icons come from an image list of the page when it names one.
    QString imageList;
    if (auto *p = dynamic_cast<TAuTreeViewProps *>(m_record->Properties.get()))
        imageList = p->ImageListName;
    else if (auto *p = dynamic_cast<TAuListViewProps *>(m_record->Properties.get()))
        imageList = p->ImageListName;
    // An image list is used only when a page root was given, a name is set, and the named object
    // really is an image list. Then m_isImageList turns off the per-item icon picker and turns on
    // ImageIndex.
    TAuObject *images = options.pageRoot && !imageList.isEmpty()
                            ? options.pageRoot->findDescendant(imageList, options.naming)
                            : nullptr;
    if (images && images->ObjectType == otImageList)
        if (auto *p = dynamic_cast<TAuImageListProps *>(images->Properties.get())) {
            m_isImageList = true;
            if (m_tree)
                m_tree->setImageList(imagesOf(*p));
            else
                m_list->setImageList(imagesOf(*p));
        }

    if (m_list) {
        // The stream does not carry the rows' links to tree nodes.
        auto *own = dynamic_cast<TAuListViewProps *>(object.Properties.get());
        auto *mine = dynamic_cast<TAuListViewProps *>(m_record->Properties.get());
        // Links are copied by position, up to the shorter list. For example, with 3 copied rows
        // and 5 original rows, rows 0 to 2 get their links.
        if (own && mine)
            for (std::size_t i = 0; i < mine->Items.size() && i < own->Items.size(); ++i)
                mine->Items[i].TreeNode = own->Items[i].TreeNode;
    }
    // Props are applied only after the links are in place, so the view is built from rows that
    // already know their tree nodes.
    control->applyProps();
    if (m_isImageList) {
        if (m_tree)
            m_tree->UpdateItemImageIndexes();
        else
            m_list->UpdateItemImageIndexes();
    }

    m_group = new QGroupBox(QStringLiteral("Item Properties"), this);
    m_name = new QLineEdit(m_group);
    m_caption = new QLineEdit(m_group);
    m_imageIndex = new QSpinBox(m_group);
    // The lower bound is -1 so the box can show "no image"; the panel shows -1 when no item is
    // current.
    m_imageIndex->setRange(-1, 9999);
    m_iconLabel = new QLabel(QStringLiteral("Icon:"), m_group);
    m_icon = new QLabel(m_group);
    m_icon->setFixedSize(40, 40);
    m_icon->setFrameShape(QFrame::Box);
    // With this event filter, a click on the icon preview acts like the Select button, as handled
    // in eventFilter.
    m_icon->installEventFilter(this);
    m_selectIcon = new QPushButton(QStringLiteral("&Select..."), m_group);
    m_defaultIcon = new QPushButton(QStringLiteral("Default Icon"), m_group);
    m_note =
        new QLabel(QStringLiteral("Please do not select too large image for the icon"), m_group);
    m_note->setWordWrap(true);
    m_onSelect = new QLabel(QStringLiteral("[None]"), m_group);
    m_onSelect->setFrameShape(QFrame::Panel);
    m_onSelect->setFrameShadow(QFrame::Sunken);
    m_onSelect->installEventFilter(this);
    m_onSelectButton = new QPushButton(QStringLiteral("..."), m_group);
    m_onSelectButton->setFixedWidth(28);
    m_subItemsLabel =
        new QLabel(QStringLiteral("Sub Items for Report (one line for one item):"), m_group);
    m_subItems = new QPlainTextEdit(m_group);
    m_subItems->setTabChangesFocus(true);
    m_subItemsLabel->setBuddy(m_subItems);

    auto *grid = new QGridLayout(m_group);
    auto label = [&](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, m_group);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("&Name:"), m_name), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Ca&ption:"), m_caption), 1, 0);
    grid->addWidget(m_caption, 1, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("&ImageIndex:"), m_imageIndex), 2, 0);
    grid->addWidget(m_imageIndex, 2, 1);
    grid->addWidget(m_iconLabel, 3, 0);
    grid->addWidget(m_icon, 3, 1);
    auto *iconButtons = new QVBoxLayout;
    iconButtons->addWidget(m_selectIcon);
    iconButtons->addWidget(m_defaultIcon);
    grid->addLayout(iconButtons, 3, 2);
    grid->addWidget(m_note, 4, 0, 1, 3);
    grid->addWidget(label(QStringLiteral("OnSelect:"), m_onSelectButton), 5, 0);
    grid->addWidget(m_onSelect, 5, 1);
    grid->addWidget(m_onSelectButton, 5, 2);
    grid->addWidget(m_subItemsLabel, 6, 0, 1, 3);
    grid->addWidget(m_subItems, 7, 0, 1, 3);

    m_addItem = new QPushButton(QStringLiteral("&Add Item"), this);
    m_addRoot = new QPushButton(QStringLiteral("Add Root Item"), this);
    m_delete = new QPushButton(QStringLiteral("&Delete Item"), this);
    m_clear = new QPushButton(QStringLiteral("C&lear"), this);
    m_associated = new QPushButton(
        QStringLiteral("Edit Items display in associated ListView Object..."), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_ok->setDefault(true);
    // Add Root Item and the associated list view button only make sense for a tree; the sub items
    // box only for a list.
    m_addRoot->setVisible(tree);
    m_associated->setVisible(tree);
    m_subItemsLabel->setVisible(!tree);
    m_subItems->setVisible(!tree);

    auto *commands = new QHBoxLayout;
    for (QPushButton *b : {m_addItem, m_addRoot, m_delete, m_clear})
        commands->addWidget(b);
    commands->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(view, 1);
    top->addWidget(m_group);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_associated);
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    connect(m_addItem, &QPushButton::clicked, this, &TViewItemsForm::AddItemClick);
    connect(m_addRoot, &QPushButton::clicked, this, &TViewItemsForm::AddRootItemClick);
    connect(m_delete, &QPushButton::clicked, this, &TViewItemsForm::DeleteItemClick);
    connect(m_clear, &QPushButton::clicked, this, &TViewItemsForm::ClearClick);
    connect(m_selectIcon, &QPushButton::clicked, this, &TViewItemsForm::SelectIconClick);
    connect(m_defaultIcon, &QPushButton::clicked, this, &TViewItemsForm::DefaultIconClick);
    connect(m_onSelectButton, &QPushButton::clicked, this, &TViewItemsForm::OnSelectActionsClick);
    connect(m_associated, &QPushButton::clicked, this, &TViewItemsForm::AssociatedListViewClick);
    connect(m_ok, &QPushButton::clicked, this, &TViewItemsForm::OkClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each change of the current item refills the panel from the new record.
    connect(this->view(), &QTreeWidget::currentItemChanged, this, [this] { ListClick(); });
    // Column 0 is updated directly, so the caption shows at once without a rebuild.
    connect(m_caption, &QLineEdit::textEdited, this, [this](const QString &text) {
        edit([&](TListViewItem &r) {
            r.Caption = text;
            this->view()->currentItem()->setText(0, text);
        });
    });
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString &text) { edit([&](TListViewItem &r) { r.Name = text; }); });
    // valueChanged also fires when ListClick calls setValue; edit() ignores it then, so merely
    // showing an item does not count as a change.
    connect(m_imageIndex, &QSpinBox::valueChanged, this, [this](int value) {
        edit([&](TListViewItem &r) {
            r.ImageIndex = value;
            if (m_tree)
                m_tree->UpdateItemImageIndexes();
            else
                m_list->UpdateItemImageIndexes();
        });
    });
    // textChanged also fires on setPlainText in ListClick and is ignored there for the same
    // reason. Column c shows line c-1. For example, 2 lines in a view with 4 columns fill columns
    // 1 and 2 and blank column 3.
    connect(m_subItems, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_list)
            return;
        edit([&](TListViewItem &r) {
            const QStringList lines = m_subItems->toPlainText().split(QLatin1Char('\n'));
            r.SubItems = lines.join(kCrLf);
            QTreeWidgetItem *row = m_list->currentItem();
            for (int c = 1; c < m_list->columnCount(); ++c)
                row->setText(c, c - 1 < lines.size() ? lines[c - 1] : QString());
        });
    });

    resize(720, 480);
    // Sets the panel's initial enabled state; it is disabled until an item is current.
    ListClick();
}

TViewItemsForm::~TViewItemsForm()
{
    // The private view goes before the record it shows.
    delete view();
}

QTreeWidget *TViewItemsForm::view() const
{
    // The constructor sets exactly one of m_tree and m_list, and that one is the view.
    return m_tree ? static_cast<QTreeWidget *>(m_tree) : static_cast<QTreeWidget *>(m_list);
}

TListViewItem *TViewItemsForm::currentRecord() const
{
    QTreeWidgetItem *item = view()->currentItem();
    return m_tree ? m_tree->itemRecord(item) : m_list->itemRecord(item);
}

// Walks every item depth-first and matches by record address. It expands the item's ancestors so
// the item can be seen. It returns false when no item shows the record, for example after that
// item was deleted.
bool TViewItemsForm::selectRecord(const TListViewItem *record)
{
    for (QTreeWidgetItemIterator it(view()); *it; ++it) {
        const TListViewItem *r = m_tree ? m_tree->itemRecord(*it) : m_list->itemRecord(*it);
        if (r == record) {
            for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                p->setExpanded(true);
            view()->setCurrentItem(*it);
            view()->scrollToItem(*it);
            return true;
        }
    }
    return false;
}

// Skipped while ListClick fills the fields, so programmatic updates are not marked as changes. It
// also does nothing when no item is current.
template <class F> void TViewItemsForm::edit(F &&apply)
{
    if (m_showing)
        return;
    if (TListViewItem *r = currentRecord()) {
        apply(*r);
        m_changed = true;
    }
}

// The icon is scaled to the label size times the device pixel ratio so it stays sharp on
// high-density screens. The aspect ratio is ignored, so an 80×40 image is squeezed to fill 40×40.
// An empty or unreadable icon clears the label.
void TViewItemsForm::showIcon(const TListViewItem *record)
{
    QPixmap pixmap;
    if (record && !record->Icon.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        const QImage image = DecodePicture(record->Icon);
        if (!image.isNull()) {
            pixmap =
                QPixmap::fromImage(image.scaled((QSizeF(m_icon->size()) * ratio).toSize(),
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            pixmap.setDevicePixelRatio(ratio);
        }
    }
    m_icon->setPixmap(pixmap);
}

void TViewItemsForm::ListClick()
{
    m_showing = true;
    TListViewItem *r = currentRecord();
    m_clear->setEnabled(view()->topLevelItemCount() > 0);
    // A list row linked to a tree node is locked: its name, caption, image index and OnSelect
    // cannot be edited, and it cannot be deleted. Its icon can still be changed or reset.
    const bool linked = r && m_list && r->TreeNode;
    const bool any = r && !linked;
    for (QWidget *w : std::initializer_list<QWidget *>{m_name, m_caption, m_imageIndex, m_onSelect,
                                                       m_onSelectButton, m_delete})
        w->setEnabled(any);
    m_group->setEnabled(r);
    const bool icons = r && !m_isImageList;
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_iconLabel, m_icon, m_selectIcon, m_defaultIcon, m_note})
        w->setEnabled(icons);
    // ImageIndex is editable only when an image list supplies the icons and the row is not linked.
    if (m_isImageList)
        m_imageIndex->setEnabled(any);
    else
        m_imageIndex->setEnabled(false);
    m_defaultIcon->setVisible(linked);
    m_subItems->setEnabled(r && m_list);
    m_name->setText(r ? r->Name : QString());
    m_caption->setText(r ? r->Caption : QString());
    m_imageIndex->setValue(r ? r->ImageIndex : -1);
    m_onSelect->setText(r && !r->ObjectItemActions.OnSelectActions.Actions.isEmpty()
                            ? QStringLiteral("[Actions]")
                            : QStringLiteral("[None]"));
    m_subItems->setPlainText(r ? QString(r->SubItems).replace(kCrLf, QStringLiteral("\n"))
                               : QString());
    showIcon(r);
    m_showing = false;
}

void TViewItemsForm::rebuild()
{
    // The current record is remembered by address across the rebuild and reselected. Reselecting
    // fires currentItemChanged, which refreshes the panel. When there is nothing to reselect, the
    // panel is refreshed directly.
    TListViewItem *current = currentRecord();
    if (m_tree) {
        m_tree->Rebuild(false);
        if (m_isImageList)
            m_tree->UpdateItemImageIndexes();
    } else {
        m_list->Rebuild();
        if (m_isImageList)
            m_list->UpdateItemImageIndexes();
    }
    if (!current || !selectRecord(current))
        ListClick();
}

void TViewItemsForm::addTreeNode(bool asRoot)
{
    auto *p = dynamic_cast<TAuTreeViewProps *>(m_record->Properties.get());
    if (!p)
        return;
    // A forced root add, or no selection, puts the node at the top level. Names only need to be
    // unique among siblings, so two parents can each have a TreeNode1.
    QTreeWidgetItem *selected = asRoot ? nullptr : m_tree->currentItem();
    TTreeNode *parent = nodeOf(p->Nodes, m_tree->itemRecord(selected));
    OwnedList<TTreeNode> &siblings = parent ? parent->Nodes : p->Nodes;
    auto node = std::make_unique<TTreeNode>();
    node->Data.Name = freeName(QStringLiteral("TreeNode"), siblings,
                               [](const TTreeNode &n) { return n.Data.Name; });
    node->Data.Caption = node->Data.Name;
    if (parent) {
        // The rows an associated list view shows for the parent follow its
        // children.
        OwnedList<TListViewItem> &rows = parent->Data.ListViewItems;
        // A parent whose rows were never set first gets one row per existing child, so rows stay
        // one per child at the same position. For example, a parent with 2 children and no rows
        // ends with 3 rows. The new node is not yet among its children here.
        if (rows.isEmpty())
            for (const TTreeNode &child : parent->Nodes)
                rows.append(rowFor(child.Data.Caption));
        rows.append(rowFor(node->Data.Caption));
    }
    // The node is held on the heap, so this address stays valid after the move into the list and
    // can be used to select the new item.
    const TListViewItem *record = &node->Data;
    siblings.append(std::move(node));
    m_tree->Rebuild(false);
    if (m_isImageList)
        m_tree->UpdateItemImageIndexes();
    selectRecord(record);
    m_changed = true;
}

void TViewItemsForm::AddItemClick()
{
    if (m_tree) {
        addTreeNode(false);
        return;
    }
    auto *p = dynamic_cast<TAuListViewProps *>(m_record->Properties.get());
    if (!p)
        return;
    auto row = std::make_unique<TListViewItem>();
    // List item names must be unique across the whole list.
    row->Name = freeName(QStringLiteral("ListItem"), p->Items,
                         [](const TListViewItem &r) { return r.Name; });
    row->Caption = row->Name;
    const TListViewItem *record = row.get();
    p->Items.append(std::move(row));
    m_list->Rebuild();
    if (m_isImageList)
        m_list->UpdateItemImageIndexes();
    selectRecord(record);
    m_changed = true;
}

void TViewItemsForm::AddRootItemClick()
{
    if (m_tree)
        addTreeNode(true);
}

void TViewItemsForm::DeleteItemClick()
{
    QTreeWidgetItem *item = view()->currentItem();
    TListViewItem *r = currentRecord();
    if (!item || !r)
        return;
    if (m_list) {
        if (r->TreeNode) {
            inform(
                QStringLiteral("Can not delete the item that is associated with a TreeVeiw item."),
                QStringLiteral("Delete Item"));
            return;
        }
        m_list->DeleteItem(item);
    } else {
        QTreeWidgetItem *parentItem = item->parent();
        // The position is taken before the delete, so the same index can remove the parent's
        // matching associated row. Root items have no parent, and their position is -1.
        const int position = parentItem ? parentItem->indexOfChild(item) : -1;
        TListViewItem *parentData = m_tree->itemRecord(parentItem);
        m_tree->DeleteItem(item);
        // Only an entry that is there: a parent never linked has no rows.
        if (parentData && position >= 0 && position < int(parentData->ListViewItems.size()))
            parentData->ListViewItems.take(std::size_t(position));
    }
    m_changed = true;
    ListClick();
}

void TViewItemsForm::ClearClick()
{
    if (m_tree) {
        m_tree->ClearItems();
    } else {
        // Goes from the end so the indexes not yet visited stay valid as rows go. Rows linked to
        // tree nodes are kept.
        for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *row = m_list->topLevelItem(i);
            if (TListViewItem *r = m_list->itemRecord(row); r && !r->TreeNode)
                m_list->DeleteItem(row);
        }
    }
    m_changed = true;
    ListClick();
}

void TViewItemsForm::SelectIconClick()
{
    TListViewItem *r = currentRecord();
    if (!r || m_isImageList)
        return;
    // The editor works on a copy, and the record changes only when the editor reports success. A
    // caller-supplied editor replaces the built-in one.
    TPicture picture = r->Icon;
    const bool ok = m_options.editPicture ? m_options.editPicture(this, picture)
                                          : EditImage(this, picture, false);
    if (!ok)
        return;
    r->Icon = picture;
    m_changed = true;
    showIcon(r);
    // A rebuild is needed so the view shows the new icon.
    rebuild();
}

void TViewItemsForm::DefaultIconClick()
{
    TListViewItem *r = currentRecord();
    if (!r || !m_list)
        return;
    // An empty picture means the default icon. This applies only to list rows.
    r->Icon = TPicture();
    m_changed = true;
    rebuild();
}

void TViewItemsForm::OnSelectActionsClick()
{
    TListViewItem *r = currentRecord();
    // The callback edits the record's actions in place. Without a callback nothing happens, and
    // the change counts only when the callback returns true.
    if (!r || !m_options.editActions ||
        !m_options.editActions(this, r->ObjectItemActions.OnSelectActions))
        return;
    m_changed = true;
    ListClick();
}

void TViewItemsForm::AssociatedListViewClick()
{
    QTreeWidgetItem *node = m_tree ? m_tree->currentItem() : nullptr;
    TListViewItem *data = m_tree ? m_tree->itemRecord(node) : nullptr;
    auto *p = dynamic_cast<TAuTreeViewProps *>(m_record->Properties.get());
    if (!data || !p)
        return;
    // The real associated list view gives only the icon size. When it is missing, a notice is
    // shown and editing still goes on with the default sizes.
    TAuObject *target =
        m_options.pageRoot && !p->AssociatedListView.isEmpty()
            ? m_options.pageRoot->findDescendant(p->AssociatedListView, m_options.naming)
            : nullptr;
    auto *targetProps = target && target->ObjectType == otListView
                            ? dynamic_cast<TAuListViewProps *>(target->Properties.get())
                            : nullptr;
    auto temporary = std::make_unique<TAuObject>();
    temporary->ObjectType = otListView;
    auto props = std::make_unique<TAuListViewProps>();
    if (!targetProps)
        inform(QStringLiteral("The TreeView has no Associated ListView, you can set the "
                              "AssociatedListView property of the TreeView."),
               QStringLiteral("Associated ListView"));
    else {
        props->IconWidth = targetProps->IconWidth;
        props->IconHeight = targetProps->IconHeight;
    }
    TAuListViewProps *rows = props.get();
    temporary->Properties = std::move(props);
    // The node's rows, each linked to the child at its position.
    rows->Items = TAuTreeView::listViewRows(node);
    // The options are copied so the page root, naming and callbacks carry over to the nested
    // dialog. It opens 40 pixels right of and below this one.
    ViewItemsOptions options = m_options;
    options.left = x() + 40;
    options.top = y() + 40;
    TViewItemsForm child(*temporary, options, this);
    // m_child points at the nested dialog only while it is running.
    m_child = &child;
    const bool wrote = child.run();
    m_child = nullptr;
    if (!wrote)
        return;
    // Copied first and put in place only when every row copied, so that a
    // failing copy leaves the node's rows as they were.
    // The editor put new props in place of the ones it was given.
    auto *edited = dynamic_cast<TAuListViewProps *>(temporary->Properties.get());
    OwnedList<TListViewItem> copies;
    if (!edited || !CopyListItems(edited->Items, copies))
        return;
    // The node's stored rows are kept without links to tree nodes, whatever the copy left in them.
    for (TListViewItem &row : copies)
        row.TreeNode = nullptr;
    data->ListViewItems = std::move(copies);
    m_changed = true;
}

void TViewItemsForm::OkClick()
{
    // Only OK sets this; Cancel or closing the window leaves it false, so run does not write back.
    m_ok_ = true;
    accept();
}

bool TViewItemsForm::run()
{
    // A coordinate of 0 counts as unset, so the dialog is moved only when both are non-zero.
    if (m_options.left && m_options.top)
        move(m_options.left, m_options.top);
    // The flags are reset for each run, so an earlier run's result cannot carry over.
    m_ok_ = false;
    m_changed = false;
    exec();
    // writeBack runs only after OK with changes. OK without changes returns false and leaves the
    // object as it was.
    return m_ok_ && m_changed && writeBack();
}

bool TViewItemsForm::writeBack()
{
    // The private props were read from the object's stored form and only
    // edited since: they take the object's place whole, after the private
    // view has let go of their records.
    auto fresh = ObjectCodec().create(m_object.ObjectType);
    // When no replacement props can be made, the object keeps its props and nothing is written.
    if (!fresh)
        return false;
    {
        // Signals are blocked so clearing the view does not call ListClick on records that are
        // about to move.
        const QSignalBlocker quiet(view());
        view()->clear();
    }
    // The object takes the edited props. The private record gets the new empty ones, so destroying
    // the form later does not touch what was handed over.
    m_object.Properties = std::exchange(m_record->Properties, std::move(fresh));
    return true;
}

bool TViewItemsForm::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse release on the enabled icon preview or OnSelect label acts as its button and the
    // event is consumed. Every other event goes the default way.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_icon && m_icon->isEnabled()) {
            SelectIconClick();
            return true;
        }
        if (watched == m_onSelect && m_onSelect->isEnabled()) {
            OnSelectActionsClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool DoEditViewItems(QWidget *parent, TAuObject &object, const ViewItemsOptions &options)
{
    // Other object types are rejected without showing anything.
    if (object.ObjectType != otListView && object.ObjectType != otTreeView)
        return false;
    TViewItemsForm form(object, options, parent);
    return form.run();
}

} // namespace pw
