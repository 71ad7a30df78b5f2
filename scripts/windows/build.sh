#!/bin/sh
# Builds the suite for 64-bit Windows on Debian 12 and packs it into
# build-windows/lexmint-windows.zip.
#
#   scripts/windows/build.sh [--gui] [--test] [--jobs N]
#
#   --gui     Qt with Gui, Widgets and the Windows platform plugin, for the window
#             programs; it stops there, as the programs do not build for Windows yet
#   --test    run the tests built for Windows under Wine afterwards (CTest)
#   --jobs N  parallel jobs (default: the number of processors)
#
# Installs what is missing with apt-get (MinGW-w64, Wine, build tools, and a deb-src entry
# of its own for the source packages), then cross-builds Qt and ICU from Debian's source
# packages once into a cache keyed on their Debian versions, the compiler and the options
# (LEXMINT_WINDOWS_CACHE, default ~/.cache/lexmint-windows), then the suite into
# build-windows/ (LEXMINT_WINDOWS_BUILD). Later runs reuse the cache and the build folder.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
gui=OFF
run_tests=no
jobs=$(nproc 2>/dev/null || echo 2)
while [ $# -gt 0 ]; do
    case $1 in
        --gui) gui=ON ;;
        --test) run_tests=yes ;;
        --jobs) shift; jobs=$1 ;;
        --jobs=*) jobs=${1#--jobs=} ;;
        -h|--help) sed -n '2,16s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "Unknown option: $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done

cache=${LEXMINT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lexmint-windows}
out=${LEXMINT_WINDOWS_BUILD:-$root/build-windows}
toolchain="$root/cmake/windows/mingw-w64-x86_64.cmake"
triplet=x86_64-w64-mingw32

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

say() { printf '== %s\n' "$*" >&2; }

# --- Packages ------------------------------------------------------------------------
# The build machine's own Qt provides the host tools (moc, rcc, uic) of the same version
# the cross-built Qt needs; ensure-deps.sh installs it with the rest of the Linux build.
"$root/scripts/ensure-deps.sh" g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev make \
    perl python3 zip xvfb xauth

# Source packages: a deb-src entry of our own, for the same suites the machine uses.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base'; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    say "Adding a deb-src entry for $codename"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$codename" "$codename" | $sudo tee /etc/apt/sources.list.d/lexmint-windows-src.sources >/dev/null
    $sudo apt-get update -qq
fi

# The cross-built Qt must match the host Qt exactly, so both versions are taken from the
# installed development packages.
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
icu_version=$(dpkg-query -W -f='${source:Version}' libicu-dev)
compiler_version=$($triplet-g++-posix -dumpfullversion)

# --- Sources -------------------------------------------------------------------------
# fetch_source PACKAGE VERSION: unpacks Debian's source package (with Debian's patches)
# into $cache/src/PACKAGE-VERSION once and prints that folder.
fetch_source() {
    dir="$cache/src/$1-$2"
    if [ ! -f "$dir/.complete" ]; then
        rm -rf "$dir" "$dir.download"
        mkdir -p "$dir.download"
        say "Fetching the source package $1 $2"
        (cd "$dir.download" && apt-get source -qq --download-only "$1=$2" >&2)
        dpkg-source -x "$dir.download/$1_$2.dsc" "$dir" >/dev/null
        rm -rf "$dir.download"
        touch "$dir/.complete"
    fi
    printf '%s\n' "$dir"
}

key() { printf '%s' "$*" | sha1sum | cut -c1-10; }

# --- ICU -----------------------------------------------------------------------------
# ICU's cross build needs a native build of its data tools first.
icu_configure="--disable-tests --disable-samples --disable-extras --disable-layoutex --disable-icuio"
icu_prefix="$cache/icu-$icu_version-$(key "$compiler_version $icu_configure")"
build_icu() {
    src=$(fetch_source icu "$icu_version")
    work="$cache/work/icu"
    rm -rf "$work" "$icu_prefix"
    mkdir -p "$work/native" "$work/windows"
    say "Building ICU $icu_version's data tools for this machine"
    # shellcheck disable=SC2086
    (cd "$work/native" && "$src/source/configure" $icu_configure >/dev/null &&
        nice make -s -j"$jobs" >/dev/null)
    say "Building ICU $icu_version for Windows"
    # shellcheck disable=SC2086
    (cd "$work/windows" &&
        CC=$triplet-gcc-posix CXX=$triplet-g++-posix "$src/source/configure" \
            --host=$triplet --with-cross-build="$work/native" --prefix="$icu_prefix" \
            --enable-shared --disable-static --with-data-packaging=library \
            $icu_configure >/dev/null &&
        nice make -s -j"$jobs" >/dev/null && make -s install >/dev/null)
    touch "$icu_prefix/.complete"
    rm -rf "$work"
}

# --- Qt ------------------------------------------------------------------------------
qt_features="-DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_testlib=ON -DFEATURE_sql=OFF -DINPUT_openssl=no"
if [ "$gui" = ON ]; then
    # The Debian source lacks the tablet and IAccessible2 headers of the Windows plugin;
    # the plugin of this Qt does not build without OpenGL (MinGW has opengl32).
    qt_features="$qt_features -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_opengl_desktop=ON
        -DFEATURE_tabletevent=OFF -DFEATURE_accessibility=ON -DFEATURE_freetype=OFF
        -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_jpeg=OFF
        -DFEATURE_gif=OFF -DFEATURE_vulkan=OFF"
    qt_flavour=gui
else
    qt_features="$qt_features -DFEATURE_gui=OFF -DFEATURE_widgets=OFF"
    qt_flavour=core
fi
qt_prefix="$cache/qt6-base-$qt_version-$qt_flavour-$(key "$compiler_version $qt_features")"
build_qt() {
    src=$(fetch_source qt6-base "$qt_version")
    work="$cache/work/qt-$qt_flavour"
    rm -rf "$work" "$qt_prefix"
    say "Building Qt $qt_version ($qt_flavour) for Windows"
    # shellcheck disable=SC2086
    cmake -S "$src" -B "$work" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DBUILD_SHARED_LIBS=ON $qt_features >"$cache/work/qt-$qt_flavour.log" 2>&1 ||
        { tail -40 "$cache/work/qt-$qt_flavour.log" >&2; exit 1; }
    nice cmake --build "$work" --parallel "$jobs" >>"$cache/work/qt-$qt_flavour.log" 2>&1 ||
        { tail -40 "$cache/work/qt-$qt_flavour.log" >&2; exit 1; }
    cmake --install "$work" >/dev/null
    touch "$qt_prefix/.complete"
    rm -rf "$work" "$cache/work/qt-$qt_flavour.log"
}

mkdir -p "$cache/work"
# A prefix counts only once its build has finished and installed (.complete), so an
# interrupted build starts again instead of leaving half a Qt behind.
[ -f "$icu_prefix/.complete" ] || build_icu
[ -f "$qt_prefix/.complete" ] || build_qt
if [ "$gui" = ON ]; then
    # Their icons are drawn by Qt Svg, whose source Debian does not offer to download.
    echo "Qt with Gui and Widgets is ready in $qt_prefix; the window programs themselves do" \
        "not build for Windows yet (their icons need Qt Svg)." >&2
    exit 1
fi

# --- The suite -----------------------------------------------------------------------
mingw_runtime() {
    for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        $triplet-g++-posix -print-file-name="$dll"
    done
}

launcher=""
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi
# Another Qt or option than the last build's: a fresh build folder.
stamp="$qt_prefix $icu_prefix $gui"
if [ -f "$out/CMakeCache.txt" ] && [ "$(cat "$out/.lexmint-prefixes" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$out"
fi
# The native build makes the manual (with a build tool, from the English help pages) and
# the lexkit the tests compare the Windows one with.
say "Building the manual and lexkit natively"
BUILD_TARGETS="lexmint_manual lexkit" "$root/scripts/build.sh" >/dev/null

mkdir -p "$out"
say "Building the suite for Windows into $out"
# shellcheck disable=SC2086
cmake -S "$root" -B "$out" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release $launcher \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$qt_prefix;$icu_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DICU_ROOT="$icu_prefix" \
    -DLEXMINT_BUILD_GUI=$gui -DLEXMINT_BUILD_TESTS=ON -DLEXMINT_SANITIZE_TESTS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh;--prefix;$out/wine;--path;Z:$out/testtools" \
    -DLEXMINT_NATIVE_LEXKIT="$root/build/bin/lexkit" \
    >"$out/configure.log" || { cat "$out/configure.log" >&2; exit 1; }
printf '%s' "$stamp" >"$out/.lexmint-prefixes"
nice cmake --build "$out" --parallel "$jobs"

# The programs and the tests find their libraries beside themselves.
dlls="$(mingw_runtime) $icu_prefix/bin/icuuc72.dll $icu_prefix/bin/icuin72.dll $icu_prefix/bin/icudt72.dll
    $qt_prefix/bin/Qt6Core.dll"
[ "$gui" = ON ] && dlls="$dlls $qt_prefix/bin/Qt6Gui.dll $qt_prefix/bin/Qt6Widgets.dll"
for folder in "$out/bin" "$out/tests"; do
    mkdir -p "$folder"
    # shellcheck disable=SC2086
    cp -u $dlls $qt_prefix/bin/Qt6Test.dll "$folder/"
    if [ "$gui" = ON ]; then
        mkdir -p "$folder/platforms"
        cp -u "$qt_prefix/plugins/platforms/qwindows.dll" "$qt_prefix/plugins/platforms/qoffscreen.dll" "$folder/platforms/"
    fi
done

# --- The zip -------------------------------------------------------------------------
stage="$out/zip/lexmint"
rm -rf "$out/zip" "$out/lexmint-windows.zip"
mkdir -p "$stage"
programs="lexkit.exe"
[ "$gui" = ON ] && programs="$programs lexdesk.exe lexfuse.exe lexpair.exe"
for program in $programs; do
    cp "$out/bin/$program" "$stage/"
done
$triplet-strip "$stage"/*.exe
# shellcheck disable=SC2086
cp $dlls "$stage/"
if [ "$gui" = ON ]; then
    mkdir -p "$stage/platforms"
    cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
fi
cp -r "$out/bin/Lang" "$stage/Lang"
[ -d "$out/bin/locale" ] && cp -r "$out/bin/locale" "$stage/locale"
(cd "$root/help" && find . -name '*.html' -o -name '*.css' -o -name '*.png') | while read -r page; do
    mkdir -p "$stage/help/$(dirname "$page")"
    cp "$root/help/$page" "$stage/help/$page"
done
cp "$root/build/bin/manual.pdf" "$stage/manual.pdf"
cp "$here/README-windows.txt" "$stage/README.txt"
# Programs at the top of the zip, as Windows users unpack it into a folder of their own.
(cd "$stage" && zip -q -r -X "$out/lexmint-windows.zip" .)
say "Wrote $out/lexmint-windows.zip"

# --- The tests under Wine ------------------------------------------------------------
if [ "$run_tests" = yes ]; then
    # One Wine server for all tests, kept running between them: starting one per test
    # costs seconds, and the first start creates the Wine prefix.
    export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # (-p fails when a server for this prefix runs already, which is as good.)
    wineserver -p 2>/dev/null || true
    wineboot -i >/dev/null 2>&1 || true
    status=0
    (cd "$out" && ctest --output-on-failure --parallel "$jobs" --timeout 900) || status=$?
    wineserver -k || true
    exit $status
fi
