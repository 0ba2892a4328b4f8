#!/usr/bin/env bash
# Sets up what is missing, builds the product and starts the designer.
# Usage: ./run.sh [project.pwp]
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup-deps.sh
# ccache hits across clones and build folders: paths are hashed relative to the tree.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "run.sh: no display found; starting under the offscreen platform (nothing will be shown)."
    export QT_QPA_PLATFORM=offscreen
fi
exec "$build/bin/Pagewright" "$@"
