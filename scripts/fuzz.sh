#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan) and runs each of them.
#   scripts/fuzz.sh [SECONDS]         a short regression run (CI): every target
#       starts from its committed corpus with a fixed seed and stops after
#       ZYL_FUZZ_RUNS inputs (20000), or SECONDS if it is slower than that, so
#       two runs on the same tree try the same inputs in the same order
#   scripts/fuzz.sh --long SECONDS    a campaign: a random seed, a corpus kept in
#       build-fuzz/corpus/NAME across runs, and crash reproducers kept in
#       build-fuzz/findings/NAME/
set -euo pipefail
long=0
if [ "${1:-}" = "--long" ]; then
    long=1
    shift
fi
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
    log="$build/$name.log"
    if [ $long = 1 ]; then
        corpus="$build/corpus/$name"
        findings="$build/findings/$name"
        mkdir -p "$corpus" "$findings"
        [ -d "$root/fuzz/corpus/$name" ] && cp -rn "$root/fuzz/corpus/$name/." "$corpus/"
        options=(-artifact_prefix="$findings/")
    else
        corpus=$(mktemp -d)
        [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$corpus/"
        options=(-seed=1 -runs="${ZYL_FUZZ_RUNS:-20000}" -artifact_prefix="$build/$name-")
    fi
    echo "-- $name ($seconds s)"
    if (cd "$build" && "$build/fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 \
            "${options[@]}" "$corpus" >"$log" 2>&1); then
        grep -E '^(Done|stat::number_of_executed_units)' "$log" | head -n 1
    else
        echo "$name FAILED:"
        tail -n 60 "$log"
        status=1
    fi
    [ $long = 1 ] || rm -rf "$corpus"
done
exit $status
