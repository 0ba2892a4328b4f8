// The project file on a generated project of 500 pages with about 100 objects
// each. Prints three ratios, each against a reference measured in this run:
//   open    opening as the designer does (header, table, summaries, no page)
//           over reading the whole file once (target <= 0.1)
//   save    saving after one page changed over copying the file (target <= 1.3);
//           the save flushes to the disk, so it is also shown against a
//           copy that does the same
//   decode  decoding every page block to records, in MB/s, over memcpy in MB/s
#include "ratioreporter.h"

#include "fixture.h"

#include "objects/props/objectcodec.h"
#include "platform/messagebox.h"
#include "platform/system.h"
#include "storage/pageblock.h"
#include "storage/projectfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>

using namespace pw;

namespace {

// Generates 500 pages of 96 objects once and saves them. It keeps the file's bytes and copies each
// page's block, located by the form's Position and Length, into one buffer for the decode
// benchmarks.
struct Fixture
{
    QTemporaryDir dir;
    QString file;
    QByteArray bytes;
    QByteArray blocks; // every page block, back to back
    // One (offset in blocks, length) pair per page. For example, the first page is at (0, L0) and
    // the second at (L0, L1).
    std::vector<std::pair<qint64, qint64>> blockPlaces;
    StorageContext ctx = DefaultStorageContext();

    Fixture()
    {
        file = dir.filePath("big.pwp");
        AppState state;
        testing::fillProject(state, 500, 96);
        if (!SaveProjectFile(state, file, {}, ctx))
            qFatal("cannot write the project");
        bytes = testing::readFile(file);
        for (const TFormData &form : state.Project.Forms) {
            // The offset is taken before the append, so it is where this page's block starts in
            // blocks.
            blockPlaces.emplace_back(blocks.size(), form.Length);
            blocks.append(bytes.mid(form.Position, form.Length));
        }
    }
};

Fixture &fixture()
{
    // The function-local static builds the project on the first call only. Every benchmark then
    // shares that file and buffer.
    static Fixture f;
    return f;
}

void OpenAsDesigner(benchmark::State &st)
{
    Fixture &f = fixture();
    for (auto _ : st) {
        AppState state;
        // Opened as the designer, which by the header does not load the pages, so this is compared
        // with reading the whole file.
        state.IsDesigner = true;
        if (!ReadProjectFile(f.file, state, f.ctx))
            st.SkipWithError("read failed");
        benchmark::DoNotOptimize(state.Project.Forms.count());
    }
}

void ReadWholeFile(benchmark::State &st)
{
    Fixture &f = fixture();
    for (auto _ : st) {
        QFile file(f.file);
        file.open(QIODevice::ReadOnly);
        QByteArray all = file.readAll();
        benchmark::DoNotOptimize(all.data());
    }
}

void SaveOnePageChanged(benchmark::State &st)
{
    Fixture &f = fixture();
    // Saves go to a separate copy, so the fixture file that the other benchmarks read never
    // changes.
    const QString target = f.dir.filePath("save.pwp");
    QFile::remove(target);
    QFile::copy(f.file, target);
    AppState state;
    state.IsDesigner = true;
    ReadProjectFile(target, state, f.ctx);
    state.DataFileName = target;
    int n = 0;
    for (auto _ : st) {
        st.PauseTiming();
        // Page 250 of 500, a page in the middle of the file. Loading it, changing its caption and
        // storing it back are paused out of the timing; only SaveProjectFile is measured.
        TFormData &form = state.Project.Forms[250];
        TPageData page;
        LoadPage(form, page, state, f.ctx);
        // The counter makes each caption different, e.g. "Changed 1", then "Changed 2", so every
        // save writes changed content.
        page.Caption = QStringLiteral("Changed %1").arg(++n);
        StorePage(form, page, form.WebFormColor, f.ctx);
        st.ResumeTiming();
        if (!SaveProjectFile(state, target, {}, f.ctx))
            st.SkipWithError("save failed");
    }
}

void copyFile(benchmark::State &st, bool sync)
{
    Fixture &f = fixture();
    const QString target = f.dir.filePath("copy.pwp");
    for (auto _ : st) {
        // QFile::copy fails when the destination exists, so the previous copy is removed first.
        QFile::remove(target);
        QFile::copy(f.file, target);
        // Reopens the copy and flushes it to the disk, so that the save, which flushes, is also
        // compared with a copy that pays the same cost.
        if (sync) {
            QFile out(target);
            out.open(QIODevice::ReadWrite);
            platform::SyncFile(out.handle());
        }
    }
}

void CopyFile(benchmark::State &st)
{
    copyFile(st, false);
}
void CopyFileAndFlush(benchmark::State &st)
{
    copyFile(st, true);
}

// Decodes every block straight from memory, with no file access. Bytes processed is the total
// block size per iteration, so the report gives MB/s.
void DecodeEveryPage(benchmark::State &st)
{
    Fixture &f = fixture();
    for (auto _ : st) {
        for (const auto &[offset, length] : f.blockPlaces) {
            InStream in(f.blocks.constData() + offset, length);
            TPageData page;
            if (!ReadPageBlock(in, page, f.ctx))
                st.SkipWithError("decode failed");
            benchmark::DoNotOptimize(page.PanelObject.get());
        }
    }
    st.SetBytesProcessed(st.iterations() * f.blocks.size());
}

void Memcpy(benchmark::State &st)
{
    Fixture &f = fixture();
    // The destination is allocated once, outside the loop, so only the copy is timed.
    // ClobberMemory keeps the compiler from dropping the copy.
    QByteArray target(f.blocks.size(), '\0');
    for (auto _ : st) {
        std::memcpy(target.data(), f.blocks.constData(), static_cast<std::size_t>(f.blocks.size()));
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * f.blocks.size());
}

} // namespace

BENCHMARK(OpenAsDesigner)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadWholeFile)->Unit(benchmark::kMillisecond);
// Real time, because waiting on the disk flush does not show in CPU time. Google Benchmark then
// suffixes these names with "/real_time", and main looks them up under that name.
BENCHMARK(SaveOnePageChanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CopyFileAndFlush)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeEveryPage)->Unit(benchmark::kMillisecond);
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::SetMessageHandler([](const platform::MessageRequest &r) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.caption), qPrintable(r.text));
        return platform::MessageResult::Ok;
    });
    benchmark::Initialize(&argc, argv);
    // The first fixture() call generates and saves the project here, outside any benchmark's
    // timing.
    std::printf("project file: %.1f MB, page blocks: %.1f MB\n", fixture().bytes.size() / 1e6,
                fixture().blocks.size() / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto &s = reporter.seconds;
    auto &b = reporter.bytesPerSecond;
    std::printf("\nopen as designer / read whole file     = %.3f (target <= 0.1)\n",
                s["OpenAsDesigner"] / s["ReadWholeFile"]);
    std::printf("save one page changed / copy file      = %.3f (target <= 1.3)\n",
                s["SaveOnePageChanged/real_time"] / s["CopyFile/real_time"]);
    std::printf("save one page changed / copy and flush = %.3f\n",
                s["SaveOnePageChanged/real_time"] / s["CopyFileAndFlush/real_time"]);
    std::printf("decode every page: %.1f MB/s, memcpy: %.1f MB/s, ratio %.4f\n",
                b["DecodeEveryPage"] / 1e6, b["Memcpy"] / 1e6, b["DecodeEveryPage"] / b["Memcpy"]);
    return 0;
}
