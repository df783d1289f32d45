#!/usr/bin/env bash
# Runs a Win32 program under Wine in a fresh prefix cloned from the template, and exits with the
# program's exit status. Usage: wine-run.sh program.exe [arguments...]
# PVEX_WINE_KEEP=1 keeps the prefix (its path is printed) for inspection.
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

status=0
WINEPREFIX="$prefix" WINEDEBUG=${WINEDEBUG:--all} wine "$@" || status=$?
exit "$status"
