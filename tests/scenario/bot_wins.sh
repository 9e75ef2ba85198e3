#!/usr/bin/env bash
# The bot wins mission 1 at difficulty 0 headless, through the controls alone.
set -euo pipefail
sim="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"

"$sim" play --level 1 --difficulty 0 --seed 1 --autoplay >"$work/out"
last=$(tail -n 1 "$work/out")
echo "$last" | grep -q '^{"level":1,"difficulty":0,"result":"win",' || fail "the bot did not win mission 1: $last"
echo "bot wins scenario passed"
