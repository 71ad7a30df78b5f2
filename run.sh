#!/bin/sh
# Installs what is missing, builds the suite and runs it on the example project.
set -eu
cd "$(dirname "$0")"
scripts/ensure-deps.sh
scripts/build.sh
echo
echo "== lexkit format examples/languages/de/default.po"
build/bin/lexkit format examples/languages/de/default.po
