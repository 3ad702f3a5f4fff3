#!/usr/bin/env bash
# Sets up, builds and runs zendra: in a window where a display exists,
# otherwise a headless demo run that writes its screenshots to out/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release
cmake --build --preset release --target zendra
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/zendra "$@"
fi
# A fresh documents folder each time, so the demo's first win gets the cup.
rm -rf out/demo && mkdir -p out/demo
echo "No display found: running the headless demo; screenshots go to out/demo/"
# The demo walks the road of one activity, as its scenario does.
bash tools/expand_script.sh tests/scenarios/road/road.script > out/demo/road.script
exec build/release/app/zendra --headless --script out/demo/road.script --out out/demo \
  --documents out/demo/documents "$@"
