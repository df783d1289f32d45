#!/usr/bin/env bash
# Every test: installs what is missing, then builds and runs the native, sanitizer and win32
# builds (the win32 tests under Wine). Usage: scripts/test.sh [native|asan|tsan|win32 ...]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
presets=("$@")
if [ ${#presets[@]} = 0 ]; then presets=(native asan tsan win32); fi

needs_wine=0
for preset in "${presets[@]}"; do [ "$preset" = win32 ] && needs_wine=1; done
if [ "$needs_wine" = 1 ]; then scripts/install-deps.sh; else scripts/install-deps.sh --native-only; fi

run_preset() {
  local configure=$1
  echo "=== $configure: configure and build"
  cmake --preset "$configure" > "build/$configure.configure.log" 2>&1 || { cat "build/$configure.configure.log"; return 1; }
  cmake --build --preset "$configure"
  echo "=== $configure: test"
  ctest --preset "$configure"
}

mkdir -p build
for preset in "${presets[@]}"; do
  case "$preset" in
    native) run_preset native ;;
    asan) run_preset native-asan ;;
    tsan) run_preset native-tsan ;;
    win32) run_preset win32 ;;
    *) echo "unknown preset $preset" >&2; exit 2 ;;
  esac
done
echo "=== all tests passed: ${presets[*]}"
