#!/usr/bin/env python3
"""Compares a Lazarus-compatible template of the Lazarus IDE with the one the Lazarus
tools made.

The Lazarus IDE ships languages/lazaruside.pot, made by the Lazarus tools from the
resource strings of its unit lazarusidestrconsts. This script extracts that unit from
Debian's lazarus-src with "lexkit extract --lazarus-compatible" and compares the
(msgctxt, msgid) pairs of both templates, twice: once from scratch, and once replacing
the shipped template (as a project's update does, where the template being replaced
tells which names already had a context). Every difference is listed with its cause
where one is known.

usage: bench/lazarus-compat.py [--show N]
  LAZARUS_IDE  folder of the IDE sources (default /usr/lib/lazarus/2.2.6/ide)
  POT          the shipped template (default $CORPUS/lazarus/lazaruside.pot,
               CORPUS default /work/corpus)
  LEXKIT       the lexkit binary (default build/bin/lexkit)
Prints figures; not part of the tests.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from collections import Counter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def unquote(s):
    out, k = [], 0
    while k < len(s):
        c = s[k]
        if c == '\\' and k + 1 < len(s):
            k += 1
            out.append({'n': '\n', 't': '\t', 'r': '\r', '"': '"', '\\': '\\'}.get(s[k], s[k]))
        else:
            out.append(c)
        k += 1
    return ''.join(out)


def read_po(path):
    """Entries as dicts: ctx (or None), id, refs, flags."""
    text = open(path, encoding='utf-8').read().replace('\r\n', '\n')
    entries = []
    for block in text.split('\n\n'):
        e = {'ctx': None, 'id': None, 'refs': [], 'flags': set()}
        key = None
        for line in block.split('\n'):
            m = re.match(r'^(msgctxt|msgid|msgid_plural|msgstr(?:\[\d+\])?) "(.*)"$', line)
            if m:
                key = m.group(1)
                e.setdefault(key, '')
                e[key] = unquote(m.group(2))
                continue
            if line.startswith('"') and key:
                e[key] += unquote(line[1:-1])
            elif line.startswith('#: '):
                e['refs'] += line[3:].split()
            elif line.startswith('#, '):
                e['flags'] |= {f.strip() for f in line[3:].split(',')}
        if e.get('msgid'):
            e['ctx'] = e.get('msgctxt')
            e['id'] = e['msgid']
            entries.append(e)
    return entries


def extract(lexkit, unit, before=None):
    with tempfile.TemporaryDirectory() as tmp:
        project = os.path.join(tmp, 'project')
        out = os.path.join(tmp, 'out')
        os.mkdir(project)
        os.mkdir(out)
        os.symlink(unit, os.path.join(project, os.path.basename(unit)))
        with open(os.path.join(project, 'lexkit.ini'), 'w') as ini:
            ini.write('[lexmintkit]\r\nCodePage=2\r\n[lexkit]\r\nmask=*.pas\r\noverwrite=1\r\n')
        if before:
            shutil.copy(before, os.path.join(out, 'default.po'))
        run = subprocess.run([lexkit, 'extract', project, '--lazarus-compatible', '--output', out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit('lexkit extract failed (%d):\n%s%s' % (run.returncode, run.stdout[-2000:], run.stderr))
        return read_po(os.path.join(out, 'default.po')), [l for l in run.stdout.split('\n') if l.startswith('* ')]


def compare(title, ours, theirs, show):
    a = Counter((e['ctx'], e['id']) for e in ours)
    b = Counter((e['ctx'], e['id']) for e in theirs)
    only_ours = sorted(set(a) - set(b), key=str)
    only_theirs = sorted(set(b) - set(a), key=str)
    their_ids = Counter(e['id'] for e in theirs)
    our_ids = Counter(e['id'] for e in ours)
    print('%s: %d entries, shipped template %d; equal pairs %d' % (title, len(ours), len(theirs), len(set(a) & set(b))))
    causes = Counter()
    rows = []
    for ctx, msgid in only_theirs:
        if ctx and (None, msgid) in a and their_ids[msgid] == 1:
            cause = 'context kept from an earlier template (the msgid is no longer a duplicate)'
        elif ctx and our_ids[msgid] == 0:
            cause = 'msgid differs (see the other side)'
        elif our_ids[msgid] == 0:
            cause = 'msgid not extracted or with another value'
        else:
            cause = 'other'
        causes['shipped only: ' + cause] += 1
        rows.append(('shipped only', cause, ctx, msgid))
    for ctx, msgid in only_ours:
        if their_ids[msgid] == 0:
            cause = 'msgid not in the shipped template (another value, or a string added after it was made)'
        elif ctx is None and any(c for c, m in b if m == msgid):
            cause = 'the same msgid without the context the shipped template kept'
        else:
            cause = 'other'
        causes['ours only: ' + cause] += 1
        rows.append(('ours only', cause, ctx, msgid))
    flags_ours = {(e['ctx'], e['id']) for e in ours if 'object-pascal-format' in e['flags']}
    flags_theirs = {(e['ctx'], e['id']) for e in theirs if 'object-pascal-format' in e['flags']}
    common = set(a) & set(b)
    print('  object-pascal-format on common pairs: ours %d, shipped %d, differing %d'
          % (len(flags_ours & common), len(flags_theirs & common), len((flags_ours ^ flags_theirs) & common)))
    for cause, n in causes.most_common():
        print('  %5d  %s' % (n, cause))
    for row in rows[:show]:
        print('    %s | %s | ctx=%r | %r' % (row[0], row[1], row[2], row[3][:70]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--show', type=int, default=8)
    args = ap.parse_args()
    ide = os.environ.get('LAZARUS_IDE', '/usr/lib/lazarus/2.2.6/ide')
    corpus = os.environ.get('CORPUS', '/work/corpus')
    pot = os.environ.get('POT', os.path.join(corpus, 'lazarus', 'lazaruside.pot'))
    lexkit = os.environ.get('LEXKIT', os.path.join(ROOT, 'build', 'bin', 'lexkit'))
    unit = os.path.join(ide, 'lazarusidestrconsts.pas')
    for path, what in ((unit, 'the Lazarus IDE sources (package lazarus-src-2.2)'),
                       (pot, 'the shipped lazaruside.pot (build the corpus first)'),
                       (lexkit, 'lexkit (build first)')):
        if not os.path.exists(path):
            sys.exit('missing %s: %s' % (what, path))
    theirs = read_po(pot)
    ours, warnings = extract(lexkit, unit)
    print('lexkit warnings: %d' % len(warnings))
    compare('from scratch', ours, theirs, args.show)
    ours2, _ = extract(lexkit, unit, before=pot)
    compare('replacing the shipped template', ours2, theirs, args.show)


if __name__ == '__main__':
    main()
