#!/usr/bin/env bash
# Installs what is missing, builds QUNO and starts it; arguments are image files to open.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/app/quno "$@"
