#!/usr/bin/env bash
# The window program's command line: every value checked, every stray word
# refused, one line naming the option and the reason, exit 2, before any
# window is opened. Runs without a display.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
try() { run_checked env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data-dir "$work/d" "$@"; }

while IFS='|' read -r words line; do
  # shellcheck disable=SC2086  # the words are split on purpose
  try $words
  refused "marrowfield: $line"
done <<'EOF_CASES'
--window 540x960junk|--window takes WIDTHxHEIGHT, each from 1 to 16384 pixels, not "540x960junk"
--window 540junkx960|--window takes WIDTHxHEIGHT, each from 1 to 16384 pixels, not "540junkx960"
--window 0x960|--window takes WIDTHxHEIGHT, each from 1 to 16384 pixels, not "0x960"
--window 540x99999999999|--window takes WIDTHxHEIGHT, each from 1 to 16384 pixels, not "540x99999999999"
--window|--window needs a value
--seed 1e3|--seed takes a whole number from 0 to 18446744073709551615, not "1e3"
--screenshot shot.png --at 1e300|--at takes seconds from 0 to 86400, not 1e+300
--at 3|--at goes with --screenshot
--seconds 3|--seconds does not go with marrowfield
play|marrowfield takes no command, not "play"
EOF_CASES

# Good options get as far as the window, which cannot open without a display.
try --window 300x400 --seed 3 --screenshot "$work/shot.png" --at 0.5
[ "$status" -eq 1 ] || { cat "$work/out"; fail "good options: exit $status, not 1"; }
grep -q 'The window cannot open: no display' "$work/out" || { cat "$work/out"; fail "good options were refused"; }
echo "window options scenario passed"
