#!/bin/sh
# Speed and peak memory of "lexkit format" against GNU msgcat on the same catalogue,
# measured in one run with the two commands alternating (the machine's speed drifts).
#
# usage: bench/format-bench.sh [PO_FILE] [RUNS]
#   PO_FILE  default: $CORPUS/large/gcc-12.de.po, CORPUS default /tmp/po-corpus
#            (build the corpus with ../shared/bench/make-corpus.sh /tmp/po-corpus)
#   RUNS     timed runs per command after one warm-up, default 7
# LEXKIT     the lexkit binary, default build/bin/lexkit
#
# Prints the median and best wall time, median CPU time (user + system) and peak RSS
# of each command, and the ratios. Not part of the tests.
set -eu
cd "$(dirname "$0")/.."
corpus=${CORPUS:-/tmp/po-corpus}
po=${1:-$corpus/large/gcc-12.de.po}
runs=${2:-7}
lexkit=${LEXKIT:-build/bin/lexkit}

[ -f "$po" ] || { echo "no catalogue at $po (build the corpus first)" >&2; exit 1; }
[ -x "$lexkit" ] || { echo "no lexkit at $lexkit (build first)" >&2; exit 1; }
command -v msgcat >/dev/null || { echo "GNU msgcat is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed for the memory figures" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

# one_run NAME COMMAND...: appends "wall cpu maxrss_kb" to $tmp/NAME. The wall time is
# taken around the bare command with the clock in nanoseconds; CPU time and peak RSS
# come from a second run under the time tool.
one_run() {
    name=$1
    shift
    start=$(date +%s%N)
    "$@" >/dev/null 2>"$tmp/err" || {
        echo "$name failed:" >&2
        cat "$tmp/err" >&2
        exit 1
    }
    end=$(date +%s%N)
    /usr/bin/time -f '%U %S %M' -o "$tmp/time" "$@" >/dev/null 2>"$tmp/err"
    awk -v ns=$((end - start)) '{ printf "%.4f %.3f %s\n", ns / 1e9, $1 + $2, $3 }' "$tmp/time" >>"$tmp/$name"
}

lex() { one_run lexkit "$lexkit" format "$po" -o "$tmp/lexkit.po"; }
cat_() { one_run msgcat msgcat "$po" -o "$tmp/msgcat.po"; }

lex; cat_                      # warm-up (file cache, shared libraries)
: >"$tmp/lexkit"; : >"$tmp/msgcat"
i=0
while [ "$i" -lt "$runs" ]; do
    lex
    cat_
    i=$((i + 1))
done

# summary NAME: "median_wall best_wall median_cpu max_rss_kb"
summary() {
    sort -n "$tmp/$1" | awk '{ w[NR] = $1 } END { printf "%s %s ", w[int((NR + 1) / 2)], w[1] }'
    awk '{ print $2 }' "$tmp/$1" | sort -n | awk '{ c[NR] = $1 } END { printf "%s ", c[int((NR + 1) / 2)] }'
    awk 'BEGIN { m = 0 } { if ($3 > m) m = $3 } END { print m }' "$tmp/$1"
}

set -- $(summary lexkit) $(summary msgcat)
bytes=$(wc -c <"$po")
echo "input: $po ($bytes bytes), $runs runs each, alternating"
printf '%-14s %10s %10s %10s %12s\n' command "median s" "best s" "cpu s" "peak RSS KiB"
printf '%-14s %10s %10s %10s %12s\n' "lexkit format" "$1" "$2" "$3" "$4"
printf '%-14s %10s %10s %10s %12s\n' msgcat "$5" "$6" "$7" "$8"
awk -v lw="$1" -v mw="$5" -v lb="$2" -v mb="$6" -v lc="$3" -v mc="$7" -v lm="$4" -v mm="$8" 'BEGIN {
    if (lw > 0) printf "speed-up (median wall): %.1fx   (best wall: %.1fx)\n", mw / lw, (lb > 0 ? mb / lb : 0)
    else print "speed-up: lexkit below the timer resolution"
    if (lc > 0) printf "CPU time msgcat / lexkit: %.1fx\n", mc / lc
    printf "peak memory lexkit / msgcat: %.2f\n", lm / mm
}'
