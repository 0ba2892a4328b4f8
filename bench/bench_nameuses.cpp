// Finding the uses of a name in a generated project of 50 pages with about 200
// objects each, read from its file as the designer holds it (no page loaded):
// the uses of a project variable (every page read and walked), against
// reading every page the way "pwtool check" does, in the same run. Prints the
// ratio at the end (target <= 1.5), in CPU time, from the medians of five
// rounds run in random order.
#include "ratioreporter.h"

#include "engine/nameuses.h"
#include "fixture.h"
#include "objects/props/objectcodec.h"
#include "platform/messagebox.h"
#include "storage/projectfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace pw;

namespace {

struct Fixture
{
    QTemporaryDir dir;
    AppState state;
    StorageContext ctx = DefaultStorageContext();
    qint64 uses = 0;

    Fixture()
    {
        const QString file = dir.filePath("uses.pwp");
        AppState made;
        testing::fillProject(made, 50, 200);
        // Every object assigns the project variable once: uses to collect.
        for (TFormData &form : made.Project.Forms) {
            TPageData page;
            LoadPage(form, page, made, ctx);
            std::vector<TAuObject *> open{page.PanelObject.get()};
            while (!open.empty()) {
                TAuObject *o = open.back();
                open.pop_back();
                TAuAction &a = o->OnClickActions.Actions.append();
                a.Command = ctAssign;
                a.Param1 = made.Project.Variables[0].VarName;
                a.Param2 = QStringLiteral("1");
                for (TAuObject &child : o->Objects)
                    open.push_back(&child);
            }
            StorePage(form, page, form.WebFormColor, ctx);
        }
        if (!SaveProjectFile(made, file, {}, ctx))
            qFatal("cannot write the project");
        state.IsDesigner = true;
        if (!ReadProjectFile(file, state, ctx))
            qFatal("cannot read the project");
        state.DataFileName = QFileInfo(file).absoluteFilePath();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void FindUsesOfProjectVariable(benchmark::State &st)
{
    Fixture &f = fixture();
    NameTarget target;
    target.name = f.state.Project.Variables[0].VarName;
    UsesSource source;
    source.storage = &f.ctx;
    for (auto _ : st) {
        const UsesResult r = FindNameUses(f.state, target, source);
        if (!r.unreadPages.isEmpty())
            st.SkipWithError("a page could not be read");
        f.uses = r.uses.size();
        benchmark::DoNotOptimize(f.uses);
    }
}

// What "pwtool check" does after opening the file.
void ReadEveryPage(benchmark::State &st)
{
    Fixture &f = fixture();
    for (auto _ : st) {
        std::vector<std::unique_ptr<TPageData>> pages;
        for (const TFormData &form : f.state.Project.Forms) {
            auto page = std::make_unique<TPageData>();
            if (!LoadPage(form, *page, f.state, f.ctx))
                st.SkipWithError("a page could not be read");
            pages.push_back(std::move(page));
        }
        benchmark::DoNotOptimize(pages.data());
    }
}

} // namespace

BENCHMARK(FindUsesOfProjectVariable)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadEveryPage)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::SetMessageHandler([](const platform::MessageRequest &r) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.caption), qPrintable(r.text));
        return platform::MessageResult::Ok;
    });
    int objects = 0;
    {
        TPageData page;
        LoadPage(fixture().state.Project.Forms[0], page, fixture().state, fixture().ctx);
        std::vector<TAuObject *> open{page.PanelObject.get()};
        while (!open.empty()) {
            TAuObject *o = open.back();
            open.pop_back();
            for (TAuObject &child : o->Objects) {
                ++objects;
                open.push_back(&child);
            }
        }
    }
    std::printf("50 pages of %d objects each\n", objects);
    RatioReporter reporter;
    RunInterleaved(argc, argv, reporter);
    std::printf("\nuses found: %lld\n", static_cast<long long>(fixture().uses));
    std::printf("find uses / read every page = %.3f (target <= 1.5)\n",
                reporter.cpuSecondsOf("FindUsesOfProjectVariable") /
                    reporter.cpuSecondsOf("ReadEveryPage"));
    return 0;
}
