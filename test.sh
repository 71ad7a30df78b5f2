#!/bin/sh
# Installs what is missing, builds everything and runs every test with CTest.
# LEXMINT_SANITIZE=1 (as CI sets it) also builds the core tests against a core built with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs them; LEXMINT_SANITIZE=0 turns
# that off again in an existing build folder.
set -eu
cd "$(dirname "$0")"
scripts/ensure-deps.sh
# The package test builds the Debian package and checks it with Debian's own tools.
scripts/ensure-deps.sh dpkg-dev lintian appstream
# The real-world form test compiles a small Free Pascal helper against the forms of the
# Lazarus sources, the Format(), pseudo-translation and round-trip tests run Free Pascal
# programs (the latter two with the gettext unit of fp-units-fcl). Without these packages they skip,
# so a machine that cannot install them still runs every other test.
scripts/ensure-deps.sh fp-compiler fp-units-rtl fp-units-fcl lazarus-src-2.2 ||
    echo "Free Pascal or the Lazarus sources could not be installed; the tests that need them will skip." >&2
# lexkit check's reports are validated against a SARIF and a JUnit schema with these.
scripts/ensure-deps.sh python3-jsonschema libxml2-utils ||
    echo "python3-jsonschema or xmllint could not be installed; the report schema tests will skip." >&2
case "${LEXMINT_SANITIZE-}" in
    1) scripts/build.sh -DLEXMINT_SANITIZE_TESTS=ON ;;
    0) scripts/build.sh -DLEXMINT_SANITIZE_TESTS=OFF ;;
    *) scripts/build.sh ;;
esac
cd build
ctest --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)"
