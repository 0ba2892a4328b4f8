#!/usr/bin/env bash
# Builds the benchmarks in a Release build and runs them (all, or those named).
# Usage: bench/run.sh [bench_name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
# ccache hits across clones and build folders: paths are hashed relative to the tree.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=OFF -DPW_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
    mapfile -t names < <(find "$build/bench" -maxdepth 1 -type f -executable -name 'bench_*' -printf '%f\n' | sort)
fi
for n in "${names[@]}"; do
    echo "== $n"
    "$build/bench/$n"
done
