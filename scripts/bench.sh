#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/) with every peer library they
# compare against, then runs each bench_* executable in turn.
#   scripts/bench.sh [BENCHMARK ARGS...]   e.g. --benchmark_repetitions=9
# ZYL_BENCH_CPU pins the runs to one core (taskset), e.g. ZYL_BENCH_CPU=3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
zyl_need_packages "${ZYL_BUILD_PACKAGES[@]}" libbenchmark-dev \
    libunistring-dev libutf8proc-dev libfribidi-dev libidn2-dev libidn11-dev libthai-dev \
    libunibreak-dev

build=${ZYL_BUILD_DIR:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZYL_BUILD_BENCH=ON -DZYL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

pin=()
if [ -n "${ZYL_BENCH_CPU:-}" ] && command -v taskset >/dev/null; then
    pin=(taskset -c "$ZYL_BENCH_CPU")
fi
status=0
for bench in "$build"/bench/bench_*; do
    [ -x "$bench" ] && [ -f "$bench" ] || continue
    echo "== $(basename "$bench")"
    "${pin[@]}" "$bench" "$@" || status=1
done
exit $status
