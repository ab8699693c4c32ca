#!/bin/sh
# Regenerates the Arabic shaping tables from the Unicode Character Database
# 5.1.0: bidi/generated/shaping_data.cpp
# Usage: tools/gen_shaping/regenerate.sh [UCD_DIR [BUILD_DIR]]
#   UCD_DIR   default ../shared/unicode/5.1.0/ucd beside the source tree
#   BUILD_DIR default $ZYL_GEN_BUILD_DIR, else build-gen in the source tree (configured if needed)
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
ucd=${1:-$root/../shared/unicode/5.1.0/ucd}
build=${2:-${ZYL_GEN_BUILD_DIR:-$root/build-gen}}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DZYL_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" zylgenshaping >/dev/null
"$build/tools/gen_shaping/zylgenshaping" "$ucd" "$root"
