#!/bin/sh
# Brings the translations of the suite's own user interface up to date with its sources,
# with the suite's own tools, and checks them. After building lexkit:
#
#     po/update.sh            update the templates and the translations, then check them
#     po/update.sh --check    change nothing; exit 1 when a template or a translation is
#                             not current with the sources (the checks run as well)
#
# The project is the repository: lexkit.ini at its top names the C++ files below src/.
# One template per text domain of the translation runtime:
#     po/default.po   the texts looked up with _()  (every folder but src/dialogs/)
#     po/dialogs.po   the texts of the shared dialogs in src/dialogs/, looked up with
#                     dgettext(DialogsDomain, ...)
# lexkit extract hands the C++ files to GNU xgettext, which finds both kinds of lookup
# but cannot tell which domain a dgettext() call names; so the domains are told apart by
# folder, and xgettext first checks that each folder uses only its own kind of lookup.
#
# Translations: po/<language>/<domain>.po, brought in step with their templates by
# lexkit merge (texts similar to an old one come back fuzzy, for the translator to
# review). A new language starts by creating its folder: the next run fills it.
#
# A file is replaced only when more than its header dates has changed, so a second run
# changes nothing. LEXKIT names the lexkit to use (default: build/bin/lexkit).
set -eu
cd "$(dirname "$0")/.."

lexkit=${LEXKIT:-build/bin/lexkit}
domains="default dialogs"

fail() {
    echo "po/update.sh: $*" >&2
    exit 2
}

check_only=false
case "${1-}" in
"") ;;
--check) check_only=true ;;
*)
    echo "usage: po/update.sh [--check]" >&2
    exit 2
    ;;
esac
[ $# -le 1 ] || fail "one option at most"
[ -x "$lexkit" ] || fail "no lexkit at $lexkit; build it (cmake --build build --target lexkit) or set LEXKIT"
for tool in xgettext msgfmt msgmerge msgattrib; do
    command -v "$tool" >/dev/null 2>&1 || fail "GNU gettext's $tool is not installed"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM

# --- Each folder looks its texts up in its own domain --------------------------------

find src -name '*.cpp' -type f -path 'src/dialogs/*' | LC_ALL=C sort >"$tmp/dialogs.files"
find src -name '*.cpp' -type f ! -path 'src/dialogs/*' | LC_ALL=C sort >"$tmp/default.files"

# Runs xgettext with only the keyword $2 over the list $1; fails when it finds texts.
expect_no_lookups() {
    list=$1 keyword=$2 why=$3
    [ -s "$list" ] || return 0
    xgettext --language=C++ --from-code=UTF-8 --force-po --keyword --keyword="$keyword" \
        --files-from="$list" -o "$tmp/stray.pot"
    # The header is the one entry of a file without texts.
    if [ "$(grep -c '^msgid ' "$tmp/stray.pot")" -gt 1 ]; then
        echo "po/update.sh: $why:" >&2
        grep '^#: ' "$tmp/stray.pot" | sed 's/^#: /    /' >&2
        exit 1
    fi
}
expect_no_lookups "$tmp/dialogs.files" _ \
    "the shared dialogs look their texts up with dgettext(DialogsDomain, ...), not with _()"
expect_no_lookups "$tmp/default.files" dgettext:2 \
    "only the shared dialogs in src/dialogs/ look texts up with dgettext()"

# --- Templates -----------------------------------------------------------------------

# Runs lexkit with its output in a log that is shown only when it fails or warns.
run_lexkit() {
    log=$tmp/lexkit.log
    if ! "$lexkit" "$@" >"$log" 2>&1 || grep -q '^==> ' "$log"; then
        cat "$log" >&2
        fail "lexkit $1 did not succeed"
    fi
}

run_lexkit extract . --overwrite --output "$tmp/default"
mv "$tmp/default/default.po" "$tmp/default.po"
run_lexkit extract . --overwrite --mask "src/dialogs/*.cpp" --output "$tmp/dialogs"
mv "$tmp/dialogs/default.po" "$tmp/dialogs.po"

without_dates() {
    grep -v -e '^"POT-Creation-Date: ' -e '^"PO-Revision-Date: ' "$1" || true
}

stale=0
# Puts $1 in the place of $2 unless they differ only in their header dates.
install_if_changed() {
    if [ -f "$2" ]; then
        without_dates "$1" >"$tmp/new.cmp"
        without_dates "$2" >"$tmp/old.cmp"
        cmp -s "$tmp/new.cmp" "$tmp/old.cmp" && return 0
    fi
    if $check_only; then
        echo "$2 is not current with the sources"
        stale=1
    else
        mkdir -p "$(dirname "$2")"
        cp "$1" "$2"
        echo "updated $2"
    fi
}

for domain in $domains; do
    install_if_changed "$tmp/$domain.po" "po/$domain.po"
done

# --- Translations --------------------------------------------------------------------

for folder in po/*/; do
    language=$(basename "$folder")
    for domain in $domains; do
        translation=$folder$domain.po
        work=$tmp/$language-$domain.po
        # A missing translation starts as a copy of the template (lexkit merge does that).
        rm -f "$work"
        [ -f "$translation" ] && cp "$translation" "$work"
        run_lexkit merge "$work" "$tmp/$domain.po" --similar --auto-comments --no-backup --language "$language"
        install_if_changed "$work" "$translation"
    done
done

# --- Checks --------------------------------------------------------------------------

if [ "$stale" -ne 0 ]; then
    echo "po/update.sh --check: run po/update.sh and translate what it reports" >&2
    exit 1
fi
LEXKIT=$lexkit po/check.sh
