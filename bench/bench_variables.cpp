// Variable operations on locals found by name, as a loop body runs them: the
// same action records executed again and again. The uncached runs resolve
// every name on every execution (what a host that cannot keep operands in
// the action records does) and are the reference for the cached ones.
#include "engine/host.h"
#include "engine/variableops.h"

#include <benchmark/benchmark.h>

using namespace pw;

namespace {

// A minimal host for ExecuteVariableOperation. It runs in desktop mode with the chosen syntax,
// exposes page and project lists that nothing here fills, drops errors, and lets mayCacheInActions
// return the cache flag.
class BenchHost : public Host
{
public:
    BenchHost(TAppScriptType syntax, bool cache) : m_syntax(syntax), m_cache(cache) {}
    RunMode runMode() const override { return RunMode::Desktop; }
    TAppScriptType scriptType() const override { return m_syntax; }
    OwnedList<TVariable> *pageVariables() override { return &page; }
    OwnedList<TVariable> *projectVariables() override { return &project; }
    void showActionError(const QString &) override {}
    bool mayCacheInActions() const override { return m_cache; }

    OwnedList<TVariable> page;
    OwnedList<TVariable> project;

private:
    TAppScriptType m_syntax;
    bool m_cache;
};

// Ten locals; the ones the actions use sit at the end of the list.
void declare(TVariable &locals)
{
    // The six Filler integers are appended first, which puts Counter, Total, Step and Done at
    // positions 6 to 9. All four start with IntValue 1, Done included.
    locals.VarType = vtArray;
    for (int i = 0; i < 6; ++i) {
        TVariable &v = locals.ArrayValue.append();
        v.VarName = QStringLiteral("Filler%1").arg(i);
        v.VarType = vtInteger;
    }
    const char *names[] = {"Counter", "Total", "Step", "Done"};
    const TVariableType types[] = {vtInteger, vtInteger, vtInteger, vtBoolean};
    for (int i = 0; i < 4; ++i) {
        TVariable &v = locals.ArrayValue.append();
        v.VarName = QString::fromLatin1(names[i]);
        v.VarType = types[i];
        v.IntValue = 1;
    }
}

void run(benchmark::State &state, TCommandType command, const char *p1, const char *p2,
         const char *p3)
{
    // range(0) holds the syntax and range(1) the cache flag, both supplied by variants.
    const auto syntax = static_cast<TAppScriptType>(state.range(0));
    BenchHost host(syntax, state.range(1) != 0);
    TVariable locals;
    declare(locals);
    // With apstNone syntax, names take a ~ prefix; script syntax uses them bare. Only parameters
    // that start with a letter are treated as names, so Counter becomes ~Counter while 42 and 1000
    // stay as they are.
    const QString prefix = syntax == apstNone ? QStringLiteral("~") : QString();
    const auto name = [&](const char *text) {
        const QString s = QString::fromLatin1(text);
        return s.front().isLetter() ? prefix + s : s;
    };
    TAuAction action;
    action.Command = command;
    action.Param1 = name(p1);
    action.Param2 = name(p2);
    // Param3 stays empty when p3 is null, as in both assignments.
    action.Param3 = p3 ? name(p3) : QString();
    // The same action record and the same locals serve every iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize(ExecuteVariableOperation(action, host, &locals, false));
    // One item per execution, so items per second means operations per second. The label names the
    // variant, for example "prefixed, cached".
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(
        QStringLiteral("%1, %2")
            .arg(syntax == apstNone ? QLatin1String("prefixed") : QLatin1String("script"),
                 state.range(1) ? QLatin1String("cached") : QLatin1String("uncached"))
            .toStdString());
}

void BM_Assign(benchmark::State &state)
{
    run(state, ctAssign, "Counter", "Total", nullptr);
}

void BM_AssignLiteral(benchmark::State &state)
{
    run(state, ctAssign, "Counter", "42", nullptr);
}

void BM_Add(benchmark::State &state)
{
    run(state, ctAdd, "Counter", "Counter", "Step");
}

void BM_AddLiteral(benchmark::State &state)
{
    run(state, ctAdd, "Counter", "Counter", "1");
}

void BM_Less(benchmark::State &state)
{
    run(state, ctLess, "Done", "Counter", "Total");
}

void BM_LessLiteral(benchmark::State &state)
{
    run(state, ctLess, "Done", "Counter", "1000");
}

// Four argument pairs per benchmark: {apstNone, 0}, {apstNone, 1}, {apstScript, 0} and
// {apstScript, 1}.
void variants(benchmark::internal::Benchmark *b)
{
    for (int syntax : {int(apstNone), int(apstScript)})
        for (int cache : {0, 1})
            b->Args({syntax, cache});
}

} // namespace

// Each of the six operations runs in all four variants.
BENCHMARK(BM_Assign)->Apply(variants);
BENCHMARK(BM_AssignLiteral)->Apply(variants);
BENCHMARK(BM_Add)->Apply(variants);
BENCHMARK(BM_AddLiteral)->Apply(variants);
BENCHMARK(BM_Less)->Apply(variants);
BENCHMARK(BM_LessLiteral)->Apply(variants);

BENCHMARK_MAIN();
