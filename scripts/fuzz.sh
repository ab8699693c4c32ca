#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan) and runs each for a few
# seconds over its seed corpus: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
zyl_need_packages "${ZYL_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
seconds=${1:-30}
build=${ZYL_FUZZ_BUILD_DIR:-$root/build-fuzz}
# ZYL_DATA_PACKAGE=path/zyldt41l.dat reuses a package built from the same
# sources (.ci/run passes the one of the test build) instead of building it again.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZYL_BUILD_FUZZ=ON -DZYL_SANITIZE=ON -DZYL_BUILD_TESTS=OFF \
    -DZYL_PREBUILT_DATA_PACKAGE="${ZYL_DATA_PACKAGE:-}" -DZYL_WERROR="${ZYL_WERROR:-OFF}" >/dev/null
shopt -s nullglob
targets=()
for src in "$root"/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$src" .cpp)")
done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
status=0
for src in "$root"/fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    corpus=$(mktemp -d)
    [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$corpus/"
    echo "-- $name ($seconds s)"
    log="$build/$name.log"
    if (cd "$build" && "$build/fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 \
            "$corpus" >"$log" 2>&1); then
        grep -E '^(Done|stat::number_of_executed_units)' "$log" | head -n 1
    else
        echo "$name FAILED:"
        tail -n 60 "$log"
        status=1
    fi
    rm -rf "$corpus"
done
exit $status
