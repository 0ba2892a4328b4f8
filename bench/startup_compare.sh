#!/usr/bin/env bash
# Start-up of a built application until its first page is shown and it ends
# (the page's show list runs Exit), against a minimal Qt Widgets program that
# shows one window with the same widgets and ends, on this machine, in this
# run. Both run under the offscreen platform; times are the median wall time
# of several runs of each, interleaved. Target: within 1.5x.
# Usage: bench/startup_compare.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=OFF -DPW_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target Pagewright pwtool startup_project startup_reference >/dev/null

runs=${1:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/startup_project" "$work/startup.pwp"
"$build/bin/pwtool" build "$work/startup.pwp" --output "$work/startup" \
    --runtime "$build/bin/Pagewright" >/dev/null

export QT_QPA_PLATFORM=offscreen PAGEWRIGHT_MESSAGE_LOG="$work/messages.txt"
python3 - "$runs" "$work/startup" "$build/bench/startup_reference" <<'PY'
import statistics, subprocess, sys, time
runs, built, reference = int(sys.argv[1]), sys.argv[2], sys.argv[3]
def once(program):
    t0 = time.perf_counter()
    done = subprocess.run([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - t0
    if done.returncode != 0:
        sys.exit(f"{program} ended with status {done.returncode}")
    return elapsed
once(built), once(reference)  # warm the file cache
a, b = [], []
for _ in range(runs):
    a.append(once(built))
    b.append(once(reference))
ma, mb = statistics.median(a), statistics.median(b)
print(f"built application: {ma * 1000:.1f} ms, minimal Qt program: {mb * 1000:.1f} ms "
      f"(median of {runs})")
print(f"built application / minimal Qt program = {ma / mb:.3f} (target <= 1.5)")
PY
if [[ -s "$work/messages.txt" ]]; then
    echo "messages shown by the built application:"; cat "$work/messages.txt"; exit 1
fi
