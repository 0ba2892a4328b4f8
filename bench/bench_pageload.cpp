// A page of 1,000 objects of common types (panels, buttons, texts, edits,
// check boxes) loaded into a page window: from its stored block (read,
// widgets built, events wired) and from records already in memory, against
// building the same Qt widgets directly in code and against Qt's run-time
// form loader reading an equivalent .ui document. Prints the ratios at the end
// (targets: faster than the form loader; within 1.5x of direct creation),
// in CPU time, from the medians of five rounds run in random order.
#include "ratioreporter.h"

#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "storage/projectfile.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUiLoader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace pw;

namespace {

// fillPage builds kObjects / 5 = 200 panels, each with four children, so 200 + 800 = 1,000 objects
// under the root panel. The root panel itself is not counted. The same count drives
// SetItemsProcessed and the loader's child check.
constexpr int kObjects = 1000;
// Index 0 (otPanel) is used only for the outer panels; the inner loop runs k from 1 to 4, so each
// panel gets one object of each of the other four types.
constexpr TObjectType kTypes[] = {otPanel, otStandardButton, otSimpleText, otEdit, otCheckBox};

// 200 panels, each holding four objects of the other types.
void fillPage(TPageData &page)
{
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    for (int i = 0; i < kObjects / 5; ++i) {
        TAuObject &panel = page.PanelObject->Objects.append();
        panel.ObjectType = otPanel;
        panel.ObjectName = QStringLiteral("Panel%1").arg(i);
        // Panels are laid out 10 to a row, on a grid of 60 by 20. For example, i = 23 gives Left
        // 180 and Top 40. The 200 panels fill 10 columns and 20 rows, matching the direct and .ui
        // variants.
        panel.Left = (i % 10) * 60;
        panel.Top = (i / 10) * 20;
        panel.Width = 58;
        panel.Height = 18;
        panel.Properties = ObjectCodec().create(otPanel);
        for (int k = 1; k < 5; ++k) {
            TAuObject &o = panel.Objects.append();
            o.ObjectType = kTypes[k];
            o.ObjectName = QStringLiteral("O%1_%2").arg(i).arg(k);
            // Children sit at x = 10, 20, 30 and 40. These are the same positions the direct and
            // .ui variants give the button, label, line edit and check box.
            o.Left = k * 10;
            o.Width = 10;
            o.Height = 10;
            o.Properties = ObjectCodec().create(o.ObjectType);
        }
    }
}

// The page is encoded once, before timing starts. Each iteration then times LoadForm on form 0,
// which reads the stored block, builds the widgets and wires the events.
void BM_LoadStoredPage(benchmark::State &st)
{
    AppState &state = App();
    // The shared App() state is given a fresh project, so forms left over from other setup do not
    // take part in the load.
    state.Project = TAutoRunProject();
    TPageData page;
    fillPage(page);
    TFormData &form = state.Project.Forms.append();
    StorePage(form, page, 0, DefaultStorageContext());
    TAutoRunForm window(state, PageExecutor());
    for (auto _ : st)
        benchmark::DoNotOptimize(window.LoadForm(0, false));
    // 1,000 objects per iteration, so the report can show objects per second.
    st.SetItemsProcessed(st.iterations() * kObjects);
}

// LoadPageData takes the page by move, so every iteration needs a new one. Building it is paused
// out of the timing, so only loading from records already in memory is measured.
void BM_LoadRecords(benchmark::State &st)
{
    TAutoRunForm window(App(), PageExecutor());
    for (auto _ : st) {
        st.PauseTiming();
        TPageData page;
        fillPage(page);
        st.ResumeTiming();
        window.LoadPageData(std::move(page), false);
    }
    st.SetItemsProcessed(st.iterations() * kObjects);
}

void BM_QtWidgetsDirectly(benchmark::State &st)
{
    QWidget window;
    for (auto _ : st) {
        auto *root = new QWidget(&window);
        for (int i = 0; i < kObjects / 5; ++i) {
            auto *panel = new QWidget(root);
            panel->setGeometry((i % 10) * 60, (i / 10) * 20, 58, 18);
            (new QPushButton(QStringLiteral("Button"), panel))->setGeometry(10, 0, 10, 10);
            (new QLabel(QStringLiteral("Text"), panel))->setGeometry(20, 0, 10, 10);
            (new QLineEdit(panel))->setGeometry(30, 0, 10, 10);
            (new QCheckBox(QStringLiteral("Check"), panel))->setGeometry(40, 0, 10, 10);
        }
        // Deleting the root frees its 200 panels and their 800 children through Qt's parent
        // ownership. That teardown is part of the timed iteration.
        delete root;
    }
    st.SetItemsProcessed(st.iterations() * kObjects);
}

// The same page as a .ui document: 200 plain widgets with geometry, each
// holding a push button, a label, a line edit and a check box.
QByteArray uiDocument()
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    // Writes a property named geometry holding a rect with x, y, width and height, which is the
    // form the form loader reads for widget geometry.
    auto geometry = [&](int x, int y, int width, int height) {
        w.writeStartElement("property");
        w.writeAttribute("name", "geometry");
        w.writeStartElement("rect");
        w.writeTextElement("x", QString::number(x));
        w.writeTextElement("y", QString::number(y));
        w.writeTextElement("width", QString::number(width));
        w.writeTextElement("height", QString::number(height));
        w.writeEndElement();
        w.writeEndElement();
    };
    // A null text writes no text property. The QLineEdit uses this.
    auto widget = [&](const char *cls, const QString &name, int x, const char *text) {
        w.writeStartElement("widget");
        w.writeAttribute("class", cls);
        w.writeAttribute("name", name);
        geometry(x, 0, 10, 10);
        if (text) {
            w.writeStartElement("property");
            w.writeAttribute("name", "text");
            w.writeTextElement("string", text);
            w.writeEndElement();
        }
        w.writeEndElement();
    };
    w.writeStartDocument();
    w.writeStartElement("ui");
    w.writeAttribute("version", "4.0");
    w.writeTextElement("class", "Page");
    w.writeStartElement("widget");
    w.writeAttribute("class", "QWidget");
    w.writeAttribute("name", "Page");
    // A root of 600 by 400 holds the 10 columns of 60 and the 20 rows of 20.
    geometry(0, 0, 600, 400);
    for (int i = 0; i < kObjects / 5; ++i) {
        w.writeStartElement("widget");
        w.writeAttribute("class", "QWidget");
        w.writeAttribute("name", QStringLiteral("Panel%1").arg(i));
        geometry((i % 10) * 60, (i / 10) * 20, 58, 18);
        widget("QPushButton", QStringLiteral("B%1").arg(i), 10, "Button");
        widget("QLabel", QStringLiteral("T%1").arg(i), 20, "Text");
        widget("QLineEdit", QStringLiteral("E%1").arg(i), 30, nullptr);
        widget("QCheckBox", QStringLiteral("C%1").arg(i), 40, "Check");
        // Closes the panel's widget element, so the four widgets written above become its
        // children.
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

// The XML is generated once, outside timing. Each iteration wraps it in a new read-only QBuffer,
// because a buffer that has been read is left at its end.
void BM_QUiLoader(benchmark::State &st)
{
    QWidget window;
    QUiLoader loader;
    const QByteArray ui = uiDocument();
    for (auto _ : st) {
        QBuffer buffer;
        buffer.setData(ui);
        buffer.open(QIODevice::ReadOnly);
        QWidget *root = loader.load(&buffer, &window);
        // findChildren searches recursively and leaves out the root, so a complete build yields
        // exactly 200 panels + 800 children = 1,000. Any other count stops the benchmark, so a
        // broken load is never timed as a fast one.
        if (!root || root->findChildren<QWidget *>().size() != kObjects) {
            st.SkipWithError("the form loader did not build the page");
            break;
        }
        delete root;
    }
    st.SetItemsProcessed(st.iterations() * kObjects);
}

BENCHMARK(BM_LoadStoredPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtWidgetsDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QUiLoader)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is created, so that widgets can be built with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    RunInterleaved(argc, argv, reporter);
    // One thread: CPU time, whatever else runs.
    const double stored = reporter.cpuSecondsOf("BM_LoadStoredPage");
    const double records = reporter.cpuSecondsOf("BM_LoadRecords");
    const double loader = reporter.cpuSecondsOf("BM_QUiLoader");
    const double direct = reporter.cpuSecondsOf("BM_QtWidgetsDirectly");
    // A benchmark filtered out or not run reports no positive time. Its ratios are then skipped
    // rather than divided by zero.
    if (stored > 0 && loader > 0 && direct > 0) {
        std::printf("\nstored page / form loader     = %.3f (target < 1)\n", stored / loader);
        std::printf("stored page / widgets in code = %.3f (target <= 1.5)\n", stored / direct);
        if (records > 0)
            std::printf("records / widgets in code     = %.3f\n", records / direct);
    }
    return 0;
}
