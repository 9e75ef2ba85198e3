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
"$root/scripts/build.sh" "$dir" "${werror[@]}" "$@"
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
