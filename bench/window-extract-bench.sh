#!/bin/sh
# Template creation of the Free Pascal sources from Lexdesk's window, against
# "lexkit extract" on the same project, the two alternating in one run (the machine's
# speed drifts). Goals: the window's run takes no more than 1.05 times the command's
# (medians; both scan on one thread per processor), and the window's event loop never
# stalls for 20 ms or more during the run.
#
# usage: bench/window-extract-bench.sh [RUNS]
#   RUNS     timed runs of each after one warm-up each, default 5
# FPCSRC     Free Pascal source tree, default /usr/share/fpcsrc/3.2.2 (fpc-source-3.2.2)
# BIN        the folder of lexkit and lexdesk-extract-bench, default build/bin
#
# The project is a temporary folder holding a link to the tree and a lexkit.ini (masks
# *.pas *.pp *.inc, subdirectories, templates overwritten without a question), so both
# write the template there. The window run is lexdesk-extract-bench: Lexdesk's window on
# that project, the button pressed once the window is ready, timed from the press to the
# end of the run, with a 1 ms timer recording the longest gap between its ticks. The
# command is timed as a whole process (its start-up is about 10 ms). Both use the display
# in DISPLAY; without one, a private Xvfb server is started (the package xvfb).
# Not part of the tests.
set -eu
cd "$(dirname "$0")/.."
runs=${1:-5}
fpcsrc=${FPCSRC:-/usr/share/fpcsrc/3.2.2}
bin=${BIN:-build/bin}

[ -d "$fpcsrc" ] || { echo "no Free Pascal sources at $fpcsrc (install fpc-source-3.2.2)" >&2; exit 1; }
for p in lexkit lexdesk-extract-bench; do
    [ -x "$bin/$p" ] || { echo "no $p in $bin (cmake --build build --target lexkit lexdesk-extract-bench)" >&2; exit 1; }
done

tmp=$(mktemp -d)
xvfb=""
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

if [ -z "${DISPLAY-}" ]; then
    command -v Xvfb >/dev/null || { echo "no DISPLAY and no Xvfb to start one" >&2; exit 1; }
    for n in $(seq 90 120); do [ -e "/tmp/.X$n-lock" ] || break; done
    Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    sleep 1
fi
unset QT_QPA_PLATFORM

project="$tmp/fpc project"
mkdir -p "$project" "$tmp/config/Lexdesk"
ln -s "$fpcsrc" "$project/fpcsrc"
printf '[lexmintkit]\r\nrecurse=1\r\nusemask=1\r\nCodePage=2\r\n[lexkit]\r\nmask=*.pas *.pp *.inc\r\noverwrite=1\r\n[lexdesk]\r\nProjectName=Free Pascal\r\nLanguageCount=1\r\nLanguage0=de,4\r\nStartEditor=0\r\n' \
    >"$project/lexkit.ini"
settings="$tmp/config/Lexdesk/lexdesk-extract-bench.ini"
write_settings() {
    printf '[Config]\r\nLastDir=%s\r\nEditor=/bin/cat\r\n' "$project" >"$settings"
}

now_ns() { date +%s%N; }

command_run() {
    t0=$(now_ns)
    "$bin/lexkit" extract "$project" >"$tmp/command.out" 2>"$tmp/command.err" || {
        echo "lexkit extract failed:" >&2
        tail -5 "$tmp/command.out" "$tmp/command.err" >&2
        exit 1
    }
    t1=$(now_ns)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", (b - a) / 1e9 }' >>"$tmp/command"
    cp "$project/default.po" "$tmp/command.po"
}

window_run() {
    write_settings
    XDG_CONFIG_HOME="$tmp/config" "$bin/lexdesk-extract-bench" >"$tmp/window.out" 2>"$tmp/window.err" || {
        echo "lexdesk-extract-bench failed:" >&2
        tail -5 "$tmp/window.out" "$tmp/window.err" >&2
        exit 1
    }
    line=$(grep '^window ' "$tmp/window.out")
    echo "$line" | awk '{ print $2 }' >>"$tmp/window"
    echo "$line" | awk '{ print $6 }' >>"$tmp/stall"
    echo "$line" | awk '{ print $12 + 0 }' >>"$tmp/over"
    echo "$line" | sed 's/.*, status //' >"$tmp/status"
    where=$(grep '^longest stall ended ' "$tmp/window.out" | sed 's/^longest stall ended //')
    echo "$(echo "$line" | awk '{ print $6 }') ms, ended $where" >>"$tmp/where"
    cp "$project/default.po" "$tmp/window.po"
}

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
maximum() { sort -n "$1" | tail -1; }

files=$(find -L "$fpcsrc" -type f \( -iname '*.pas' -o -iname '*.pp' -o -iname '*.inc' \) | wc -l)
echo "Free Pascal sources: $files files ($fpcsrc), $runs runs each after a warm-up, alternating"

command_run
window_run
: >"$tmp/command"
: >"$tmp/window"
: >"$tmp/stall"
: >"$tmp/over"
: >"$tmp/where"
i=0
while [ "$i" -lt "$runs" ]; do
    command_run
    window_run
    i=$((i + 1))
done

# The same strings either way (the header's date and generator aside).
if ! diff -q "$tmp/command.po" "$tmp/window.po" >/dev/null; then
    if [ "$(grep -v -e '^"POT-Creation-Date' -e '^"PO-Revision-Date' -e '^"X-Generator' "$tmp/command.po" | md5sum)" != "$(grep -v -e '^"POT-Creation-Date' -e '^"PO-Revision-Date' -e '^"X-Generator' "$tmp/window.po" | md5sum)" ]; then
        echo "the window's template differs from the command's" >&2
        exit 1
    fi
fi

cmd=$(median "$tmp/command")
win=$(median "$tmp/window")
echo "  lexkit extract             median $cmd s  (runs: $(tr '\n' ' ' <"$tmp/command"))"
echo "  window, Create template    median $win s  (runs: $(tr '\n' ' ' <"$tmp/window"))"
awk -v c="$cmd" -v w="$win" 'BEGIN { printf "  window / command (median): %.2f (goal: at most 1.05)\n", w / c }'
echo "  longest event-loop stall:  $(maximum "$tmp/stall") ms over all window runs (goal: under 20 ms); per run: $(tr '\n' ' ' <"$tmp/stall")"
echo "  stalls over 100 ms:        $(awk '{ s += $1 } END { print s + 0 }' "$tmp/over") in all window runs"
echo "  longest stall of each run, where it ended:"
sed 's/^/    /' "$tmp/where"
echo "  strings found: $(grep -c '^msgid ' "$tmp/window.po"); last status line: $(cat "$tmp/status")"
