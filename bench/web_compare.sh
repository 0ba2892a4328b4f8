#!/usr/bin/env bash
# The web server against nginx on this machine, in this run, one worker each:
#   - requests per second of GET / over 100 sessions (100 connections, each
#     request with one of 100 session cookies), and of an event post;
#   - nginx serving a static file of the same size as our page, same wrk load;
#   - memory per idle session: the server's resident size before and after
#     1,000 new sessions.
# The server runs the stand-in application of the tests (a small page), so the
# figures are those of the server itself; the pages' own cost comes on top.
# Usage: bench/web_compare.sh [seconds-per-run]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
seconds=${1:-5}
build=build/bench-web
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j2 --target pw_webtestserver >/dev/null
server_program="$build/tests/webserver/pw_webtestserver"

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 400); do curl -s -o /dev/null "http://127.0.0.1:$1/" && return 0; sleep 0.05; done; return 1; }

port=$(free_port)
QT_QPA_PLATFORM=offscreen "$server_program" --port="$port" --bind=127.0.0.1 --threads=1 \
    --max-sessions=100000 >/dev/null &
server_pid=$!
pids+=("$server_pid")
wait_port "$port"

# 100 sessions, their cookies in a wrk script that takes them in turn.
for i in $(seq 100); do
    curl -s -o /dev/null -D - "http://127.0.0.1:$port/" | sed -n 's/^Set-Cookie: \(PWSESSION=[0-9a-f]*\).*/\1/p'
done >"$work/cookies"
page_size=$(curl -s -b "$(head -1 "$work/cookies")" "http://127.0.0.1:$port/" | wc -c)
make_script() { # method body
    {
        echo 'local cookies = {}'
        while read -r c; do echo "cookies[#cookies + 1] = \"$c\""; done <"$work/cookies"
        echo 'local n = 0'
        echo 'request = function()'
        echo '  n = n % #cookies + 1'
        if [[ $1 == POST ]]; then
            echo "  return wrk.format(\"POST\", \"/event\", {Cookie = cookies[n], [\"Content-Type\"] = \"application/x-www-form-urlencoded\"}, \"$2\")"
        else
            echo '  return wrk.format("GET", "/", {Cookie = cookies[n]})'
        fi
        echo 'end'
    }
}
make_script GET >"$work/get.lua"
make_script POST "token=t&seq=1&tag=3&event=click&text=hello" >"$work/post.lua"

rps() { # wrk output -> requests per second
    awk '/^Requests\/sec:/ {print $2}'
}
errors() {
    awk '/Non-2xx|Socket errors/ {print}'
}
run_wrk() { # url [script]
    local out
    out=$(wrk -t1 -c100 -d"${seconds}s" ${2:+-s "$2"} "$1")
    errors <<<"$out" >&2
    rps <<<"$out"
}

ours_get=$(run_wrk "http://127.0.0.1:$port/" "$work/get.lua")
ours_post=$(run_wrk "http://127.0.0.1:$port/" "$work/post.lua")

# nginx, one worker, serving a file of the page's size.
nport=$(free_port)
mkdir -p "$work/nginx/html"
head -c "$page_size" /dev/zero | tr '\0' 'x' >"$work/nginx/html/index.html"
cat >"$work/nginx/nginx.conf" <<CONF
daemon off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 1024; }
http {
    access_log off;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    server {
        listen 127.0.0.1:$nport;
        root $work/nginx/html;
        location = /event { return 200; }
    }
}
CONF
"$(command -v nginx || echo /usr/sbin/nginx)" -p "$work/nginx" -c "$work/nginx/nginx.conf" &
pids+=("$!")
wait_port "$nport"
nginx_get=$(run_wrk "http://127.0.0.1:$nport/" "$work/get.lua")

# Memory per idle session: resident size before and after 1,000 new sessions.
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
port=$(free_port)
QT_QPA_PLATFORM=offscreen "$server_program" --port="$port" --bind=127.0.0.1 --threads=1 \
    --max-sessions=100000 >/dev/null &
server_pid=$!
pids+=("$server_pid")
wait_port "$port"
python3 - "$port" 50 <<'PY'
import http.client, sys
c = http.client.HTTPConnection("127.0.0.1", int(sys.argv[1]))
for _ in range(int(sys.argv[2])):
    c.request("GET", "/"); c.getresponse().read()
PY
before=$(rss "$server_pid")
python3 - "$port" 1000 <<'PY'
import http.client, sys
c = http.client.HTTPConnection("127.0.0.1", int(sys.argv[1]))
for _ in range(int(sys.argv[2])):
    c.request("GET", "/"); c.getresponse().read()
PY
after=$(rss "$server_pid")

python3 - "$ours_get" "$ours_post" "$nginx_get" "$before" "$after" "$page_size" <<'PY'
import sys
get, post, ref, before, after, size = map(float, sys.argv[1:])
print(f"page size                  {int(size)} bytes")
print(f"GET /, 100 sessions        {get:10.0f} req/s   {get / ref:.2f} of nginx")
print(f"POST /event, 100 sessions  {post:10.0f} req/s   {post / ref:.2f} of nginx")
print(f"nginx, static file         {ref:10.0f} req/s")
print(f"memory per idle session    {(after - before) / 1000:.1f} KB (1,000 sessions)")
PY
