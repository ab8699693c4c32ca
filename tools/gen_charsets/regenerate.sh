#!/bin/sh
# Regenerates the committed maps of the Mac code pages that glibc lacks,
# datapkg/charsets/generated/mac-*.map, from Apple's public mapping tables.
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
out="$root/datapkg/charsets/generated"
mkdir -p "$out"
# table, Apple file, CCSID
while read -r table file ccsid; do
    "$gen" --apple "$mappings/VENDORS/APPLE/$file" "$table" "$ccsid" 1a "$out/$table.map"
done <<LIST
mac-greek GREEK.TXT 1280
mac-turkish TURKISH.TXT 1281
mac-croatian CROATIAN.TXT 0
mac-romanian ROMANIAN.TXT 0
mac-arabic ARABIC.TXT 0
mac-hebrew HEBREW.TXT 0
mac-thai THAI.TXT 0
LIST
