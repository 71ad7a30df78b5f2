#!/bin/sh
# Builds the suite in release mode into ./build-deb and makes the Debian package
# lexmint_<version>_<arch>.deb in the top folder of the repository (or in the folder
# given as the first argument). Further arguments go to the first cmake configuration.
#
# The compiler and linker flags are Debian's (dpkg-buildflags, with every hardening
# option); the run-time dependencies are computed by dpkg-shlibdeps. The build runs as
# many jobs as there are cores, or CMAKE_BUILD_PARALLEL_LEVEL.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
out=${1:-$top}
[ $# -gt 0 ] && shift
mkdir -p "$out"
out=$(cd "$out" && pwd)

scripts/ensure-deps.sh dpkg-dev

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f build-deb/CMakeCache.txt ]; then
    DEB_BUILD_MAINT_OPTIONS=hardening=+all
    export DEB_BUILD_MAINT_OPTIONS
    # CMake reads CFLAGS, CXXFLAGS and LDFLAGS once, when it configures a new folder;
    # it has no CPPFLAGS, so the preprocessor's flags go with the compiler's.
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
    LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
    export CXXFLAGS LDFLAGS
    cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DLEXMINT_BUILD_TESTS=OFF -DLEXMINT_SANITIZE_TESTS=OFF "$@"
fi
cmake --build build-deb --parallel "$jobs"
rm -f build-deb/package/lexmint_*.deb
(cd build-deb && cpack -G DEB -B "$top/build-deb/package")
for deb in build-deb/package/lexmint_*.deb; do
    cp "$deb" "$out/"
    echo "$out/$(basename "$deb")"
done
