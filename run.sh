#!/bin/sh
# Installs what is missing, builds the suite and runs it on the example project.
set -eu
cd "$(dirname "$0")"
scripts/ensure-deps.sh
scripts/build.sh
echo
# The templates go to the build folder: the sources stay as they are, and a run leaves
# no new header dates in the repository.
echo "== lexkit extract examples --output build/examples-templates"
build/bin/lexkit extract examples --output build/examples-templates --overwrite
echo
# The strings of the form that look like no text (an unrenamed label, a file name...)
# went to the ignore catalogue instead of the template.
echo "== build/examples-templates/ignore.po"
cat build/examples-templates/ignore.po
echo
echo "== lexkit format examples/languages/de/default.po"
build/bin/lexkit format examples/languages/de/default.po
