#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while.
#   scripts/fuzz.sh [seconds per target, default 60]
# Every target starts from its seed corpus (fuzz/corpus/<name>, left as it is)
# plus what earlier runs found (fuzz-corpus-out/<target>/). A crash, a leak,
# undefined behaviour or an input that takes over 10 s stops the run with a
# non-zero exit; the input is kept as fuzz-corpus-out/<target>-crash-... etc.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh [seconds per target]" >&2
  exit 2
fi

"$root/scripts/install-deps.sh"

dir="$root/build-fuzz"
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$dir/Makefile" ]; then generator=(-G Ninja); fi
# clang 14 cannot emit the -fsanitize=function check next to the fuzzer's
# coverage counters for some files ("Cannot represent a difference across
# sections"); that one check is left out, the rest of UBSan stays.
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O1 and line tables only: the fuzzer still runs the readers fast and its
# reports keep their files and lines, and it builds quicker than at
# -O2 with full debug information. Unity mode as in scripts/test.sh.
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" "${generator[@]}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DCMAKE_UNITY_BUILD=ON \
  -DMF_BUILD_FUZZ=ON -DMF_BUILD_TESTS=OFF -DMF_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$instrument" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$dir" --target fuzz_targets -j "$(nproc 2>/dev/null || echo 2)"

out="$root/fuzz-corpus-out"
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
while read -r name binary corpus; do
  [ -n "$name" ] || continue
  echo "== fuzz $name for ${seconds}s"
  mkdir -p "$out/$name"
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$out/$name-" "$out/$name" "$corpus"; then
    echo "fuzz target $name failed; see $out/$name-*" >&2
    status=1
  fi
done <"$dir/fuzz/targets.txt"
exit "$status"
