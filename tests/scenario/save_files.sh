#!/usr/bin/env bash
# The save's files seen from the outside: a pipe where the save should be is
# refused rather than waited on; an unreadable save is always kept, however
# many kept names are taken, and is never written over when it cannot be
# moved; the temporary files of saves killed mid-write are removed at the next
# start, except one that another instance is still writing.
set -euo pipefail
sim="$1"
work="$(mktemp -d)"
pinned=""
cleanup() {
  [ -n "$pinned" ] && chattr -i "$pinned" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# A generous bound: these commands take well under a second, and one that
# waits on the pipe would wait for ever.
bounded() { timeout 60 "$@"; }

# A pipe in place of the save.
mkdir "$work/pipe"
mkfifo "$work/pipe/data.dat"
set +e
bounded "$sim" save --data-dir "$work/pipe" >/dev/null 2>"$work/pipe-save.err"
rc=$?
set -e
[ "$rc" -ne 124 ] || fail "save waited on a pipe"
[ "$rc" -eq 1 ] || fail "save of a pipe exited with $rc, not 1"
grep -q 'cannot be read: not a regular file' "$work/pipe-save.err" || fail "save did not say why"
bounded "$sim" run --data-dir "$work/pipe" --seconds 1 >/dev/null 2>"$work/pipe.err" ||
  fail "run with a pipe for a save did not finish"
grep -q 'System.Exception :the save file cannot be read: not a regular file' "$work/pipe.err" ||
  fail "no warning about the pipe"
[ -f "$work/pipe/data.dat" ] && [ ! -p "$work/pipe/data.dat" ] || fail "no regular save after the pipe"
ls "$work/pipe" | grep -q '^data.dat.unreadable-' || fail "the pipe was not kept aside"

# Every kept name of the coming seconds taken: the unreadable save is still kept.
mkdir "$work/taken"
now=$(date +%s)
for s in 0 1 2 3 4 5 6 7 8 9; do
  stamp=$(date -d "@$((now + s))" +%Y%m%d-%H%M%S)
  : >"$work/taken/data.dat.unreadable-$stamp"
  for n in $(seq 2 100); do : >"$work/taken/data.dat.unreadable-$stamp-$n"; done
done
printf '{"level":17,"cash":' >"$work/taken/data.dat"
before=$(ls "$work/taken" | grep -c '^data.dat.unreadable-')
bounded "$sim" run --data-dir "$work/taken" --seconds 1 >/dev/null 2>&1
after=$(ls "$work/taken" | grep -c '^data.dat.unreadable-')
[ "$after" -eq $((before + 1)) ] || fail "the unreadable save was not kept aside ($before, then $after)"
[ "$(grep -lF '{"level":17,"cash":' "$work/taken"/data.dat.unreadable-* | wc -l)" -eq 1 ] ||
  fail "the kept file lost the old bytes"

# An unreadable save that cannot be moved: the session plays on and never
# writes over it. Root passes permission checks, so it is pinned with the
# immutable flag there; others get a read-only folder.
mkdir "$work/pinned"
printf '{"level":23,"cash":' >"$work/pinned/data.dat"
cp "$work/pinned/data.dat" "$work/pinned.orig"
if chattr +i "$work/pinned/data.dat" 2>/dev/null; then
  pinned="$work/pinned/data.dat"
else
  chmod 0555 "$work/pinned"
fi
if mv "$work/pinned/data.dat" "$work/pinned/probe" 2>/dev/null; then
  mv "$work/pinned/probe" "$work/pinned/data.dat"
  echo "note: nothing here can stop a rename; the pinned-save part is skipped"
else
  bounded "$sim" run --data-dir "$work/pinned" --seconds 2 >"$work/pinned.out" 2>"$work/pinned.err" ||
    fail "run with a pinned unreadable save failed"
  [ "$(grep -c '\[error\]' "$work/pinned.err")" -eq 1 ] || {
    cat "$work/pinned.err"
    fail "not exactly one error line"
  }
  grep -q 'The unreadable save cannot be moved aside (' "$work/pinned.err" || fail "no reason given"
  cmp -s "$work/pinned/data.dat" "$work/pinned.orig" || fail "the unreadable save was written over"
  grep -q 'not written over the unreadable' "$work/pinned.out" || fail "the summary claims a save"
fi

# Leftovers of killed saves go at the next start; a file another instance is
# writing right now (it holds the file's lock) stays.
mkdir "$work/litter"
bounded "$sim" run --data-dir "$work/litter" --seconds 1 >/dev/null 2>&1
head -c 1000000 /dev/zero >"$work/litter/.data.dat.tmp-K1lled"
head -c 1000000 /dev/zero >"$work/litter/.data.dat.tmp-a9B8c7"
: >"$work/litter/.data.dat.tmp-Live42"
: >"$work/litter/.prefs.db.tmp-K1lled"
exec 9<"$work/litter/.data.dat.tmp-Live42"
flock -n 9 || fail "cannot lock the live writer's file"
bounded "$sim" run --data-dir "$work/litter" --seconds 1 >/dev/null 2>&1
exec 9<&-
[ ! -e "$work/litter/.data.dat.tmp-K1lled" ] && [ ! -e "$work/litter/.data.dat.tmp-a9B8c7" ] ||
  fail "stale temporary files were left"
[ -e "$work/litter/.data.dat.tmp-Live42" ] || fail "a file being written was removed"
[ -e "$work/litter/.prefs.db.tmp-K1lled" ] || fail "another file's temporary was removed"
"$sim" save --data-dir "$work/litter" | grep -q '"level": 0' || fail "the save did not survive"
echo "save files scenario passed"
