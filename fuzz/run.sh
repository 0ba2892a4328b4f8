#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while.
# Usage: fuzz/run.sh [seconds-per-target] [target ...]
#   fuzz/run.sh 600                 every target for ten minutes
#   fuzz/run.sh 0                   replay the seed corpora only
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
# ccache hits across clones and build folders: paths are hashed relative to the tree.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
seconds=${1:-60}
shift || true
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DPW_BUILD_TESTS=OFF -DPW_BUILD_FUZZ=ON >/dev/null
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    mapfile -t targets < <(find fuzz -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
fi
cmake --build "$build" -j2 --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
    name=${t#fuzz_}
    seeds=fuzz/corpus/$name
    work=$build/corpus/$name
    mkdir -p "$work" "$seeds"
    echo "== $t (${seconds}s)"
    if [[ "$seconds" == 0 ]]; then
        "$build/fuzz/$t" -runs=0 "$seeds"
    else
        "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 "$work" "$seeds" 2>&1 | tail -n 15
    fi
done
