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
headless_cycle() {
    project=build/example-project
    rm -rf "$project"
    mkdir -p "$project"
    cp -R examples/. "$project/"
    for step in "extract $project --overwrite" \
                "update $project" \
                "stats $project/languages/de/default.po" \
                "compile $project"; do
        echo
        echo "== lexkit $step"
        # shellcheck disable=SC2086 # the step's words are its arguments
        build/bin/lexkit $step
    done
    echo
    echo "The MO files are in $project/locale/."
}

headless_cycle
