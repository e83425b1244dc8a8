#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs one libFuzzer target for FUZZ_SECONDS (default 30), starting from the corpus kept in the
# repository (tests/fuzz/corpus/TARGET: minimised, and the inputs that once broke a target) and
# the fixtures' seeds. What it finds stays in WORK/corpus/TARGET for the next run in this build;
# afterwards every input that adds coverage the kept corpus lacks is merged into it, so that the
# next run from any checkout starts where this one left off (commit what it adds). A crash leaves
# its input in WORK/crashes/ and fails the run.
#
# usage: run-fuzzer.sh TARGET SEED_TOOL WORK KEPT [MAX_LEN]
# KEPT: the folder of kept corpora, one folder per target. MAX_LEN: the longest input tried
# (65536 unless given).
set -euo pipefail
target=${1:?usage: run-fuzzer.sh TARGET SEED_TOOL WORK KEPT}
seed_tool=${2:?usage: run-fuzzer.sh TARGET SEED_TOOL WORK KEPT}
work=${3:?usage: run-fuzzer.sh TARGET SEED_TOOL WORK KEPT}
kept_root=${4:?usage: run-fuzzer.sh TARGET SEED_TOOL WORK KEPT}
name=$(basename "$target")
kept="$kept_root/$name"
seconds=${FUZZ_SECONDS:-30}
max_len=${5:-65536}

"$seed_tool" "$work/seeds"
mkdir -p "$work/corpus/$name" "$work/crashes" "$kept"
echo "fuzzing $name for $seconds s from $(find "$kept" -type f | wc -l) kept inputs;" \
    "crashes go to $work/crashes/"
# -timeout: one input taking 10 s is a hang. -max_len: inputs far larger than any real one add
# nothing but time, except where size itself is what breaks a target (a cost that grows faster
# than its input): those targets are given a larger one. New inputs go to the first folder, this
# build's own.
options=(-timeout=10 -rss_limit_mb=2048 -max_len="$max_len")
"$target" -max_total_time="$seconds" "${options[@]}" -print_final_stats=1 \
    -artifact_prefix="$work/crashes/$name-" "$work/corpus/$name" "$kept" "$work/seeds/$name"

# Only what adds coverage joins the kept corpus: it stays small, and a run that found nothing
# new leaves it as it was.
before=$(find "$kept" -type f | wc -l)
"$target" -merge=1 "${options[@]}" "$kept" "$work/corpus/$name" "$work/seeds/$name" \
    >"$work/merge-$name.log" 2>&1 || { cat "$work/merge-$name.log" >&2; exit 1; }
after=$(find "$kept" -type f | wc -l)
echo "kept corpus of $name: $before inputs before, $after after (in $kept)"
