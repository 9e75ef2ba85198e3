#!/usr/bin/env bash
# Bad input from outside the headless program: input scripts, the command
# line, a modified copy of the content, and preferences that cannot be read
# or written. Each is refused with one line naming the line or option and the
# reason and a non-zero exit, or handled soundly, and never crashes or hangs.
set -euo pipefail
sim="$1"
content="$2"  # the content folder the program was built with
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
try() { run_checked "$sim" "$@"; }

# --- Input scripts -----------------------------------------------------------
script() { printf '%b' "$1" >"$work/script.txt"; }

# A subnormal number is a number: read once, it runs as 0.
script 'tap 1e-320 5\n'
try run --data-dir "$work/d" --seconds 0.5 --script "$work/script.txt" --trace "$work/t.jsonl"
[ "$status" -eq 0 ] || { cat "$work/out"; fail "a subnormal position stopped the run ($status)"; }
grep -q '"kind":"input","command":"tap","words":\["1e-320","5"\]' "$work/t.jsonl" ||
  fail "the tap did not run"

while IFS='|' read -r text line; do
  script "$text"
  try run --data-dir "$work/d" --seconds 0.5 --script "$work/script.txt"
  refused "script $work/script.txt: $line"
done <<'EOF'
press 1e30 5 5\n|line 1: "1e30" is out of range: a touch id is a whole number from 0 to 2147483647
wait 1\nat nan\ntap 1 1\n|line 2: at takes a number of seconds from 0 to 86400, not "nan"
key Space on\n|line 1: key takes a key name and down or up, not "on"
flag Shoot down\n|line 1: flag takes a flag name and on or off, not "down"
EOF

# Twelve fingers at once: more than a touch screen tracks.
: >"$work/script.txt"
for id in $(seq 1 12); do echo "press $id 10 10" >>"$work/script.txt"; done
try run --data-dir "$work/d" --seconds 0.5 --script "$work/script.txt"
refused "script $work/script.txt: line 12: more than 11 touches would be down at once"

# Not a file: a folder, a pipe (opening it would wait for a writer), a device.
mkfifo "$work/fifo"
for what in "$work|it is a folder" "$work/fifo|it is not a regular file" \
  "/dev/zero|it is not a regular file"; do
  path="${what%%|*}"
  try run --data-dir "$work/d" --seconds 0.5 --script "$path"
  [ "$status" -ne 124 ] || fail "--script $path hung"
  refused "script $path: cannot read $path: ${what#*|}"
done

# --- The command line --------------------------------------------------------
for value in inf nan 1e12 -1 86401; do
  try run --data-dir "$work/d" --seconds "$value"
  refused "marrowfield-sim: --seconds takes a number of seconds from 0 to 86400, not \"$value\""
done
try run --data-dir "$work/d" --seed=-1
refused 'marrowfield-sim: --seed takes a whole number from 0 to 18446744073709551615, not "-1"'
try run --data-dir "$work/d" --seconds 1 now
refused 'marrowfield-sim: run takes no more words, not "now"'
try prefs --data-dir "$work/d" --script "$work/script.txt" list
refused 'marrowfield-sim: --script does not go with prefs'
try run --data-dir "$work/d" --window 100x100
refused 'marrowfield-sim: --window does not go with run'

# --- A modified copy of the content ------------------------------------------
cp -r "$content" "$work/content"
sed -i 's/"BGM_Normandy"/"BGM_River"/' "$work/content/Map/Map_1.json"
try validate --content "$work/content"
[ "$status" -eq 0 ] || { cat "$work/out"; fail "the modified copy does not validate"; }
try run --data-dir "$work/c" --content "$work/content" --seconds 10 --trace "$work/c.jsonl"
[ "$status" -eq 0 ] || { cat "$work/out"; fail "the modified copy does not play"; }
grep -q '"kind":"sound","name":"BGM_River"' "$work/c.jsonl" || fail "the run did not read the copy"
echo '{ "broken": ' >"$work/content/Data/Level_Data.json"
try validate --content "$work/content"
[ "$status" -eq 1 ] || { cat "$work/out"; fail "a broken copy validated ($status)"; }
grep -q '^problem: .*Level_Data' "$work/out" || { cat "$work/out"; fail "the broken table is not named"; }
try validate --content "$work/content/Map/Map_1.json"
refused "marrowfield-sim: --content takes a folder, not \"$work/content/Map/Map_1.json\""

# --- Preferences -------------------------------------------------------------
p="$work/p"
# Texts and keys print on one line each, escaped; a text that looks like a
# control character is still a text.
"$sim" prefs --data-dir "$p" set-text Control $'\x01'
[ "$("$sim" prefs --data-dir "$p" get Control)" = '"\x01"' ] || fail "a text \\x01 did not read back"
"$sim" prefs --data-dir "$p" set-text $'two\nlines' $'say "hi"\\'
"$sim" prefs --data-dir "$p" set Music 1
expected=$(printf '%s\n' 'Control = "\x01"' 'Music = 1' 'two\nlines = "say \"hi\"\\"')
[ "$("$sim" prefs --data-dir "$p" list)" = "$expected" ] || fail "list: $("$sim" prefs --data-dir "$p" list)"
try prefs --data-dir "$p" set Music 2147483648
refused 'prefs: set takes a whole number from -2147483648 to 2147483647; use set-text for text'

# A database that cannot be opened: nothing is read as "not set", nothing
# written to memory and called done.
mkdir -p "$work/folder/prefs.db"
for words in "set Music 0" "get Music" "list"; do
  try prefs --data-dir "$work/folder" $words
  [ "$status" -eq 1 ] || { cat "$work/out"; fail "prefs $words on an unusable database: exit $status"; }
  grep -q "^prefs: the preferences in $work/folder/prefs.db could not be opened: " "$work/out" ||
    { cat "$work/out"; fail "prefs $words does not say the store could not be opened"; }
done

# A disk too full for the value: the file-size limit stops the write half-way.
try_full() { (trap '' XFSZ; ulimit -f 40; try "$@"; echo "$status" >"$work/status"); status=$(cat "$work/status"); }
try_full prefs --data-dir "$p" set-text Big "$(head -c 60000 /dev/zero | tr '\0' x)"
[ "$status" -eq 1 ] || { cat "$work/out"; fail "a value the disk could not hold: exit $status"; }
grep -q '^prefs: Big was not stored: ' "$work/out" || { cat "$work/out"; fail "the failed write is not named"; }
try prefs --data-dir "$p" get Big
grep -qxF 'prefs: Big is not set' "$work/out" || { cat "$work/out"; fail "Big was stored after all"; }

# The game plays on when its preferences cannot be kept: one error line.
try run --data-dir "$work/folder" --seconds 10 --trace "$work/f.jsonl"
[ "$status" -eq 0 ] || { cat "$work/out"; fail "the game stopped over its preferences ($status)"; }
[ "$(grep -c '\[error\]' "$work/out")" -eq 1 ] || { cat "$work/out"; fail "not exactly one error line"; }
grep -q '"kind":"scene","event":"load","name":"GamePlay"' "$work/f.jsonl" || fail "the game did not play on"
echo "bad input scenario passed"
