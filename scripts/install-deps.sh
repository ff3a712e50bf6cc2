#!/usr/bin/env bash
# Installs the Debian packages QUNO needs to build, test and run, when any is missing.
set -euo pipefail

packages=(
  g++ cmake make
  qt6-base-dev            # Widgets, PrintSupport, Test
  qt6-image-formats-plugins  # TIFF images (PNG, JPEG, GIF and PGM come with qt6-base)
  libgl-dev               # needed by Qt 6's CMake files
  libgtest-dev googletest
  libbenchmark-dev
  clang-format            # the formatting check (scripts/check-format.sh)
  fonts-noto-cjk          # the Chinese texts of menus and dialogs
  fonts-liberation        # metric equivalents of Times New Roman and Arial
  qt6-translations-l10n   # Chinese texts of Qt's own dialogs and buttons
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
