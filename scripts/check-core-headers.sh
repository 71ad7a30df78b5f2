#!/bin/sh
# Fails when a file of the core library, or a header of the project it includes, includes a
# header of QtGui or QtWidgets: the core links QtCore and ICU only, and the form
# <QtWidgets/QWidget> would still compile there, through QtCore's include folder.
# Usage: check-core-headers.sh SRC_DIR GUI_INCLUDE_DIR WIDGETS_INCLUDE_DIR FILE...
set -eu
src=$1 gui=$2 widgets=$3
shift 3

seen=$(mktemp)
trap 'rm -f "$seen"' EXIT
status=0
check() {
    file=$1
    grep -qxF "$file" "$seen" && return 0
    echo "$file" >>"$seen"
    for name in $(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<((QtGui|QtWidgets)\/)?(Q[A-Za-z0-9_]*)>.*/\1\3/p' "$file"); do
        case $name in
            QtGui/* | QtWidgets/*) bad=true ;;
            *) bad=false; { [ -f "$gui/$name" ] || [ -f "$widgets/$name" ]; } && bad=true ;;
        esac
        if $bad; then
            echo "$file: includes <$name>, a window-system header, in the core library" >&2
            status=1
        fi
    done
    for local in $(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file"); do
        for candidate in "$(dirname "$file")/$local" "$src/$local"; do
            if [ -f "$candidate" ]; then
                check "$candidate"
                break
            fi
        done
    done
}
for file in "$@"; do
    case $file in /*) ;; *) file=$src/$file ;; esac
    case $file in *.cpp | *.h) check "$file" ;; esac
done
[ "$status" -eq 0 ] && echo "check-core-headers: the core library includes no QtGui or QtWidgets header"
exit "$status"
