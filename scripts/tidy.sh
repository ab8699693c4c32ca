#!/usr/bin/env bash
# Runs the static checks of .clang-tidy over the library's modules, with the
# compile commands of a build directory (configured if needed), and fails on
# any finding: scripts/tidy.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
command -v run-clang-tidy-14 >/dev/null || zyl_need_packages clang-tidy
build=${1:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cd "$root"
# The modules' own sources; generated tables are data, not code to check.
mapfile -t files < <(for m in $(sed 's/:.*//' "$build/layering.txt"); do
    git ls-files "$m/*.cpp" | grep -v '/generated/'; done)
run-clang-tidy-14 -p "$build" -j "$(nproc)" -quiet "${files[@]}" >"$build/tidy.log" 2>&1 || {
    sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" | grep -E '(warning|error):' | sort -u
    echo "clang-tidy: findings above (configuration in .clang-tidy)"
    exit 1
}
echo "clang-tidy: ${#files[@]} files, no findings"
