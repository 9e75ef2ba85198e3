#!/usr/bin/env bash
# Sets up the machine, builds Marrowfield and starts the game: the window when
# a display is there, otherwise the headless campaign, which the bot plays.
#   scripts/play.sh [arguments for the game...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$dir" -DMF_BUILD_TESTS=OFF -DMF_BUILD_BENCH=OFF >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$dir/apps/marrowfield" "$@"
else
  exec "$dir/apps/marrowfield-sim" campaign "$@"
fi
