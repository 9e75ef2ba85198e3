#!/usr/bin/env bash
# Mission 1 won from a staged save by an input script (the bot's touches of
# an earlier run, recorded), its results collected through their buttons:
# the win is paid once, in the save written when the results open, the game
# goes back to the main menu, and quitting in the middle of the results
# neither loses the payment nor pays it again at the next start.
set -euo pipefail
sim="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"

# The bot wins and collects; every touch it makes is written as a script.
"$sim" play --level 1 --seed 1 --autoplay --results --record "$work/touches.txt" \
  --data-dir "$work/bot" --trace "$work/bot.jsonl" >"$work/bot.out" 2>/dev/null
tail -n 1 "$work/bot.out" | grep -q '^{"level":1,"difficulty":0,"result":"win",.*"menu":true}$' ||
  fail "the bot did not win mission 1 and get back to the menu: $(tail -n 1 "$work/bot.out")"
grep -q '^press 0 ' "$work/touches.txt" || fail "the recording holds no touches"

# The script alone, nobody else at the controls, plays the same run.
"$sim" play --level 1 --seed 1 --results --script "$work/touches.txt" \
  --data-dir "$work/script" --trace "$work/script.jsonl" >"$work/script.out" 2>/dev/null
[ "$(tail -n 1 "$work/script.out")" = "$(tail -n 1 "$work/bot.out")" ] ||
  fail "the script's run differs: $(tail -n 1 "$work/script.out")"
! grep -q '"kind":"bot"' "$work/script.jsonl" || fail "a bot played alongside the script"
cmp -s <(grep -v '"kind":"\(bot\|input\)"' "$work/bot.jsonl") \
  <(grep -v '"kind":"\(bot\|input\)"' "$work/script.jsonl") ||
  fail "the script's trace differs from the bot's beyond their own lines"

# One reward line, the save written in the same frame, then the menu.
[ "$(grep -c '"kind":"reward"' "$work/script.jsonl")" -eq 1 ] || fail "not exactly one reward line"
reward=$(grep '"kind":"reward"' "$work/script.jsonl")
echo "$reward" | grep -q '"source":"mission","cash":[1-9][0-9]*,"metal":0,"level_after":2,' ||
  fail "the reward line is not mission 1's: $reward"
frame=$(echo "$reward" | sed 's/^{"frame":\([0-9]*\),.*/\1/')
grep -q "^{\"frame\":$frame,.*\"kind\":\"save\"" "$work/script.jsonl" ||
  fail "no save in the reward's frame $frame"
tail -n 3 "$work/script.jsonl" | grep -q '"kind":"scene","event":"loaded","name":"MainMenu"' ||
  grep -q '"kind":"scene","event":"loaded","name":"MainMenu"' <(sed -n "/\"frame\":$frame,/,\$p" "$work/script.jsonl") ||
  fail "the results did not lead back to the main menu"
"$sim" save --data-dir "$work/script" >"$work/script.save"
grep -q '^  "level": 2,' "$work/script.save" || fail "the save is not at mission 2"
cash=$(sed -n 's/^  "cash": \([0-9]*\),$/\1/p' "$work/script.save")
[ "$cash" -gt 0 ] || fail "the save holds no cash"

# Quitting a few seconds after the results opened, mid-chain: the save
# already holds the whole payment; the next start pays nothing more.
t=$(echo "$reward" | sed 's/.*"rt":\([0-9.]*\),.*/\1/')
stop=$(awk -v t="$t" 'BEGIN { printf "%.2f", t + 2 }')
"$sim" play --level 1 --seed 1 --results --script "$work/touches.txt" --seconds "$stop" \
  --data-dir "$work/quit" --trace "$work/quit.jsonl" >"$work/quit.out" 2>/dev/null
tail -n 1 "$work/quit.out" | grep -q '"result":"win",.*"menu":false' ||
  fail "the run did not stop in the results: $(tail -n 1 "$work/quit.out")"
"$sim" save --data-dir "$work/quit" >"$work/quit.save"
grep -q '^  "level": 2,' "$work/quit.save" || fail "quitting mid-chain lost the level"
grep -q "^  \"cash\": $cash,$" "$work/quit.save" || fail "quitting mid-chain changed the payment"
"$sim" run --data-dir "$work/quit" --seconds 10 --trace "$work/again.jsonl" >/dev/null 2>&1
! grep -q '"kind":"reward"' "$work/again.jsonl" || fail "the next start paid the mission again"
"$sim" save --data-dir "$work/quit" >"$work/again.save"
grep -q "^  \"cash\": $cash,$" "$work/again.save" || fail "the next start changed the cash"
echo "results scenario passed"
