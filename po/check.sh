#!/bin/sh
# Checks the translations of the suite's own user interface, po/<language>/<domain>.po:
#   - every entry is translated and none is fuzzy (lexkit stats --check);
#   - each passes msgfmt --check;
#   - the printf directives of each translated text match its template's, fuzzy texts
#     included: GNU msgmerge carries the template's current "c-format" flags over to a
#     copy of the translation, which msgfmt --check --use-fuzzy then examines. (The
#     line numbers of such a message are those of the copy; the quoted texts tell the
#     entry.)
# Nothing is written to po/. Usage: po/check.sh [LEXKIT]  (default: $LEXKIT, else
# build/bin/lexkit). Exit code 0 when every check passes, 1 otherwise.
set -eu
cd "$(dirname "$0")/.."

lexkit=${1:-${LEXKIT:-build/bin/lexkit}}
[ -x "$lexkit" ] || {
    echo "po/check.sh: no lexkit at $lexkit" >&2
    exit 2
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM

status=0
found=false
for translation in po/*/*.po; do
    [ -f "$translation" ] || continue
    found=true
    template=po/$(basename "$translation")

    if ! "$lexkit" stats --check "$translation" >"$tmp/stats.log" 2>&1; then
        cat "$tmp/stats.log" >&2
        echo "$translation: not complete; the entries to translate or review:" >&2
        msgattrib --no-obsolete --untranslated "$translation" >&2 || true
        msgattrib --no-obsolete --only-fuzzy "$translation" >&2 || true
        status=1
    fi

    msgfmt --check -o /dev/null "$translation" || status=1

    if [ -f "$template" ]; then
        # (msgmerge's warnings about "\r" in msgids of the sources are no concern here.)
        if ! msgmerge --quiet --force-po --no-fuzzy-matching -o "$tmp/flagged.po" "$translation" "$template" 2>"$tmp/merge.log"; then
            cat "$tmp/merge.log" >&2
            status=1
            continue
        fi
        # msgmerge marks an entry whose directives disagree fuzzy; --use-fuzzy checks it all the same.
        msgfmt --check --use-fuzzy -o /dev/null "$tmp/flagged.po" 2>"$tmp/format.log" || {
            sed "s|$tmp/flagged.po|$translation (with the template's format flags)|" "$tmp/format.log" >&2
            status=1
        }
    fi
done
$found || {
    echo "po/check.sh: no translations in po/<language>/" >&2
    exit 1
}
[ "$status" -eq 0 ] && echo "po/check.sh: every translation is complete and well-formed"
exit "$status"
