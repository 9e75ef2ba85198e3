#!/usr/bin/env bash
# The bot wins mission 1 at difficulty 0 headless, through the controls alone,
# and the trace tells the fight: every group released, every kill, the win.
set -euo pipefail
sim="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"

"$sim" play --level 1 --difficulty 0 --seed 1 --autoplay --trace "$work/t.jsonl" >"$work/out"
last=$(tail -n 1 "$work/out")
echo "$last" | grep -q '^{"level":1,"difficulty":0,"result":"win",' || fail "the bot did not win mission 1: $last"
# Mission 1: two waves of two groups each.
for group in '"wave":0,"group":0' '"wave":0,"group":1' '"wave":1,"group":0' '"wave":1,"group":1'; do
  grep -q "\"kind\":\"wave\",$group,\"enemies\":[1-9]" "$work/t.jsonl" || fail "no trace line for $group"
done
kills=$(grep -c '"kind":"bus","type":"OnKillEnermy"' "$work/t.jsonl" || true)
echo "$last" | grep -q "\"kills\":$kills," || fail "the trace's $kills kills differ from the outcome: $last"
[ "$(grep -c '"kind":"mission","result":"win"' "$work/t.jsonl")" = 1 ] || fail "the win is not traced once"
echo "bot wins scenario passed"
