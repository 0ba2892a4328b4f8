#!/usr/bin/env bash
# Compares the executor with CPython 3 and Lua 5.4 on the same loop, on this
# machine, in this run: 10^6 times add 1 to an integer local and compare it
# with a limit. The action list is
#   WhileDoLoop running { i = i + 1 ; running = i < limit }
# Times are CPU times (best of several runs), so other load on a shared
# machine disturbs them little.
# Usage: bench/executor_compare.sh
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=OFF -DPW_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target bench_executor >/dev/null

runs=7
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$build/bench/bench_executor" --benchmark_filter='BM_WhileLoop/1$' \
    --benchmark_repetitions=$runs --benchmark_format=json >"$json" 2>/dev/null
engine=$(python3 - "$json" <<'PY'
import json, sys
rows = json.load(open(sys.argv[1]))["benchmarks"]
times = [r["cpu_time"] for r in rows if r.get("run_type") == "iteration"]
print(f"{min(times):.2f}")  # milliseconds: the benchmark's unit
PY
)

python=$(python3 - $runs <<'PY'
import sys, time
def run(limit):
    i = 0
    running = True
    while running:
        i = i + 1
        running = i < limit
    return i
best = float("inf")
for _ in range(int(sys.argv[1])):
    t0 = time.process_time()
    assert run(1000000) == 1000000
    best = min(best, time.process_time() - t0)
print(f"{best * 1000:.2f}")
PY
)

lua=$(lua5.4 - $runs <<'LUA'
local function run(limit)
  local i = 0
  local running = true
  while running do
    i = i + 1
    running = i < limit
  end
  return i
end
local best = math.huge
for _ = 1, tonumber(arg[1]) do
  local t0 = os.clock()
  assert(run(1000000) == 1000000)
  best = math.min(best, os.clock() - t0)
end
print(string.format("%.2f", best * 1000))
LUA
)

python3 - "$engine" "$python" "$lua" "$(python3 --version 2>&1)" "$(lua5.4 -v 2>&1 | cut -d' ' -f1-2)" <<'PY'
import sys
engine, python, lua = map(float, sys.argv[1:4])
print(f"loop of 10^6 (i = i + 1; running = i < limit), CPU time, best of runs")
print(f"  executor     {engine:8.2f} ms")
print(f"  {sys.argv[4]:<12} {python:8.2f} ms   executor is {python / engine:.2f}x as fast")
print(f"  {sys.argv[5]:<12} {lua:8.2f} ms   executor takes {engine / lua:.2f}x Lua's time")
PY
