#!/usr/bin/env bash
# The headless start-up seen from the outside: a fresh folder gets a default
# save and asks for the training mission; a save at level 4 asks for the main
# menu; the same inputs give the same trace, byte for byte.
set -euo pipefail
sim="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

"$sim" run --data-dir "$work/fresh" --seconds 10 --seed 7 --trace "$work/a.jsonl" >/dev/null
[ -s "$work/fresh/data.dat" ] || fail "no data.dat written"
grep -q '"kind":"scene","event":"load","name":"GamePlay","caption":"Mission_loading"' "$work/a.jsonl" ||
  fail "no GamePlay load in the trace"
grep -q '"kind":"log","level":"info","text":"ResetGameData"' "$work/a.jsonl" || fail "no ResetGameData line"
# The loading screen fills for eight seconds, then announces the first scene:
# OnFirstTime right before OnSceneLoaded, and the mission starts its music.
first=$(grep -n '"type":"OnFirstTime"' "$work/a.jsonl" | cut -d: -f1)
loaded=$(grep -n '"type":"OnSceneLoaded"' "$work/a.jsonl" | cut -d: -f1)
[ -n "$first" ] && [ -n "$loaded" ] && [ "$first" -lt "$loaded" ] || fail "OnFirstTime must come just before OnSceneLoaded"
at=$(grep '"type":"OnSceneLoaded"' "$work/a.jsonl" | sed 's/.*"rt":\([0-9.]*\).*/\1/')
awk -v t="$at" 'BEGIN { exit !(t > 7.9 && t < 8.5) }' || fail "OnSceneLoaded came at $at s, not about 8 s after the start"
grep -q '"kind":"sound","name":"BGM_' "$work/a.jsonl" || fail "the mission's map did not start its music"
head -c 12 "$work/fresh/data.dat" | grep -q '^{"level":0,' || fail "the save does not start with the level"

# Same seed, same (fresh) data: the same trace.
"$sim" run --data-dir "$work/fresh2" --seconds 10 --seed 7 --trace "$work/b.jsonl" >/dev/null
cmp -s "$work/a.jsonl" "$work/b.jsonl" || fail "two identical runs gave different traces"

# A save at level 4 starts in the main menu.
mkdir -p "$work/level4"
sed 's/^{"level":0,/{"level":4,/' "$work/fresh/data.dat" >"$work/level4/data.dat"
"$sim" run --data-dir "$work/level4" --seconds 1 --trace "$work/c.jsonl" >/dev/null
grep -q '"name":"MainMenu","caption":"Main_menu_loading"' "$work/c.jsonl" || fail "level 4 did not ask for MainMenu"
"$sim" save --data-dir "$work/level4" >"$work/level4.save"
grep -q '"level": 4' "$work/level4.save" || fail "save does not print the level"

# Staging a preference and reading it back.
"$sim" prefs --data-dir "$work/level4" set Claim_Daily_Reward 1
[ "$("$sim" prefs --data-dir "$work/level4" get Claim_Daily_Reward)" = "1" ] || fail "prefs get"
# The shipped content loads without a problem.
"$sim" validate >"$work/validate.txt" || { cat "$work/validate.txt"; fail "content validation found problems"; }
echo "startup scenario passed"
