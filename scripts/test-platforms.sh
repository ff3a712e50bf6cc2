#!/usr/bin/env bash
# Builds the Qt-free parts (kernels, BMP codec, the operations, the file functions) and their
# GoogleTest suites for other platforms and runs them: with MinGW-w64 for Windows under Wine, for
# aarch64 under qemu-user (long double of 113 bits), and with Clang. Their written-down values
# show that every platform gives the same bits. Build folders: build-mingw/, build-aarch64/,
# build-clang/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --platforms
jobs="$(nproc)"
gtest_source=/usr/src/googletest
common=(-DCMAKE_BUILD_TYPE=Release -DQUNO_WITH_QT=OFF -DQUNO_BUILD_BENCH=OFF)

# The Qt-free suites that exist in this checkout.
qt_free_suites=(imaging_tests bmp_codec_tests)
if [ -f operations/CMakeLists.txt ]; then qt_free_suites+=(operations_tests); fi
# The file functions on Win32's own calls: atomic replacement, devices, read-only files.
qt_free_suites+=(file_io_tests)

# Runs one suite and reads GoogleTest's own summary: Wine exits 0 even when the program crashed.
run_suite() {
  local name="$1"
  shift
  local log
  log="$(mktemp)"
  echo "== $name"
  if ! "$@" --gtest_brief=1 >"$log" 2>&1; then
    cat "$log"
    echo "$name: the suite failed" >&2
    exit 1
  fi
  cat "$log"
  if ! grep -q '^\[  PASSED  \] [0-9]* test' "$log" || grep -q '^\[  FAILED  \]' "$log"; then
    echo "$name: no summary of passed tests" >&2
    exit 1
  fi
  rm -f "$log"
}

export QUNO_SAMPLES="$PWD/samples"

# Windows, MinGW-w64 GCC, under Wine.
cmake -S . -B build-mingw "${common[@]}" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
  -DQUNO_GTEST_SOURCE_DIR="$gtest_source" >/dev/null
cmake --build build-mingw -j"$jobs" --target "${qt_free_suites[@]}"
export WINEDEBUG=-all WINEPREFIX="$PWD/build-mingw/wine"
for suite in "${qt_free_suites[@]}"; do
  run_suite "$suite (MinGW-w64, Wine)" wine "build-mingw/tests/$suite.exe"
done
wineserver -k || true

# aarch64 under qemu-user: the kernels' tables and written-down values (the whole-range
# comparisons against the 64-bit formulas skip themselves there).
cmake -S . -B build-aarch64 "${common[@]}" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
  -DQUNO_GTEST_SOURCE_DIR="$gtest_source" >/dev/null
cmake --build build-aarch64 -j"$jobs" --target imaging_tests
run_suite "imaging_tests (aarch64, qemu-user)" \
  qemu-aarch64 -L /usr/aarch64-linux-gnu build-aarch64/tests/imaging_tests

# Clang on this machine.
CXX=clang++ cmake -S . -B build-clang "${common[@]}" >/dev/null
cmake --build build-clang -j"$jobs" --target imaging_tests
run_suite "imaging_tests (Clang)" build-clang/tests/imaging_tests
