#!/usr/bin/env bash
# The demo: builds the native module and stand-ins, assembles a simulator folder with the
# virtual card of demo/cards.txt and the configuration demo/orla.json (as Modules/orla.fsc),
# flies demo/scenario.txt in the stand-in simulator and prints what happened.
# The folder, its transcript and the module's log stay in build/demo/sim.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh --native-only
mkdir -p build
echo "=== building the native module and stand-ins (build/native)"
cmake --preset native > build/native.configure.log 2>&1 || { cat build/native.configure.log; exit 1; }
cmake --build --preset native > build/demo.build.log 2>&1 || { tail -n 40 build/demo.build.log; exit 1; }

native=build/native
sim=build/demo/sim
rm -rf build/demo
mkdir -p "$sim/Modules" "$sim/qxmodules"
cp "$native/standins/simhost" "$native/standins"/*.DLL.so "$sim/"
cp "$native/standins/qxmodules/qxusb.so" "$sim/qxmodules/"
cp -r "$native/dist/." "$sim/"
cp demo/cards.txt "$sim/qxmodules/cards.txt"
cp demo/scenario.txt "$sim/scenario.txt"
"$native/tools/fscjson/fscjson" from-json demo/orla.json "$sim/Modules/orla.fsc"

echo "=== flying demo/scenario.txt (about 10 s)"
status=0
(cd "$sim" && PVEX_SETTINGS_FILE="$PWD/settings.ini" timeout 120 ./simhost --scenario scenario.txt \
  --transcript transcript.txt > host-output.txt 2>&1) || status=$?
if [ ! -f "$sim/transcript.txt" ]; then
  echo "The stand-in simulator left no transcript (exit status $status):"
  cat "$sim/host-output.txt"
  exit 1
fi
echo
python3 demo/summarize.py "$sim/transcript.txt" demo/orla.json || status=1
echo
echo "Transcript: $sim/transcript.txt"
exit "$status"
