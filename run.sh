#!/usr/bin/env bash
# Sets up, builds and starts the game from its run folder.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the game needs an X11 or Wayland session (DISPLAY is not set)." >&2
  exit 1
fi
cd build/run
exec ./Quorvane
