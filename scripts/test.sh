#!/usr/bin/env bash
# Builds everything and runs every test suite with CTest, including the
# example program compiled against the installed library.
#   scripts/test.sh             the normal build (build/)
#   scripts/test.sh --sanitize  the same suites built with ASan+UBSan (build-asan/)
#   scripts/test.sh --tsan      the same suites built with ThreadSanitizer (build-tsan/)
# ZYL_WERROR=ON makes compiler warnings errors (CI sets it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
zyl_need_packages "${ZYL_BUILD_PACKAGES[@]}" "${ZYL_TEST_PACKAGES[@]}"

build=${ZYL_BUILD_DIR:-$root/build}
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "${1:-}" in
    --sanitize)
        build=${ZYL_BUILD_DIR:-$root/build-asan}
        options=(-DCMAKE_BUILD_TYPE=Debug -DZYL_SANITIZE=ON) ;;
    --tsan)
        build=${ZYL_BUILD_DIR:-$root/build-tsan}
        options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYL_SANITIZE_THREAD=ON) ;;
    "") ;;
    *) echo "usage: scripts/test.sh [--sanitize|--tsan]" >&2; exit 2 ;;
esac
options+=(-DZYL_WERROR="${ZYL_WERROR:-OFF}")
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs"
