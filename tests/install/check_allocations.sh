#!/usr/bin/env bash
# Every allocation of the library goes through uprv_malloc: no object file but
# the allocator's own may call the C heap or the global operator new/delete.
#   check_allocations.sh BUILD_DIR     (the objects of every module, zyl_<module>)
set -euo pipefail
objects=$(find "$1" -path '*/CMakeFiles/zyl_*.dir/*' -name '*.o' | sort)
[ -n "$objects" ] || { echo "no module object files under $1"; exit 1; }
heap='^(malloc|calloc|realloc|free|strdup|strndup|aligned_alloc|posix_memalign|_Znwm|_Znam|_ZdlPv|_ZdaPv|_ZdlPvm|_ZdaPvm|_ZnwmRKSt9nothrow_t|_ZnamRKSt9nothrow_t)$'
bad=0
for o in $objects; do
    case "$o" in */zyl_foundation.dir/memory.cpp.o) continue ;; esac
    uses=$(nm -u "$o" | awk '{print $2}' | grep -E "$heap" || true)
    if [ -n "$uses" ]; then
        echo "$(basename "$o") calls the heap directly: $(echo $uses)"
        bad=1
    fi
done
[ $bad -eq 0 ] && echo "$(echo "$objects" | wc -l) object files: heap use only through the library allocator"
exit $bad
