#!/usr/bin/env python3
"""Checks lexkit's Pascal extraction against the Free Pascal compiler's own records.

When the Free Pascal compiler builds a unit it writes the unit's resource strings to
a .rsj file (JSON: "unit.name" and the value). Debian's fp-units packages install
those files; /work/shared/bench/make-corpus.sh lists them in rsj-files.txt. This
script extracts the Free Pascal source tree with lexkit (through a temporary project
whose lexkit.ini chooses the encoding), then looks every compiled resource string up
among the extracted strings by its name and the folder of its unit, and reports how
many have the same value.

With --with-records, lexkit is given the .rsj files themselves as the compiler's unit
output folder (lexkit extract --compiler-output), so every unit whose record is newer
than its source takes its resource strings from it.

usage: bench/fpc-rsj-verify.py [--encoding utf-8|iso-8859-1] [--show N] [--with-records]
  RSJ_LIST   list of .rsj files (default $CORPUS/pascal-src/rsj-files.txt,
             CORPUS default /tmp/po-corpus)
  FPCSRC     the source tree (default /usr/share/fpcsrc/3.2.2)
  LEXKIT     the lexkit binary (default build/bin/lexkit)
Prints the figures and the first N mismatches of each kind. Not part of the tests.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def po_string(lines, i):
    """The string of a keyword line and its continuation lines; returns (text, next i)."""
    def unq(s):
        s = s.strip()
        assert s.startswith('"') and s.endswith('"'), s
        s = s[1:-1]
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
    text = unq(lines[i].split(' ', 1)[1])
    i += 1
    while i < len(lines) and lines[i].startswith('"'):
        text += unq(lines[i])
        i += 1
    return text, i


def read_template(path):
    """Occurrences (name, file, msgid) of every string recorded with a programmer's name."""
    lines = open(path, encoding='utf-8').read().replace('\r\n', '\n').split('\n')
    occurrences = []
    i = 0
    while i < len(lines):
        if not lines[i].startswith('#'):
            i += 1
            continue
        block = []
        while i < len(lines) and lines[i].startswith('#'):
            block.append(lines[i])
            i += 1
        if i >= len(lines) or not lines[i].startswith('msgid '):
            continue
        msgid, i = po_string(lines, i)
        names = []
        for line in block:
            if line.startswith("#. Programmer's name for it: "):
                names.append(line[len("#. Programmer's name for it: "):])
            elif line.startswith('#: '):
                ref = line[3:].rsplit(':', 1)[0]
                for name in names:
                    occurrences.append((name, ref, msgid))
                names = []
    return occurrences


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--encoding', default='utf-8', choices=['utf-8', 'iso-8859-1'])
    ap.add_argument('--show', type=int, default=10)
    ap.add_argument('--with-records', action='store_true')
    args = ap.parse_args()

    corpus = os.environ.get('CORPUS', '/tmp/po-corpus')
    rsj_list = os.environ.get('RSJ_LIST', os.path.join(corpus, 'pascal-src', 'rsj-files.txt'))
    fpcsrc = os.environ.get('FPCSRC', '/usr/share/fpcsrc/3.2.2')
    lexkit = os.environ.get('LEXKIT', os.path.join(ROOT, 'build', 'bin', 'lexkit'))
    for path, what in ((rsj_list, 'the list of .rsj files (build the corpus first)'),
                       (fpcsrc, 'the Free Pascal sources (package fpc-source-3.2.2)'),
                       (lexkit, 'lexkit (build first)')):
        if not os.path.exists(path):
            sys.exit('missing %s: %s' % (what, path))

    with tempfile.TemporaryDirectory() as tmp:
        project = os.path.join(tmp, 'project')
        os.mkdir(project)
        os.symlink(fpcsrc, os.path.join(project, 'src'))
        choice = {'utf-8': 2, 'iso-8859-1': 1}[args.encoding]
        with open(os.path.join(project, 'lexkit.ini'), 'w') as ini:
            ini.write('[lexmintkit]\r\nrecurse=1\r\nCodePage=%d\r\n[lexkit]\r\nmask=*.pas *.pp *.inc\r\n'
                      'overwrite=1\r\n' % choice)
        out = os.path.join(tmp, 'out')
        command = [lexkit, 'extract', project, '--output', out]
        if args.with_records:
            records = os.path.join(tmp, 'records')
            os.mkdir(records)
            for rsj in open(rsj_list).read().split():
                link = os.path.join(records, os.path.basename(rsj))
                if not os.path.exists(link):
                    os.symlink(rsj, link)
            command += ['--compiler-output', records]
        run = subprocess.run(command,
                             capture_output=True, text=True, errors='replace')
        if run.returncode != 0:
            sys.exit('lexkit extract failed (%d):\n%s%s' % (run.returncode, run.stdout[-2000:], run.stderr))
        warnings = [l for l in run.stdout.split('\n') if l.startswith('* ')]
        occurrences = read_template(os.path.join(out, 'default.po'))

    by_name = defaultdict(list)
    by_folder = defaultdict(set)
    for name, ref, msgid in occurrences:
        by_name[name.lower()].append((ref, msgid))
        by_folder[os.path.dirname(ref)].add(msgid)

    # Where each unit's source lies: folders holding unit.pp / unit.pas.
    unit_dirs = defaultdict(set)
    for dirpath, _, files in os.walk(fpcsrc):
        rel = os.path.relpath(dirpath, fpcsrc)
        for f in files:
            stem, ext = os.path.splitext(f)
            if ext.lower() in ('.pp', '.pas'):
                unit_dirs[stem.lower()].add('src' if rel == '.' else 'src/' + rel)

    units = strings = matched = 0
    elsewhere, renamed, differ, missing = [], [], [], []
    for rsj in open(rsj_list).read().split():
        unit = os.path.splitext(os.path.basename(rsj))[0].lower()
        data = json.load(open(rsj, encoding='utf-8'))
        units += 1
        for s in data['strings']:
            strings += 1
            u, name = s['name'].rsplit('.', 1)   # unit names may hold dots
            value = s['value']
            cands = by_name.get(name.lower(), [])
            near = [(r, m) for r, m in cands
                    if os.path.dirname(r) in unit_dirs.get(u, ())
                    or os.path.splitext(os.path.basename(r))[0].lower() == u]
            if any(m == value for _, m in near):
                matched += 1
            elif any(m == value for _, m in cands):
                elsewhere.append((s['name'], value))
                matched += 1
            elif any(value in by_folder[d] for d in unit_dirs.get(u, ())):
                # recorded, but under the name of the definition before it
                renamed.append((s['name'], value))
            elif near or cands:
                differ.append((s['name'], value, (near or cands)[0]))
            else:
                missing.append((s['name'], value))

    print('encoding of the sources: %s%s' % (args.encoding, ', with the compiler records' if args.with_records else ''))
    print('units (.rsj files) compared: %d' % units)
    print('resource strings compiled:   %d' % strings)
    print('found with the same value:   %d (%.1f%%), of which %d only in another folder than the unit'
          % (matched, 100.0 * matched / max(strings, 1), len(elsewhere)))
    print('found under another name:    %d (the name stands on the line before the value)' % len(renamed))
    print('found with another value:    %d' % len(differ))
    print('not found by name:           %d' % len(missing))
    print('lexkit warnings:             %d' % len(warnings))
    kinds = defaultdict(int)
    for w in warnings:
        kinds[re.sub(r'"[^"]*"', '"..."', w)[:90]] += 1
    for text, n in sorted(kinds.items(), key=lambda kv: -kv[1])[:8]:
        print('  %6d  %s' % (n, text))
    for title, rows in (('under another name', renamed), ('another value', differ), ('not found', missing)):
        if rows and args.show:
            print('\nfirst %s:' % title)
            for row in rows[:args.show]:
                print('  ' + ' | '.join(repr(x) for x in row))


if __name__ == '__main__':
    main()
