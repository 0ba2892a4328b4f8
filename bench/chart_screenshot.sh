#!/bin/sh
# Screenshot of a page with four charts bound to a table under a virtual
# display. Usage: chart_screenshot.sh PROGRAM OUT.png
set -e
program=$1
out=${2:-/tmp/charts.png}
xvfb-run -a -s "-screen 0 1280x800x24" sh -c "
    QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none '$program' -style fusion &
    pid=\$!
    sleep 5
    xwd -root -silent | convert xwd:- png:'$out'
    wait \$pid
"
echo "$out"
