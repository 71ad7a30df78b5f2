#!/bin/sh
# Speed and peak memory of "lexkit merge" against GNU msgmerge on the same pair of
# catalogues, measured in one run with the commands alternating (the machine's speed
# drifts).
#
# usage: bench/merge-bench.sh [RUNS] [FUZZY_RUNS]
#   RUNS        timed runs per exact-matching command after one warm-up, default 9
#   FUZZY_RUNS  timed runs of the similarity pair (msgmerge takes half a minute there),
#               default 3; 0 leaves the pair out
# OLD, POT      the old translation and the template, default $CORPUS/large/gcc-11.de.po
#               and $CORPUS/large/gcc-12.pot, CORPUS default /tmp/po-corpus (build the
#               corpus with ../shared/bench/make-corpus.sh /tmp/po-corpus)
# LEXKIT        the lexkit binary, default build/bin/lexkit
# BACKUP=1      lexkit keeps the old translation as its backup (the default of the
#               command); the backup of the run before is there and is replaced, as
#               when a user merges again
# BASE_LEXKIT   another lexkit (e.g. one built from an older commit), run with the same
#               options in the same alternation; its rows and the ratios of the two
#               lexkits are printed too
#
# Pairs compared:
#   lexkit merge (no options)          vs  msgmerge --no-fuzzy-matching
#   lexkit merge --obsolete            vs  msgmerge --no-fuzzy-matching (which keeps
#                                          obsolete entries as well)
#   lexkit merge --similar --obsolete  vs  msgmerge with fuzzy matching on one thread
#                                          (OMP_NUM_THREADS=1)
# Each lexkit run merges a fresh copy of OLD in place, without a backup unless BACKUP=1;
# the copy is not timed. lexkit's wall time includes bringing the result to the disk
# (fdatasync) before it takes the translation's place; msgmerge does not do that, so the
# CPU time is shown as well, and the time lexkit spends waiting for the disk (wall
# minus CPU).
#
# Times are taken per process with microsecond resolution (wait4), peak memory is the
# process's maximum resident set. Not part of the tests.
set -eu
cd "$(dirname "$0")/.."
corpus=${CORPUS:-/tmp/po-corpus}
export OLD="${OLD:-$corpus/large/gcc-11.de.po}"
export POT="${POT:-$corpus/large/gcc-12.pot}"
export LEXKIT="${LEXKIT:-build/bin/lexkit}"
export RUNS="${1:-9}"
export FUZZY_RUNS="${2:-3}"
export BACKUP="${BACKUP:-0}"

[ -f "$OLD" ] && [ -f "$POT" ] || { echo "no catalogues at $OLD / $POT (build the corpus first)" >&2; exit 1; }
[ -x "$LEXKIT" ] || { echo "no lexkit at $LEXKIT (build first)" >&2; exit 1; }
[ -z "${BASE_LEXKIT:-}" ] || [ -x "$BASE_LEXKIT" ] || { echo "no lexkit at $BASE_LEXKIT" >&2; exit 1; }
command -v msgmerge >/dev/null || { echo "GNU msgmerge is not installed" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed to take the times" >&2; exit 1; }

export PYTHONPATH="$PWD/bench${PYTHONPATH:+:$PYTHONPATH}"
exec python3 - <<'EOF'
import os, shutil, statistics, tempfile
from proctime import Runs

old, pot, lexkit = os.environ["OLD"], os.environ["POT"], os.environ["LEXKIT"]
runs, fuzzy_runs = int(os.environ["RUNS"]), int(os.environ["FUZZY_RUNS"])
base = os.environ.get("BASE_LEXKIT", "")
backup = [] if os.environ["BACKUP"] == "1" else ["--no-backup"]
tmp = tempfile.mkdtemp()
timing = Runs()
run = timing.run

def lex(name, *options):
    target = os.path.join(tmp, "de.po")
    for label, binary in ((name, lexkit), ("base " + name, base)):
        if binary:
            shutil.copyfile(old, target)
            run(label, [binary, "merge", target, pot, *backup, *options])

def gnu(name, fuzzy=False):
    out = os.path.join(tmp, "gnu.po")
    if fuzzy:
        run(name, ["msgmerge", "--quiet", old, pot, "-o", out], dict(os.environ, OMP_NUM_THREADS="1"))
    else:
        run(name, ["msgmerge", "--quiet", "--no-fuzzy-matching", old, pot, "-o", out])

try:
    lex("warm"); lex("warm", "--obsolete"); gnu("warm")   # file cache, shared libraries
    for _ in range(runs):
        lex("plain"); gnu("gnu"); lex("obsolete", "--obsolete")
    for _ in range(fuzzy_runs):
        lex("similar", "--similar", "--obsolete"); gnu("gnufuzzy", fuzzy=True)
finally:
    shutil.rmtree(tmp, ignore_errors=True)

print(f"old: {old} ({os.path.getsize(old)} bytes), template: {pot} ({os.path.getsize(pot)} bytes)")
print(f"{runs} runs each (similarity pair: {fuzzy_runs}), alternating"
      + (", lexkit keeps a backup" if backup == [] else ""))
fmt = "{:<38} {:>9} {:>9} {:>9} {:>13}"
print(fmt.format("command", "median s", "best s", "cpu s", "peak RSS KiB"))

def compare(lex_name, lex_label, gnu_name, gnu_label):
    l, g = timing.stats(lex_name), timing.stats(gnu_name)
    print(fmt.format("lexkit merge " + lex_label, f"{l[0]:.3f}", f"{l[1]:.3f}", f"{l[2]:.3f}", l[3]))
    print(fmt.format("msgmerge " + gnu_label, f"{g[0]:.3f}", f"{g[1]:.3f}", f"{g[2]:.3f}", g[3]))
    waits = timing.waits(lex_name)
    print(f"  speed-up: {g[0] / l[0]:.1f}x median wall, {g[1] / l[1]:.1f}x best wall, {g[2] / l[2]:.1f}x CPU;"
          f" lexkit waits {statistics.median(waits) * 1000:.0f} ms (median) for the disk and the CPU;"
          f" peak memory lexkit/msgmerge {l[3] / g[3]:.2f}")

compare("plain", "(no options)", "gnu", "--no-fuzzy-matching")
compare("obsolete", "--obsolete", "gnu", "--no-fuzzy-matching")
if fuzzy_runs:
    compare("similar", "--similar --obsolete", "gnufuzzy", "(fuzzy, OMP_NUM_THREADS=1)")

if base:
    print(f"base lexkit: {base}")
    for name, label, gnu_name in (("plain", "(no options)", "gnu"), ("obsolete", "--obsolete", "gnu"),
                                  ("similar", "--similar --obsolete", "gnufuzzy")):
        if name == "similar" and not fuzzy_runs:
            continue
        l, b, g = timing.stats(name), timing.stats("base " + name), timing.stats(gnu_name)
        print(fmt.format("base merge " + label, f"{b[0]:.3f}", f"{b[1]:.3f}", f"{b[2]:.3f}", b[3]))
        print(f"  base speed-up against msgmerge: {g[0] / b[0]:.1f}x median wall, {g[2] / b[2]:.1f}x CPU;"
              f" lexkit / base: {l[0] / b[0]:.2f} median wall, {l[1] / b[1]:.2f} best wall,"
              f" {l[2] / b[2]:.2f} CPU, {l[3] / b[3]:.2f} peak memory")
EOF
