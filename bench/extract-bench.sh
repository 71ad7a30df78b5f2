#!/bin/sh
# Speed of "lexkit extract" on real Pascal sources, its growth with the size of one
# file, and how soon an interrupt stops it.
#
# usage: bench/extract-bench.sh [RUNS]
#   RUNS     timed runs after one warm-up, default 5
# FPCSRC     Free Pascal source tree, default /usr/share/fpcsrc/3.2.2 (fpc-source-3.2.2)
# UNIT       unit copied N times for the size test, default $FPCSRC/packages/fcl-report/src/fpreport.pp
# CSRC       C sources for the GNU xgettext comparison, default $CORPUS/c-src (CORPUS
#            default /tmp/po-corpus; skipped when missing)
# LEXKIT     the lexkit binary, default build/bin/lexkit
#
# 1. the whole tree (masks *.pas *.pp *.inc, subdirectories): median wall and CPU time,
#    MB/s of source read;
# 2. GNU xgettext over C sources, for comparison (the peer figure for extraction);
# 3. one file made of N copies of a unit, N = 1 4 16 64 256: time per MB stays flat when
#    the scan is linear in the size of a file;
# 4. an interrupt (SIGINT, which lexkit turns into a cancel) sent 0.5 s into a run of
#    the whole tree: time from the signal to the end of the process.
# Not part of the tests.
set -eu
cd "$(dirname "$0")/.."
runs=${1:-5}
fpcsrc=${FPCSRC:-/usr/share/fpcsrc/3.2.2}
unit=${UNIT:-$fpcsrc/packages/fcl-report/src/fpreport.pp}
csrc=${CSRC:-${CORPUS:-/tmp/po-corpus}/c-src}
lexkit=${LEXKIT:-build/bin/lexkit}
masks='*.pas *.pp *.inc'

[ -d "$fpcsrc" ] || { echo "no Free Pascal sources at $fpcsrc (install fpc-source-3.2.2)" >&2; exit 1; }
[ -x "$lexkit" ] || { echo "no lexkit at $lexkit (build first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

now_ns() { date +%s%N; }

# timed NAME COMMAND...: appends "wall cpu" to $tmp/NAME
timed() {
    name=$1
    shift
    /usr/bin/time -f '%e %U %S' -o "$tmp/time" "$@" >"$tmp/out" 2>"$tmp/err" || {
        echo "$name failed:" >&2
        tail -5 "$tmp/out" "$tmp/err" >&2
        exit 1
    }
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$tmp/time" >>"$tmp/$name"
}

# report NAME MB: median wall, median cpu, MB/s by the median wall
report() {
    wall=$(cut -d' ' -f1 "$tmp/$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    cpu=$(cut -d' ' -f2 "$tmp/$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    awk -v mb="$2" -v label="$3" -v wall="$wall" -v cpu="$cpu" 'BEGIN {
        printf "  %-34s wall %6.3f s  cpu %6.3f s  %7.1f MB/s\n", label, wall, cpu, mb / wall }'
}

size_mb() { awk -v b="$1" 'BEGIN { printf "%.3f", b / 1e6 }'; }

# 1. the whole tree
bytes=$(find -L "$fpcsrc" -type f \( -iname '*.pas' -o -iname '*.pp' -o -iname '*.inc' \) -printf '%s\n' | awk '{ s += $1 } END { print s }')
files=$(find -L "$fpcsrc" -type f \( -iname '*.pas' -o -iname '*.pp' -o -iname '*.inc' \) | wc -l)
mb=$(size_mb "$bytes")
echo "Free Pascal sources: $files files, $mb MB ($fpcsrc)"
tree() { timed tree "$lexkit" extract "$fpcsrc" --output "$tmp/out-tree" --mask "$masks" --recurse --overwrite; }
tree
: >"$tmp/tree"
i=0
while [ "$i" -lt "$runs" ]; do tree; i=$((i + 1)); done
report tree "$mb" "lexkit extract, whole tree"
echo "  strings found: $(grep -c '^msgid ' "$tmp/out-tree/default.po")"

# 2. GNU xgettext on C sources
if [ -f "$csrc/files.txt" ] && command -v xgettext >/dev/null; then
    cbytes=$(cd "$csrc" && xargs stat -c %s <files.txt | awk '{ s += $1 } END { print s }')
    cmb=$(size_mb "$cbytes")
    xg() { (cd "$csrc" && timed xgettext xgettext --language=C -k_ --from-code=UTF-8 -o "$tmp/c.pot" -f files.txt); }
    xg
    : >"$tmp/xgettext"
    i=0
    while [ "$i" -lt "$runs" ]; do xg; i=$((i + 1)); done
    report xgettext "$cmb" "GNU xgettext, $cmb MB of C"
fi

# 3. one file of N copies of a unit
echo "One file of N copies of $(basename "$unit") ($(stat -c %s "$unit") bytes):"
for n in 1 4 16 64 256; do
    dir="$tmp/unit$n"
    mkdir -p "$dir"
    i=0
    while [ "$i" -lt "$n" ]; do cat "$unit"; i=$((i + 1)); done >"$dir/big.pas"
    fmb=$(size_mb "$(stat -c %s "$dir/big.pas")")
    : >"$tmp/copies$n"
    i=0
    while [ "$i" -lt "$runs" ]; do
        timed "copies$n" "$lexkit" extract "$dir" --output "$dir/out" --mask big.pas --overwrite
        i=$((i + 1))
    done
    sort -n "$tmp/copies$n" | awk -v mb="$fmb" -v n="$n" '
        { wall[NR] = $1 } END { m = int((NR + 1) / 2)
          printf "  N = %2d  %7.2f MB  wall %6.3f s  %7.3f s per MB\n", n, mb, wall[m], wall[m] / mb }'
done

# 4. interrupt
echo "Interrupt 0.5 s into a run of the whole tree:"
i=0
while [ "$i" -lt 3 ]; do
    "$lexkit" extract "$fpcsrc" --output "$tmp/out-int" --mask "$masks" --recurse --overwrite >"$tmp/int.log" 2>&1 &
    pid=$!
    sleep 0.5
    t0=$(now_ns)
    kill -INT "$pid" 2>/dev/null || true
    rc=0
    wait "$pid" || rc=$?
    t1=$(now_ns)
    echo "  exit $rc after $(( (t1 - t0) / 1000000 )) ms; last line: $(tail -1 "$tmp/int.log")"
    i=$((i + 1))
done
