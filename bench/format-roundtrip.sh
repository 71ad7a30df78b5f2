#!/bin/sh
# Round trip of real-world catalogues through "lexkit format", checked with GNU gettext:
# every output must pass "msgfmt --check-format", and GNU msgcat must see input and
# output as the same catalogue: entries, contexts, flags, comments and header alike.
# Line ends are made LF first: msgcat keeps the CR of a CR LF file in comment text,
# which changes how it wraps "#:" references.
#
# usage: bench/format-roundtrip.sh [FILE.po ...]
#   default: every catalogue of the corpus (with contexts; the *.noctxt.* copies left
#   out) and its CR LF variant, in $CORPUS (default /tmp/po-corpus; build it with
#   ../shared/bench/make-corpus.sh).
# LEXKIT  the lexkit binary, default build/bin/lexkit
set -eu
cd "$(dirname "$0")/.."
corpus=${CORPUS:-/tmp/po-corpus}
lexkit=${LEXKIT:-build/bin/lexkit}
[ -x "$lexkit" ] || { echo "no lexkit at $lexkit (build first)" >&2; exit 1; }
for tool in msgfmt msgcat; do
    command -v "$tool" >/dev/null || { echo "GNU $tool is not installed" >&2; exit 1; }
done

if [ "$#" -eq 0 ]; then
    set --
    for po in "$corpus"/*/*.po "$corpus"/*/*.pot; do
        case $po in *.noctxt.*) ;; *) set -- "$@" "$po" ;; esac
    done
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

# GNU tools accept the placeholder charset of a template only in a file named .pot,
# so every copy keeps the extension of its original.
normal_form() {
    rm -f "$tmp/normal.$ext"
    tr -d '\r' <"$1" >"$tmp/lf.$ext"
    msgcat --no-wrap --sort-output -o "$tmp/normal.$ext" "$tmp/lf.$ext" 2>"$tmp/err" || {
        echo "msgcat failed on $1: $(head -n 3 "$tmp/err")" >&2
        return 1
    }
    sed -e 's/[[:space:]]*$//' "$tmp/normal.$ext"
}

failed=0
for po in "$@"; do
    [ -f "$po" ] || { echo "missing: $po"; failed=1; continue; }
    ext=${po##*.}
    out="$tmp/out.$ext"
    if ! "$lexkit" format "$po" -o "$out" 2>"$tmp/err"; then
        echo "FAIL  $po: lexkit format: $(cat "$tmp/err")"
        failed=1
        continue
    fi
    if ! msgfmt --check-format -o /dev/null "$out" 2>"$tmp/err"; then
        echo "FAIL  $po: msgfmt --check-format: $(head -n 3 "$tmp/err")"
        failed=1
        continue
    fi
    normal_form "$po" >"$tmp/a" || { failed=1; continue; }
    normal_form "$out" >"$tmp/b" || { failed=1; continue; }
    if cmp -s "$tmp/a" "$tmp/b"; then
        entries=$(grep -c '^msgid ' "$tmp/a" || true)
        contexts=$(grep -c '^msgctxt ' "$tmp/a" || true)
        flags=$(grep -c '^#, ' "$tmp/a" || true)
        echo "ok    $po ($entries msgids, $contexts contexts, $flags flag lines; same catalogue for msgcat)"
    else
        echo "FAIL  $po: msgcat sees a different catalogue:"
        diff "$tmp/a" "$tmp/b" | head -n 20
        failed=1
    fi
done
exit "$failed"
