#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks that every installed
# header compiles on its own and that the manual page documents every
# command, then builds and runs the example program twice: through
# find_package(zyl) and through pkg-config.
#   check_example.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
export LD_LIBRARY_PATH="$work/prefix/lib:${LD_LIBRARY_PATH:-}"

cmake -S "$source/examples/hello" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
out1=$("$work/cmake/hello")
echo "find_package: $out1"

export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
g++ -std=c++17 -o "$work/hello-pc" "$source/examples/hello/main.cpp" $(pkg-config --cflags --libs zyl)
out2=$("$work/hello-pc")
echo "pkg-config:   $out2"

# An application compiles against the installed headers alone: each of them
# on its own, with nothing of the source tree on the include path.
for header in "$work/prefix/include/zyl/"*.h; do
    name=zyl/$(basename "$header")
    echo "#include \"$name\"" | g++ -std=c++17 -fsyntax-only -Wall -Wextra -Werror \
        -I"$work/prefix/include" -x c++ - || { echo "installed $name does not compile alone"; exit 1; }
done
echo "installed headers: $(ls "$work/prefix/include/zyl" | wc -l), each compiles alone"

# The manual page is installed and documents every command of the tool.
manual="$work/prefix/share/man/man1/zyl.1"
[ -f "$manual" ] || { echo "no manual page at share/man/man1/zyl.1"; exit 1; }
commands=$("$work/prefix/bin/zyl" help | sed -n '/^commands:$/,/^$/p' | awk 'NF > 1 {print $1}')
[ -n "$commands" ] || { echo "the installed zyl lists no commands"; exit 1; }
for command in $commands; do
    grep -q "^\.SS zyl $command\$" "$manual" || { echo "zyl.1 does not document zyl $command"; exit 1; }
done
echo "manual page: $(echo $commands | wc -w) commands documented"

expected='zyl 4.1.1: "grüß 🌍" is 7 UTF-16 units, 6 code points'
[ "$out1" = "$expected" ] && [ "$out2" = "$expected" ]
