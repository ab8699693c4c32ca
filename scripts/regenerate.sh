#!/usr/bin/env bash
# Rebuilds every generated source of the repository from its public inputs:
# each regenerate.sh under tools/ and datapkg/, in turn, sharing one build
# directory (build-gen/, or $ZYL_GEN_BUILD_DIR). Each script finds its inputs
# itself (the Unicode Character Database and mapping tables in
# ../shared/unicode, the machine's glibc data, CLDR, ... as its own comment
# says); run one alone to regenerate only its files.
#   scripts/regenerate.sh           every generator
#   scripts/regenerate.sh --list    the generators it would run
# Afterwards `git diff` shows what changed; the regeneration tests of the
# suites compare the committed files with a fresh generation.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export ZYL_GEN_BUILD_DIR=${ZYL_GEN_BUILD_DIR:-$root/build-gen}
mapfile -t scripts < <(cd "$root" && ls tools/*/regenerate.sh datapkg/*/regenerate.sh 2>/dev/null | sort)
if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${scripts[@]}"
    exit 0
fi
for script in "${scripts[@]}"; do
    echo "== $script"
    "$root/$script"
done
