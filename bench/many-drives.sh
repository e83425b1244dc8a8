#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The window with many drives in the report, against eight: the longest event-loop stall of the
# start, a refresh and Next (goal: under 50 ms at 64 and 256 drives), the memory each drive adds
# after the start (goal: under 20 KB), and what one refresh and the All Drives page cost with 256
# drives as a ratio to 8, from one run of each benchmark. Needs root or passwordless sudo (the
# stall benchmark runs its stand-in Korvane through sudo) and scripts/build.sh --benchmarks.
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
export QT_QPA_PLATFORM=offscreen
declare -A resident
for drives in 8 64 256; do
    out=$("$build/bench/bench_refresh_stall" 1 "$drives" 2>/dev/null)
    resident[$drives]=$(sed -n 's/.*resident after the start: \([0-9]*\) KiB/\1/p' <<<"$out")
    echo "$drives drives: $(grep '^longest stall' <<<"$out")"
done
for drives in 64 256; do
    awk -v a="${resident[8]}" -v b="${resident[$drives]}" -v n="$drives" \
        'BEGIN { printf "memory after the start, %d drives against 8: %.1f KB a drive (goal: under 20)\n", n, (b - a) * 1.024 / (n - 8) }'
done
cycle=$("$build/bench/bench_cycle" refreshCycle allDrivesPage 2>/dev/null)
for benchmark in refreshCycle allDrivesPage; do
    grep -A1 "^RESULT : CycleBenchmark::$benchmark():\"\(8\|256\) drives\"" <<<"$cycle" |
        awk -v name="$benchmark" '/msecs per iteration/ { t[++n] = $1 }
            END { printf "%s: 256 drives %.2f ms, 8 drives %.2f ms, ratio %.1fx\n", name, t[2], t[1], t[2] / t[1] }'
done
