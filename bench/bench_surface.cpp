// The design surface on a page of 1,000 objects whose panel has a gradient
// and a background picture: one step of a drag (the cached background, only
// the moved object drawn again) against a full repaint of the page (target
// <= 0.5); undo plus redo of pasting 200 objects against the paste itself
// (target <= 2). CPU time, medians of five rounds in random order.
#include "ratioreporter.h"

#include "designer/editform.h"
#include "designer/mainform.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace pw;

namespace {

// Object i takes kTypes[i % 5], so O0 is a panel, O1 a button and O5 a panel again.
constexpr TObjectType kTypes[] = {otPanel, otStandardButton, otSimpleText, otEdit, otCheckBox};

// Fills a 400×300 image whose pixel colours depend on x and y, saves it as PNG into memory, and
// returns the bytes tagged with the class name TPngImage.
TPicture backgroundPicture()
{
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {QStringLiteral("TPngImage"), bytes};
}

// objects top-level objects of common types, 24 per row.
TPageData makePage(int objects, bool decorated)
{
    TPageData page;
    page.Width = 1000;
    page.Height = 760;
    auto panel = ObjectCodec().create(otPanel);
    // Only the decorated page gets the top-to-bottom gradient and the tiled background picture.
    if (decorated) {
        auto *props = static_cast<TAuPanelProps *>(panel.get());
        props->Back.GradientStyle = gsTopBottom;
        props->Back.GradientColor = 0x00FF8000;
        props->Back.Picture = backgroundPicture();
        props->Back.BackImageStyle = psTile;
    }
    page.PanelObject->Properties = std::move(panel);
    for (int i = 0; i < objects; ++i) {
        TAuObject &o = page.PanelObject->Objects.append();
        o.ObjectType = kTypes[i % 5];
        o.ObjectName = QStringLiteral("O%1").arg(i);
        // Object i sits in column i % 24 and row i / 24, 40 px apart across and 17 px down. O485
        // is column 5, row 20, so its corner is at (208, 348).
        o.Left = 8 + (i % 24) * 40;
        o.Top = 8 + (i / 24) * 17;
        o.Width = 36;
        o.Height = 15;
        // Each object gets the codec's default properties for its type.
        o.Properties = ObjectCodec().create(o.ObjectType);
    }
    return page;
}

// A designer session. Settings files and the program folder point into a temporary folder; the
// host form and the main form are built on App(), the main form is started, and the page is then
// loaded into the host.
struct Designer
{
    // Members are destroyed in reverse order. form goes before the host it refers to, and dir goes
    // last, after both.
    QTemporaryDir dir;
    std::unique_ptr<TAutoRunForm> host;
    std::unique_ptr<TMainForm> form;

    explicit Designer(TPageData page)
    {
        AppState &s = App();
        s.IsDesigner = true;
        s.SettingsFile = dir.filePath(QStringLiteral("Pagewright.ini"));
        s.LocalSettingsFile = dir.filePath(QStringLiteral("local.ini"));
        s.ProgramFolder = dir.path();
        host = std::make_unique<TAutoRunForm>(App(), PageExecutor());
        form = std::make_unique<TMainForm>(App(), *host);
        form->startUp(QString());
        host->LoadPageData(std::move(page), false);
        // An empty selection is applied, with the second argument true, before UpdateForm runs.
        form->editForm()->applySelection({}, true); // the tree shows the new objects
        form->editForm()->UpdateForm();
    }
    TEditForm &surface() { return *form->editForm(); }
    // Sends a synthetic mouse event to the surface at a client point shifted by clientOrigin. A
    // press and a move both report the left button held, but only the press names it as the
    // event's button; a release names the left button with none held.
    void mouse(QEvent::Type type, QPoint client)
    {
        const QPoint at = client + surface().clientOrigin();
        QMouseEvent e(type, QPointF(at), QPointF(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&surface(), &e);
    }
};

void BM_DragStep(benchmark::State &st)
{
    Designer d(makePage(1000, true));
    // 8 + 5·40 + 10 = 218 and 8 + 20·17 + 5 = 353. That is 10 px right of and 5 px below O485's
    // corner, inside its 36×15 box.
    const QPoint start(8 + 5 * 40 + 10, 8 + 20 * 17 + 5); // inside O485
    d.mouse(QEvent::MouseButtonPress, start);
    int step = 0;
    // (++step % 2) gives 1, 0, 1, 0…, so the offset alternates between 8 px and 0 and the object
    // never drifts from its start.
    for (auto _ : st) {
        // Back and forth by one grid step.
        d.mouse(QEvent::MouseMove, start + QPoint((++step % 2) * 8, 0));
    }
    // The release ends the drag after timing.
    d.mouse(QEvent::MouseButtonRelease, start);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State &st)
{
    // The same decorated page of 1,000 objects. Each iteration refreshes the whole surface, and
    // main divides the drag step by this time.
    Designer d(makePage(1000, true));
    for (auto _ : st)
        d.surface().DoRefresh(false);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

// 200 objects copied from a page and pasted into an empty one.
struct PasteFixture
{
    // A page of 200 plain objects fills rows 0 to 8. The last row is at Top 8 + 8·17 = 144, and
    // the right-most object ends at x 964, so the band to (990, 400) encloses them all.
    Designer d{makePage(200, false)};

    PasteFixture()
    {
        // A band over all of them.
        d.mouse(QEvent::MouseButtonPress, QPoint(2, 2));
        d.mouse(QEvent::MouseMove, QPoint(990, 400));
        d.mouse(QEvent::MouseButtonRelease, QPoint(990, 400));
        // Copy, then Delete the selection, so each paste lands on an empty page. Clearing the undo
        // stack leaves the paste as the only command to undo.
        d.surface().Copy();
        d.surface().Delete();
        d.surface().undoStack()->clear();
        // Any object the band missed survives Delete. The message is printed, but setup goes on.
        if (!d.host->page().PanelObject->Objects.isEmpty())
            std::fprintf(stderr, "the copied objects were not all selected\n");
    }
};

// Only Paste is timed. The count check and the undo that empties the page again run with timing
// paused, so every iteration pastes into an empty page.
void BM_Paste200(benchmark::State &st)
{
    PasteFixture f;
    for (auto _ : st) {
        f.d.surface().Paste();
        st.PauseTiming();
        // A count other than 200 marks the benchmark as failed with this message.
        if (f.d.host->page().PanelObject->Objects.count() != 200)
            st.SkipWithError("nothing pasted");
        f.d.surface().undoStack()->undo();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Paste200)->Unit(benchmark::kMillisecond);

void BM_UndoRedoPaste200(benchmark::State &st)
{
    // The paste happens once, before timing. Each iteration undoes and redoes that one command,
    // which ends with the 200 objects back on the page.
    PasteFixture f;
    f.d.surface().Paste();
    QUndoStack *stack = f.d.surface().undoStack();
    for (auto _ : st) {
        stack->undo();
        stack->redo();
    }
}
BENCHMARK(BM_UndoRedoPaste200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every message request is answered No by this handler.
    platform::SetMessageHandler(
        [](const platform::MessageRequest &) { return platform::MessageResult::No; });
    RatioReporter reporter;
    RunInterleaved(argc, argv, reporter);
    const double drag = reporter.cpuSecondsOf("BM_DragStep");
    const double full = reporter.cpuSecondsOf("BM_FullRepaint");
    const double paste = reporter.cpuSecondsOf("BM_Paste200");
    const double undoRedo = reporter.cpuSecondsOf("BM_UndoRedoPaste200");
    // A ratio is printed only when both times are positive; 3 ms of drag against 12 ms of repaint
    // prints 0.250.
    if (drag > 0 && full > 0)
        std::printf("\ndrag step / full repaint       = %.3f (target <= 0.5)\n", drag / full);
    if (paste > 0 && undoRedo > 0)
        std::printf("undo+redo of paste / the paste = %.3f (target <= 2)\n", undoRedo / paste);
    return 0;
}
