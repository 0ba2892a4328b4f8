#!/bin/sh
# Screenshot of the design surface under a virtual display: three selected
# objects, the grid, the pop-up menu. Usage: surface_screenshot.sh PROGRAM OUT.png
set -e
program=$1
out=${2:-/tmp/surface.png}
xvfb-run -a -s "-screen 0 1280x800x24" sh -c "
    QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none '$program' -style fusion &
    pid=\$!
    sleep 5
    xwd -root -silent | convert xwd:- png:'$out'
    wait \$pid
"
echo "$out"
