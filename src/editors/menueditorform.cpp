/*
 * Edits a menu as a tree in which each row is a Node holding one item's fields, its name and its
 * actions. readMenu copies the menu into Nodes, and the property fields then edit the current Node
 * through edit(). While showSelection fills the fields, m_showing is set so that the signals this
 * raises do not write back. Moves go through MenuItemTree::moveItem, whether they come from a
 * drag, Ctrl+Up/Down or a drop, and its moved signal marks the form changed. DoMenuEdit runs the
 * dialog modally and rebuilds the menu from the tree only after OK with changes.
 */
#include "editors/menueditorform.h"

#include "common/shortcuts.h"
#include "editors/imageeditorform.h"
#include "objects/widgets/picture.h"
#include "platform/messagebox.h"
#include "storage/records.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pw {

namespace {

QString nodeText(const QString &caption, const QString &name)
{
    // Caption "&File" and name "MenuItem1" give "&File [MenuItem1]".
    return caption + QStringLiteral(" [") + name + QLatin1Char(']');
}

bool isInside(const QTreeWidgetItem *item, const QTreeWidgetItem *ancestor)
{
    // An item counts as inside itself; a null item is inside nothing.
    for (; item; item = item->parent())
        if (item == ancestor)
            return true;
    return false;
}

} // namespace

TPicture MenuItemBitmap(const TPicture &picture)
{
    const QImage source = DecodePicture(picture);
    if (source.isNull())
        return {};
    // The source is drawn onto a fully transparent canvas of its own size, so areas the source
    // leaves transparent stay transparent.
    QImage bitmap(source.size(), QImage::Format_ARGB32);
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, source);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG keeps the alpha channel wherever the picture is read again.
    if (!bitmap.save(&buffer, "PNG"))
        return {};
    // Failure to decode or to encode gives an empty picture.
    return {QStringLiteral("TPngImage"), bytes};
}

// --- Tree ---------------------------------------------------------------------

MenuItemTree::MenuItemTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool MenuItemTree::moveItem(QTreeWidgetItem *item, QTreeWidgetItem *target)
{
    // An item cannot be moved onto itself or into its own subtree, because detaching it would cut
    // the target out of the tree.
    if (!item || item == target || isInside(target, item))
        return false;
    QTreeWidgetItem *from = item->parent();
    const bool wasExpanded = item->isExpanded();
    // The item is taken out before the target's index is read, so the index reflects the list
    // without the item.
    if (from)
        from->takeChild(from->indexOfChild(item));
    else
        takeTopLevelItem(indexOfTopLevelItem(item));
    // A null target appends the item to the end of the top level. Otherwise the item becomes the
    // target's sibling and goes in front of it.
    if (!target) {
        addTopLevelItem(item);
    } else if (QTreeWidgetItem *to = target->parent()) {
        to->insertChild(to->indexOfChild(target), item);
    } else {
        insertTopLevelItem(indexOfTopLevelItem(target), item);
    }
    // The expanded state read before removal is set again on the item after it is inserted.
    item->setExpanded(wasExpanded);
    setCurrentItem(item);
    // The form listens for this signal to mark a change and refresh its fields.
    emit moved(item);
    return true;
}

void MenuItemTree::dragMoveEvent(QDragMoveEvent *event)
{
    // Every drag is accepted while it hovers; the drop decides.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void MenuItemTree::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem *target = itemAt(at);
    QTreeWidgetItem *item = currentItem();
    // Accepting with IgnoreAction stops QTreeWidget's own internal-move handling, so moveItem
    // alone decides where the item goes.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (target) {
        moveItem(item, target);
        return;
    }
    // Below the last item: to the end of the top level.
    QTreeWidgetItem *last = topLevelItemCount() ? topLevelItem(topLevelItemCount() - 1) : nullptr;
    // The last visible row is found by descending through the last children of expanded items.
    while (last && last->isExpanded() && last->childCount())
        last = last->child(last->childCount() - 1);
    // Only a drop below that row moves the item to the end; a drop into empty space elsewhere does
    // nothing.
    if (last && at.y() > visualItemRect(last).bottom())
        moveItem(item, nullptr);
}

// --- Form ---------------------------------------------------------------------

class TMenuEditorForm::Node : public QTreeWidgetItem
{
public:
    // Caption is kept with its "&" characters; the name and actions are kept in their own fields
    // and are packed into Hint only by writeMenu.
    TMenuItemData data; // Items and Hint unused
    QString name;
    TAuActions actions;

    void renew() { setText(0, nodeText(data.Caption, name)); }
};

TMenuEditorForm::TMenuEditorForm(const MenuEditOptions &options, QWidget *parent)
    : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("MenuEditorForm"));
    setWindowTitle(QStringLiteral("Menu Editor"));
    m_tree = new MenuItemTree(this);
    // The tree is filtered for Delete and Ctrl+Up/Down; the image and OnClick labels are filtered
    // so that a click on them acts like their buttons.
    m_tree->installEventFilter(this);
    m_addRoot = new QPushButton(QStringLiteral("Add Root Item"), this);
    m_addSub = new QPushButton(QStringLiteral("Add Sub Item"), this);
    m_delete = new QPushButton(QStringLiteral("Delete Item"), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_ok->setDefault(true);

    m_group = new QGroupBox(QStringLiteral("Menu Item Properties"), this);
    m_name = new QLineEdit(m_group);
    m_caption = new QLineEdit(m_group);
    m_shortCut = new QComboBox(m_group);
    m_shortCut->setEditable(true);
    // NoInsert keeps typed shortcut texts out of the drop-down. The blank first entry stands for
    // no shortcut.
    m_shortCut->setInsertPolicy(QComboBox::NoInsert);
    m_shortCut->setMaxVisibleItems(16);
    m_shortCut->addItem(QString());
    m_shortCut->addItems(StandardShortCutTexts());
    m_image = new QLabel(m_group);
    m_image->setFixedSize(45, 40);
    m_image->setFrameShape(QFrame::Box);
    m_image->installEventFilter(this);
    m_selectImage = new QPushButton(QStringLiteral("Select..."), m_group);
    m_enabled = new QCheckBox(QStringLiteral("Enabled"), m_group);
    m_visible = new QCheckBox(QStringLiteral("Visible"), m_group);
    m_checked = new QCheckBox(QStringLiteral("Checked"), m_group);
    m_autoCheck = new QCheckBox(QStringLiteral("AutoCheck"), m_group);
    m_default = new QCheckBox(QStringLiteral("Default"), m_group);
    m_radioItem = new QCheckBox(QStringLiteral("RadioItem"), m_group);
    m_groupIndex = new QSpinBox(m_group);
    // The range matches the quint8 that GroupIndex is stored in, so the cast in the valueChanged
    // handler below cannot wrap.
    m_groupIndex->setRange(0, 255);
    m_onClick = new QLabel(QStringLiteral("[None]"), m_group);
    m_onClick->setFrameShape(QFrame::Panel);
    m_onClick->setFrameShadow(QFrame::Sunken);
    m_onClick->installEventFilter(this);
    m_onClickButton = new QPushButton(QStringLiteral("..."), m_group);
    m_onClickButton->setFixedWidth(28);

    auto *grid = new QGridLayout(m_group);
    auto label = [&](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, m_group);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("&Name:"), m_name), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("C&aption:"), m_caption), 1, 0);
    grid->addWidget(m_caption, 1, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("&Shot Cut:"), m_shortCut), 2, 0);
    grid->addWidget(m_shortCut, 2, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Image:"), m_selectImage), 3, 0);
    grid->addWidget(m_image, 3, 1);
    grid->addWidget(m_selectImage, 3, 2);
    grid->addWidget(m_enabled, 4, 0);
    grid->addWidget(m_visible, 4, 1);
    grid->addWidget(m_checked, 5, 0);
    grid->addWidget(m_autoCheck, 5, 1);
    grid->addWidget(m_default, 6, 0);
    grid->addWidget(m_radioItem, 6, 1);
    grid->addWidget(label(QStringLiteral("&GroupIndex:"), m_groupIndex), 7, 0);
    grid->addWidget(m_groupIndex, 7, 1);
    grid->addWidget(label(QStringLiteral("OnClick:"), m_onClickButton), 8, 0);
    grid->addWidget(m_onClick, 8, 1);
    grid->addWidget(m_onClickButton, 8, 2);
    grid->setRowStretch(9, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addRoot);
    buttons->addWidget(m_addSub);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *top = new QHBoxLayout;
    top->addWidget(m_tree, 1);
    top->addWidget(m_group);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(620, 420);

    connect(m_addRoot, &QPushButton::clicked, this, &TMenuEditorForm::AddRootItemClick);
    connect(m_addSub, &QPushButton::clicked, this, &TMenuEditorForm::AddSubItemClick);
    connect(m_delete, &QPushButton::clicked, this, &TMenuEditorForm::DeleteItemClick);
    connect(m_ok, &QPushButton::clicked, this, &TMenuEditorForm::OkClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_selectImage, &QPushButton::clicked, this, &TMenuEditorForm::SelectImageClick);
    connect(m_onClickButton, &QPushButton::clicked, this, &TMenuEditorForm::OnClickActionsClick);
    // Every change of current item refills the fields, including the change to none after a
    // delete.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { showSelection(); });
    connect(m_tree, &MenuItemTree::moved, this, [this] {
        setChanged();
        showSelection();
    });
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        edit([&](Node &n) {
            n.name = text;
            n.renew();
        });
    });
    connect(m_caption, &QLineEdit::textEdited, this, [this](const QString &text) {
        edit([&](Node &n) {
            n.data.Caption = text;
            n.renew();
        });
    });
    connect(m_shortCut, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        edit([&](Node &n) { n.data.ShortCut = TextToShortCut(text); });
    });
    // Each check box writes its state straight into the TMenuItemData field given by the member
    // pointer.
    const auto flag = [this](QCheckBox *box, bool TMenuItemData::*member) {
        connect(box, &QCheckBox::toggled, this,
                [this, member](bool on) { edit([&](Node &n) { n.data.*member = on; }); });
    };
    flag(m_enabled, &TMenuItemData::Enabled);
    flag(m_visible, &TMenuItemData::Visible);
    flag(m_checked, &TMenuItemData::Checked);
    flag(m_autoCheck, &TMenuItemData::AutoCheck);
    flag(m_default, &TMenuItemData::Default);
    flag(m_radioItem, &TMenuItemData::RadioItem);
    connect(m_groupIndex, &QSpinBox::valueChanged, this,
            [this](int v) { edit([&](Node &n) { n.data.GroupIndex = quint8(v); }); });
}

TMenuEditorForm::~TMenuEditorForm() = default;

template <class F> void TMenuEditorForm::edit(F &&apply)
{
    // Field signals raised while showSelection fills the fields land here and are dropped, so
    // displaying a node never counts as editing it.
    if (m_showing)
        return;
    if (Node *n = current()) {
        apply(*n);
        setChanged();
    }
}

TMenuEditorForm::Node *TMenuEditorForm::current() const
{
    // The cast holds because each item in the tree is created by addNode as a Node.
    return static_cast<Node *>(m_tree->currentItem());
}

TMenuItemData *TMenuEditorForm::itemOf(QTreeWidgetItem *node) const
{
    return node ? &static_cast<Node *>(node)->data : nullptr;
}

TAuActions *TMenuEditorForm::actionsOf(QTreeWidgetItem *node) const
{
    return node ? &static_cast<Node *>(node)->actions : nullptr;
}

void TMenuEditorForm::readMenu(const OwnedList<TMenuItemData> &menu)
{
    m_tree->clear();
    // Depth-first: each Node is filled and labelled before its sub-items are added beneath it.
    std::function<void(QTreeWidgetItem *, const OwnedList<TMenuItemData> &)> read =
        [&](QTreeWidgetItem *parent, const OwnedList<TMenuItemData> &items) {
            for (const TMenuItemData &item : items) {
                Node *n = addNode(parent);
                // The caption as stored, "&" included, so that untouched
                // items keep their mnemonics and literal ampersands.
                n->data.Caption = item.Caption;
                n->data.ShortCut = item.ShortCut;
                n->data.Bitmap = item.Bitmap;
                n->data.RadioItem = item.RadioItem;
                n->data.GroupIndex = item.GroupIndex;
                n->data.Enabled = item.Enabled;
                n->data.Default = item.Default;
                n->data.Checked = item.Checked;
                n->data.AutoCheck = item.AutoCheck;
                n->data.Visible = item.Visible;
                // The name and the actions both come from Hint; if the actions cannot be unpacked,
                // the node starts with none.
                n->name = ItemNameOf(item.Hint);
                if (!UnpackItemActions(item.Hint, n->actions))
                    n->actions.clear();
                n->renew();
                read(n, item.Items);
            }
        };
    read(nullptr, menu);
}

void TMenuEditorForm::writeMenu(OwnedList<TMenuItemData> &menu) const
{
    OwnedList<TMenuItemData> built;
    // A fresh item is built for each node, and its children are written into its own Items before
    // it is appended.
    std::function<void(QTreeWidgetItem *, OwnedList<TMenuItemData> &)> write =
        [&](QTreeWidgetItem *node, OwnedList<TMenuItemData> &into) {
            const auto *n = static_cast<const Node *>(node);
            auto item = std::make_unique<TMenuItemData>();
            item->Caption = n->data.Caption;
            item->ShortCut = n->data.ShortCut;
            item->RadioItem = n->data.RadioItem;
            item->GroupIndex = n->data.GroupIndex;
            item->Enabled = n->data.Enabled;
            item->Default = n->data.Default;
            item->Checked = n->data.Checked;
            item->AutoCheck = n->data.AutoCheck;
            item->Visible = n->data.Visible;
            item->Bitmap = n->data.Bitmap;
            item->Hint = PackItemActions(n->name, n->actions);
            for (int i = 0; i < node->childCount(); ++i)
                write(node->child(i), item->Items);
            into.append(std::move(item));
        };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        write(m_tree->topLevelItem(i), built);
    // The caller's list is replaced in one step, after the whole tree has been built.
    menu = std::move(built);
}

TMenuEditorForm::Node *TMenuEditorForm::addNode(QTreeWidgetItem *parent)
{
    auto *n = new Node;
    if (parent)
        parent->addChild(n);
    else
        m_tree->addTopLevelItem(n);
    return n;
}

bool TMenuEditorForm::IsNewItemName_Script(const QString &name) const
{
    // The search covers the whole tree, ignoring case.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (static_cast<Node *>(*it)->name.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

QString TMenuEditorForm::GetNewItemName(QTreeWidgetItem *parentNode) const
{
    // The result is the first free "MenuItemN" counting from 1. In script mode a name must be
    // unused across the whole tree, ignoring case. Otherwise it only has to differ,
    // case-sensitively, from the names of the siblings under parentNode; siblings named MenuItem1
    // and MenuItem3 give MenuItem2.
    for (int i = 1;; ++i) {
        const QString name = QStringLiteral("MenuItem") + QString::number(i);
        if (m_options.naming == apstScript) {
            if (IsNewItemName_Script(name))
                return name;
            continue;
        }
        const int count = parentNode ? parentNode->childCount() : m_tree->topLevelItemCount();
        bool free = true;
        for (int c = 0; c < count && free; ++c) {
            QTreeWidgetItem *sibling = parentNode ? parentNode->child(c) : m_tree->topLevelItem(c);
            free = static_cast<Node *>(sibling)->name != name;
        }
        if (free)
            return name;
    }
}

void TMenuEditorForm::AddRootItemClick()
{
    const QString name = GetNewItemName(nullptr);
    Node *n = addNode(nullptr);
    n->name = name;
    // A new item's caption starts out equal to its name.
    n->data.Caption = name;
    n->renew();
    m_tree->setCurrentItem(n);
    setChanged();
}

void TMenuEditorForm::AddSubItemClick()
{
    Node *parent = current();
    if (!parent)
        return;
    const QString name = GetNewItemName(parent);
    Node *n = addNode(parent);
    n->name = name;
    n->data.Caption = name;
    n->renew();
    // The parent is expanded so that the new child is visible when it becomes current.
    parent->setExpanded(true);
    m_tree->setCurrentItem(n);
    setChanged();
}

void TMenuEditorForm::DeleteItemClick()
{
    Node *n = current();
    if (!n)
        return;
    // The node frees its sub-items with it.
    delete n;
    setChanged();
    // The refresh also disables the property fields when no item is current any more.
    showSelection();
}

void TMenuEditorForm::MoveSelected(int by)
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    QTreeWidgetItem *parent = item->parent();
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    const int index = parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item);
    const int to = index + by;
    if (to < 0 || to >= count)
        return;
    auto sibling = [&](int i) { return parent ? parent->child(i) : m_tree->topLevelItem(i); };
    if (by < 0)
        m_tree->moveItem(item, sibling(to));
    else
        m_tree->moveItem(sibling(to), item); // the next one goes in front
    // moveItem makes the moved sibling current, so the selection is set back to the item the user
    // moved.
    m_tree->setCurrentItem(item);
}

void TMenuEditorForm::showImage(const Node *node)
{
    QPixmap pixmap;
    if (node && !node->data.Bitmap.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        const QImage image = DecodePicture(node->data.Bitmap);
        if (!image.isNull()) {
            pixmap =
                QPixmap::fromImage(image.scaled((QSizeF(m_image->size()) * ratio).toSize(),
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            pixmap.setDevicePixelRatio(ratio);
        }
    }
    // An empty or undecodable bitmap, or no node, clears the label.
    m_image->setPixmap(pixmap);
}

void TMenuEditorForm::showSelection()
{
    m_showing = true;
    Node *n = current();
    m_group->setEnabled(n);
    m_addSub->setEnabled(n);
    m_delete->setEnabled(n);
    const TMenuItemData blank;
    // With no current node, the fields show a default-constructed item.
    const TMenuItemData &d = n ? n->data : blank;
    m_name->setText(n ? n->name : QString());
    m_caption->setText(d.Caption);
    m_shortCut->setCurrentText(ShortCutToText(d.ShortCut));
    m_enabled->setChecked(d.Enabled);
    m_visible->setChecked(d.Visible);
    m_checked->setChecked(d.Checked);
    m_autoCheck->setChecked(d.AutoCheck);
    m_default->setChecked(d.Default);
    m_radioItem->setChecked(d.RadioItem);
    m_groupIndex->setValue(d.GroupIndex);
    m_onClick->setText(n && !n->actions.Actions.isEmpty() ? QStringLiteral("[Actions]")
                                                          : QStringLiteral("[None]"));
    showImage(n);
    m_showing = false;
}

void TMenuEditorForm::SelectImageClick()
{
    Node *n = current();
    if (!n)
        return;
    TPicture picture = n->data.Bitmap;
    // The editPicture callback, when set, takes the place of the built-in image editor; a
    // cancelled edit changes nothing.
    const bool ok = m_options.editPicture ? m_options.editPicture(this, picture)
                                          : EditImage(this, picture, false);
    if (!ok)
        return;
    // Cleared pictures are stored empty; others are converted to PNG through MenuItemBitmap.
    n->data.Bitmap = picture.isEmpty() ? TPicture() : MenuItemBitmap(picture);
    showImage(n);
    setChanged();
}

void TMenuEditorForm::OnClickActionsClick()
{
    Node *n = current();
    // Nothing happens without an editActions callback or when it returns false.
    if (!n || !m_options.editActions || !m_options.editActions(this, n->actions))
        return;
    // The refresh updates the OnClick label between "[None]" and "[Actions]".
    showSelection();
    setChanged();
}

void TMenuEditorForm::OkClick()
{
    if (m_options.naming == apstScript) {
        QList<Node *> all;
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            all << static_cast<Node *>(*it);
        // Every pair of items is compared, ignoring case. On the first clash the later item is
        // selected and the dialog stays open.
        for (int i = 0; i < all.size(); ++i)
            for (int j = i + 1; j < all.size(); ++j)
                if (all[i]->name.compare(all[j]->name, Qt::CaseInsensitive) == 0) {
                    platform::ShowMessage(QStringLiteral("Two or more items named \"") +
                                              all[i]->name + QStringLiteral("\"."),
                                          QStringLiteral("Item Name"),
                                          platform::MessageIcon::Information);
                    m_tree->setCurrentItem(all[j]);
                    return;
                }
    }
    // Only this path sets m_ok_, so closing by Cancel or the window leaves it false.
    m_ok_ = true;
    accept();
}

bool TMenuEditorForm::DoMenuEdit(OwnedList<TMenuItemData> &menu)
{
    readMenu(menu);
    m_tree->setCurrentItem(nullptr);
    showSelection();
    // The flags are reset after loading, so filling the tree and the fields does not count as a
    // change.
    m_changed = false;
    m_showing = false;
    m_ok_ = false;
    exec();
    // The menu is left as it was unless OK was pressed after at least one change.
    if (!m_ok_ || !m_changed)
        return false;
    writeMenu(menu);
    return true;
}

bool TMenuEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Delete and Ctrl+Up/Down are consumed here, so the tree never handles them itself.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            DeleteItemClick();
            return true;
        }
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            MoveSelected(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    // A release on either label acts only while the property group is enabled, that is, while an
    // item is current.
    if (event->type() == QEvent::MouseButtonRelease && m_group->isEnabled()) {
        if (watched == m_image) {
            SelectImageClick();
            return true;
        }
        if (watched == m_onClick) {
            OnClickActionsClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool EditMenu(QWidget *parent, OwnedList<TMenuItemData> &menu, const MenuEditOptions &options)
{
    TMenuEditorForm form(options, parent);
    return form.DoMenuEdit(menu);
}

} // namespace pw
