#!/bin/sh
# Installs what is missing, builds the suite and runs it on the example project.
set -eu
cd "$(dirname "$0")"
scripts/ensure-deps.sh
scripts/build.sh

# The example project's whole cycle without a window: templates from the sources, the
# translations merged with them, their statistics, MO files compiled and copied to
# locale/<code>/LC_MESSAGES. It runs on a fresh copy in build/, because every step
# writes into the project (new header dates, backups, MO files, lexkit.ini) and the
# committed examples/ are to stay as they are.
step() {
    echo
    echo "== lexkit $*"
    build/bin/lexkit "$@"
}

headless_cycle() {
    project=build/example-project
    rm -rf "$project"
    mkdir -p "$project"
    cp -R examples/. "$project/"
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

headless_cycle
