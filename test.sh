#!/bin/sh
# Installs what is missing, builds everything and runs every test with CTest
# (the core tests also under AddressSanitizer and UndefinedBehaviorSanitizer).
set -eu
cd "$(dirname "$0")"
scripts/ensure-deps.sh
# The real-world form test compiles a small Free Pascal helper against the forms of the
# Lazarus sources, and the Free Pascal round trip builds a program that translates
# itself with Free Pascal's gettext unit (in fp-units-fcl). Without these packages they
# skip, so a machine that cannot install them still runs every other test.
scripts/ensure-deps.sh fp-compiler fp-units-rtl fp-units-fcl lazarus-src-2.2 ||
    echo "Free Pascal or the Lazarus sources could not be installed; the Free Pascal tests will skip." >&2
scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)"
