#!/usr/bin/env bash
# What a run says it did is what it did: a trace that could not be opened or
# written, and saves that all failed, end the run with an error and say why;
# a run too short to load the save claims no save.
set -euo pipefail
sim="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

# A trace into a folder that does not exist: refused before the run.
run_checked "$sim" run --data-dir "$work/a" --seconds 1 --trace "$work/no/such/trace.jsonl"
[ "$status" -eq 1 ] || { cat "$work/out"; fail "an unopenable trace: exit $status"; }
grep -q "the trace .*trace.jsonl cannot be written: No such file or directory" "$work/out" ||
  { cat "$work/out"; fail "the unopenable trace is not named"; }

# A trace onto a full disk: the run goes on, then says the trace is incomplete.
run_checked "$sim" run --data-dir "$work/b" --seconds 1 --trace /dev/full
[ "$status" -eq 1 ] || { cat "$work/out"; fail "a trace on a full disk: exit $status"; }
grep -q "the trace is INCOMPLETE" "$work/out" || { cat "$work/out"; fail "no word of the incomplete trace"; }
! grep -q "trace written" "$work/out" || { cat "$work/out"; fail "a lost trace claimed as written"; }

# No room for any file: every save fails, and the run says so.
# Only the run is limited: its output reaches the file through a pipe.
set +o pipefail
(
  trap '' XFSZ
  ulimit -f 0
  exec timeout 60 "$sim" run --data-dir "$work/c" --seconds 2
) 2>&1 | cat >"$work/out"
status=${PIPESTATUS[0]}
set -o pipefail
[ "$status" -eq 1 ] || { cat "$work/out"; fail "saves that all failed: exit $status"; }
grep -q "save: level 0, cash 0, NOT written to .*: File too large" "$work/out" ||
  { cat "$work/out"; fail "failed saves claimed as written"; }
[ ! -e "$work/c/data.dat" ] || fail "a save appeared after all"

# Zero seconds: the game never got as far as its save.
run_checked "$sim" run --data-dir "$work/d" --seconds 0
[ "$status" -eq 0 ] || { cat "$work/out"; fail "a run of no time: exit $status"; }
grep -qxF "  save: none written (the game did not get as far as loading it)" "$work/out" ||
  { cat "$work/out"; fail "a run of no time claims a save"; }
echo "honest reports scenario passed"
