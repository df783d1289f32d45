#!/usr/bin/env bash
# The demo: the stand-in simulator with a virtual card (filled in as the stand-ins grow).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh --native-only
cmake --preset native > /dev/null
cmake --build --preset native
echo "The stand-in simulator is not built yet."
