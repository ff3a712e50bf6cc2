#!/bin/sh
# Builds the BMP reader's fuzz target (libFuzzer with AddressSanitizer and UBSan) and runs it on
# the seed corpus kept in tests/fuzz/seeds (written by make_seeds.cpp; run it again to add seeds).
# Usage: tests/fuzz/run.sh [SECONDS] [more libFuzzer flags...]
# Work files go to $QUNO_FUZZ_DIR (default build-bmp-fuzz in the source tree): the binary, the
# growing corpus and any crashing inputs (crash-*).
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${QUNO_FUZZ_DIR:-$root/build-bmp-fuzz}
mkdir -p "$work/corpus"

# FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION lowers the RLE size cap so that each run stays fast.
clang++ -std=c++20 -g -O1 -I"$root" -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION \
  "$root/tests/fuzz/bmp_fuzz.cpp" "$root/imagestore/bmp_codec.cpp" \
  "$root/imagestore/allocation.cpp" -o "$work/bmp_fuzz"

exec "$work/bmp_fuzz" -max_total_time="$seconds" -max_len=8192 \
  -artifact_prefix="$work/" "$@" "$work/corpus" "$root/tests/fuzz/seeds"
