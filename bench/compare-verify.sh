#!/bin/sh
# Checks "lexkit compare" on real catalogues against a reading by GNU gettext:
#   - "--list" names exactly the entries for which the comparison file holds a finished
#     translation (not fuzzy, every plural form filled in) that differs from the edited
#     file's, as msgcat reads both files;
#   - "--take-all" writes a file that "msgfmt --check" accepts and that holds, for every
#     entry of the edited file, the comparison file's finished translation where it has
#     one, and the edited file's translation everywhere else.
# Pairs (edited, comparison): the gcc German catalogues both ways, the Lazarus IDE
# catalogue (with its contexts) and its synthetic old version both ways, and the Lazarus
# catalogue against a copy with changed translations (made by msgfilter). An entry is
# its context and msgid; --list prints a context in front, joined by \x04.
#
# usage: bench/compare-verify.sh
# CORPUS  default /tmp/po-corpus (build it with ../shared/bench/make-corpus.sh /tmp/po-corpus)
# LEXKIT  default build/bin/lexkit
# Exit code 0 when every check holds. Not part of the tests (needs the corpus).
set -eu
cd "$(dirname "$0")/.."
export CORPUS="${CORPUS:-/tmp/po-corpus}"
export LEXKIT="${LEXKIT:-build/bin/lexkit}"
[ -d "$CORPUS/large" ] || { echo "no corpus at $CORPUS (build it first)" >&2; exit 1; }
[ -x "$LEXKIT" ] || { echo "no lexkit at $LEXKIT (build first)" >&2; exit 1; }
for tool in msgfmt msgcat msgfilter python3; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

exec python3 - <<'EOF'
import os, shutil, subprocess, sys, tempfile

corpus, lexkit = os.environ["CORPUS"], os.environ["LEXKIT"]
pairs = [
    ("large/gcc-11.de.po", "large/gcc-12.de.po"),
    ("large/gcc-12.de.po", "large/gcc-11.de.po"),
    ("lazarus/lazaruside.de.old.po", "lazarus/lazaruside.de.po"),
    ("lazarus/lazaruside.de.po", "lazarus/lazaruside.de.old.po"),
]
tmp = tempfile.mkdtemp()
failures = 0

# The synthetic old version differs only where its msgids do, so the Lazarus pair lists
# nothing; a copy whose every "e" is upper case makes each translated entry, contexts
# and plurals included, a difference that --list must name and --take-all carry over.
changed = os.path.join(tmp, "lazaruside.de.changed.po")
subprocess.run(["msgfilter", "--keep-header", "--no-wrap", "-i", os.path.join(corpus, "lazarus/lazaruside.de.po"),
                "-o", changed, "sed", "-e", "s/e/E/g"], check=True)
pairs.append(("lazarus/lazaruside.de.po", changed))

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}

def unescape(s):
    out, i = [], 0
    while i < len(s):
        c = s[i]
        if c == "\\" and i + 1 < len(s):
            nxt = s[i + 1]
            if nxt in ESCAPES:
                out.append(ESCAPES[nxt]); i += 2; continue
            if nxt == "x":
                j = i + 2
                while j < len(s) and j < i + 4 and s[j] in "0123456789abcdefABCDEF":
                    j += 1
                out.append(chr(int(s[i + 2:j], 16))); i = j; continue
            if nxt.isdigit():
                j = i + 1
                while j < len(s) and j < i + 4 and s[j] in "01234567":
                    j += 1
                out.append(chr(int(s[i + 1:j], 8))); i = j; continue
        out.append(c); i += 1
    return "".join(out)

def entries(po):
    """(msgctxt or None, msgid) -> (msgstr forms, fuzzy) of the live entries, as msgcat
    reads the file."""
    canon = subprocess.run(["msgcat", "--no-wrap", "--force-po", po], check=True,
                           capture_output=True, text=True).stdout
    out = {}
    msgid = forms = field = ctxt = None
    fuzzy = False
    def flush():
        if msgid is not None:
            key = (None if ctxt is None else unescape(ctxt), unescape(msgid))
            out[key] = ([unescape(f) for f in forms], fuzzy)
    for line in canon.split("\n") + [""]:
        if not line.strip():
            flush(); msgid, forms, field, fuzzy, ctxt = None, None, None, False, None
        elif line.startswith("msgctxt "):
            ctxt, field = line[8:].strip()[1:-1], "ctxt"
        elif line.startswith("#,"):
            fuzzy = "fuzzy" in [f.strip() for f in line[2:].split(",")]
        elif line.startswith("#"):
            continue
        elif line.startswith("msgid_plural "):
            msgid += "\0" + line[13:].strip()[1:-1]; field = "id"
        elif line.startswith("msgid "):
            msgid, forms, field = line[6:].strip()[1:-1], [], "id"
        elif line.startswith("msgstr"):
            forms.append(line[6:][line[6:].index('"'):].strip()[1:-1]); field = "str"
        elif line.startswith('"'):
            if field == "ctxt":
                ctxt += line[1:-1]
            elif field == "id":
                msgid += line[1:-1]
            else:
                forms[-1] += line[1:-1]
    return out

def listed_as(key):
    """How --list prints an entry: its context in front, then the msgid (singular)."""
    ctxt, msgid = key
    return ("" if ctxt is None else ctxt + "\x04") + msgid.split("\0")[0]

def compared(key):
    """The header and the "##" entries are never compared."""
    ctxt, msgid = key
    return not (ctxt is None and not msgid) and not msgid.startswith("##")

def finished(forms, fuzzy):
    return not fuzzy and forms and all(forms)

try:
    for edited_rel, comp_rel in pairs:
        label = f"{edited_rel} <- {comp_rel if not os.path.isabs(comp_rel) else os.path.basename(comp_rel)}"
        edited, comp = os.path.join(corpus, edited_rel), os.path.join(corpus, comp_rel)
        mine, theirs = entries(edited), entries(comp)
        expected = set()
        for key, (forms, fuzzy) in mine.items():
            if not compared(key) or key not in theirs:
                continue
            cforms, cfuzzy = theirs[key]
            if finished(cforms, cfuzzy) and cforms != forms:
                expected.add(listed_as(key))

        run = subprocess.run([lexkit, "compare", edited, comp, "--list"], capture_output=True, text=True)
        listed = [unescape(l) for l in run.stdout.split("\n") if l]
        if run.returncode != (1 if expected else 0) or set(listed) != expected or len(listed) != len(expected):
            failures += 1
            print(f"FAIL {label}: --list exit {run.returncode}, {len(listed)} listed, {len(expected)} expected")
            for m in sorted(set(listed) ^ expected)[:5]:
                print(f"  {'only listed' if m in listed else 'only expected'}: {m!r}")
            continue

        target = os.path.join(tmp, "edited.po")
        shutil.copyfile(edited, target)
        subprocess.run([lexkit, "compare", target, comp, "--take-all"], check=True, stdout=subprocess.DEVNULL)
        check = subprocess.run(["msgfmt", "--check", "-o", os.devnull, target], capture_output=True, text=True)
        if check.returncode != 0:
            failures += 1
            print(f"FAIL {label}: msgfmt --check\n{check.stderr[:2000]}")
            continue
        result = entries(target)
        wrong = []
        for key, (forms, fuzzy) in mine.items():
            if key == (None, ""):
                continue
            cforms, cfuzzy = theirs.get(key, ([], True))
            want = cforms if finished(cforms, cfuzzy) and compared(key) else forms
            if result.get(key, ([None], None))[0] != want:
                wrong.append(key)
        if wrong:
            failures += 1
            print(f"FAIL {label}: {len(wrong)} of {len(mine)} translations wrong after --take-all, e.g.")
            for key in wrong[:5]:
                print(f"  entry {key!r}\n    result {result.get(key)!r}\n    wanted from {theirs.get(key)!r}")
        else:
            print(f"ok   {label}: {len(listed)} differences listed; --take-all passes msgfmt --check and "
                  f"holds every finished translation of the comparison file ({len(mine) - 1} entries checked)")
finally:
    shutil.rmtree(tmp, ignore_errors=True)
sys.exit(1 if failures else 0)
EOF
