#!/usr/bin/env bash
# Runs the web server's socket tests under ThreadSanitizer: many sessions on
# several workers at once, connections that carry many sessions, expiry and
# shutdown on the sessions' own threads. Prints the sanitizer's findings and
# fails on any.
# Usage: scripts/tsan-webserver.sh [gtest filter]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g -Wno-tsan" \
    -DPW_BUILD_FUZZ=OFF \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
if ! cmake --build "$build" -j2 --target tst_httpserver >"$build/build.log" 2>&1; then
    grep -E "error|FAILED" "$build/build.log" | head -20
    exit 1
fi
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
"$build/tests/webserver/tst_httpserver" --gtest_filter="${1:-*}" --gtest_repeat=3
echo "tsan-webserver: no data races found"
