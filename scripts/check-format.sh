#!/usr/bin/env bash
# Fails when a C++ source or header of the project differs from the committed .clang-format, and
# names each difference. Build folders (build*/) are not looked at.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
clang-format --version
find . \( -name .git -o -name 'build*' \) -type d -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
  sort -z |
  xargs -0 clang-format --dry-run -Werror || {
  echo "Formatting differs from .clang-format: run clang-format -i on the files above." >&2
  exit 1
}
