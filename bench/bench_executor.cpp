// The executor running loops of variable commands, as an event of a page
// runs them: a while loop that adds 1 to an integer local and compares it
// with a limit, and the same with a counted loop. bench/executor_compare.sh
// runs the while loop against the same loop in CPython and Lua.
#include "engine/executor.h"
#include "engine/headlesshost.h"

#include <benchmark/benchmark.h>

using namespace pw;

namespace {

constexpr qint32 kIterations = 1000000;

TVariable &declare(TAuActions &list, const char *name, TVariableType type, qint32 value)
{
    TVariable &v = list.Variables.ArrayValue.append();
    v.VarName = QString::fromLatin1(name);
    v.VarType = type;
    v.IntValue = value;
    return v;
}

TAuAction &add(TAuActions &list, TCommandType command, const QString &p1, const QString &p2 = {},
               const QString &p3 = {})
{
    TAuAction &a = list.Actions.append();
    a.Command = command;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    return a;
}

struct Fixture
{
    explicit Fixture(TAppScriptType syntax) : host(session, 0)
    {
        state.Project.AppScriptType = syntax;
        state.Project.Forms.append().FormName = QStringLiteral("Form1");
        event.Variables.VarType = vtArray;
        // A few other locals before the ones the loop uses.
        for (const char *filler : {"a", "b", "c", "d"})
            declare(event, filler, vtInteger, 0);
        counter = &declare(event, "i", vtInteger, 0);
        declare(event, "limit", vtInteger, kIterations);
        running = &declare(event, "running", vtBoolean, -1);
        declare(event, "count", vtInteger, kIterations);
    }
    QString name(const char *n) const
    {
        return (state.Project.AppScriptType == apstNone ? QStringLiteral("~") : QString()) +
               QLatin1String(n);
    }

    AppState state;
    RunSession session{state};
    HeadlessHost host;
    TAuActions event;
    TVariable *counter = nullptr;
    TVariable *running = nullptr;
};

void label(benchmark::State &state, TAppScriptType syntax)
{
    state.SetItemsProcessed(state.iterations() * kIterations);
    state.SetLabel(syntax == apstNone ? "prefixed" : "script");
}

// while running: i = i + 1; running = i < limit
void BM_WhileLoop(benchmark::State &state)
{
    const auto syntax = static_cast<TAppScriptType>(state.range(0));
    Fixture f(syntax);
    Executor executor(f.session);
    TAuAction &loop = add(f.event, ctWhileDo, f.name("running"));
    add(loop.Actions1, ctAdd, f.name("i"), f.name("i"), QStringLiteral("1"));
    add(loop.Actions1, ctLess, f.name("running"), f.name("i"), f.name("limit"));
    for (auto _ : state) {
        f.counter->IntValue = 0;
        f.running->IntValue = -1;
        executor.RunEvent(f.event, f.host);
    }
    if (f.counter->IntValue != kIterations || !f.host.errors.isEmpty())
        state.SkipWithError("the loop did not run to its limit");
    label(state, syntax);
}

// Loop count times, until done: i = i + 1; done = i >= limit
void BM_CountedLoop(benchmark::State &state)
{
    const auto syntax = static_cast<TAppScriptType>(state.range(0));
    Fixture f(syntax);
    declare(f.event, "done", vtBoolean, 0);
    Executor executor(f.session);
    TAuAction &loop = add(f.event, ctLoop, f.name("count"), f.name("done"));
    add(loop.Actions1, ctAdd, f.name("i"), f.name("i"), QStringLiteral("1"));
    add(loop.Actions1, ctGreaterOrEqu, f.name("done"), f.name("i"), f.name("limit"));
    for (auto _ : state) {
        f.counter->IntValue = 0;
        f.event.Variables.ArrayValue.last().IntValue = 0;
        executor.RunEvent(f.event, f.host);
    }
    if (f.counter->IntValue != kIterations || !f.host.errors.isEmpty())
        state.SkipWithError("the loop did not run to its limit");
    label(state, syntax);
}

} // namespace

BENCHMARK(BM_WhileLoop)->Arg(apstNone)->Arg(apstScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountedLoop)->Arg(apstNone)->Arg(apstScript)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
