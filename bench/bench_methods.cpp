// Method calls from a running loop against the same work in a C++ loop: the
// String family's UpperCase and LowerCase against QString::toUpper and
// toLower (target 5x), and an Edit's SetText and GetText against a
// QLineEdit's setText and text (target 2x). Nanoseconds per call.
#include "engine/executor.h"
#include "engine/headlesshost.h"
#include "host/autorunform.h"
#include "methods/catalog.h"
#include "methods/methodcatalog.h"
#include "objects/props/objectcodec.h"
#include "ratioreporter.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace pw;

namespace {

// Calls per iteration of each benchmark: kCalls / 2 rounds of two calls.
constexpr qint32 kCalls = 100000;

// Leaves the value unset; the caller assigns it where needed.
TVariable &declare(TAuActions &list, const char *name, TVariableType type)
{
    TVariable &v = list.Variables.ArrayValue.append();
    v.VarName = QString::fromLatin1(name);
    v.VarType = type;
    return v;
}

TAuAction &add(TAuActions &list, TCommandType command, const QString &p1, const QString &p2 = {},
               const QString &p3 = {}, qint32 optionInt = 0)
{
    TAuAction &a = list.Actions.append();
    a.Command = command;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    a.OptionInt = optionInt;
    return a;
}

const QString kText = QStringLiteral("The quick brown fox jumps over the lazy dog");

// A loop of kCalls / 2 rounds of two calls each.
TAuActions &loopOf(TAuActions &event)
{
    // The event's variables form an array, with count set to 50,000 so the loop runs that many
    // rounds.
    event.Variables.VarType = vtArray;
    declare(event, "count", vtInteger).IntValue = kCalls / 2;
    // Returns the loop's body, where callers add the two calls.
    return add(event, ctLoop, QStringLiteral("count")).Actions1;
}

void perCall(benchmark::State &state)
{
    // Items per iteration are the calls made, so the rate reads as calls per second.
    state.SetItemsProcessed(state.iterations() * kCalls);
}

// Argument 0: 1 keeps what each action found between its runs (a desktop
// page), 0 finds it again on every call (a web page, whose sessions share
// the actions).
void BM_StringMethods(benchmark::State &state)
{
    AppState app;
    app.Project.AppScriptType = apstScript;
    app.Project.Forms.append().FormName = QStringLiteral("Form1");
    RunSession session(app);
    HeadlessHost host(session, 0, state.range(0) ? RunMode::Desktop : RunMode::Web);
    MethodCatalog catalog;
    Executor executor(session, &catalog);
    TAuActions event;
    TAuActions &body = loopOf(event);
    TVariable &s = declare(event, "s", vtString);
    // Both calls take s by name, so UpperCase then LowerCase leave it lower-cased after each
    // round.
    add(body, ctCallMethod, {}, QStringLiteral("UpperCase"), QStringLiteral("s"), mfString);
    add(body, ctCallMethod, {}, QStringLiteral("LowerCase"), QStringLiteral("s"), mfString);
    for (auto _ : state) {
        // Reset each iteration so every run starts from the mixed-case text.
        s.StringValue = kText;
        executor.RunEvent(event, host);
    }
    // Upper then lower case leaves the lower-cased text, so anything else means the calls did not
    // run.
    if (s.StringValue != kText.toLower() || !host.errors.isEmpty())
        state.SkipWithError("the calls did not run");
    perCall(state);
}

void BM_PlainToUpper(benchmark::State &state)
{
    for (auto _ : state) {
        QString s = kText;
        for (qint32 i = 0; i < kCalls / 2; ++i) {
            // The same two conversions per round as the method calls.
            s = s.toUpper();
            s = s.toLower();
            benchmark::DoNotOptimize(s);
        }
    }
    perCall(state);
}

// A page with one edit field, shown in a window as a running program's.
struct EditPage
{
    // Fades are turned off and the page holds just Edit1, with props created for its type by the
    // codec.
    EditPage() : page(App(), PageExecutor())
    {
        TPageData data;
        data.FormFade = false;
        TAuObject &edit = data.PanelObject->Objects.append();
        edit.ObjectType = otEdit;
        edit.ObjectName = QStringLiteral("Edit1");
        edit.Width = 120;
        edit.Height = 24;
        edit.Properties = ObjectCodec().create(otEdit);
        page.LoadPageData(std::move(data), false);
    }
    TAutoRunForm page;
};

bool editHasBodies()
{
    // Null when the page executor's invoker is not a MethodCatalog, which counts as no bodies.
    auto *catalog = dynamic_cast<MethodCatalog *>(PageExecutor().methodInvoker());
    return catalog && catalog->hasBody(otEdit, QStringLiteral("SetText")) &&
           catalog->hasBody(otEdit, QStringLiteral("GetText"));
}

void BM_EditMethods(benchmark::State &state)
{
    if (!editHasBodies()) {
        state.SkipWithError("Edit has no SetText/GetText bodies in this build");
        return;
    }
    // Set on the shared project before the page is built.
    App().Project.AppScriptType = apstScript;
    EditPage edit;
    TAuActions event;
    TAuActions &body = loopOf(event);
    TVariable &s = declare(event, "s", vtString);
    // Edit1 is called by name; the check below expects s to read abc after the loop.
    add(body, ctCallObjectMethod, QStringLiteral("Edit1"), QStringLiteral("SetText"),
        QStringLiteral("self\r\n'abc'"));
    add(body, ctCallObjectMethod, QStringLiteral("Edit1"), QStringLiteral("GetText"),
        QStringLiteral("self\r\ns"));
    // Runs through the shared page executor against the page holding Edit1.
    for (auto _ : state)
        PageExecutor().RunEvent(event, edit.page);
    if (s.StringValue != QLatin1String("abc"))
        state.SkipWithError("the calls did not run");
    perCall(state);
}

void BM_PlainLineEdit(benchmark::State &state)
{
    // The same set then get per round, straight on a QLineEdit.
    QLineEdit edit;
    const QString text = QStringLiteral("abc");
    for (auto _ : state) {
        for (qint32 i = 0; i < kCalls / 2; ++i) {
            edit.setText(text);
            QString s = edit.text();
            benchmark::DoNotOptimize(s);
        }
    }
    perCall(state);
}

} // namespace

// Arguments 1 and 0 produce the names BM_StringMethods/1 and BM_StringMethods/0 that main reads.
BENCHMARK(BM_StringMethods)->Arg(1)->Arg(0)->Unit(benchmark::kSecond);
BENCHMARK(BM_PlainToUpper)->Unit(benchmark::kSecond);
BENCHMARK(BM_EditMethods)->Unit(benchmark::kSecond);
BENCHMARK(BM_PlainLineEdit)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RatioReporter reporter;
    // One run: the ratios come from the same run of each.
    int count = argc;
    // Initialize rewrites the count it gets; a copy leaves argc, held by QApplication, unchanged.
    benchmark::Initialize(&count, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto nsPerCall = [&](const char *name) {
        // CPU seconds per iteration spread over kCalls: 0.004 s gives 40 ns per call.
        return reporter.cpuSecondsOf(name) * 1e9 / kCalls;
    };
    const double string = nsPerCall("BM_StringMethods/1");
    const double uncached = nsPerCall("BM_StringMethods/0");
    const double upper = nsPerCall("BM_PlainToUpper");
    // Ratio 0.00 when the plain time is not positive; e.g. 200 ns against 50 ns gives 4.00.
    std::printf("\nString.UpperCase/LowerCase: %.0f ns per call, QString::toUpper/toLower %.0f ns"
                " (ratio %.2f, target <= 5); found anew on every call: %.0f ns\n",
                string, upper, upper > 0 ? string / upper : 0.0, uncached);
    // Without the bodies BM_EditMethods was skipped, so no Edit times are read.
    if (!editHasBodies()) {
        std::printf("Edit.SetText/GetText: skipped, Edit has no method bodies in this build\n");
        return 0;
    }
    const double edit = nsPerCall("BM_EditMethods");
    const double plain = nsPerCall("BM_PlainLineEdit");
    // E.g. 120 ns against 80 ns gives 1.50, within target.
    std::printf("Edit.SetText/GetText: %.0f ns per call, QLineEdit::setText/text %.0f ns"
                " (ratio %.2f, target <= 2)\n",
                edit, plain, plain > 0 ? edit / plain : 0.0);
    return 0;
}
