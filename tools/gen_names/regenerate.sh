#!/usr/bin/env bash
# Rebuilds the names data items from the UCD 5.1.0 files:
#   tools/gen_names/regenerate.sh [UCD_DIR]
# builds zylgennames in build-gen/ (or $ZYL_GEN_BUILD_DIR) and rewrites
# datapkg/names/pnames.zyl and datapkg/names/unames.zyl.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
ucd=${1:-$root/../shared/unicode/5.1.0/ucd}
build=${ZYL_GEN_BUILD_DIR:-$root/build-gen}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DZYL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target zylgennames
"$build/tools/gen_names/zylgennames" pnames "$ucd" "$root/datapkg/names/pnames.zyl"
"$build/tools/gen_names/zylgennames" unames "$ucd" "$root/datapkg/names/unames.zyl"
