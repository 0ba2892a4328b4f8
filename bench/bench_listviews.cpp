// Rebuilding 10,000 tree nodes and 10,000 list rows against filling plain Qt
// views with the same texts and one icon each, in the same run.
#include "objects/props/listprops.h"
#include "objects/props/subrecords.h"
#include "objects/widgets/listwidgets.h"
#include "ratioreporter.h"

#include <QApplication>
#include <QPixmap>
#include <QTreeWidget>

#include <cstdio>

using namespace pw;

namespace {

constexpr int kCount = 10000;

// 100 top-level nodes of 99 children each, in the order they are shown.
void fillNodes(OwnedList<TTreeNode> &nodes)
{
    // 100 top nodes plus 100 x 99 children make 10,000; i = 3, j = 7 gives Node 3.7.
    for (int i = 0; i < kCount / 100; ++i) {
        TTreeNode &top = nodes.append();
        top.Data.Caption = QStringLiteral("Node %1").arg(i);
        for (int j = 1; j < 100; ++j)
            top.Nodes.append().Data.Caption = QStringLiteral("Node %1.%2").arg(i).arg(j);
    }
}

void BM_TreeRebuild(benchmark::State &state)
{
    TAuObject object;
    auto props = std::make_unique<TAuTreeViewProps>();
    fillNodes(props->Nodes);
    object.Properties = std::move(props);
    // Declared after object, so it is destroyed first and its AuObject pointer never outlives the
    // props.
    TAuTreeView tree;
    tree.AuObject = &object;
    // Only Rebuild is timed; the props are filled once before the loop.
    for (auto _ : state)
        tree.Rebuild(true);
}

void BM_PlainTreeFill(benchmark::State &state)
{
    QTreeWidget tree;
    QPixmap icon(18, 18);
    icon.fill(Qt::transparent);
    // Made once; every item gets it, matching one icon per node.
    const QIcon shown(icon);
    for (auto _ : state) {
        // Clearing deletes the previous iteration's items, so each fill starts from an empty tree.
        tree.clear();
        QList<QTreeWidgetItem *> top;
        for (int i = 0; i < kCount / 100; ++i) {
            auto *item = new QTreeWidgetItem({QStringLiteral("Node %1").arg(i)});
            item->setIcon(0, shown);
            for (int j = 1; j < 100; ++j) {
                // Creating the child with its parent attaches it, with no separate add call.
                auto *child =
                    new QTreeWidgetItem(item, {QStringLiteral("Node %1.%2").arg(i).arg(j)});
                child->setIcon(0, shown);
            }
            top.append(item);
        }
        // All top items are added in one call and only then expanded, since an item expands only
        // once it is in a tree widget.
        tree.addTopLevelItems(top);
        for (QTreeWidgetItem *item : std::as_const(top))
            item->setExpanded(true);
    }
}

void BM_ListRebuild(benchmark::State &state)
{
    // Rows carry captions only, Row 0..Row 9999, the same texts as the plain fill.
    TAuObject object;
    auto props = std::make_unique<TAuListViewProps>();
    for (int i = 0; i < kCount; ++i)
        props->Items.append().Caption = QStringLiteral("Row %1").arg(i);
    object.Properties = std::move(props);
    TAuListView list;
    list.AuObject = &object;
    for (auto _ : state)
        list.Rebuild();
}

void BM_PlainListFill(benchmark::State &state)
{
    // A tree widget with only top-level items serves as the plain list.
    QTreeWidget list;
    QPixmap icon(32, 32);
    icon.fill(Qt::white);
    const QIcon shown(icon);
    for (auto _ : state) {
        list.clear();
        QList<QTreeWidgetItem *> rows;
        for (int i = 0; i < kCount; ++i) {
            auto *item = new QTreeWidgetItem({QStringLiteral("Row %1").arg(i)});
            item->setIcon(0, shown);
            rows.append(item);
        }
        list.addTopLevelItems(rows);
    }
}

// Each Rebuild benchmark is registered next to its plain reference.
BENCHMARK(BM_TreeRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTreeFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    RunInterleaved(argc, argv, reporter);
    const auto ratio = [&](const char *ours, const char *plain) {
        // A reference time that is not positive gives 0.00; e.g. 24 ms against 15 ms gives 1.60,
        // within target.
        const double reference = reporter.cpuSecondsOf(plain);
        return reference > 0 ? reporter.cpuSecondsOf(ours) / reference : 0.0;
    };
    std::printf("\nTree Rebuild / plain fill (10,000 nodes) = %.2f (target <= 2)\n",
                ratio("BM_TreeRebuild", "BM_PlainTreeFill"));
    std::printf("List Rebuild / plain fill (10,000 rows) = %.2f (target <= 2)\n",
                ratio("BM_ListRebuild", "BM_PlainListFill"));
    return 0;
}
