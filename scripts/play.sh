#!/usr/bin/env bash
# Builds and plays Deadhaul: in a window where there is a display, headless otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/deadhaul "$@"
fi
echo "play: no display found, the bot plays one run from the menu headless (the report follows)"
exec build/deadhaul --headless --autoplay --runs 1 --seconds 900 --report - "$@"
