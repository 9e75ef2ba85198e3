#!/usr/bin/env bash
# One mission played headless: the player arms, walks to his first cover and
# fires the held button through a magazine; the run reports one JSON line;
# the same seed and script give the same trace; a mission that does not
# exist is refused.
set -euo pipefail
sim="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/shoot.txt" <<'SCRIPT'
at 31
flag Shoot on
at 36
flag Shoot off
SCRIPT

"$sim" play --level 0 --seconds 40 --seed 3 --script "$work/shoot.txt" --data-dir "$work/a" \
  --trace "$work/a.jsonl" >"$work/a.out"
last=$(tail -n 1 "$work/a.out")
echo "$last" | grep -q '^{"level":0,"difficulty":0,"result":"timeout","seconds":' ||
  fail "the last line is not the outcome: $last"
shots=$(echo "$last" | sed 's/.*"shots":\([0-9]*\).*/\1/')
[ "$shots" -gt 10 ] || fail "holding fire for 5 s fired only $shots shots"
health=$(echo "$last" | sed 's/.*"health":\(-\?[0-9]*\).*/\1/')
[ "$health" -gt 0 ] || fail "the player's health is $health"
# He walks to the cover, leans out, runs dry, reloads and comes back.
for state in Ready Move Cover Shoot Reload; do
  grep -q "\"kind\":\"player\",\"state\":\"$state\"" "$work/a.jsonl" || fail "no player state $state"
done
grep -q '"kind":"camera","mode":"Base"' "$work/a.jsonl" || fail "no camera mode in the trace"

"$sim" play --level 0 --seconds 40 --seed 3 --script "$work/shoot.txt" --data-dir "$work/b" \
  --trace "$work/b.jsonl" >/dev/null
cmp -s "$work/a.jsonl" "$work/b.jsonl" || fail "two identical plays gave different traces"

# A later mission goes through the main menu into its own level.
"$sim" play --level 2 --seconds 20 --trace "$work/c.jsonl" >"$work/c.out"
grep -q '"name":"GamePlay","caption":"Mission_loading"' "$work/c.jsonl" || fail "mission 2 never loaded"
tail -n 1 "$work/c.out" | grep -q '^{"level":2,' || fail "mission 2 did not report"

set +e
"$sim" play --level 9999 >"$work/d.out" 2>"$work/d.err"
code=$?
set -e
[ "$code" -eq 2 ] || fail "a missing mission exited $code, not 2"
grep -q "mission 9999 has no level" "$work/d.err" || fail "a missing mission was not named"
echo "play scenario passed"
