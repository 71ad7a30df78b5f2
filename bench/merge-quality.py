#!/usr/bin/env python3
"""How well a merge carries translations over, replayed on real translation histories.

usage: bench/merge-quality.py [--lexkit BIN] CASE...
  CASE  OLD.po,NEW.pot,LATER.po: the translation of one release, the template of the
        next, and the translation the translators made for that next release.

For each case, the old translation is merged with the new template by
  lexkit merge                 (default options)
  lexkit merge --similar       (similar strings, default method)
  lexkit merge --similar --method soundalike
  msgmerge --no-fuzzy-matching
  msgmerge                     (its fuzzy matching)
and each result is scored against LATER: of the template entries LATER translates
(not fuzzy), how many the merge suggests exactly (recall), and how many of the
merge's suggestions for them are exactly right (precision). "new/changed" limits both
to the entries whose context and msgid the old file did not hold translated: there
the merge has to find the translation elsewhere. Figures of all cases are summed.

Prints a table; not part of the tests.
"""

import argparse
import os
import subprocess
import sys
import tempfile


def unquote(s):
    s = s.strip()
    if not (s.startswith('"') and s.endswith('"')):
        return ""
    s = s[1:-1]
    out = []
    i = 0
    escapes = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}
    while i < len(s):
        c = s[i]
        if c == "\\" and i + 1 < len(s):
            out.append(escapes.get(s[i + 1], s[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """Live entries: {(msgctxt or None, msgid): (msgstr tuple, fuzzy)}. Entries are
    taken as blocks between empty lines, as every PO writer separates them."""
    entries = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read().replace("\r\n", "\n")
    for block in text.split("\n\n"):
        cur = {"msgstr": {}}
        fuzzy = False
        field = None
        for line in block.split("\n"):
            if line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
            if not line or line.startswith("#"):
                continue
            if line.startswith("msgctxt"):
                cur["msgctxt"] = unquote(line[7:])
                field = ("msgctxt",)
            elif line.startswith("msgid_plural"):
                cur["plural"] = unquote(line[12:])
                field = ("plural",)
            elif line.startswith("msgid"):
                cur["msgid"] = unquote(line[5:])
                field = ("msgid",)
            elif line.startswith("msgstr["):
                n = int(line[7:line.index("]")])
                cur["msgstr"][n] = unquote(line[line.index("]") + 1:])
                field = ("msgstr", n)
            elif line.startswith("msgstr"):
                cur["msgstr"][0] = unquote(line[6:])
                field = ("msgstr", 0)
            elif line.startswith('"') and field:
                if field[0] == "msgstr":
                    cur["msgstr"][field[1]] += unquote(line)
                else:
                    cur[field[0]] += unquote(line)
        if cur.get("msgid"):
            strs = tuple(v for _, v in sorted(cur["msgstr"].items()))
            entries[(cur.get("msgctxt"), cur["msgid"])] = (strs, fuzzy)
    return entries


def translated(value):
    strs, fuzzy = value
    return any(s for s in strs)


class Score:
    def __init__(self):
        self.wanted = self.suggested = self.right = 0
        self.new_wanted = self.new_suggested = self.new_right = 0

    def add(self, other):
        for k in vars(self):
            setattr(self, k, getattr(self, k) + getattr(other, k))


def score(result, later, old):
    s = Score()
    for key, value in later.items():
        strs, fuzzy = value
        if fuzzy or not translated(value):
            continue
        is_new = not (key in old and translated(old[key]) and not old[key][1])
        s.wanted += 1
        s.new_wanted += is_new
        got = result.get(key)
        if got and translated(got):
            s.suggested += 1
            s.new_suggested += is_new
            if got[0] == strs:
                s.right += 1
                s.new_right += is_new
    return s


def pct(a, b):
    return "%6.1f%%" % (100.0 * a / b) if b else "     -"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--lexkit", default="build/bin/lexkit")
    ap.add_argument("cases", nargs="+")
    a = ap.parse_args()
    runs = [
        ("lexkit merge", [a.lexkit, "merge", "{t}", "{pot}", "--no-backup"]),
        ("lexkit merge --similar", [a.lexkit, "merge", "{t}", "{pot}", "--no-backup", "--similar"]),
        ("lexkit --similar --method soundalike",
         [a.lexkit, "merge", "{t}", "{pot}", "--no-backup", "--similar", "--method", "soundalike"]),
        ("msgmerge -N", ["msgmerge", "--quiet", "--no-fuzzy-matching", "-o", "{t}", "{old}", "{pot}"]),
        ("msgmerge (fuzzy)", ["msgmerge", "--quiet", "-o", "{t}", "{old}", "{pot}"]),
    ]
    totals = {name: Score() for name, _ in runs}
    rejected = {name: 0 for name, _ in runs}
    tmp = tempfile.mkdtemp()
    for case in a.cases:
        old_file, pot, later_file = case.split(",")
        old, later = read_po(old_file), read_po(later_file)
        for name, cmd in runs:
            target = os.path.join(tmp, "x.po")
            with open(old_file, "rb") as src, open(target, "wb") as dst:
                dst.write(src.read())
            args = [c.format(t=target, pot=pot, old=old_file) for c in cmd]
            subprocess.run(args, check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, OMP_NUM_THREADS="1"))
            check = subprocess.run(["msgfmt", "--check-format", "-o", os.devnull, target],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            rejected[name] += check.returncode != 0
            totals[name].add(score(read_po(target), later, old))
    print("%d case(s)" % len(a.cases))
    print("%-38s %8s %8s %8s %9s %9s %9s %7s" % ("merge", "wanted", "recall", "precis.", "new:want", "new:recall",
                                                 "new:prec.", "msgfmt"))
    for name, _ in runs:
        s = totals[name]
        print("%-38s %8d %8s %8s %9d %9s %9s %7s" % (
            name, s.wanted, pct(s.right, s.wanted), pct(s.right, s.suggested), s.new_wanted,
            pct(s.new_right, s.new_wanted), pct(s.new_right, s.new_suggested),
            "ok" if rejected[name] == 0 else "%d bad" % rejected[name]))


if __name__ == "__main__":
    sys.exit(main())
