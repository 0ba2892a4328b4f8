// Opening and confirming the item editor on a list view of 20,000 items and
// a tree of 20,000 nodes, against copying the same props through their
// stream codec alone; the rich editor's RTF load and save of a 1 MB document
// against QTextDocument's setHtml and toHtml of the same document.
#include "common/rtf.h"
#include "editors/richeditorform.h"
#include "editors/viewitemsform.h"
#include "objects/props/listprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/subrecords.h"
#include "ratioreporter.h"
#include "storage/streams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>

using namespace pw;

namespace {

constexpr int kCount = 20000;

// Items ListItem1..ListItem20000 with captions Row 0..Row 19999 and two sub-item lines separated
// by CR LF.
std::unique_ptr<TAuObject> listObject()
{
    auto object = std::make_unique<TAuObject>();
    object->ObjectType = otListView;
    auto props = std::make_unique<TAuListViewProps>();
    for (int i = 0; i < kCount; ++i) {
        TListViewItem &item = props->Items.append();
        item.Name = QStringLiteral("ListItem%1").arg(i + 1);
        item.Caption = QStringLiteral("Row %1").arg(i);
        item.SubItems = QStringLiteral("a\r\nb");
    }
    object->Properties = std::move(props);
    return object;
}

// 200 top-level nodes of 99 children each.
std::unique_ptr<TAuObject> treeObject()
{
    auto object = std::make_unique<TAuObject>();
    object->ObjectType = otTreeView;
    auto props = std::make_unique<TAuTreeViewProps>();
    // 200 top nodes plus 200 x 99 children gives 20,000 nodes in all.
    for (int i = 0; i < kCount / 100; ++i) {
        TTreeNode &top = props->Nodes.append();
        top.Data.Name = QStringLiteral("TreeNode%1").arg(i + 1);
        top.Data.Caption = top.Data.Name;
        for (int j = 1; j < 100; ++j) {
            TTreeNode &child = top.Nodes.append();
            // Child names TreeNode1..TreeNode99 repeat under every top node.
            child.Data.Name = QStringLiteral("TreeNode%1").arg(j);
            child.Data.Caption = QStringLiteral("Node %1.%2").arg(i).arg(j);
        }
    }
    object->Properties = std::move(props);
    return object;
}

void editorRound(benchmark::State &state, TAuObject &object)
{
    for (auto _ : state) {
        // Each iteration constructs the editor over the object and writes it back, so opening and
        // confirming are both timed.
        TViewItemsForm form(object, {});
        // A failed write-back marks the run as failed rather than timing an incomplete round.
        if (!form.writeBack())
            state.SkipWithError("write back failed");
    }
}

void codecRound(benchmark::State &state, TAuObject &object)
{
    for (auto _ : state) {
        QByteArray bytes;
        {
            // Flushed in its own block, so bytes holds the complete encoding before reading
            // starts.
            OutStream out(&bytes);
            ObjectCodec().save(out, *object.Properties);
            out.flush();
        }
        // A fresh props object of the same type receives the copy, so creating it is timed along
        // with the load.
        auto copy = ObjectCodec().create(object.ObjectType);
        InStream in(bytes);
        ObjectCodec().load(in, *copy);
        benchmark::DoNotOptimize(copy.get());
    }
}

void BM_ListItemEditor(benchmark::State &state)
{
    // The object is built before the timed loop and shared by all its iterations.
    auto object = listObject();
    editorRound(state, *object);
}

void BM_ListCodecCopy(benchmark::State &state)
{
    auto object = listObject();
    codecRound(state, *object);
}

void BM_TreeItemEditor(benchmark::State &state)
{
    auto object = treeObject();
    editorRound(state, *object);
}

void BM_TreeCodecCopy(benchmark::State &state)
{
    auto object = treeObject();
    codecRound(state, *object);
}

// About 1 MB of RTF: paragraphs of plain, bold and coloured runs.
QTextDocument &sampleDocument()
{
    static QTextDocument doc;
    // Built on the first call only; later calls return the same document.
    if (doc.isEmpty()) {
        QTextCursor c(&doc);
        QTextCharFormat plain, bold, red;
        bold.setFontWeight(QFont::Bold);
        red.setForeground(Qt::red);
        // The RTF size is checked after each batch of 100 paragraphs, stopping at 1,000,000 bytes
        // or after 100,000 paragraphs at most.
        for (int i = 0; DocumentToRtf(doc).size() < 1000000 && i < 100000; i += 100)
            for (int j = 0; j < 100; ++j) {
                // Numbers run on across batches: i = 100, j = 5 gives Paragraph 105.
                c.insertText(QStringLiteral("Paragraph %1 has ").arg(i + j), plain);
                c.insertText(QStringLiteral("bold words"), bold);
                c.insertText(QStringLiteral(" and a red tail of some length."), red);
                c.insertBlock();
            }
    }
    return doc;
}

void BM_RichEditorRtf(benchmark::State &state)
{
    // Static, so the directory and its files stay for every call of this benchmark in the run.
    static QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rtf"));
    const QString out = dir.filePath(QStringLiteral("out.rtf"));
    {
        // Written before timing and closed at the end of the block, so loadFile sees the whole
        // file.
        QFile f(in);
        f.open(QIODevice::WriteOnly);
        f.write(DocumentToRtf(sampleDocument()));
    }
    TRichEditorForm form;
    for (auto _ : state) {
        form.loadFile(in);
        form.saveFile(out);
    }
    // Reports the size of the RTF file loaded in each iteration.
    state.counters["bytes"] = double(QFile(in).size());
}

void BM_DocumentHtml(benchmark::State &state)
{
    // The HTML is made once, outside the timing; each iteration parses it into a new document and
    // writes it back out.
    const QString html = sampleDocument().toHtml();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(html);
        benchmark::DoNotOptimize(doc.toHtml());
    }
}

BENCHMARK(BM_ListItemEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListCodecCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeItemEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeCodecCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RichEditorRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentHtml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    RunInterleaved(argc, argv, reporter);
    const auto ratio = [&](const char *ours, const char *reference) {
        // A reference time that is not positive gives 0.00 instead of a division; e.g. 30 ms
        // against 12 ms gives 2.50.
        const double r = reporter.cpuSecondsOf(reference);
        return r > 0 ? reporter.cpuSecondsOf(ours) / r : 0.0;
    };
    std::printf("\nList item editor open+OK / codec copy (20,000 items) = %.2f (target <= 3)\n",
                ratio("BM_ListItemEditor", "BM_ListCodecCopy"));
    std::printf("Tree item editor open+OK / codec copy (20,000 nodes) = %.2f (target <= 3)\n",
                ratio("BM_TreeItemEditor", "BM_TreeCodecCopy"));
    std::printf("Rich editor RTF load+save / HTML set+get (1 MB) = %.2f (target <= 2)\n",
                ratio("BM_RichEditorRtf", "BM_DocumentHtml"));
    return 0;
}
