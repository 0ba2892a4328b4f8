#!/usr/bin/env bash
# Lists the shared libraries linked into the product with their Debian
# packages and fails on a package outside the allowed list of LGPL and
# permissive ones. A built application is a copy of this executable, so
# whatever it links ends up in every user's application.
# Usage: scripts/check-licences.sh [PROGRAM]   (default: build/test/bin/Pagewright)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/test/bin/Pagewright}
[[ -x "$program" ]] || { echo "check-licences: $program is not a program" >&2; exit 2; }

# Package name patterns (shell globs) whose licences allow shipping inside a
# program under any terms: Qt's LGPL modules, the C and C++ run time (and
# the sanitizer run time of the test build, under GCC's run-time exception),
# and the LGPL, MIT, BSD, zlib and similar libraries under them.
allowed=(
    libc6 libstdc++6 libgcc-s1 libasan8 libubsan1 liblsan0 libgomp1 libatomic1
    'libqt6core6*' 'libqt6gui6*' 'libqt6widgets6*' 'libqt6sql6*' 'libqt6printsupport6*'
    'libqt6network6*' 'libqt6dbus6*' 'libqt6opengl6*' 'libqt6openglwidgets6*'
    'libqt6multimedia*' 'libqt6pdf*' 'libqt6webengine*' 'libqt6webchannel6*'
    'libqt6positioning6*' 'libqt6qml6*' 'libqt6quick6*' 'libqt6svg6*'
    'libx11-*' 'libxcb*' libxau6 libxdmcp6 'libxkbcommon*' libxext6 libxrender1 libxfixes3
    libxi6 libxrandr2 libxcursor1 libxdamage1 libxcomposite1 libxtst6 libxshmfence1 libxxf86vm1
    'libgl1*' 'libglx*' libglvnd0 libegl1 'libegl-*' libopengl0 'libgles*' 'libdrm*' 'libgbm1'
    libfontconfig1 libfreetype6 'libpng16-*' libharfbuzz0b libgraphite2-3 'libbrotli*'
    'libglib2.0-*' 'libpcre2-*' 'libicu[0-9]*' libzstd1 zlib1g liblzma5 'liblz4-*' libbz2-1.0
    'libdouble-conversion*' libb2-1 libmd4c0 libexpat1 libbsd0 libmd0 'libffi[0-9]*'
    libmount1 libselinux1 libblkid1 libuuid1 libdbus-1-3 libsystemd0 libcap2 libudev1
    'libgcrypt20' 'libgpg-error0' 'libjpeg62-turbo' 'libwebp*' 'libtiff*' 'libjbig0' 'libdeflate0'
    'liblerc*' libsqlite3-0 libpq5 'libssl3' 'libkrb5*' 'libk5crypto3' 'libgssapi-krb5-2'
    'libcom-err2' 'libkeyutils1' 'libldap-2.5-0' 'libsasl2-2' 'libsasl2-modules-db'
    'libevent-*' 'libnss3' 'libnspr4' 'libasound2' 'libpulse0' 'libsndfile1'
    'libboost*'
    # under the sound server client of the media module: LGPL (asyncns, mp3lame,
    # mpg123, proxy) and BSD (FLAC, Ogg, Opus, Vorbis)
    libasyncns0 libmp3lame0 'libmpg123-*' 'libproxy1v5' 'libflac[0-9]*' libogg0 libopus0
    libvorbis0a libvorbisenc2
    # under the web and PDF modules: Qt's LGPL Quick and QML models; MIT (HarfBuzz,
    # Little CMS, xkbfile, libxml2, libxslt) and BSD (OpenJPEG, RE2, Snappy, libvpx)
    'libqt6qmlmodels6*' 'libqt6quickwidgets6*' 'libharfbuzz-subset*' 'liblcms2-*' 'libopenjp2-*'
    'libre2-*' 'libsnappy1v5' 'libvpx[0-9]*' libxkbfile1 libxml2 'libxslt1.1'
    'libxlsxwriter[0-9]*' libminizip1 # BSD; zlib licence
)

allowed_package() {
    local p=$1 pattern
    for pattern in "${allowed[@]}"; do
        # shellcheck disable=SC2053 # the patterns are globs on purpose
        [[ "$p" == $pattern ]] && return 0
    done
    return 1
}

status=0
while read -r lib path; do
    [[ -n "$path" && -e "$path" ]] || continue
    # dpkg knows the path it installed, which may be the /usr one of a merged /lib.
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null ||
            dpkg -S "/usr$path" 2>/dev/null || true)
    package=${owner%%:*}
    if [[ -z "$package" ]]; then
        printf '%-40s %s\n' "$lib" "(no Debian package: not allowed)"
        status=1
    elif allowed_package "$package"; then
        printf '%-40s %s\n' "$lib" "$package"
    else
        printf '%-40s %s  <- not on the allowed list\n' "$lib" "$package"
        status=1
    fi
done < <(
    # The viewer modules beside the program are part of the product too.
    for file in "$program" "$(dirname "$program")"/pwviewer_*.so; do
        [[ -e "$file" ]] && ldd "$file"
    done | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' | sort -u)

if [[ $status -ne 0 ]]; then
    echo "check-licences: $program links a library outside the allowed list (see above)." >&2
    echo "check-licences: only LGPL and permissive libraries may be linked into the product." >&2
fi
exit $status
