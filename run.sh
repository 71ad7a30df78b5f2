#!/bin/sh
# Installs what is missing, builds the programs it runs and runs the suite on a fresh
# copy of the example project: Lexdesk's window when a display is there, otherwise the
# project's whole cycle without a window. Arguments go to Lexdesk (./run.sh -lang:de).
set -eu
cd "$(dirname "$0")"
scripts/ensure-deps.sh

# Every step writes into the project (new header dates, backups, MO files, lexkit.ini),
# and the committed examples/ are to stay as they are.
project=build/example-project
fresh_copy() {
    rm -rf "$project"
    mkdir -p "$project"
    cp -R examples/. "$project/"
}

step() {
    echo
    echo "== lexkit $*"
    build/bin/lexkit "$@"
}

# The cycle without a window: templates from the sources, the translations merged with
# them, their statistics, MO files compiled and copied to locale/<code>/LC_MESSAGES.
headless_cycle() {
    step extract "$project" --overwrite
    # The strings of the form that look like no text (an unrenamed label, a file
    # name...) went to the ignore catalogue instead of the template.
    echo
    echo "== $project/ignore.po"
    cat "$project/ignore.po"
    step update "$project"
    step stats "$project/languages/de/default.po"
    step compile "$project"
    echo
    echo "The MO files are in $project/locale/."
}

if [ -n "${DISPLAY-}${WAYLAND_DISPLAY-}" ]; then
    BUILD_TARGETS="lexdesk lexmint_translations lexmint_manual" scripts/build.sh
    fresh_copy
    # Lexdesk starts in the project it was last used on; a settings folder of its own
    # makes that the fresh copy and leaves the user's own Lexdesk settings alone.
    settings=$(pwd)/build/example-settings
    rm -rf "$settings"
    mkdir -p "$settings/Lexdesk"
    printf '[Config]\r\nLastDir=%s\r\n' "$(pwd)/$project" >"$settings/Lexdesk/lexdesk.ini"
    echo "Lexdesk on $project (its settings for this run are in build/example-settings/)"
    export XDG_CONFIG_HOME="$settings"
    exec build/bin/lexdesk "$@"
else
    BUILD_TARGETS=lexkit scripts/build.sh
    fresh_copy
    headless_cycle
fi
