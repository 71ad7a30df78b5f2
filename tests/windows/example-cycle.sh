#!/bin/sh
# The example project's whole cycle (extract, update, stats, compile) with the Windows
# lexkit under Wine and with the native one: every file either writes, and what each
# step prints, must be equal apart from dates and line ends.
#   example-cycle.sh NATIVE_LEXKIT EXAMPLES WORKFOLDER RUNNER... WINDOWS_LEXKIT
set -eu
native=$1 examples=$2 work=$3
shift 3

rm -rf "$work"
mkdir -p "$work/native" "$work/windows"
cp -R "$examples/." "$work/native/project"
cp -R "$examples/." "$work/windows/project"

# cycle SIDE COMMAND: runs the steps in SIDE/project with COMMAND (words without
# blanks, as the build's paths are), their output and exit codes to SIDE/steps.txt.
cycle() {
    side=$1 command=$2
    project="$work/$side/project"
    for step in "extract $project --overwrite" "update $project" \
        "stats $project/languages/de/default.po" "compile $project"; do
        echo "== $step" | sed "s|$project|PROJECT|g" >>"$work/$side/steps.txt"
        status=0
        # shellcheck disable=SC2086
        (cd "$work/$side" && $command $step >>"$work/$side/steps.txt" 2>&1) || status=$?
        echo "== exit $status" >>"$work/$side/steps.txt"
    done
}

cycle native "$native"
cycle windows "$*"

# Dates, line ends, and the project's place (with the platform's delimiter) aside.
normalise() {
    tr -d '\r' <"$1" | sed -E \
        -e 's|\\|/|g' \
        -e 's|Z:/|/|g' \
        -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}[+-][0-9]{4}/DATE/g' \
        -e "s|$work/native/project|PROJECT|g" \
        -e "s|$work/windows/project|PROJECT|g"
}
status=0
(cd "$work/native" && find . -type f | sort) >"$work/native.files"
(cd "$work/windows" && find . -type f | sort) >"$work/windows.files"
if ! diff -u "$work/native.files" "$work/windows.files"; then
    echo "The two cycles left different files." >&2
    status=1
fi
while read -r file; do
    [ -f "$work/windows/$file" ] || continue
    normalise "$work/native/$file" >"$work/a"
    normalise "$work/windows/$file" >"$work/b"
    if ! cmp -s "$work/a" "$work/b"; then
        echo "Differs: $file" >&2
        diff -u "$work/a" "$work/b" | head -40 >&2 || true
        status=1
    fi
done <"$work/native.files"
[ "$status" -eq 0 ] && echo "Both cycles wrote and printed the same ($(wc -l <"$work/native.files") files)."
exit $status
