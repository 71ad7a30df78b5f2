#!/bin/sh
# Speed and peak memory of "lexkit format" against GNU msgcat on the same catalogue,
# measured in one run with the two commands alternating (the machine's speed drifts).
#
# usage: bench/format-bench.sh [PO_FILE] [RUNS]
#   PO_FILE  default: $CORPUS/large/gcc-12.de.po, CORPUS default /tmp/po-corpus
#            (build the corpus with ../shared/bench/make-corpus.sh /tmp/po-corpus)
#   RUNS     timed runs per command after one warm-up, default 15
# LEXKIT     the lexkit binary, default build/bin/lexkit
# BASE_LEXKIT  another lexkit (e.g. one built from an older commit), run in the same
#            alternation; its row and the ratio of the two lexkits are printed too
#
# Both commands write a file (-o). lexkit's wall time includes bringing the new file to
# the disk (fdatasync) before it replaces the old one; msgcat does not do that.
# Times are taken per process with microsecond resolution (wait4); peak memory is the
# process's maximum resident set. lexkit prepares its heap on a second thread while it
# reads; its CPU time counts both threads. Prints the median and best wall time, the median CPU
# time (user + system) and the peak RSS of each command, and the ratios. Not part of
# the tests.
set -eu
cd "$(dirname "$0")/.."
corpus=${CORPUS:-/tmp/po-corpus}
export PO="${1:-$corpus/large/gcc-12.de.po}"
export RUNS="${2:-15}"
export LEXKIT="${LEXKIT:-build/bin/lexkit}"

[ -f "$PO" ] || { echo "no catalogue at $PO (build the corpus first)" >&2; exit 1; }
[ -x "$LEXKIT" ] || { echo "no lexkit at $LEXKIT (build first)" >&2; exit 1; }
[ -z "${BASE_LEXKIT:-}" ] || [ -x "$BASE_LEXKIT" ] || { echo "no lexkit at $BASE_LEXKIT" >&2; exit 1; }
command -v msgcat >/dev/null || { echo "GNU msgcat is not installed" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed to take the times" >&2; exit 1; }

export PYTHONPATH="$PWD/bench${PYTHONPATH:+:$PYTHONPATH}"
exec python3 - <<'PY'
import os, shutil, tempfile
from proctime import Runs

po, lexkit, runs = os.environ["PO"], os.environ["LEXKIT"], int(os.environ["RUNS"])
base = os.environ.get("BASE_LEXKIT", "")
tmp = tempfile.mkdtemp()
timing = Runs()

lex = lambda name, binary=lexkit: timing.run(name, [binary, "format", po, "-o", os.path.join(tmp, "lexkit.po")])
cat = lambda name: timing.run(name, ["msgcat", po, "-o", os.path.join(tmp, "msgcat.po")])
try:
    lex("warm"); cat("warm")   # file cache, shared libraries
    if base:
        lex("warm", base)
    for _ in range(runs):
        lex("lexkit"); cat("msgcat")
        if base:
            lex("base", base)
finally:
    shutil.rmtree(tmp, ignore_errors=True)

l, m = timing.stats("lexkit"), timing.stats("msgcat")
print(f"input: {po} ({os.path.getsize(po)} bytes), {runs} runs each, alternating")
row = "{:<14} {:>10} {:>10} {:>10} {:>13}"
print(row.format("command", "median s", "best s", "cpu s", "peak RSS KiB"))
print(row.format("lexkit format", f"{l[0]:.4f}", f"{l[1]:.4f}", f"{l[2]:.4f}", l[3]))
print(row.format("msgcat", f"{m[0]:.4f}", f"{m[1]:.4f}", f"{m[2]:.4f}", m[3]))
print(f"speed-up: {m[0] / l[0]:.1f}x median wall ({m[1] / l[1]:.1f}x best), {m[2] / l[2]:.1f}x CPU")
print(f"peak memory lexkit / msgcat: {l[3] / m[3]:.2f}")
if base:
    b = timing.stats("base")
    print(f"base lexkit: {base}")
    print(row.format("base format", f"{b[0]:.4f}", f"{b[1]:.4f}", f"{b[2]:.4f}", b[3]))
    print(f"base speed-up against msgcat: {m[0] / b[0]:.1f}x median wall ({m[1] / b[1]:.1f}x best), {m[2] / b[2]:.1f}x CPU")
    print(f"lexkit / base: {l[0] / b[0]:.2f} median wall, {l[1] / b[1]:.2f} best wall, {l[2] / b[2]:.2f} CPU,"
          f" {l[3] / b[3]:.2f} peak memory")
PY
