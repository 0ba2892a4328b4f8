#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent and
# quiet when everything is present; runs apt-get update only when something
# is missing.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
    # Qt
    qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev
    libboost-dev # the web server (Boost.Beast / Asio, headers only)
    qt6-tools-dev libqt6opengl6-dev # QUiLoader (reference of bench_pageload) and the OpenGL module its CMake files ask for
    # viewer modules: media (GStreamer is the Qt Multimedia backend that plays our files), PDF
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    qt6-pdf-dev
    # databases: Qt SQL drivers, the Access reader, a PostgreSQL server for the tests
    libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc libqt6sql6-mysql
    odbc-mdbtools postgresql sqlite3
    # tests
    libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
    qt6-charts-dev # reference of bench_chart only: GPL, never linked into the product
    gstreamer1.0-tools libgl1-mesa-dri qpdf trayer # media fixtures, Xvfb GL, PDF passwords, tray host
    qt6-webengine-dev libqt6webenginecore6-bin nodejs # web module; npm (with nodejs) fetches the Flash player
    imagemagick x11-apps # bench/surface_screenshot.sh
    lua5.4 # reference for bench/executor_compare.sh
    chromium nginx wrk # web server: browser tests, the balancer in front, bench/web_compare.sh
    # disc images and writing (run as a separate process), and the image checks of the tests
    xorriso
    genisoimage
    # reports: the spreadsheet writer, and the readers the tests check exports with
    libxlsxwriter-dev
    libwmf-bin poppler-utils python3-xlrd unrtf
    # the Shell methods: printing (lp) and a file's associated program (xdg-mime)
    cups-client xdg-utils
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

# The Flash player's files, pinned with their integrity in viewers-js/package-lock.json.
fetch_player() {
    local folder
    folder="$(dirname "$0")/../viewers-js"
    if [[ ! -f "$folder/node_modules/@ruffle-rs/ruffle/ruffle.js" ]]; then
        (cd "$folder" && npm ci --ignore-scripts --no-audit --no-fund --silent)
    fi
}

# The browser-test driver, pinned in tests/web/package-lock.json; it uses the
# system's Chromium and downloads no browser.
fetch_browser_driver() {
    local folder
    folder="$(dirname "$0")/../tests/web"
    if [[ ! -f "$folder/node_modules/playwright-core/package.json" ]]; then
        (cd "$folder" && npm ci --ignore-scripts --no-audit --no-fund --silent)
    fi
}

if [[ ${#missing[@]} -eq 0 ]]; then
    fetch_player
    fetch_browser_driver
    exit 0
fi

echo "setup-deps: installing ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

fetch_player
fetch_browser_driver
