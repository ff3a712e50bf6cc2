#!/usr/bin/env bash
# Installs what is missing, builds the program and quno-cli (not the tests and benchmarks, which
# scripts/test.sh builds) and starts the program; arguments are image files to open, named
# relative to the folder this script is called from.
set -euo pipefail
root="$(cd "$(dirname "$0")/.."; pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target quno quno-cli
echo "QUNO is $root/build/app/quno (quno-cli: $root/build/cli/quno-cli); later starts need no script."
exec "$root/build/app/quno" "$@"
