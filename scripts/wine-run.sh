#!/usr/bin/env bash
# Runs a Win32 program under Wine in a fresh prefix cloned from the template, and exits with the
# program's exit status. Usage: wine-run.sh program.exe [arguments...]
#
# PVEX_WINE_KEEP=1 keeps the prefix (its path is printed) for inspection.
# Windows need an X server (run under xvfb-run -a); without a window manager Wine waits about 2 s
# whenever a window is hidden or destroyed. Two ways around it:
# PVEX_WINE_UNMANAGED=1 leaves no window to a window manager (what the integration tests use).
# PVEX_WINE_DESKTOP=800x600 runs the program on a Wine virtual desktop of that size (under qemu's
# i386 emulation the desktop's X11 code fails an assertion, so it is of use on real 32-bit hosts).
# PVEX_WINE_STOCK_LOADER=1 uses the system's wine loader instead of the private copy of
# scripts/wine-loader.sh (which lets fixed-base DLLs load at their base under qemu).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
template=$("$here/wine-prefix.sh")
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pvex-wine.XXXXXX")
cleanup() {
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  if [ "${PVEX_WINE_KEEP:-0}" = 1 ]; then echo "prefix kept: $prefix" >&2; else rm -rf "$prefix"; fi
}
trap cleanup EXIT
# Hard links for the bulk; real copies of the registry, which Wine rewrites in place.
cp -al "$template/." "$prefix/"
rm -f "$prefix/.pvex-ready" "$prefix"/*.reg
cp "$template"/*.reg "$prefix/"

if [ -n "${PVEX_WINE_DESKTOP:-}" ]; then
  # The explorer of this prefix opens one virtual desktop for every program.
  now=$(date +%s)
  cat >> "$prefix/user.reg" <<REG

[Software\\\\Wine\\\\Explorer] $now
"Desktop"="Default"

[Software\\\\Wine\\\\Explorer\\\\Desktops] $now
"Default"="$PVEX_WINE_DESKTOP"
REG
fi

if [ "${PVEX_WINE_UNMANAGED:-0}" = 1 ]; then
  # Windows are not left to a window manager (there is none under Xvfb), so Wine does not wait
  # for one when a window is hidden or destroyed.
  cat >> "$prefix/user.reg" <<REG

[Software\\\\Wine\\\\X11 Driver] $(date +%s)
"Managed"="N"
REG
fi

wine_command=(wine)
if [ "${PVEX_WINE_STOCK_LOADER:-0}" != 1 ]; then
  loader=$("$here/wine-loader.sh")/lib/wine/wine
  wine_command=("$loader")
  export WINELOADER="$loader"
fi

status=0
WINEPREFIX="$prefix" WINEDEBUG=${WINEDEBUG:--all} "${wine_command[@]}" "$@" || status=$?
exit "$status"
