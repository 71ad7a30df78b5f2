#!/bin/sh
# Configures and builds the suite into ./build (Ninja, release with debug information).
# Arguments are CMake options for the configure step (given again, they change an existing
# build folder's settings). BUILD_TARGETS (blank-separated) builds only those targets;
# without it, everything.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f build/CMakeCache.txt ] || [ $# -gt 0 ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
if [ -n "${BUILD_TARGETS-}" ]; then
    # shellcheck disable=SC2086
    cmake --build build --parallel "$jobs" --target $BUILD_TARGETS
else
    cmake --build build --parallel "$jobs"
fi
