#!/bin/sh
# Checks "lexkit merge" on real catalogues against GNU gettext:
#   - every result passes "msgfmt --check-format" (as the GNU result does), and when
#     translations break their format strings it finds the same errors in lexkit's
#     result as in msgmerge's;
#   - every template entry that the old translation holds exactly (context and msgid)
#     gets the translation, fuzziness and flags that "msgmerge --no-fuzzy-matching"
#     gives it.
# Pairs: the large (gcc), medium (bfd) and Lazarus pairs of the corpus (the Lazarus
# pair with its contexts), each merged without options, with --obsolete and with
# --similar --obsolete.
#
# usage: bench/merge-verify.sh
# CORPUS  default /tmp/po-corpus (build it with ../shared/bench/make-corpus.sh /tmp/po-corpus)
# LEXKIT  default build/bin/lexkit
# Exit code 0 when every check holds. Not part of the tests (needs the corpus).
set -eu
cd "$(dirname "$0")/.."
export CORPUS="${CORPUS:-/tmp/po-corpus}"
export LEXKIT="${LEXKIT:-build/bin/lexkit}"
[ -d "$CORPUS/large" ] || { echo "no corpus at $CORPUS (build it first)" >&2; exit 1; }
[ -x "$LEXKIT" ] || { echo "no lexkit at $LEXKIT (build first)" >&2; exit 1; }
for tool in msgmerge msgfmt msgcat python3; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

exec python3 - <<'EOF'
import os, shutil, subprocess, sys, tempfile

corpus, lexkit = os.environ["CORPUS"], os.environ["LEXKIT"]
pairs = [
    ("large", "large/gcc-11.de.po", "large/gcc-12.pot"),
    ("medium", "medium/bfd-2.30.es.po", "medium/bfd-2.40.pot"),
    ("lazarus", "lazarus/lazaruside.de.old.po", "lazarus/lazaruside.pot"),
]
option_sets = [[], ["--obsolete"], ["--similar", "--obsolete"]]
tmp = tempfile.mkdtemp()
failures = 0

def entries(po):
    """(msgctxt or None, msgid) -> (msgstr, fuzzy, other flags) of the live entries,
    strings as msgcat writes them (escapes kept)."""
    canon = subprocess.run(["msgcat", "--no-wrap", "--force-po", po], check=True,
                           capture_output=True, text=True).stdout
    out = {}
    ctx = msgid = msgstr = field = None
    flags = []
    def flush():
        if msgid is not None:
            out[(ctx, msgid)] = (msgstr, "fuzzy" in flags, tuple(f for f in flags if f != "fuzzy"))
    for line in canon.split("\n") + [""]:
        if not line.strip():
            flush(); ctx, msgid, msgstr, field, flags = None, None, None, None, []
        elif line.startswith("#,"):
            flags += [f.strip() for f in line[2:].split(",") if f.strip()]
        elif line.startswith("#"):
            continue
        elif line.startswith("msgctxt "):
            ctx, field = line[8:].strip()[1:-1], "ctx"
        elif line.startswith("msgid_plural "):
            msgid += "\0" + line[13:].strip()[1:-1]; field = "id"
        elif line.startswith("msgid "):
            msgid, msgstr, field = line[6:].strip()[1:-1], "", "id"
        elif line.startswith("msgstr"):
            rest = line[6:]
            if rest.startswith("["):
                if msgstr:
                    msgstr += "\0"
                rest = rest[rest.index("]") + 1:]
            msgstr += rest.strip()[1:-1]; field = "str"
        elif line.startswith('"'):
            if field == "ctx":
                ctx += line[1:-1]
            elif field == "id":
                msgid += line[1:-1]
            else:
                msgstr += line[1:-1]
    return out

try:
    for name, old_rel, pot_rel in pairs:
        old, pot = os.path.join(corpus, old_rel), os.path.join(corpus, pot_rel)
        gnu = os.path.join(tmp, "gnu.po")
        subprocess.run(["msgmerge", "--quiet", "--no-fuzzy-matching", old, pot, "-o", gnu], check=True)
        theirs, held = entries(gnu), entries(old)
        gnu_check = subprocess.run(["msgfmt", "--check-format", "-o", os.devnull, gnu],
                                   capture_output=True, text=True)
        for options in option_sets:
            label = f"{name} {' '.join(options) or '(no options)'}"
            target = os.path.join(tmp, "de.po")
            shutil.copyfile(old, target)
            subprocess.run([lexkit, "merge", target, pot, "--no-backup", *options], check=True,
                           stdout=subprocess.DEVNULL)
            check = subprocess.run(["msgfmt", "--check-format", "-o", os.devnull, target],
                                   capture_output=True, text=True)
            if check.returncode != 0:
                failures += 1
                print(f"FAIL {label}: msgfmt --check-format\n{check.stderr[:2000]}")
                continue
            if gnu_check.returncode != 0:
                print(f"note {label}: msgfmt --check-format rejects msgmerge's result:\n{gnu_check.stderr[:500]}")
            if "--similar" in options:
                print(f"ok   {label}: msgfmt --check-format")
                continue
            ours = entries(target)
            compared, contexts, differing = 0, 0, []
            for key, outcome in ours.items():
                if key[1] and key in held:
                    compared += 1
                    contexts += key[0] is not None
                    if theirs.get(key) != outcome:
                        differing.append(key)
            if differing:
                failures += 1
                print(f"FAIL {label}: {len(differing)} of {compared} entries differ from msgmerge's, e.g.")
                for key in differing[:5]:
                    print(f"  {key!r}\n    ours     {ours[key]!r}\n    msgmerge {theirs.get(key)!r}")
            else:
                print(f"ok   {label}: msgfmt --check-format; {compared} entries ({contexts} with a context)"
                      " with msgmerge's translation, fuzziness and flags")

    # A translation that breaks its format string is found in lexkit's result as in
    # msgmerge's: the first "%s" of every tenth c-format translation of the large pair's
    # old file becomes "%d".
    old = os.path.join(corpus, "large/gcc-11.de.po")
    pot = os.path.join(corpus, "large/gcc-12.pot")
    broken = os.path.join(tmp, "broken.po")
    blocks = open(old, encoding="utf-8").read().split("\n\n")
    spoiled = 0
    for i, block in enumerate(blocks):
        if "#, c-format" in block and '%s' in block.split("msgstr", 1)[-1] and i % 10 == 0:
            head, tail = block.split("msgstr", 1)
            blocks[i] = head + "msgstr" + tail.replace("%s", "%d", 1)
            spoiled += 1
    open(broken, "w", encoding="utf-8").write("\n\n".join(blocks))
    gnu = os.path.join(tmp, "gnu.po")
    subprocess.run(["msgmerge", "--quiet", "--no-fuzzy-matching", broken, pot, "-o", gnu], check=True)
    target = os.path.join(tmp, "de.po")
    shutil.copyfile(broken, target)
    subprocess.run([lexkit, "merge", target, pot, "--no-backup"], check=True, stdout=subprocess.DEVNULL)
    def format_errors(po):
        err = subprocess.run(["msgfmt", "--check-format", "-o", os.devnull, po], capture_output=True, text=True).stderr
        return sorted(line.split(":", 2)[2] for line in err.splitlines() if line.startswith(po) and line.count(":") >= 2)
    ours, theirs = format_errors(target), format_errors(gnu)
    if ours == theirs and ours:
        print(f"ok   large, {spoiled} format strings spoiled: msgfmt --check-format finds the same"
              f" {len(ours)} errors in both results")
    else:
        failures += 1
        print(f"FAIL large, {spoiled} format strings spoiled: msgfmt finds {len(ours)} errors in lexkit's result,"
              f" {len(theirs)} in msgmerge's")
finally:
    shutil.rmtree(tmp, ignore_errors=True)
sys.exit(1 if failures else 0)
EOF
