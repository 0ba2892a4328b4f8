#!/usr/bin/env bash
# The catalog reads of the database dialogs on a large SQLite file (2,000
# tables, one of them with 1,000,000 rows, made here at run time): list the
# tables, then the big table's fields and indexes, against the sqlite3 shell
# running ".tables", "PRAGMA table_info" and "PRAGMA index_list" on the same
# file in the same run. Both are timed as whole programs (median wall time,
# interleaved); the probe also reports its time inside the program.
# Target: within 3x.
# Usage: bench/dbcatalog_compare.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=${PW_BENCH_BUILD:-build/bench}
if [[ -z "${PW_BENCH_BUILD:-}" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=OFF \
        -DPW_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" -j2 --target dbcatalog_probe >/dev/null

runs=${1:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/catalog.db"
{
    echo "BEGIN;"
    for i in $(seq 1 2000); do
        echo "CREATE TABLE t$i (id INTEGER PRIMARY KEY, name TEXT, amount REAL);"
    done
    echo "CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(40), amount DECIMAL(19,4), day DATETIME);"
    echo "CREATE INDEX big_name ON big (name);"
    echo "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
    echo "INSERT INTO big SELECT i, 'name ' || i, i * 0.25, '2026-12-14' FROM n;"
    echo "COMMIT;"
} | sqlite3 "$db"
ls -l "$db" | awk '{printf "database file: %.0f MB\n", $5 / 1048576}'

python3 - "$runs" "$build/bench/dbcatalog_probe" "$db" <<'PY'
import statistics, subprocess, sys, time
runs, probe, db = int(sys.argv[1]), sys.argv[2], sys.argv[3]
ours = [probe, db, "big"]
shell = ["sqlite3", db, ".tables", "PRAGMA table_info(big);", "PRAGMA index_list(big);"]
inside = []
def once(cmd):
    t0 = time.perf_counter()
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    elapsed = time.perf_counter() - t0
    if done.returncode != 0:
        sys.exit(f"{cmd[0]} ended with status {done.returncode}: {done.stderr}")
    if cmd is ours:
        inside.append(int(done.stderr.split()[-1]) / 1e6)
    return elapsed
once(ours), once(shell)  # warm the file cache
inside.clear()
a, b = [], []
for _ in range(runs):
    a.append(once(ours))
    b.append(once(shell))
ma, mb, mi = statistics.median(a), statistics.median(b), statistics.median(inside)
print(f"catalog probe: {ma * 1000:.1f} ms as a program ({mi * 1000:.1f} ms inside it), "
      f"sqlite3 shell: {mb * 1000:.1f} ms")
print(f"ratio (program / sqlite3): {ma / mb:.2f}x  (inside / sqlite3: {mi / mb:.2f}x)  target: within 3x")
PY
