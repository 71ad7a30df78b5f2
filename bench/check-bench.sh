#!/bin/sh
# Speed and peak memory of "lexkit check" against GNU "msgfmt --check" on the same
# catalogue, measured in one run with the two commands alternating (the machine's speed
# drifts).
#
# usage: bench/check-bench.sh [PO_FILE] [RUNS]
#   PO_FILE  default: $CORPUS/large/gcc-12.de.po, CORPUS default /tmp/po-corpus
#            (build the corpus with ../shared/bench/make-corpus.sh /tmp/po-corpus)
#   RUNS     timed runs per command after one warm-up, default 15
# LEXKIT     the lexkit binary, default build/bin/lexkit
#
# lexkit check runs every check of its own and, for catalogues with C formats, GNU
# msgfmt --check-format at the same time; its wall and CPU times include that process
# (wait4 counts the children a process waited for), its peak memory is the larger of
# the two. msgfmt --check writes its MO file to /dev/null. Prints the
# median and best wall time, the median CPU time (user + system) and the peak RSS of
# each command, and the ratio of the median wall times. Not part of the tests.
set -eu
cd "$(dirname "$0")/.."
corpus=${CORPUS:-/tmp/po-corpus}
export PO="${1:-$corpus/large/gcc-12.de.po}"
export RUNS="${2:-15}"
export LEXKIT="${LEXKIT:-build/bin/lexkit}"

[ -f "$PO" ] || { echo "no catalogue at $PO (build the corpus first)" >&2; exit 1; }
[ -x "$LEXKIT" ] || { echo "no lexkit at $LEXKIT (build first)" >&2; exit 1; }
command -v msgfmt >/dev/null || { echo "GNU msgfmt is not installed" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed to take the times" >&2; exit 1; }

export PYTHONPATH="$PWD/bench${PYTHONPATH:+:$PYTHONPATH}"
exec python3 - <<'PY'
import os
from proctime import Runs

po, lexkit, runs = os.environ["PO"], os.environ["LEXKIT"], int(os.environ["RUNS"])
timing = Runs()
# Findings make lexkit end with 1, a rejected catalogue makes msgfmt end with 1.
lex = lambda name: timing.run(name, [lexkit, "check", po], ok=(0, 1))
fmt = lambda name: timing.run(name, ["msgfmt", "--check", "-o", "/dev/null", po], ok=(0, 1))
lex("warm"); fmt("warm")   # file cache, shared libraries
for _ in range(runs):
    lex("lexkit"); fmt("msgfmt")

l, m = timing.stats("lexkit"), timing.stats("msgfmt")
print(f"input: {po} ({os.path.getsize(po)} bytes), {runs} runs each, alternating")
row = "{:<16} {:>10} {:>10} {:>10} {:>13}"
print(row.format("command", "median s", "best s", "cpu s", "peak RSS KiB"))
print(row.format("lexkit check", f"{l[0]:.4f}", f"{l[1]:.4f}", f"{l[2]:.4f}", l[3]))
print(row.format("msgfmt --check", f"{m[0]:.4f}", f"{m[1]:.4f}", f"{m[2]:.4f}", m[3]))
print(f"lexkit / msgfmt (median wall): {l[0] / m[0]:.2f}")
PY
