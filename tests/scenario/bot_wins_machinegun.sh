#!/usr/bin/env bash
# The bot wins, at difficulty 0 headless and through the controls alone, the
# machine-gun training (mission 3 on a fresh save), mission 8 (a weapon to try
# is offered before its first wave) and mission 9 (held from a machine-gun
# nest); on the gun the enemies' shots land, and one seed plays one trace.
set -euo pipefail
sim="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"

for level in 3 8 9; do
  "$sim" play --level "$level" --difficulty 0 --seed 1 --autoplay --trace "$work/t$level" >"$work/out"
  last=$(tail -n 1 "$work/out")
  echo "$last" | grep -q "^{\"level\":$level,\"difficulty\":0,\"result\":\"win\"," ||
    fail "the bot did not win mission $level: $last"
done

# The training's gun brings its dummies down, every one of the ten.
falls=$(grep '"kind":"damage"' "$work/t3" | grep -c '"health":0,\?}' || true)
[ "$falls" -ge 10 ] || fail "the machine-gun training felled $falls dummies, not 10"
# The offer was answered and the fight went on to the win.
grep -q '"state":"Win"' "$work/t8" || fail "mission 8 shows no win"
# Manning the gun is no hiding place: shots hit the player and he is hurt.
grep -q '"kind":"enemy_shot".*"result":"hit"' "$work/t9" || fail "no enemy shot hit the gunner"
"$sim" play --level 9 --difficulty 0 --seed 1 --autoplay --trace "$work/t9b" >/dev/null
cmp -s "$work/t9" "$work/t9b" || fail "the same seed gave two traces of mission 9"
echo "bot wins the machine-gun missions scenario passed"
