#!/bin/sh
# Installs what is missing, builds everything and runs every test with CTest
# (the core tests also under AddressSanitizer and UndefinedBehaviorSanitizer).
set -eu
cd "$(dirname "$0")"
scripts/ensure-deps.sh
# The real-world form test compiles a small Free Pascal helper against the forms of the
# Lazarus sources, the Format() and pseudo-translation tests run Free Pascal programs
# (the latter with the gettext unit of fp-units-fcl). Without these packages they skip, so a machine that cannot install
# them still runs every other test.
scripts/ensure-deps.sh fp-compiler fp-units-rtl fp-units-fcl lazarus-src-2.2 ||
    echo "Free Pascal or the Lazarus sources could not be installed; the tests that need them will skip." >&2
# lexkit check's reports are validated against a SARIF and a JUnit schema with these.
scripts/ensure-deps.sh python3-jsonschema libxml2-utils ||
    echo "python3-jsonschema or xmllint could not be installed; the report schema tests will skip." >&2
scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)"
