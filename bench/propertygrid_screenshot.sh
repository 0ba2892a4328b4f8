#!/bin/sh
# Screenshot of the property grid under a virtual display.
# Usage: propertygrid_screenshot.sh PROGRAM shape|webbutton OUT.png
set -e
program=$1
mode=${2:-shape}
out=${3:-/tmp/propertygrid-$mode.png}
xvfb-run -a -s "-screen 0 1280x900x24" sh -c "
    QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none '$program' -style fusion $mode &
    pid=\$!
    sleep 5
    xwd -root -silent | convert xwd:- png:'$out'
    wait \$pid
"
echo "$out"
