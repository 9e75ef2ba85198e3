#!/usr/bin/env bash
# The bot plays through the controls: in the training mission it leans out,
# aims and fells the dummies; its decisions are in the
# trace; the same seed gives the same trace; the campaign plays the missions
# in order and skips the ones the content lacks; --autoplay is a switch.
set -euo pipefail
sim="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"

"$sim" play --level 0 --seconds 60 --seed 3 --autoplay --data-dir "$work/a" \
  --trace "$work/a.jsonl" >"$work/a.out"
last=$(tail -n 1 "$work/a.out")
# Dummies announce no kills: a felled one is a hit that leaves it no health.
felled=$(grep -c '"kind":"damage","target":"Dummy",.*"health":0}' "$work/a.jsonl" || true)
[ "$felled" -ge 2 ] || fail "the bot felled $felled of the training dummies: $last"
grep -q '"kind":"bot","action":"fire","x":[0-9-]*,"y":[0-9-]*}' "$work/a.jsonl" ||
  fail "no bot line firing at a screen point"
for state in Shoot Reload; do
  grep -q "\"kind\":\"player\",\"state\":\"$state\"" "$work/a.jsonl" || fail "the player never went to $state"
done
# It hits bodies, not the scenery around them.
grep -q '"kind":"damage","target":"Dummy","part":"Spine"' "$work/a.jsonl" ||
  fail "no shot reached a dummy's chest"

"$sim" play --level 0 --seconds 60 --seed 3 --autoplay --data-dir "$work/b" \
  --trace "$work/b.jsonl" >/dev/null
cmp -s "$work/a.jsonl" "$work/b.jsonl" || fail "two plays with the same seed gave different traces"
"$sim" play --level 1 --seconds 90 --seed 7 --autoplay --trace "$work/c.jsonl" >/dev/null
"$sim" play --level 1 --seconds 90 --seed 7 --autoplay --trace "$work/d.jsonl" >/dev/null
grep -q '"kind":"bot"' "$work/c.jsonl" || fail "mission 1 has no bot lines"
cmp -s "$work/c.jsonl" "$work/d.jsonl" || fail "two plays of mission 1 with the same seed differ"

# Without the switch nobody touches the controls.
"$sim" play --level 0 --seconds 40 --seed 3 --trace "$work/e.jsonl" >"$work/e.out"
! grep -q '"kind":"bot"' "$work/e.jsonl" || fail "a bot played without --autoplay"
tail -n 1 "$work/e.out" | grep -q '"shots":0,' || fail "shots were fired with nobody at the controls"

run_checked "$sim" play --level 0 --autoplay=yes
refused "marrowfield-sim: --autoplay takes no value"
run_checked "$sim" campaign --script "$work/t.txt"
refused "marrowfield-sim: --script does not go with campaign"

# The campaign: the training mission on a fresh save, then the menus' play
# button into mission 1, one line a mission with the balances after it; 60 s
# is too short for mission 1, so it ends there, not won.
set +e
"$sim" campaign --data-dir "$work/f" --seconds 60 >"$work/f.out" 2>/dev/null
code=$?
set -e
[ "$code" -eq 1 ] || fail "a campaign that did not win mission 1 exited $code, not 1"
head -n 1 "$work/f.out" | grep -q '^{"level":0,"difficulty":0,"result":"\(won\|lost\|timeout\)","seconds":' ||
  fail "the campaign did not begin with the training mission: $(head -n 1 "$work/f.out")"
grep -q '^{"level":1,"difficulty":0,"result":"timeout",.*"then":"GamePlay","level_after":1,"cash":' "$work/f.out" ||
  fail "the campaign did not take mission 1 from the menu: $(cat "$work/f.out")"
[ "$(wc -l <"$work/f.out")" -eq 2 ] || fail "the campaign went on after a mission it did not win"
# A save it cannot read is left alone: the campaign does not start over it.
mkdir -p "$work/g"
printf 'not a save{' >"$work/g/data.dat"
run_checked "$sim" campaign --data-dir "$work/g" --seconds 5
[ "$status" -eq 1 ] || fail "the campaign over an unreadable save exited $status, not 1"
grep -q "the campaign leaves it as it is and does not start" "$work/out" || fail "no line about the unreadable save"
[ "$(cat "$work/g/data.dat")" = 'not a save{' ] || fail "the unreadable save was written over"
echo "bot scenario passed"
