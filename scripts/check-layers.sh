#!/bin/sh
# Lists the include edges between the folders below src/ ("from -> to: files") and fails
# when they form a cycle: includes go downwards only, so each folder can be read, tested
# and changed without the ones above it.
# Usage: scripts/check-layers.sh [--edges]   (--edges also prints every edge)
set -eu
cd "$(dirname "$0")/../src"

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
# One line per include of another folder: "from to file".
for dir in */; do
    from=${dir%/}
    grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[A-Za-z0-9_]+/' "$from" 2>/dev/null |
        sed -E 's|^([^:]+):.*"([A-Za-z0-9_]+)/$|\2 \1|' |
        while read -r to file; do
            [ "$to" = "$from" ] || [ ! -d "$to" ] || echo "$from $to $file"
        done
done | sort -u >"$edges"

if [ "${1-}" = "--edges" ]; then
    awk '{ key = $1 " -> " $2; files[key] = files[key] " " $3 } END { for (k in files) print k ":" files[k] }' "$edges" | sort
fi

# An edge lies on a cycle when its target reaches its source again (transitive closure
# over the few folders).
cycles=$(awk '
    { key = $1 SUBSEP $2; if (!(key in files)) { n++; from[n] = $1; to[n] = $2 }
      files[key] = files[key] " " $3; reach[$1, $2] = 1; node[$1]; node[$2] }
    END {
        for (k in node) for (i in node) if ((i, k) in reach) for (j in node) if ((k, j) in reach) reach[i, j] = 1
        for (e = 1; e <= n; e++) if ((to[e], from[e]) in reach) print "  " from[e] " -> " to[e] ":" files[from[e], to[e]]
    }' "$edges")
if [ -n "$cycles" ]; then
    echo "check-layers: these includes between folders below src/ form cycles (a folder includes one that includes it back):" >&2
    echo "$cycles" >&2
    exit 1
fi
echo "check-layers: no include cycle between the folders below src/"
