#!/usr/bin/env bash
# Installs the Debian packages QUNO needs to build, test and run, when any is missing.
#   --platforms  also the cross compilers and emulators of scripts/test-platforms.sh
#   --package    also the tools of the package and its check (scripts/check-package.sh)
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
  pybind11-dev python3-dev  # the Python module quno, for Debian's python3
  python3-numpy python3-pytest  # its arrays and its test suite
)

for group in "$@"; do
  case "$group" in
    --platforms)
      packages+=(
        g++-mingw-w64-x86-64-posix  # Windows x86-64 (MinGW-w64)
        wine wine64                 # runs the Windows suites
        g++-aarch64-linux-gnu libc6-dev-arm64-cross  # aarch64 Linux
        qemu-user                   # runs the aarch64 suite
        clang
        googletest                  # GoogleTest's sources, built for each platform
      )
      ;;
    --package)
      packages+=(
        dpkg-dev                 # dpkg-shlibdeps: the package's dependencies
        lintian desktop-file-utils appstream
        debootstrap              # the clean Debian root the package is installed into
      )
      ;;
    *)
      echo "install-deps.sh: unknown group $group" >&2
      exit 2
      ;;
  esac
done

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
