#!/usr/bin/env bash
# Builds the client and starts the demo client (the bare client with skins/demo appended).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target demo
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display: starting the demo under a virtual X server." >&2
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" build/vorrel-demo
fi
exec build/vorrel-demo
