#!/usr/bin/env bash
# Builds the imaging and image-store test suites with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, benchmarks off, only these suites) and runs them: any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
suites=(imaging_tests bmp_codec_tests file_io_tests imagestore_tests)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DQUNO_SANITIZE=ON -DQUNO_BUILD_BENCH=OFF \
  >/dev/null
cmake --build build-asan -j"$(nproc)" --target "${suites[@]}"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
export QUNO_SAMPLES="$PWD/samples"
for suite in "${suites[@]}"; do
  echo "== $suite (AddressSanitizer, UndefinedBehaviorSanitizer)"
  "build-asan/tests/$suite" --gtest_brief=1
done
