#!/usr/bin/env bash
# Builds the Debian package and checks it as a lab machine would get it: validates the desktop
# entry, the metainfo and the package (lintian), installs it with apt into a clean Debian 12 root
# made by debootstrap (build-package/root), checks the menu entry, both programs' --version, the
# manual page and opening a sample image, then removes it and checks that nothing is left.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target quno quno-cli quno_install_data
(cd build && rm -f quno_*.deb && cpack -G DEB >/dev/null)
deb="$(ls build/quno_*.deb)"
desktop-file-validate data/org.quno.QUNO.desktop
appstreamcli validate --no-net build/org.quno.QUNO.metainfo.xml
lintian --fail-on error "$deb"

root="$PWD/build-package/root"
if [ ! -x "$root/usr/bin/apt-get" ]; then
  $sudo rm -rf "$root"
  mkdir -p "$(dirname "$root")"
  $sudo debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
fi
in_root() { $sudo chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
$sudo mount -t proc proc "$root/proc"
trap '$sudo umount "$root/proc"' EXIT
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends man-db >/dev/null
# A root kept from an earlier check may still hold the package.
in_root apt-get purge -y -qq quno >/dev/null 2>&1 || true
in_root apt-get autoremove --purge -y -qq >/dev/null

# What the root holds before the package comes, to compare with what it holds after it went.
snapshot() {
  $sudo find "$root" -xdev \( -path "$root/var/cache" -o -path "$root/var/lib/apt" -o \
    -path "$root/var/lib/dpkg" -o -path "$root/var/log" -o -path "$root/tmp" -o \
    -path "$root/proc" -o -path "$root/var/lib/man-db" -o -path "$root/etc/ld.so.cache" -o \
    -path "$root/var/lib/systemd" \) -prune -o -print | sed "s|^$root||" | sort
}
snapshot >build-package/before.txt

$sudo cp "$deb" "$root/tmp/"
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >/dev/null
echo "== installed"
in_root grep -q '^Exec=quno %F$' /usr/share/applications/org.quno.QUNO.desktop
in_root test -f /usr/share/icons/hicolor/scalable/apps/org.quno.QUNO.svg
in_root test -f /usr/share/icons/hicolor/48x48/apps/org.quno.QUNO.png
in_root test -f /usr/share/metainfo/org.quno.QUNO.metainfo.xml
version="$(sed -n 's/^project(QUNO VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ "$(in_root quno --version)" = "quno $version" ]
[ "$(in_root quno-cli --version)" = "quno-cli $version" ]
in_root man -P cat quno-cli | grep -q 'quno-cli'
in_root man -P cat quno | grep -q 'quno'
# A sample opened by both programs: quno-cli converts it, the program shows it on the offscreen
# platform until it is stopped.
in_root quno-cli to-gray /usr/share/quno/samples/astronaut.bmp -o /tmp/astronaut_gray.bmp
in_root test -s /tmp/astronaut_gray.bmp
status=0
log="$(in_root env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp \
  timeout 5 quno /usr/share/quno/samples/coins.bmp 2>&1)" || status=$?
[ "$status" -eq 124 ] || { echo "quno ended with $status: $log" >&2; exit 1; }
in_root rm -f /tmp/astronaut_gray.bmp "/tmp/$(basename "$deb")"
echo "menu entry, icons, metainfo, --version of both programs, man pages, a sample: all there"

in_root apt-get purge -y -qq quno >/dev/null
in_root apt-get autoremove --purge -y -qq >/dev/null
snapshot >build-package/after.txt
if ! diff -u build-package/before.txt build-package/after.txt; then
  echo "the package left files behind" >&2
  exit 1
fi
echo "removed: nothing left"
