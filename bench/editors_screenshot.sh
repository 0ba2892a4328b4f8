#!/bin/sh
# Screenshot of the variables and custom methods editors under a virtual
# display. Usage: editors_screenshot.sh PROGRAM OUT.png
set -e
program=$1
out=${2:-/tmp/editors.png}
xvfb-run -a -s "-screen 0 1280x600x24" sh -c "
    QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none '$program' -style fusion &
    pid=\$!
    sleep 5
    xwd -root -silent | convert xwd:- png:'$out'
    wait \$pid
"
echo "$out"
