#!/bin/sh
# Builds the BMP reader's fuzz target (libFuzzer with AddressSanitizer and UBSan) and runs it.
# Usage: tests/fuzz/run.sh [SECONDS] [more libFuzzer flags...]
# Work files go to $QUNO_FUZZ_DIR (default build-bmp-fuzz in the source tree): the binaries,
# the generated seeds, the growing corpus and any crashing inputs (crash-*).
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${QUNO_FUZZ_DIR:-$root/build-bmp-fuzz}
mkdir -p "$work/seeds" "$work/corpus"

common="-std=c++20 -g -O1 -I$root"
# FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION lowers the RLE size cap so that each run stays fast.
clang++ $common -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION \
  "$root/tests/fuzz/bmp_fuzz.cpp" "$root/imagestore/bmp_codec.cpp" -o "$work/bmp_fuzz"
clang++ $common "$root/tests/fuzz/make_seeds.cpp" "$root/imagestore/bmp_codec.cpp" \
  -o "$work/make_seeds"
"$work/make_seeds" "$root/samples" "$work/seeds"

exec "$work/bmp_fuzz" -max_total_time="$seconds" -max_len=8192 \
  -artifact_prefix="$work/" "$@" "$work/corpus" "$work/seeds"
