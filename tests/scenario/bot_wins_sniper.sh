#!/usr/bin/env bash
# The bot wins the sniper missions at difficulty 0 headless, through the
# controls alone: the sniper training (mission 5 on a fresh save), the
# regular mission 5 once that training is done, and mission 10, whose main
# weapon is the sniper rifle.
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
# The regular mission 5: a save whose sniper training is already done.
"$sim" prefs --data-dir "$work/trained" set Sniper_Control_Tut 1 >/dev/null
"$sim" play --level 5 --difficulty 0 --seed 1 --autoplay --data-dir "$work/trained" >"$work/out"
last=$(tail -n 1 "$work/out")
echo "$last" | grep -q '^{"level":5,"difficulty":0,"result":"win",' ||
  fail "the bot did not win the regular mission 5: $last"
echo "bot wins the sniper missions scenario passed"
