#!/usr/bin/env bash
# Installs what the builds and tests need on a fresh Debian machine (run as root, or with sudo).
# Safe to run again: packages already present are skipped.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

native_packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev valgrind clang libclang-rt-14-dev
                 libcurl4-openssl-dev python3)
win32_packages=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 wine32-preloader:i386 wine64
                xvfb xauth)

missing() {
  local wanted=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || wanted+=("$package")
  done
  echo "${wanted[@]:-}"
}

want_win32=1
if [ "${1:-}" = "--native-only" ]; then want_win32=0; fi

if [ "$want_win32" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  need_update=1
fi

packages=("${native_packages[@]}")
if [ "$want_win32" = 1 ]; then packages+=("${win32_packages[@]}"); fi
to_install=$(missing "${packages[@]}")
if [ -n "$to_install" ]; then
  echo "Installing: $to_install"
  "${sudo_cmd[@]}" apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends $to_install
elif [ "${need_update:-0}" = 1 ]; then
  "${sudo_cmd[@]}" apt-get update -q
fi

if [ "$want_win32" = 1 ]; then
  "$here/enable-i386-emulation.sh"
fi
