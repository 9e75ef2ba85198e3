#!/usr/bin/env bash
# Sets up the machine, builds Marrowfield and runs every test.
#   scripts/test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
"$root/scripts/install-deps.sh"
werror=()
# CI treats warnings as errors and skips debug information it never reads.
if [ "${CI:-}" = "true" ]; then werror=(-DMF_WERROR=ON -DCMAKE_BUILD_TYPE=Release); fi
# Unity mode (batches of files compiled as one) halves the build; a name
# that two files of a batch both define fails it, so such helpers get names
# of their own. -DCMAKE_UNITY_BUILD=OFF after the folder turns it off.
"$root/scripts/build.sh" "$dir" -DCMAKE_UNITY_BUILD=ON "${werror[@]}" "$@"
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
