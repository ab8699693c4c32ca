#!/usr/bin/env bash
# Rebuilds the case-property tables from the UCD 5.1.0 files:
#   tools/gen_case_props/regenerate.sh [UCD_DIR]
# builds zylgencaseprops in build-gen/ (or $ZYL_GEN_BUILD_DIR) and rewrites
# props/generated/case_props_data.cpp.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
ucd=${1:-$root/../shared/unicode/5.1.0/ucd}
build=${ZYL_GEN_BUILD_DIR:-$root/build-gen}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DZYL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target zylgencaseprops
"$build/tools/gen_case_props/zylgencaseprops" --ucd "$ucd" \
    --out "$root/props/generated/case_props_data.cpp"
