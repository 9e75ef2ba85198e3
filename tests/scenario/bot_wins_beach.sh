#!/usr/bin/env bash
# The bot wins the beach's later missions, 2 and 3 (the regular mission 3,
# its machine-gun training passed), at difficulty 0 headless, through the
# controls alone; the same seed plays the same mission twice alike.
set -euo pipefail
sim="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"

"$sim" prefs --data-dir "$work/data" set MachineGun_Control_Tut 1 >/dev/null ||
  fail "cannot set the machine-gun training as passed"
for level in 2 3; do
  # Mission 3 is played on the save whose training flag is set; the others
  # on a fresh one each.
  data=()
  [ "$level" -eq 3 ] && data=(--data-dir "$work/data")
  "$sim" play "${data[@]}" --level "$level" --difficulty 0 --seed 1 --autoplay \
    --trace "$work/trace_$level.jsonl" >"$work/out" 2>/dev/null
  last=$(tail -n 1 "$work/out")
  echo "$last" | grep -q "^{\"level\":$level,\"difficulty\":0,\"result\":\"win\"," ||
    fail "the bot did not win mission $level: $last"
  grep -q '"kind":"player","state":"Win"' "$work/trace_$level.jsonl" ||
    fail "the trace of mission $level shows no win"
done
# The regular mission 3, not its training: its officer was fought and fell.
grep -q '"kind":"enemy","name":"Officer","type":"Officer","state":"Dead"' "$work/trace_3.jsonl" ||
  fail "mission 3 was not the regular mission"

"$sim" play --level 2 --difficulty 0 --seed 1 --autoplay --trace "$work/again.jsonl" >/dev/null 2>&1
cmp -s "$work/trace_2.jsonl" "$work/again.jsonl" || fail "the same seed gave another trace"
echo "bot wins the beach scenario passed"
