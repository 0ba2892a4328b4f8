#include "objects/widgets/listwidgets.h"

#include "objects/props/listprops.h"
#include "objects/props/subrecords.h"
#include "objects/widgets/picture.h"
#include "objects/widgets/widgetutil.h"
#include "storage/streams.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace pw {

namespace {

const QString kOnChange = QStringLiteral("OnChange");
constexpr int kMaxDepth = 64;

QIcon iconOf(const TPicture &picture)
{
    const QImage img = DecodePicture(picture);
    return img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img));
}

void setRecord(QTreeWidgetItem *item, TListViewItem *record)
{
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(record)));
}

TListViewItem *recordOf(QTreeWidgetItem *item)
{
    return item ? static_cast<TListViewItem *>(item->data(0, Qt::UserRole).value<void *>())
                : nullptr;
}

void addNodes(QTreeWidget *tree, QTreeWidgetItem *parent, OwnedList<TTreeNode> &nodes, int depth,
              int expandLevels)
{
    if (depth > kMaxDepth)
        return;
    for (TTreeNode &node : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, node.Data.Caption);
        item->setIcon(0, iconOf(node.Data.Icon));
        setRecord(item, &node.Data);
        addNodes(tree, item, node.Nodes, depth + 1, expandLevels);
        item->setExpanded(depth < expandLevels);
        if (node.Data.Selected)
            item->setSelected(true);
    }
}

} // namespace

TAuTreeView::TAuTreeView(QWidget *parent) : QTreeWidget(parent), TAuControl(this)
{
    resize(193, 193);
    setHeaderHidden(true);
    relayFrom(viewport());
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { fireCustomEvent(kOnChange); });
}

TListViewItem *TAuTreeView::itemRecord(QTreeWidgetItem *item) const
{
    return recordOf(item);
}

OwnedList<TListViewItem> TAuTreeView::listViewRows(QTreeWidgetItem *node)
{
    OwnedList<TListViewItem> rows;
    TListViewItem *record = recordOf(node);
    if (!record)
        return rows;
    int position = 0;
    for (const TListViewItem &item : record->ListViewItems) {
        // Through the stored form: icon, actions and children are copies.
        QByteArray bytes;
        OutStream out(&bytes);
        if (!WriteListItem(out, item))
            break;
        auto copy = std::make_unique<TListViewItem>();
        InStream in(bytes);
        if (!ReadListItem(in, *copy))
            break;
        copy->TreeNode = nullptr;
        if (position < node->childCount()) {
            copy->TreeNode = node->child(position);
            copy->Caption = node->child(position)->text(0);
        }
        rows.append(std::move(copy));
        ++position;
    }
    return rows;
}

void TAuTreeView::doApply()
{
    auto *p = propsAs<TAuTreeViewProps>();
    if (!p)
        return;
    clear();
    ApplyFont(this, p->Font);
    ApplyBackground(this, p->Color, QPalette::Base);
    setFrameShape(p->BorderStyle ? QFrame::StyledPanel : QFrame::NoFrame);
    setIconSize(QSize(Bounded(p->IconWidth, 1, 256), Bounded(p->IconHeight, 1, 256)));
    setRootIsDecorated(p->ShowRoot || p->ShowButtons);
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    setSortingEnabled(p->SortType == 2 || p->SortType == 3);
    addNodes(this, nullptr, p->Nodes, 0, p->ExpandLevels);
}

TAuListView::TAuListView(QWidget *parent) : QTreeWidget(parent), TAuControl(this)
{
    resize(193, 193);
    setRootIsDecorated(false);
    relayFrom(viewport());
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { fireCustomEvent(kOnChange); });
}

TListViewItem *TAuListView::itemRecord(QTreeWidgetItem *item) const
{
    return recordOf(item);
}

void TAuListView::doApply()
{
    auto *p = propsAs<TAuListViewProps>();
    if (!p)
        return;
    clear();
    ApplyFont(this, p->Font);
    ApplyBackground(this, p->Color, QPalette::Base);
    setFrameShape(p->BorderStyle ? QFrame::StyledPanel : QFrame::NoFrame);
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    const bool report = p->ViewStyle == 3;
    const int columns = report ? int(std::clamp<qsizetype>(p->Columns.size(), 1, 100)) : 1;
    setColumnCount(columns);
    QStringList titles;
    for (int i = 0; i < columns; ++i)
        titles << (i < p->Columns.size() ? p->Columns[i].Caption : QString());
    setHeaderLabels(titles);
    for (int i = 0; i < columns && i < p->Columns.size(); ++i)
        setColumnWidth(i, Bounded(p->Columns[i].Width, 0, 4000));
    setHeaderHidden(!report || !p->ShowColumnHeaders);
    const int icon = p->ViewStyle == 0 ? Bounded(p->IconWidth, 1, 256) : 16;
    setIconSize(QSize(icon, icon));
    setSelectionBehavior(p->RowSelect ? SelectRows : SelectItems);
    m_rows.clear();
    fillRows(p->Items);
}

void TAuListView::fillRows(OwnedList<TListViewItem> &records)
{
    auto *p = propsAs<TAuListViewProps>();
    if (!p)
        return;
    const bool report = p->ViewStyle == 3;
    const int columns = columnCount();
    for (TListViewItem &record : records) {
        auto *item = new QTreeWidgetItem(this);
        item->setText(0, record.Caption);
        if (report) {
            const QStringList sub = record.SubItems.split(QStringLiteral("\r\n"));
            for (int c = 1; c < columns && c - 1 < sub.size(); ++c)
                item->setText(c, sub[c - 1]);
        }
        item->setIcon(0, iconOf(record.Icon));
        if (p->Checkboxes)
            item->setCheckState(0, Qt::Unchecked);
        setRecord(item, &record);
        item->setSelected(record.Selected);
    }
}

void TAuListView::showRows(OwnedList<TListViewItem> rows)
{
    const QSignalBlocker quiet(this);
    clear();
    m_rows = std::move(rows);
    fillRows(m_rows);
}

void TAuListView::doStore()
{
    // The selection the user made is the records' Selected flag.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        if (TListViewItem *record = recordOf(item))
            record->Selected = item->isSelected();
    }
}

} // namespace pw
