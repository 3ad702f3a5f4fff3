#!/usr/bin/env bash
# Sets up, builds and runs every test: the debug build, then the same tests
# under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
for preset in debug asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
