#!/usr/bin/env bash
# "pwtool iso" of a generated CD folder (2,000 small files in sub-folders and a
# few large ones, about 300 MB) against xorriso's mkisofs emulation run by hand
# on the same folder with the same options, in this run; times are the median
# wall time of several interleaved runs. Target: within 1.1x. Each run starts
# alike: the previous image is removed (the reference would otherwise overwrite
# the blocks of the last image in place while pwtool makes a new file beside it
# and frees the old one) and the disk is synced, so no run pays for the write-back
# of the one before. The CPU time of each whole process tree is printed too: on
# a busy machine it is the steadier figure. Also prints the
# peak memory of pwtool itself for a small and for the large folder: it must
# not grow with the folder (the image is made by the writer process).
# Usage: bench/iso_compare.sh [runs]   (PWTOOL=path uses an existing pwtool)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
if [[ -z "${PWTOOL:-}" ]]; then
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    build=build/bench
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=OFF -DPW_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" -j2 --target pwtool >/dev/null
    PWTOOL=$build/bin/pwtool
fi

runs=${1:-7}
work=$(mktemp -d /tmp/pw-iso-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$runs" "$PWTOOL" <<'PY'
import os, random, resource, statistics, subprocess, sys, time

work, runs, pwtool = sys.argv[1], int(sys.argv[2]), sys.argv[3]

def make_folder(root, small, large, large_size):
    rnd = random.Random(7)
    os.makedirs(root)
    with open(os.path.join(root, "Menu.pwp"), "wb") as f:
        f.write(b"project")
    for i in range(small):
        sub = os.path.join(root, f"media{i % 20:02d}")
        os.makedirs(sub, exist_ok=True)
        with open(os.path.join(sub, f"item {i:04d}.dat"), "wb") as f:
            f.write(rnd.randbytes(rnd.randint(512, 16384)))
    chunk = rnd.randbytes(1 << 20)
    for i in range(large):
        with open(os.path.join(root, f"video{i}.bin"), "wb") as f:
            for _ in range(large_size >> 20):
                f.write(chunk)

big = os.path.join(work, "big")
tiny = os.path.join(work, "tiny")
make_folder(big, 2000, 4, 72 << 20)
make_folder(tiny, 20, 0, 0)
out = os.path.join(work, "out.iso")

def pwtool_iso(folder):
    return [pwtool, "iso", os.path.join(folder, "Menu.pwp"), out, "--label", "BENCH"]

# The same work by hand: Joliet, Rock Ridge, long Joliet names, label, MD5
# sums, the project file left out, the image flushed to the disk at the end.
reference = ["xorriso", "-abort_on", "FAILURE", "-report_about", "UPDATE", "-md5", "on",
             "-as", "mkisofs", "-quiet", "-J", "-R", "-joliet-long", "-V", "BENCH",
             "--stdio_sync", "end",
             "-m", os.path.join(big, "Menu.pwp"), "-o", out, big]

def cpu_of_children():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime

def once(cmd):
    """Wall and CPU seconds of one run, from the same starting state."""
    if os.path.exists(out):
        os.remove(out)
    os.sync()
    c0, t0 = cpu_of_children(), time.perf_counter()
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall, cpu = time.perf_counter() - t0, cpu_of_children() - c0
    if done.returncode != 0:
        sys.exit(f"{cmd[0]} ended with status {done.returncode}")
    return wall, cpu

def peak_kb(cmd):
    # VmHWM of pwtool itself (not of the writer it starts), polled until it ends.
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0
    while p.poll() is None:
        try:
            with open(f"/proc/{p.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]))
        except OSError:
            pass
        time.sleep(0.02)
    return peak

once(pwtool_iso(big)), once(reference)  # warm the file cache
a, b = [], []
for _ in range(runs):
    a.append(once(pwtool_iso(big)))
    b.append(once(reference))
ma, mb = (statistics.median(w for w, _ in x) for x in (a, b))
ca, cb = (statistics.median(c for _, c in x) for x in (a, b))
size = os.path.getsize(out) / 1048576
print(f"image of {size:.0f} MB: pwtool iso {ma:.2f} s, xorriso -as mkisofs {mb:.2f} s "
      f"(median of {runs})")
print(f"pwtool iso / xorriso by hand = {ma / mb:.3f} (target <= 1.1)")
print(f"CPU time: pwtool iso {ca:.2f} s, xorriso -as mkisofs {cb:.2f} s, ratio {ca / cb:.3f}")
small_peak, big_peak = peak_kb(pwtool_iso(tiny)), peak_kb(pwtool_iso(big))
print(f"pwtool peak memory: {small_peak / 1024:.1f} MB for 20 files, "
      f"{big_peak / 1024:.1f} MB for 2,004 files and 300 MB")
PY
