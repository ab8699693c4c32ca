#!/usr/bin/env bash
# The library exports only its interface: flat functions carry the version
# suffix _4_1 and classes live in namespace zyl_4_1; it depends on nothing
# but the C and C++ runtime and our own data library.
#   check_exports.sh LIBRARY
set -euo pipefail
lib=$1
symbols=$(nm -D --defined-only "$lib" | awk '{print $3}')
flat=$(echo "$symbols" | grep -v '^_Z' || true)
unsuffixed=$(echo "$flat" | grep -v '_4_1$' || true)
foreign=$(echo "$symbols" | grep '^_Z' | c++filt | grep -v 'zyl_4_1' || true)
status=0
if [ -n "$unsuffixed" ]; then echo "exported without the _4_1 suffix:"; echo "$unsuffixed"; status=1; fi
if [ -n "$foreign" ]; then echo "exported C++ symbols outside zyl_4_1:"; echo "$foreign"; status=1; fi
deps=$(readelf -d "$lib" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
for d in $deps; do
    case "$d" in
        libc.so*|libm.so*|libstdc++.so*|libgcc_s.so*|ld-linux*|libpthread.so*|libzyldt41.so*) ;;
        libasan.so*|libubsan.so*|libtsan.so*) ;;  # sanitizer builds
        *) echo "unexpected dependency: $d"; status=1 ;;
    esac
done
[ $status -eq 0 ] && echo "$(echo "$flat" | wc -l) flat functions, all suffixed; dependencies: $(echo $deps)"
exit $status
