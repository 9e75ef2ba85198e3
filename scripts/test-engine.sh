#!/usr/bin/env bash
# Builds and tests the engine on its own: copies the tree without the game,
# its programs and its content (game/, apps/, content/) into a scratch
# folder and runs the tests there, so that nothing in the engine, its tests
# or its demo scenes can lean on the game without this failing.
#   scripts/test-engine.sh [scratch folder] [extra cmake arguments...]
# The scratch folder (default build-engine/) is emptied first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
scratch="${1:-$root/build-engine}"
shift || true
# It is emptied, so it must not be the tree itself or hold it.
resolved="$(realpath -m "$scratch")"
if [[ "$root/" == "${resolved%/}/"* ]]; then
  echo "test-engine.sh: $scratch holds the tree" >&2
  exit 2
fi
rm -rf "$scratch"
mkdir -p "$scratch/src"
# The files the repository holds, as they are in the working tree.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$root" ls-files -z --cached | (cd "$root" && tar --null --ignore-failed-read -T - -cf - 2>/dev/null) |
    tar -xf - -C "$scratch/src"
else
  tar -C "$root" --exclude='./build*' --exclude='./fuzz-corpus-out' -cf - . | tar -xf - -C "$scratch/src"
fi
rm -rf "$scratch/src/game" "$scratch/src/apps" "$scratch/src/content"
"$scratch/src/scripts/test.sh" "$scratch/build" "$@"
