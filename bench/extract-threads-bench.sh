#!/bin/sh
# Speed and peak memory of "lexkit extract" on 1, 2, 4 and all processors, on the Free
# Pascal sources, the Lazarus sources and a tree of 100,000 units, and how soon an
# interrupt stops a run on all processors.
#
# usage: bench/extract-threads-bench.sh [RUNS]
#   RUNS     timed runs per thread count after one warm-up, default 5
# FPCSRC     Free Pascal source tree, default /usr/share/fpcsrc/3.2.2 (fpc-source-3.2.2)
# LAZSRC     Lazarus source tree, default /usr/lib/lazarus/2.2.6 (lazarus-src-2.2)
# UNITS      units in the generated tree, default 100000 (0 leaves it out)
# JOBS       thread counts, default "1 2 4 <processors>"
# LEXKIT     the lexkit binary, default build/bin/lexkit
#
# The generated tree (made with python3) holds UNITS names in folders of 100, each a
# hard link (or, across file systems, a symbolic link) to one of the real units of both
# trees in turn, so it reads real code without taking the disk space of copies. Figures per tree and thread
# count: median wall time, MB/s of source read by the median, speed-up over one thread,
# the largest peak resident memory of the runs and its ratio to one thread's. The
# templates of every thread count are compared with one thread's (header dates aside).
# The machine's load (uptime) is printed before and after. Not part of the tests.
set -eu
cd "$(dirname "$0")/.."
runs=${1:-5}
fpcsrc=${FPCSRC:-/usr/share/fpcsrc/3.2.2}
lazsrc=${LAZSRC:-/usr/lib/lazarus/2.2.6}
units=${UNITS:-100000}
cores=$(nproc)
jobs=${JOBS:-"1 2 4 $cores"}
lexkit=${LEXKIT:-build/bin/lexkit}
masks='*.pas *.pp *.inc *.lpr *.lfm'

[ -x "$lexkit" ] || { echo "no lexkit at $lexkit (build first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

echo "load before: $(uptime)"
echo "processors: $cores; runs per figure: $runs after a warm-up"

sources() {
    find -L "$1" -type f \( -iname '*.pas' -o -iname '*.pp' -o -iname '*.inc' -o -iname '*.lpr' -o -iname '*.lfm' \)
}

# median FILE: the median of the first column
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# bench NAME DIR: every thread count on one tree
bench() {
    name=$1
    dir=$2
    bytes=$(sources "$dir" | tr '\n' '\0' | xargs -0 stat -L -c %s | awk '{ s += $1 } END { print s }')
    files=$(sources "$dir" | wc -l)
    mb=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }')
    echo "$name: $files files, $mb MB ($dir)"
    base_wall=""
    base_mem=""
    for j in $jobs; do
        out="$tmp/out-$name-$j"
        : >"$tmp/wall"
        : >"$tmp/mem"
        i=0
        while [ "$i" -le "$runs" ]; do
            /usr/bin/time -f '%e %M' -o "$tmp/time" "$lexkit" extract "$dir" --output "$out" --mask "$masks" \
                --recurse --overwrite --jobs "$j" >"$tmp/log" 2>&1 || {
                echo "lexkit extract failed:" >&2
                tail -5 "$tmp/log" >&2
                exit 1
            }
            # The first run warms the page cache.
            if [ "$i" -gt 0 ]; then
                awk '{ print $1 }' "$tmp/time" >>"$tmp/wall"
                awk '{ print $2 }' "$tmp/time" >>"$tmp/mem"
            fi
            i=$((i + 1))
        done
        wall=$(median "$tmp/wall")
        mem=$(sort -n "$tmp/mem" | tail -1)
        [ -n "$base_wall" ] || { base_wall=$wall; base_mem=$mem; }
        awk -v j="$j" -v w="$wall" -v mb="$mb" -v bw="$base_wall" -v m="$mem" -v bm="$base_mem" \
            -v all="$(tr '\n' ' ' <"$tmp/wall")" 'BEGIN {
            printf "  %2d threads  wall %6.3f s  %7.1f MB/s  x%5.2f  peak %7.1f MB  x%4.2f   (runs: %s)\n",
                j, w, mb / w, bw / w, m / 1024, m / bm, all }'
        if [ "$j" != "$(echo "$jobs" | awk '{ print $1 }')" ]; then
            first="$tmp/out-$name-$(echo "$jobs" | awk '{ print $1 }')"
            for po in "$first"/*.po; do
                if ! cmp -s "$po" "$out/$(basename "$po")"; then
                    if [ "$(grep -v -e '^"POT-Creation-Date' -e '^"PO-Revision-Date' "$po" | md5sum)" != \
                         "$(grep -v -e '^"POT-Creation-Date' -e '^"PO-Revision-Date' "$out/$(basename "$po")" | md5sum)" ]; then
                        echo "  the template $(basename "$po") of $j threads differs from one thread's" >&2
                        exit 1
                    fi
                fi
            done
        fi
    done
    echo "  strings found: $(grep -c '^msgid ' "$tmp/out-$name-$(echo "$jobs" | awk '{ print $1 }')/default.po")"
}

[ -d "$fpcsrc" ] && bench "Free Pascal" "$fpcsrc" || echo "no Free Pascal sources at $fpcsrc (fpc-source-3.2.2)"
[ -d "$lazsrc" ] && bench "Lazarus" "$lazsrc" || echo "no Lazarus sources at $lazsrc (lazarus-src-2.2)"

if [ "$units" -gt 0 ]; then
    tree="$tmp/units"
    { [ -d "$fpcsrc" ] && sources "$fpcsrc"; [ -d "$lazsrc" ] && sources "$lazsrc"; } | grep -i '\.\(pas\|pp\)$' >"$tmp/real"
    [ -s "$tmp/real" ] || { echo "no real units to build the tree from" >&2; exit 1; }
    python3 - "$tmp/real" "$tree" "$units" <<'EOF_PY'
import os, sys
real = [l.rstrip("\n") for l in open(sys.argv[1])]
tree, n = sys.argv[2], int(sys.argv[3])
for i in range(n):
    d = "%s/d%04d" % (tree, i // 100)
    if i % 100 == 0:
        os.makedirs(d)
    name = "%s/u%05d.pas" % (d, i)
    try:
        os.link(real[i % len(real)], name)
    except OSError:
        os.symlink(real[i % len(real)], name)
EOF_PY
    bench "$units units" "$tree"
fi

big=$fpcsrc
[ "$units" -gt 0 ] && big=$tree
echo "Interrupt 0.5 s into a run on $cores threads ($big):"
if [ -d "$big" ]; then
    i=0
    while [ "$i" -lt 3 ]; do
        "$lexkit" extract "$big" --output "$tmp/out-int" --mask "$masks" --recurse --overwrite >"$tmp/int.log" 2>&1 &
        pid=$!
        sleep 0.5
        t0=$(date +%s%N)
        kill -INT "$pid" 2>/dev/null || true
        rc=0
        wait "$pid" || rc=$?
        t1=$(date +%s%N)
        echo "  exit $rc after $(( (t1 - t0) / 1000000 )) ms; last line: $(tail -1 "$tmp/int.log")"
        i=$((i + 1))
    done
fi
echo "load after: $(uptime)"
