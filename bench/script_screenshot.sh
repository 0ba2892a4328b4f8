#!/bin/sh
# Screenshots of the action editor under a virtual display: the list tab and
# the script tab (colours, a folded block, a marked error, completion open).
# Usage: script_screenshot.sh PROGRAM [OUT_PREFIX]
set -e
program=$1
out=${2:-/tmp/actions}
for tab in actions script; do
    xvfb-run -a -s "-screen 0 1024x680x24" sh -c "
        QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none '$program' -style fusion $tab &
        pid=\$!
        sleep 5
        xwd -root -silent | convert xwd:- png:'${out}_$tab.png'
        wait \$pid
    "
    echo "${out}_$tab.png"
done
