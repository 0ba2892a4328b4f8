// A page of 1,000 objects of common types (panels, buttons, texts, edits,
// check boxes) loaded into a page window: from its stored block (read,
// widgets built, events wired) and from records already in memory, against
// building the same Qt widgets directly in code.
#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "storage/projectfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

using namespace pw;

namespace {

constexpr int kObjects = 1000;
constexpr TObjectType kTypes[] = {otPanel, otStandardButton, otSimpleText, otEdit, otCheckBox};

// 200 panels, each holding four objects of the other types.
void fillPage(TPageData &page)
{
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    for (int i = 0; i < kObjects / 5; ++i) {
        TAuObject &panel = page.PanelObject->Objects.append();
        panel.ObjectType = otPanel;
        panel.ObjectName = QStringLiteral("Panel%1").arg(i);
        panel.Left = (i % 10) * 60;
        panel.Top = (i / 10) * 20;
        panel.Width = 58;
        panel.Height = 18;
        panel.Properties = ObjectCodec().create(otPanel);
        for (int k = 1; k < 5; ++k) {
            TAuObject &o = panel.Objects.append();
            o.ObjectType = kTypes[k];
            o.ObjectName = QStringLiteral("O%1_%2").arg(i).arg(k);
            o.Left = k * 10;
            o.Width = 10;
            o.Height = 10;
            o.Properties = ObjectCodec().create(o.ObjectType);
        }
    }
}

void BM_LoadStoredPage(benchmark::State &st)
{
    AppState &state = App();
    state.Project = TAutoRunProject();
    TPageData page;
    fillPage(page);
    TFormData &form = state.Project.Forms.append();
    StorePage(form, page, 0, DefaultStorageContext());
    TAutoRunForm window(state, PageExecutor());
    for (auto _ : st)
        benchmark::DoNotOptimize(window.LoadForm(0, false));
    st.SetItemsProcessed(st.iterations() * kObjects);
}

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
        delete root;
    }
    st.SetItemsProcessed(st.iterations() * kObjects);
}

BENCHMARK(BM_LoadStoredPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtWidgetsDirectly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
