#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs each fuzzer for SECONDS (default 30) in the stress build (build-sanitize/), the way
# scripts/test.sh --sanitize runs them. Each starts from its corpus kept in the repository,
# tests/fuzz/corpus/TARGET, and merges into it every input that adds coverage: commit what a run
# adds, and the next run from any checkout starts there. What a run learns also stays in
# build-sanitize/fuzz/corpus/; an input that breaks a target is kept in
# build-sanitize/fuzz/crashes/.
#
# usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-30}
"$root/scripts/install-deps.sh" --sanitize
"$root/scripts/build.sh" --sanitize
cd "$root/build-sanitize"
FUZZ_SECONDS=$seconds ctest --output-on-failure -L fuzz --timeout $((seconds + 120))
