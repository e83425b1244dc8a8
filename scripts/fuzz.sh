#!/usr/bin/env bash
# Runs each fuzzer for SECONDS (default 30) in the stress build (build-sanitize/), the way
# scripts/test.sh --sanitize runs them. What they learn stays in build-sanitize/fuzz/corpus/ for
# the next run; an input that breaks a target is kept in build-sanitize/fuzz/crashes/.
#
# usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-30}
"$root/scripts/install-deps.sh" --sanitize
"$root/scripts/build.sh" --sanitize
cd "$root/build-sanitize"
FUZZ_SECONDS=$seconds ctest --output-on-failure -L fuzz --timeout $((seconds + 120))
