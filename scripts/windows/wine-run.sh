#!/bin/sh
# Runs a Windows program under Wine, as CTest's emulator for the Windows build:
#   wine-run.sh [--prefix WINEPREFIX] [--path FOLDER]... PROGRAM [ARGUMENT...]
# --path folders go to the front of the program's PATH. Wine hides QT_* variables from
# Windows programs (they would belong to the machine's own Qt); WINEQT_* ones reach them
# as QT_*.
set -eu
path=""
while [ $# -gt 0 ]; do
    case $1 in
        --prefix) export WINEPREFIX="$2"; shift 2 ;;
        --path) path="${path:+$path;}$2"; shift 2 ;;
        *) break ;;
    esac
done
[ -n "$path" ] && export WINEPATH="$path${WINEPATH:+;$WINEPATH}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No downloads of Wine's Mono and Gecko, and no dialogs asking for them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
