#!/bin/sh
# Embeds a few MO catalogues into a large executable with "lexkit embed" and prints
# the time taken and the peak memory. The patch-code search reads the file in blocks
# and the catalogues are copied block-wise, so the memory should not grow with the
# size of the executable.
#
# Usage: bench/embed-large.sh [SIZE_MB]   (default 300; LEXKIT names the lexkit, default build/bin/lexkit)
set -eu
cd "$(dirname "$0")/.."
size_mb=${1:-300}
lexkit=${LEXKIT:-build/bin/lexkit}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program: lexkit itself (it carries the runtime's marker) followed by filler.
cp "$lexkit" "$work/prog"
yes "filler line of a large executable without the marker" | head -c "${size_mb}M" >> "$work/prog"
for lang in de fr it es nl; do
    mkdir -p "$work/locale/$lang/LC_MESSAGES"
    msgfmt -o "$work/locale/$lang/LC_MESSAGES/default.mo" examples/languages/de/default.po
done

before=$(stat -c %s "$work/prog")
/usr/bin/time -f "elapsed %e s, peak memory %M KiB" "$lexkit" embed "$work" --exe prog >/dev/null
after=$(stat -c %s "$work/prog")
echo "executable: $before bytes before, $after bytes after embedding 5 catalogues"
