#!/bin/sh
# Installs what is missing, builds everything and runs every test with CTest
# (the core tests also under AddressSanitizer and UndefinedBehaviorSanitizer).
set -eu
cd "$(dirname "$0")"
# The real-world form test compiles a small Free Pascal helper against the Lazarus
# sources' forms; without these packages it would only skip.
scripts/ensure-deps.sh fp-compiler fp-units-rtl lazarus-src-2.2
scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)"
