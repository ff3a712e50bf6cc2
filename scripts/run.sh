#!/usr/bin/env bash
# Installs what is missing, builds QUNO and starts it; arguments are image files to open, named
# relative to the folder this script is called from.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "$root/build/app/quno" "$@"
