#!/usr/bin/env bash
# Runs one integration case: assembles a simulator folder, runs the stand-in host in it with the
# case's scenario and checks the transcript against the case's expectations.
#
# Usage: run_case.sh --platform win32|native --case DIR --work DIR --standins DIR --module FILE
#                    [--dist DIR]
#   --case      the case folder: scenario.txt, expect.txt, optional cards.txt and files/
#   --work      where the folder is assembled (emptied first); the transcript is left there
#   --standins  the build folder of standins/ (simhost, GLOBAL.DLL ..., qxmodules/qxusb)
#   --module    the module to install as Modules/pvex.dll (Modules/pvex.so natively)
#   --dist      a tree copied in first (Modules/, qxmodules/ of the deliverables), if it exists
#   --fscjson   the fscjson tool: a case's config.json becomes the default file Modules/orla.fsc
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
platform= case_dir= work= standins= module= dist= fscjson=
while [ $# -gt 0 ]; do
  case "$1" in
    --platform) platform=$2 ;;
    --case) case_dir=$2 ;;
    --work) work=$2 ;;
    --standins) standins=$2 ;;
    --module) module=$2 ;;
    --dist) dist=$2 ;;
    --fscjson) fscjson=$2 ;;
    *) echo "run_case.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done

sim=$work/sim
rm -rf "$work"
mkdir -p "$sim/Modules" "$sim/qxmodules"
if [ -n "$dist" ] && [ -d "$dist" ]; then cp -r "$dist/." "$sim/"; fi
if [ "$platform" = win32 ]; then
  cp "$standins/simhost.exe" "$standins"/*.DLL "$sim/"
  cp "$standins/qxmodules/qxusb.dll" "$sim/qxmodules/"
  cp "$module" "$sim/Modules/pvex.dll"
else
  cp "$standins/simhost" "$standins"/*.DLL.so "$sim/"
  cp "$standins/qxmodules/qxusb.so" "$sim/qxmodules/"
  cp "$module" "$sim/Modules/pvex.so"
fi
if [ -f "$case_dir/cards.txt" ]; then cp "$case_dir/cards.txt" "$sim/qxmodules/cards.txt"; fi
if [ -d "$case_dir/files" ]; then cp -r "$case_dir/files/." "$sim/"; fi
cp "$case_dir/scenario.txt" "$sim/scenario.txt"
if [ -f "$case_dir/config.json" ]; then
  [ -n "$fscjson" ] || { echo "run_case.sh: the case has config.json; give --fscjson" >&2; exit 2; }
  "$fscjson" from-json "$case_dir/config.json" "$sim/Modules/orla.fsc"
fi
# remove.txt: files of the folder the case wants absent (for example the driver).
if [ -f "$case_dir/remove.txt" ]; then
  while read -r path; do
    case "$path" in ''|'#'*) continue ;; esac
    rm -f "$sim/$path"
  done < "$case_dir/remove.txt"
fi
# Natively the module keeps its settings in an INI file; each case starts without one.
export PVEX_SETTINGS_FILE="$sim/settings.ini"
# update_server.txt: the case's update server (update_server.py), reached as the proxy of every
# web request: its first line is the mode ("hang" or "reply"), its second the reply's text.
# Without one, the proxy is a port where nothing listens: the module's version check at start
# fails at once and no test run reaches the real network.
export http_proxy="http://127.0.0.1:1"
if [ -f "$case_dir/update_server.txt" ]; then
  server_mode=$(sed -n 1p "$case_dir/update_server.txt")
  server_text=$(sed -n 2p "$case_dir/update_server.txt")
  python3 "$here/update_server.py" "$work/update_server.port" "$server_mode" "$server_text" \
    > "$work/update_server.log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s "$work/update_server.port" ] && break; sleep 0.1; done
  [ -s "$work/update_server.port" ] || { echo "run_case.sh: the update server did not start" >&2; exit 1; }
  export http_proxy="http://127.0.0.1:$(cat "$work/update_server.port")"
fi

status=0
started=$(date +%s)
cd "$sim"
if [ "$platform" = win32 ]; then
  # A window needs an X server; unmanaged windows spare Wine's wait for a window manager.
  PVEX_WINE_UNMANAGED=1 timeout 600 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$root/scripts/wine-run.sh" simhost.exe --scenario scenario.txt --transcript transcript.txt \
    > "$work/host-output.txt" 2>&1 || status=$?
else
  timeout 300 ./simhost --scenario scenario.txt --transcript transcript.txt > "$work/host-output.txt" 2>&1 ||
    status=$?
fi
echo "host exited with $status after $(( $(date +%s) - started )) s"

if [ ! -f transcript.txt ]; then
  echo "no transcript; host output:"
  cat "$work/host-output.txt"
  exit 1
fi
if ! python3 "$here/check_transcript.py" transcript.txt "$case_dir/expect.txt" "$status"; then
  echo "--- transcript ($sim/transcript.txt)"
  cat transcript.txt
  if [ -s host-stderr.txt ]; then echo "--- host stderr"; cat host-stderr.txt; fi
  echo "--- host output (Wine's noise included)"
  tail -n 40 "$work/host-output.txt"
  exit 1
fi
