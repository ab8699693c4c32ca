#!/usr/bin/env bash
# Builds the library and the zyl tool (Release) and runs the tool on the
# bundled samples in samples/, using the library's built-in data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
zyl_need_packages "${ZYL_BUILD_PACKAGES[@]}"

build=${ZYL_DEMO_BUILD_DIR:-$root/build-demo}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target zyl
zyl="$build/tools/zyl/zyl"

# Each line of samples/commands.txt is a zyl command line; '#' lines are
# comments. Arguments are split by the shell, so quote as in a terminal.
while IFS= read -r line; do
    case "$line" in ''|'#'*) continue ;; esac
    echo "\$ zyl $line"
    (cd "$root/samples" && eval "\"\$zyl\" $line") || echo "(exit code $?)"
    echo
done < "$root/samples/commands.txt"
