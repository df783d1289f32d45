#!/usr/bin/env bash
# Builds the i386 user-mode emulator that runs Wine's 32-bit loader on kernels that cannot run
# 32-bit programs themselves, and prints its path. Built once per machine (about 3 minutes).
#
# Why not Debian's qemu-i386-static: qemu's user-mode emulator keeps one GDT for all threads of
# a process, while the kernel keeps the thread-local descriptors per thread. Wine gives every
# thread's %fs (its thread block) such a descriptor, so under the packaged emulator each new
# thread moves every other thread's %fs and multi-threaded programs crash at random. The patch in
# scripts/patches gives each emulated thread a GDT of its own. The source is Debian's own qemu
# package (apt-get source), with that one patch.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${PVEX_QEMU_DIR:-/var/cache/pvex-qemu}
binary="$cache/qemu-i386"
patch_file="$here/patches/qemu-i386-per-thread-gdt.patch"
stamp="$cache/patch.sha256"

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

wanted_stamp=$(sha256sum "$patch_file" | cut -d' ' -f1)
if [ -x "$binary" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$wanted_stamp" ]; then
  echo "$binary"
  exit 0
fi

echo "Building the patched i386 user-mode emulator (once per machine)..." >&2
if ! grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/pvex-deb-src.sources > /dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  "${sudo_cmd[@]}" apt-get update -q >&2
fi
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
  dpkg-dev meson ninja-build libglib2.0-dev pkg-config python3-venv flex bison > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(
  cd "$work"
  apt-get source --download-only qemu > /dev/null 2>&1
  dpkg-source -x ./qemu_*.dsc src > /dev/null 2>&1
  cd src
  patch -p1 < "$patch_file" > /dev/null
  mkdir build && cd build
  ../configure --target-list=i386-linux-user --disable-system --disable-tools --disable-docs \
    --disable-werror --without-default-features > configure.log 2>&1 || { tail -n 30 configure.log >&2; exit 1; }
  ninja -j"$(nproc)" qemu-i386 > build.log 2>&1 || { tail -n 30 build.log >&2; exit 1; }
)
"${sudo_cmd[@]}" mkdir -p "$cache"
"${sudo_cmd[@]}" cp "$work/src/build/qemu-i386" "$binary"
echo "$wanted_stamp" | "${sudo_cmd[@]}" tee "$stamp" > /dev/null
echo "$binary"
