#!/usr/bin/env bash
# Writes an nginx configuration that spreads the sessions of a web
# application over several instances of it and keeps each browser on the
# instance that holds its session.
#
# Usage: make-config.sh LISTEN_PORT NAME=HOST:PORT [NAME=HOST:PORT ...] > pagewright.conf
#   Start each instance with --route=NAME --trusted-proxy=<nginx's address>.
#
# A browser's PWROUTE cookie names its instance; the other instances are
# that route's backups, so the users of a stopped instance reach another one
# (which gives them a new session) instead of an error. Browsers without the
# cookie are spread round-robin. Include the output in the http block, or
# run it as the whole configuration with the "standalone" wrapper below.
set -euo pipefail
if [[ $# -lt 2 ]]; then
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
listen=$1
shift
names=()
addresses=()
for instance in "$@"; do
    names+=("${instance%%=*}")
    addresses+=("${instance#*=}")
done

echo "upstream pagewright_any {"
for a in "${addresses[@]}"; do
    echo "    server $a max_fails=1 fail_timeout=5s;"
done
echo "}"
for i in "${!names[@]}"; do
    echo "upstream pagewright_${names[$i]} {"
    echo "    server ${addresses[$i]} max_fails=1 fail_timeout=5s;"
    for j in "${!addresses[@]}"; do
        [[ $i == "$j" ]] || echo "    server ${addresses[$j]} backup;"
    done
    echo "}"
done
echo "map \$cookie_PWROUTE \$pagewright_upstream {"
echo "    default pagewright_any;"
for n in "${names[@]}"; do
    echo "    $n pagewright_$n;"
done
echo "}"
cat <<CONF
server {
    listen $listen;
    # The server refuses bodies over 1 MiB itself; nginx stops them first.
    client_max_body_size 1m;
    location / {
        proxy_pass http://\$pagewright_upstream;
        proxy_http_version 1.1;
        proxy_set_header Connection "";
        proxy_set_header Host \$host;
        proxy_set_header X-Forwarded-For \$proxy_add_x_forwarded_for;
        proxy_set_header X-Forwarded-Proto \$scheme;
        # A stopped instance: the request goes to the next one.
        proxy_next_upstream error timeout http_503;
        proxy_connect_timeout 2s;
        proxy_buffering off;
    }
}
CONF
