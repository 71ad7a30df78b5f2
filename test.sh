#!/bin/sh
# Installs what is missing, builds everything and runs every test with CTest
# (the core tests also under AddressSanitizer and UndefinedBehaviorSanitizer).
set -eu
cd "$(dirname "$0")"
scripts/ensure-deps.sh
scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)"
