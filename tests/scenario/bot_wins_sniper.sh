#!/usr/bin/env bash
# The bot wins the sniper missions at difficulty 0 headless, through the
# controls alone: the sniper training (mission 5 on a fresh save) and
# mission 10, whose main weapon is the sniper rifle.
set -euo pipefail
sim="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"

for level in 5 10; do
  "$sim" play --level "$level" --difficulty 0 --seed 1 --autoplay >"$work/out"
  last=$(tail -n 1 "$work/out")
  echo "$last" | grep -q "^{\"level\":$level,\"difficulty\":0,\"result\":\"win\"," ||
    fail "the bot did not win mission $level: $last"
done
echo "bot wins the sniper missions scenario passed"
