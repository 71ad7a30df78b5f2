#!/bin/sh
# Agreement of lexkit check's Pascal format check with GNU msgfmt --check-format on real
# catalogues: each catalogue as it is and with its translations broken in several ways
# (by msgfilter), compared entry by entry on the entries both check (flagged
# object-pascal-format, not fuzzy). Prints per catalogue and variant how many entries
# both, only msgfmt and only lexkit reject, and the entries they disagree on. Where they
# disagree, Free Pascal's Format() decides (see tests/catalog/data/pascal-format/cases.tsv).
#
# usage: bench/check-verify.sh [PO_FILE...]   default: every catalogue of $CORPUS/lazarus
#        CORPUS default /tmp/po-corpus; LEXKIT default build/bin/lexkit
set -eu
cd "$(dirname "$0")/.."
corpus=${CORPUS:-/tmp/po-corpus}
export LEXKIT="${LEXKIT:-build/bin/lexkit}"
[ -x "$LEXKIT" ] || { echo "no lexkit at $LEXKIT (build first)" >&2; exit 1; }
for tool in msgfmt msgfilter python3; do
    command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[ $# -gt 0 ] || set -- "$corpus"/lazarus/*.po
exec python3 - "$@" <<'PY'
import bisect, os, re, subprocess, sys, tempfile

lexkit = os.environ["LEXKIT"]
variants = {
    "as is": None,
    "first %s becomes %d": ["sed", "-e", "s/%s/%d/"],
    "first directive dropped": ["sed", "-e", "s/%[0-9]*:\\{0,1\\}-\\{0,1\\}[0-9]*[a-zA-Z]//"],
    "a %s added": ["sed", "-e", "$s/$/ %s/"],
    "%% becomes %": ["sed", "-e", "s/%%/%/"],
    "indexes 0 and 1 swapped": ["sed", "-e", "s/%0:/%X:/g;s/%1:/%0:/g;s/%X:/%1:/g"],
    "first %s becomes %1:s": ["sed", "-e", "s/%s/%1:s/"],
}

def entries(path):
    """msgid line numbers, and those of flagged, non-fuzzy entries."""
    lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    starts, flagged, flags = [], set(), ""
    for i, line in enumerate(lines, 1):
        if line.startswith("#,"):
            flags += line
        elif line.startswith("msgid "):
            starts.append(i)
            if "object-pascal-format" in flags and "fuzzy" not in flags:
                flagged.add(i)
            flags = ""
        elif not line.strip():
            flags = ""
    return starts, flagged

def entry_of(starts, line):
    k = bisect.bisect_right(starts, line)
    return starts[k - 1] if k else 0

tmp = tempfile.mkdtemp()
total = {"both": 0, "gnu": 0, "lexkit": 0}
for src in sys.argv[1:]:
    for name, filt in variants.items():
        po = src
        if filt:
            po = os.path.join(tmp, "variant.po")
            subprocess.run(["msgfilter", "--keep-header", "-i", src, "-o", po] + filt, check=True,
                           stderr=subprocess.DEVNULL)
        starts, flagged = entries(po)
        gnu = subprocess.run(["msgfmt", "--check-format", "-o", "/dev/null", po], capture_output=True, text=True).stderr
        g = {}
        for m in re.finditer(r"^" + re.escape(po) + r":(\d+): (.*)$", gnu, re.M):
            e = entry_of(starts, int(m.group(1)))
            if e in flagged:
                g.setdefault(e, m.group(2))
        lex = subprocess.run([lexkit, "check", "--disable=c-format,accelerator,accelerator-letter,hint-pipe,line-ends,"
                              "line-count,blanks,punctuation,plural-forms,plural-rules,completeness", po],
                             capture_output=True, text=True).stdout
        l = {}
        for m in re.finditer(r"^" + re.escape(po) + r":(\d+): error: \[pascal-format\] (.*)$", lex, re.M):
            e = entry_of(starts, int(m.group(1)))
            if e in flagged:
                l.setdefault(e, m.group(2))
        both, only_g, only_l = g.keys() & l.keys(), sorted(g.keys() - l.keys()), sorted(l.keys() - g.keys())
        total["both"] += len(both); total["gnu"] += len(only_g); total["lexkit"] += len(only_l)
        print(f"{os.path.basename(src)} [{name}]: {len(flagged)} flagged entries; rejected by both {len(both)}, "
              f"only msgfmt {len(only_g)}, only lexkit {len(only_l)}")
        text = open(po, encoding="utf-8", errors="replace").read().split("\n")
        for e in only_g[:3]:
            print(f"    only msgfmt, line {e}: {text[e - 1][:70]} -> {g[e][:90]}")
        for e in only_l[:3]:
            print(f"    only lexkit, line {e}: {text[e - 1][:70]} -> {l[e][:90]}")
print(f"all: rejected by both {total['both']}, only msgfmt {total['gnu']}, only lexkit {total['lexkit']}")
PY
