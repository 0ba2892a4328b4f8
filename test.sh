#!/usr/bin/env bash
# Sets up what is missing, builds the test build (ASan + UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup-deps.sh
# ccache hits across clones and build folders: paths are hashed relative to the tree.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Test >/dev/null
cmake --build "$build" -j2
# The benchmarks are built only by bench/run.sh: configure them here so that a
# broken bench/CMakeLists.txt cannot go unnoticed.
cmake -S . -B build/bench-configure -G Ninja -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=OFF \
    -DPW_BUILD_BENCH=ON >/dev/null

# Only LGPL and permissive libraries may be linked into the product.
scripts/check-licences.sh "$build/bin/Pagewright"

# A real PostgreSQL server for the database tests, stopped however the run ends.
pg_env=$(scripts/pg-test-server.sh start)
eval "$pg_env"
trap 'scripts/pg-test-server.sh stop "$PW_TEST_PG_DIR"' EXIT

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j2 "$@"
