#!/bin/sh
# Screenshot of a running page with the list, media and viewer objects under a
# virtual display. Usage: viewers_screenshot.sh PROGRAM OUT.png
set -e
program=$1
out=${2:-/tmp/viewers.png}
xvfb-run -a -s "-screen 0 1280x800x24" sh -c "
    QT_QPA_PLATFORM=xcb '$program' 20000 &
    pid=\$!
    sleep 15
    xwd -root -silent | convert xwd:- png:'$out'
    wait \$pid
"
echo "$out"
