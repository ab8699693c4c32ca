#!/usr/bin/env bash
# The README's module table says what the build enforces: the same modules,
# in the same order, each with the same "may use" list as its zyl_module
# declaration (build/layering.txt, one "module: dep dep" line each).
#   check_layering.sh README.md LAYERING_FILE
set -euo pipefail
readme=$1
layering=$2
# Rows of the module table: | `name/` | what | may use |
table=$(awk -F'|' '/^\| module \| what lives there \| may use \|/ {on=1; next}
    on && /^\|---/ {next}
    on && /^\|/ {name=$2; uses=$4; gsub(/[ `\/]/, "", name); gsub(/—/, "", uses);
                 gsub(/,/, " ", uses); gsub(/^ +| +$/, "", uses); gsub(/ +/, " ", uses);
                 print name ": " uses; next}
    on {exit}' "$readme" | sed 's/ *$//')
built=$(sed 's/ *$//' "$layering")
if [ "$table" != "$built" ]; then
    echo "README's module table and the build's module declarations differ:"
    diff <(echo "$table") <(echo "$built") | sed 's/^</  README:/; s/^>/  build: /'
    exit 1
fi
echo "$(echo "$built" | wc -l) modules: the README's table matches the build"
