// The property grid filled for a DBGrid, for a page and for the project, and
// 1,000 selection changes between two objects, each against a plain
// QTreeWidget filled with the same rows' names and texts (target <= 2). CPU
// time, medians of five rounds in random order.
#include "ratioreporter.h"

#include "designer/editform.h"
#include "designer/gridrows.h"
#include "designer/mainform.h"
#include "designer/propertygrid.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pw;

namespace {

// Brings up the designer with its settings in a temporary folder. It loads a page holding a DBGrid
// and a button, and keeps pointers to both so that their tree nodes can be selected.
struct Designer
{
    QTemporaryDir dir;
    std::unique_ptr<TAutoRunForm> host;
    std::unique_ptr<TMainForm> form;
    TAuObject *grid = nullptr;
    TAuObject *button = nullptr;

    Designer()
    {
        AppState &s = App();
        s.IsDesigner = true;
        s.SettingsFile = dir.filePath(QStringLiteral("Pagewright.ini"));
        s.LocalSettingsFile = dir.filePath(QStringLiteral("local.ini"));
        s.ProgramFolder = dir.path();
        host = std::make_unique<TAutoRunForm>(App(), PageExecutor());
        form = std::make_unique<TMainForm>(App(), *host);
        form->startUp(QString());
        TPageData page;
        page.PanelObject->Properties = ObjectCodec().create(otPanel);
        for (TObjectType type : {otDBGrid, otStandardButton}) {
            TAuObject &o = page.PanelObject->Objects.append();
            o.ObjectType = type;
            o.ObjectName = type == otDBGrid ? QStringLiteral("DBGrid1") : QStringLiteral("Button1");
            o.Left = 8;
            o.Top = type == otDBGrid ? 8 : 200;
            o.Properties = ObjectCodec().create(type);
        }
        // The page is moved into the host, so grid and button are taken from host->page()
        // afterwards, not from the local page.
        host->LoadPageData(std::move(page), false);
        form->editForm()->applySelection({}, true);
        grid = &host->page().PanelObject->Objects[0];
        button = &host->page().PanelObject->Objects[1];
    }
    // The tree's selection without the main window's own handling, so that
    // only the grid's work is measured.
    void selectQuietly(QTreeWidgetItem *node)
    {
        QTreeWidget *tree = form->projectTree();
        // blockSignals returns the previous state. Both states are restored in reverse order, so
        // blocking that was already on stays on.
        const bool a = tree->blockSignals(true);
        const bool b = tree->selectionModel()->blockSignals(true);
        tree->setCurrentItem(node);
        tree->selectionModel()->blockSignals(b);
        tree->blockSignals(a);
    }
    QTreeWidgetItem *nodeOf(TAuObject *o) { return static_cast<QTreeWidgetItem *>(o->TreeNode); }
    // The project is the tree's first top-level item, and the page is its first child.
    QTreeWidgetItem *pageNode() { return form->projectTree()->topLevelItem(0)->child(0); }
    QTreeWidgetItem *rootNode() { return form->projectTree()->topLevelItem(0); }
    TPropertyGrid &propertyGrid() { return *form->propertyGrid(); }
};

// Both live until main ends, before the application object goes.
std::unique_ptr<Designer> g_designer;
std::unique_ptr<QTreeWidget> g_reference;

Designer &designer()
{
    // Built on first use. main calls this before the benchmarks run, so the designer's setup is
    // not timed.
    if (!g_designer)
        g_designer = std::make_unique<Designer>();
    return *g_designer;
}

// The same rows as names and texts, for the reference.
struct Rows
{
    QStringList names;
    QStringList texts;
};

// Runs the real grid once for the node and copies the display text of columns 0 and 1. The
// reference tree then gets the same number of rows with the same text.
Rows rowsShown(QTreeWidgetItem *node)
{
    Designer &d = designer();
    d.selectQuietly(node);
    d.propertyGrid().ShowProperties();
    Rows r;
    const PropertyGridModel &m = d.propertyGrid().model();
    for (int i = 0; i < m.rowCount(); ++i) {
        r.names << m.data(m.index(i, 0), Qt::DisplayRole).toString();
        r.texts << m.data(m.index(i, 1), Qt::DisplayRole).toString();
    }
    return r;
}

void fillReference(QTreeWidget &tree, const Rows &rows)
{
    // Cleared first, so every fill starts empty and adds exactly the rows given.
    tree.clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.names.size());
    for (qsizetype i = 0; i < rows.names.size(); ++i)
        items << new QTreeWidgetItem(QStringList{rows.names[i], rows.texts[i]});
    tree.addTopLevelItems(items);
    // Forces the layout now, so that its cost falls inside the timed loop, as gridFill does for
    // the property grid.
    tree.doItemsLayout();
}

QTreeWidget &reference()
{
    // The plain tree is created once, with two columns and a fixed size, and reused by every
    // reference fill.
    if (!g_reference) {
        g_reference = std::make_unique<QTreeWidget>();
        g_reference->setColumnCount(2);
        g_reference->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
        g_reference->resize(300, 600);
    }
    return *g_reference;
}

void gridFill(benchmark::State &st, QTreeWidgetItem *node)
{
    Designer &d = designer();
    // The node is selected once, outside the loop. Each iteration times only refilling the grid
    // and laying it out.
    d.selectQuietly(node);
    for (auto _ : st) {
        d.propertyGrid().ShowProperties();
        d.propertyGrid().doItemsLayout();
    }
}

void referenceFill(benchmark::State &st, QTreeWidgetItem *node)
{
    // The rows are taken from the real grid before the loop, so the grid's own work is not counted
    // in the reference time.
    const Rows rows = rowsShown(node);
    for (auto _ : st)
        fillReference(reference(), rows);
}

void BM_GridDBGrid(benchmark::State &st)
{
    gridFill(st, designer().nodeOf(designer().grid));
}
void BM_TreeDBGrid(benchmark::State &st)
{
    referenceFill(st, designer().nodeOf(designer().grid));
}
void BM_GridPage(benchmark::State &st)
{
    gridFill(st, designer().pageNode());
}
void BM_TreePage(benchmark::State &st)
{
    referenceFill(st, designer().pageNode());
}
void BM_GridProject(benchmark::State &st)
{
    gridFill(st, designer().rootNode());
}
void BM_TreeProject(benchmark::State &st)
{
    referenceFill(st, designer().rootNode());
}

void BM_GridSelect1000(benchmark::State &st)
{
    Designer &d = designer();
    QTreeWidgetItem *nodes[] = {d.nodeOf(d.grid), d.nodeOf(d.button)};
    for (auto _ : st)
        for (int i = 0; i < 1000; ++i) {
            // i % 2 alternates between the two nodes, so each iteration makes 1,000 switches, 500
            // to each object. Every switch refills the grid.
            d.selectQuietly(nodes[i % 2]);
            d.propertyGrid().ShowProperties();
            d.propertyGrid().doItemsLayout();
        }
}

void BM_TreeSelect1000(benchmark::State &st)
{
    Designer &d = designer();
    // Both row sets are captured once, so the loop only refills the plain tree, alternating as the
    // grid benchmark does.
    const Rows rows[] = {rowsShown(d.nodeOf(d.grid)), rowsShown(d.nodeOf(d.button))};
    for (auto _ : st)
        for (int i = 0; i < 1000; ++i)
            fillReference(reference(), rows[i % 2]);
}

// Single fills use Google Benchmark's default unit. Only the 1,000-switch pair is reported in
// milliseconds.
BENCHMARK(BM_GridDBGrid);
BENCHMARK(BM_TreeDBGrid);
BENCHMARK(BM_GridPage);
BENCHMARK(BM_TreePage);
BENCHMARK(BM_GridProject);
BENCHMARK(BM_TreeProject);
BENCHMARK(BM_GridSelect1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeSelect1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every message box is answered No, so no dialog can wait for input while the benchmarks run.
    platform::SetMessageHandler(
        [](const platform::MessageRequest &) { return platform::MessageResult::No; });
    designer();
    RatioReporter reporter;
    RunInterleaved(argc, argv, reporter);
    for (const char *what : {"DBGrid", "Page", "Project", "Select1000"}) {
        // The compared name pairs are built from the suffix. For example, "DBGrid" gives
        // BM_GridDBGrid against BM_TreeDBGrid.
        const double grid = reporter.cpuSecondsOf(std::string("BM_Grid") + what);
        const double tree = reporter.cpuSecondsOf(std::string("BM_Tree") + what);
        if (grid > 0 && tree > 0)
            std::printf("grid / plain tree, %-10s = %.3f (target <= 2)\n", what, grid / tree);
    }
    // The tree is destroyed first, then the designer, and both go while the QApplication still
    // exists.
    g_reference.reset();
    g_designer.reset();
    return 0;
}
