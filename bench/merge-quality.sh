#!/bin/sh
# Recall and precision of "lexkit merge" (default, similar strings by either method)
# and of GNU msgmerge (-N and fuzzy) on real translation histories: the translations
# of gcc 11 merged with the template of gcc 12, scored against the translations made
# for gcc 12. See bench/merge-quality.py for the figures.
#
# usage: bench/merge-quality.sh [LANG...]
#   LANG     language codes of the gcc catalogues (default: every language both releases
#            have, about twenty); "de" alone is also in the corpus
# CORPUS     the corpus (../shared/bench/make-corpus.sh), default /tmp/po-corpus; its
#            gcc-11.de.po/gcc-12.pot/gcc-12.de.po are used when no source package is there
# GCC_PO     where the catalogues unpacked from the gcc-11-source and gcc-12-source
#            packages are kept between runs, default /tmp/gcc-po-history
# LEXKIT     the lexkit binary, default build/bin/lexkit
# Not part of the tests; takes a few minutes (msgmerge's fuzzy matching is slow).
set -eu
cd "$(dirname "$0")/.."
corpus=${CORPUS:-/tmp/po-corpus}
store=${GCC_PO:-/tmp/gcc-po-history}
lexkit=${LEXKIT:-build/bin/lexkit}
[ -x "$lexkit" ] || { echo "no lexkit at $lexkit (build first)" >&2; exit 1; }
command -v msgmerge >/dev/null || { echo "GNU msgmerge is not installed" >&2; exit 1; }

for v in 11 12; do
    if [ ! -d "$store/gcc-$v" ]; then
        tarball=$(ls /usr/src/gcc-$v/gcc-$v.*-dfsg.tar.xz 2>/dev/null | head -n 1 || true)
        [ -n "$tarball" ] || continue
        mkdir -p "$store/gcc-$v.part"
        tar -xJf "$tarball" -C "$store/gcc-$v.part" --wildcards '*/gcc/po/*.po' '*/gcc/po/gcc.pot'
        mv "$store/gcc-$v.part" "$store/gcc-$v"
    fi
done

cases=""
old_dir=$(ls -d "$store"/gcc-11/*/gcc/po 2>/dev/null | head -n 1 || true)
new_dir=$(ls -d "$store"/gcc-12/*/gcc/po 2>/dev/null | head -n 1 || true)
if [ -n "$old_dir" ] && [ -n "$new_dir" ]; then
    langs="$*"
    [ -n "$langs" ] || langs=$(for f in "$old_dir"/*.po; do basename "$f" .po; done)
    for l in $langs; do
        [ -f "$old_dir/$l.po" ] && [ -f "$new_dir/$l.po" ] && cases="$cases $old_dir/$l.po,$new_dir/gcc.pot,$new_dir/$l.po"
    done
elif [ -f "$corpus/large/gcc-11.de.po" ]; then
    cases="$corpus/large/gcc-11.de.po,$corpus/large/gcc-12.pot,$corpus/large/gcc-12.de.po"
fi
[ -n "$cases" ] || { echo "no catalogues: install gcc-11-source and gcc-12-source, or build the corpus" >&2; exit 1; }
# shellcheck disable=SC2086
exec python3 bench/merge-quality.py --lexkit "$lexkit" $cases
