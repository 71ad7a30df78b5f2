#!/bin/sh
# check-package.sh BUILD_DIR VERSION [CPACK]
#
# Makes the Debian package from the build folder BUILD_DIR with CPack (as
# scripts/package-deb.sh does from its release build) and checks it as Debian would:
# its name, its contents and their owner, the dependencies dpkg-shlibdeps found,
# lintian (no error; the other tags are printed), the AppStream entry against the
# installed tree, and the desktop entries. Exit code 77 (skipped) without dpkg-deb.
set -eu
build=$1
version=$2
cpack=${3:-cpack}

if ! command -v dpkg-deb >/dev/null 2>&1; then
    echo "dpkg-deb is missing: the package is not checked"
    exit 77
fi
for tool in dpkg-shlibdeps lintian appstreamcli desktop-file-validate; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool is missing (test.sh installs dpkg-dev, lintian, appstream and desktop-file-utils)"
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack could not make the package"
    exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/out/lexmint_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
    ls "$work/out"
    echo "FAIL: no package named lexmint_${version}_${arch}.deb"
    exit 1
fi

# Contents: what must be there, nothing outside /usr, everything owned by root.
dpkg-deb --contents "$deb" >"$work/contents"
awk '{ print $6 }' "$work/contents" | sed 's|^\./|/|; s|/$||' >"$work/paths"
for path in \
    /usr/bin/lexkit /usr/bin/lexdesk /usr/bin/lexfuse /usr/bin/lexpair \
    /usr/share/applications/io.github.lexmint.Lexdesk.desktop \
    /usr/share/applications/io.github.lexmint.Lexfuse.desktop \
    /usr/share/applications/io.github.lexmint.Lexpair.desktop \
    /usr/share/icons/hicolor/scalable/apps/lexdesk.svg \
    /usr/share/icons/hicolor/scalable/apps/lexfuse.svg \
    /usr/share/icons/hicolor/scalable/apps/lexpair.svg \
    /usr/share/metainfo/io.github.lexmint.Lexdesk.metainfo.xml \
    /usr/share/man/man1/lexkit.1.gz /usr/share/man/man1/lexdesk.1.gz \
    /usr/share/man/man1/lexfuse.1.gz /usr/share/man/man1/lexpair.1.gz \
    /usr/share/bash-completion/completions/lexkit \
    /usr/share/doc/lexmint/copyright /usr/share/doc/lexmint/changelog.gz \
    /usr/share/lexmint/manual.pdf /usr/share/lexmint/help/en/index.html \
    /usr/share/lexmint/help/de/index.html \
    /usr/share/lexmint/locale/de/LC_MESSAGES/default.mo; do
    grep -qxF "$path" "$work/paths" || fail "the package lacks $path"
done
outside=$(grep -v -e '^$' -e '^/usr$' -e '^/usr/' "$work/paths" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
grep -q '/usr/local' "$work/paths" && fail "files below /usr/local"
owners=$(awk '$2 != "root/root" { print $6 }' "$work/contents")
[ -z "$owners" ] || fail "not owned by root: $owners"

# Dependencies: the libraries from dpkg-shlibdeps, and the gettext tools.
depends=$(dpkg-deb --field "$deb" Depends)
for package in gettext libqt6core6 libqt6widgets6 libc6; do
    echo "$depends" | grep -Eq "(^|, )$package( |,|$)" || fail "Depends lacks $package: $depends"
done

# The versions in the changelog and the AppStream entry are the package's.
dpkg-deb -x "$deb" "$work/root"
changelog_version=$(gzip -dc "$work/root/usr/share/doc/lexmint/changelog.gz" | sed -n '1s/^lexmint (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's last entry is for version '$changelog_version', the package is $version"
metainfo=$work/root/usr/share/metainfo/io.github.lexmint.Lexdesk.metainfo.xml
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$release" = "$version" ] ||
    fail "the AppStream entry's last release is '$release', the package is $version"

# AppStream, failing on any issue above the pedantic hints: the entry alone, and the
# installed tree (the entry in its place, under its id's name). The entry launches the
# desktop entries that are installed, and each of them.
appstreamcli validate --strict --no-net --explain "$metainfo" || fail "appstreamcli validate rejects the AppStream entry"
appstreamcli validate-tree --strict --no-net --explain "$work/root" || fail "appstreamcli validate-tree rejects the installed tree"
launchables=$(sed -n 's|.*<launchable type="desktop-id">\([^<]*\)</launchable>.*|\1|p' "$metainfo" | sort)
entries=$(cd "$work/root/usr/share/applications" && ls -- *.desktop | sort)
[ -n "$launchables" ] && [ "$launchables" = "$entries" ] ||
    fail "the AppStream entry launches '$launchables', the installed desktop entries are '$entries'"

for entry in "$work"/root/usr/share/applications/*.desktop; do
    messages=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $(basename "$entry")"
    [ -z "$messages" ] || { echo "$messages"; fail "desktop-file-validate complains about $(basename "$entry")"; }
done

# lintian: errors fail the test; warnings and the rest are shown for the record.
# (lintian warns when run as root, which CI machines often are.)
if ! lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1; then
    fail "lintian reports errors"
fi
grep -v -e '^running with root privileges' -e 'lintian as root' "$work/lintian" || true

if [ "$failures" -gt 0 ]; then
    echo "$failures checks failed"
    exit 1
fi
echo "lexmint_${version}_${arch}.deb is sound"
