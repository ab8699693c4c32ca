#!/bin/sh
# Regenerates the committed mapping-table sources of the data package,
# datapkg/charsets/generated/NAME.map, one per table of
# datapkg/charsets/charsets.txt, from this machine's glibc charmaps and iconv
# converters and Apple's public mapping tables. Needs the Debian package
# "locales" (the charmaps) and the MAPPINGS tree.
# Usage: tools/gen_charsets/regenerate.sh [MAPPINGS_DIR [BUILD_DIR]]
#   MAPPINGS_DIR default ../shared/unicode/MAPPINGS beside the source tree
#   BUILD_DIR    default $ZYL_GEN_BUILD_DIR, else build-gen in the source tree (configured if needed)
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
mappings=${1:-$root/../shared/unicode/MAPPINGS}
build=${2:-${ZYL_GEN_BUILD_DIR:-$root/build-gen}}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DZYL_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" zylgencharsets >/dev/null
gen="$build/tools/gen_charsets/zylgencharsets"
list="$root/datapkg/charsets/charsets.txt"
out="$root/datapkg/charsets/generated"
"$gen" --mappings "$mappings" --check "$list"
mkdir -p "$out"
"$gen" --names "$list" | while read -r table; do
    "$gen" --mappings "$mappings" "$list" "$table" "$out/$table.map"
done
# Tables no longer listed leave the folder.
for map in "$out"/*.map; do
    table=$(basename "$map" .map)
    "$gen" --names "$list" | grep -qxF "$table" || rm -f "$map"
done
