#!/bin/sh
# Screenshot of the database connections dialog (a connected PostgreSQL
# connection) and "Create Table" under a virtual display, with a throw-away
# PostgreSQL server. Usage: dbforms_screenshot.sh PROGRAM OUT.png
set -e
program=$1
out=${2:-/tmp/dbforms.png}
cd "$(dirname "$0")/.."
eval "$(scripts/pg-test-server.sh start)"
trap 'scripts/pg-test-server.sh stop "$PW_TEST_PG_DIR"' EXIT
xvfb-run -a -s "-screen 0 1440x560x24" sh -c "
    QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none '$program' -style fusion &
    pid=\$!
    sleep 6
    xwd -root -silent | convert xwd:- png:'$out'
    wait \$pid
"
echo "$out"
