#!/usr/bin/env bash
# Prints the path of the Wine prefix template of this checkout, creating it once (about 15 s).
# A prefix is large; tests clone this template (hard links) rather than booting their own.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
template=${PVEX_WINE_TEMPLATE:-$root/build/wine/template}
mkdir -p "$(dirname "$template")"
exec 9> "$template.lock"
flock 9
if [ ! -f "$template/.pvex-ready" ]; then
  rm -rf "$template"
  WINEARCH=win32 WINEPREFIX="$template" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" \
    wineboot -i > "$template.log" 2>&1 || { cat "$template.log" >&2; exit 1; }
  WINEPREFIX="$template" wineserver -k || true
  touch "$template/.pvex-ready"
fi
echo "$template"
