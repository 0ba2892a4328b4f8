#!/usr/bin/env bash
# A throw-away PostgreSQL server for the database tests.
#
#   eval "$(scripts/pg-test-server.sh start)"   # prints export lines (PW_TEST_PG_*)
#   scripts/pg-test-server.sh stop DIR          # stops it and removes DIR
#
# The cluster lives in a temporary folder and listens on a free port of
# 127.0.0.1 only. The server refuses to run as root, so as root it runs as the
# "postgres" user. Password logins (scram) are required over TCP, so the
# tests can check a wrong password; the password is random per run.
set -euo pipefail

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
if [[ -z "$bindir" ]]; then
    echo "pg-test-server: PostgreSQL is not installed" >&2
    exit 1
fi

as_owner() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

# A port of 127.0.0.1 that nothing listens on (bash's /dev/tcp connects).
free_port() {
    local p
    for _ in $(seq 50); do
        p=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
            echo "$p"
            return 0
        fi
    done
    return 1
}

case "${1:-}" in
start)
    dir=$(mktemp -d /tmp/pw-pg.XXXXXX)
    chmod 755 "$dir"
    [[ $(id -u) -eq 0 ]] && chown postgres "$dir"
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    printf '%s\n' "$password" >"$dir/pw"
    [[ $(id -u) -eq 0 ]] && chown postgres "$dir/pw"
    as_owner "$bindir/initdb" -D "$dir/data" -U pwtest --pwfile="$dir/pw" \
        --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
    rm -f "$dir/pw"
    # Another program may take the port between the test and the start: retry.
    started=
    for _ in 1 2 3 4 5; do
        port=$(free_port)
        if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
            -o "-h 127.0.0.1 -p $port -k $dir -c fsync=off -c full_page_writes=off" \
            start >/dev/null; then
            started=1
            break
        fi
    done
    if [[ -z "$started" ]]; then
        echo "pg-test-server: the server did not start; see $dir/server.log" >&2
        exit 1
    fi
    as_owner "$bindir/createdb" -h "$dir" -p "$port" -U pwtest pwtest
    echo "export PW_TEST_PG_DIR=$dir"
    echo "export PW_TEST_PG_HOST=127.0.0.1"
    echo "export PW_TEST_PG_PORT=$port"
    echo "export PW_TEST_PG_USER=pwtest"
    echo "export PW_TEST_PG_PASSWORD=$password"
    echo "export PW_TEST_PG_DATABASE=pwtest"
    ;;
stop)
    dir=${2:-${PW_TEST_PG_DIR:-}}
    [[ -n "$dir" && -d "$dir" ]] || exit 0
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start | stop DIR" >&2
    exit 2
    ;;
esac
