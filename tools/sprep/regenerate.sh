#!/bin/sh
# Regenerates the StringPrep profile sources datapkg/sprep/*.txt from RFC
# 3454's tables, read from Python's stringprep module (over
# unicodedata.ucd_3_2_0; Python 3, standard library only). zylsprep compiles
# them at build time; the build itself never runs Python.
# Usage: tools/sprep/regenerate.sh [OUTPUT_DIR]   (default datapkg/sprep)
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
python3 "$root/tools/sprep/gen_profiles.py" "${1:-$root/datapkg/sprep}"
