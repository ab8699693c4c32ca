#!/bin/sh
# Regenerates the locale bundle sources, datapkg/locales/*.txt, from CLDR 41
# (Debian's unicode-cldr-core: apt-get install unicode-cldr-core).
# Usage: tools/gen_locales/regenerate.sh [CLDR_COMMON_DIR [BUILD_DIR]]
#   CLDR_COMMON_DIR default /usr/share/unicode/cldr/common
#   BUILD_DIR       default build-gen-locales in the source tree (configured if needed)
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
cldr=${1:-/usr/share/unicode/cldr/common}
build=${2:-$root/build-gen-locales}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DZYL_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" zylgenlocales >/dev/null
"$build/tools/gen_locales/zylgenlocales" "$cldr" "$root/datapkg/locales" \
    --converter-names "$root/tools/gen_locales/converter_names.txt"
