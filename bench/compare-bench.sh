#!/bin/sh
# Speed and peak memory of "lexkit compare --list" against GNU msgcmp
# --no-fuzzy-matching on the same pair of catalogues (the nearest GNU tool: it loads
# both catalogues and matches their messages by msgid), measured in one run with the
# two commands alternating (the machine's speed drifts).
#
# usage: bench/compare-bench.sh [EDITED COMPARISON] [RUNS]
#   EDITED COMPARISON  default: $CORPUS/large/gcc-11.de.po and gcc-12.de.po, CORPUS
#                      default /tmp/po-corpus (build the corpus with
#                      ../shared/bench/make-corpus.sh /tmp/po-corpus)
#   RUNS               timed runs per command after one warm-up, default 15
# LEXKIT               the lexkit binary, default build/bin/lexkit
# COMPARE_TIMER        the window timer (bench/compare-window-timer.cpp), default
#                      build/bin/compare-window-timer; when it is there, the window's
#                      figures follow: opening the pair until the first difference is
#                      shown, and each step to the next difference until it is drawn
#                      (offscreen, so only Qt's own drawing counts)
#
# Times are taken per process with microsecond resolution (wait4); peak memory is the
# process's maximum resident set. lexkit prepares its heap on a second thread while it
# reads; its CPU time counts both threads. Prints the median and best wall time, the
# median CPU time (user + system) and the peak RSS of each command, and the ratios. Not
# part of the tests.
set -eu
cd "$(dirname "$0")/.."
corpus=${CORPUS:-/tmp/po-corpus}
if [ $# -ge 2 ]; then
    export EDITED="$1" COMPARISON="$2"
    shift 2
else
    export EDITED="$corpus/large/gcc-11.de.po" COMPARISON="$corpus/large/gcc-12.de.po"
fi
export RUNS="${1:-15}"
export LEXKIT="${LEXKIT:-build/bin/lexkit}"
export COMPARE_TIMER="${COMPARE_TIMER:-build/bin/compare-window-timer}"

[ -f "$EDITED" ] && [ -f "$COMPARISON" ] || { echo "no catalogues at $EDITED, $COMPARISON (build the corpus first)" >&2; exit 1; }
[ -x "$LEXKIT" ] || { echo "no lexkit at $LEXKIT (build first)" >&2; exit 1; }
command -v msgcmp >/dev/null || { echo "GNU msgcmp is not installed" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed to take the times" >&2; exit 1; }

export PYTHONPATH="$PWD/bench${PYTHONPATH:+:$PYTHONPATH}"
exec python3 - <<'PY'
import os, statistics, subprocess
from proctime import Runs

edited, comp = os.environ["EDITED"], os.environ["COMPARISON"]
lexkit, runs, timer = os.environ["LEXKIT"], int(os.environ["RUNS"]), os.environ["COMPARE_TIMER"]
timing = Runs()

# Both report differences through their exit status.
lex = lambda name: timing.run(name, [lexkit, "compare", edited, comp, "--list"], ok=(0, 1))
cmp = lambda name: timing.run(name, ["msgcmp", "--no-fuzzy-matching", comp, edited], ok=(0, 1))

# The window: a process of its own per round that opens the pair and steps through the
# differences; it prints "open MS" and one "step MS" line per step.
window = os.access(timer, os.X_OK)
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
opens, steps = [], []
def win():
    out = subprocess.run([timer, edited, comp], check=True, capture_output=True, text=True, env=env).stdout
    for line in out.splitlines():
        kind, ms = line.split()
        (opens if kind == "open" else steps).append(float(ms) / 1000)

lex("warm"); cmp("warm")   # file cache, shared libraries
if window:
    win(); opens.clear(); steps.clear()
for _ in range(runs):
    lex("lexkit"); cmp("msgcmp")
    if window:
        win()

l, m = timing.stats("lexkit"), timing.stats("msgcmp")
print(f"pair: {edited} ({os.path.getsize(edited)} bytes), {comp} ({os.path.getsize(comp)} bytes)")
print(f"{runs} runs each, alternating")
row = "{:<22} {:>10} {:>10} {:>10} {:>13}"
print(row.format("command", "median s", "best s", "cpu s", "peak RSS KiB"))
print(row.format("lexkit compare --list", f"{l[0]:.4f}", f"{l[1]:.4f}", f"{l[2]:.4f}", l[3]))
print(row.format("msgcmp", f"{m[0]:.4f}", f"{m[1]:.4f}", f"{m[2]:.4f}", m[3]))
print(f"speed-up: {m[0] / l[0]:.1f}x median wall ({m[1] / l[1]:.1f}x best), {m[2] / l[2]:.1f}x CPU")
print(f"peak memory lexkit / msgcmp: {l[3] / m[3]:.2f}")

if not window:
    print(f"(no window timer at {timer}: build it with cmake --build build --target compare-window-timer)")
    raise SystemExit(0)
open_median = statistics.median(opens)
print(f"window open to first difference: median {open_median:.4f} s, best {min(opens):.4f} s "
      f"({open_median / l[0]:.2f}x lexkit compare --list's median, {min(opens) / l[1]:.2f}x its best)")
if steps:
    steps.sort()
    print(f"window step to next difference drawn: median {statistics.median(steps) * 1000:.2f} ms, "
          f"90th percentile {steps[len(steps) * 9 // 10] * 1000:.2f} ms, slowest {steps[-1] * 1000:.2f} ms "
          f"over {len(steps)} steps")
PY
