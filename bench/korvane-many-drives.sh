#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Korvane on a machine of many drives: 64 and 256 (or the counts given), each a recorded drive of
# our fixtures (bench/korvane-eight-drives.sh, by turns) at the size real "smartctl -x" gives and
# with a serial of its own, behind a stand-in smartctl that answers each drive after 0.2 s (the
# scan at once). Run by hand, as root, after scripts/build.sh --benchmarks:
#   bench/korvane-many-drives.sh [drive count...]     (default 64 256)
# For each count it prints:
#   all at once         the same calls replayed directly, every drive's at once (the floor)
#   XML run             Korvane -xml -r as the system's timer runs it: on the state an earlier
#                       run left (each drive's last reading and DAYS days of history), older
#                       than the 30 s in which readings are used again, so every drive is read
#   ratio               XML run / all at once (goal: within 2x at 64 drives, 3x at 256)
#   instructions        Korvane's own in that run (valgrind's callgrind, which follows Korvane
#                       and its threads, not the smartctl calls)
#   peak resident       of that run and of the same run as --report-dir (both reports), from
#                       /usr/bin/time, with the size on disk of the history (DAYS, default 90,
#                       days of five-minute readings for every drive, from bench/seed_history)
#                       (goal: below 40 MB at 256 drives); one run's peak swings by about
#                       1 MB, so each is the median of RUNS runs, their lowest and highest
#                       beside it
# Wall times are medians of RUNS runs (default 5). BEFORE=path measures that build of Korvane
# the same way in the same run, and compares what the two write for the same answers with the
# clock held still (faketime): the reports of a -xml run, the -html run after it and the
# --report-dir run after that, and every file of the state directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
korvane=${KORVANE:-$root/build/Korvane}
seed=${SEED_HISTORY:-$root/build/bench/seed_history}
runs=${RUNS:-5}
days=${DAYS:-90}
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(64 256)
for tool in jq valgrind faketime /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh --tests)" >&2; exit 2; }
done
[ -x "$seed" ] || { echo "build seed_history first (scripts/build.sh --benchmarks)" >&2; exit 2; }
# shellcheck source=korvane-bench-common.sh
source "$root/bench/korvane-bench-common.sh"
# shellcheck source=korvane-eight-drives.sh
source "$root/bench/korvane-eight-drives.sh"
standin_smartctl 0.2
fixtures=("${drives[@]}")

# many_drives COUNT: the scan lists COUNT drives, /dev/k1 … /dev/kCOUNT, answered by turns.
many=()
many_drives() {
    local i fixture name
    many=()
    for ((i = 1; i <= $1; i++)); do
        fixture=${fixtures[$(((i - 1) % ${#fixtures[@]}))]}
        many+=("k$i:${fixture#*:}")
    done
    answer_drives "${many[@]}"
    for ((i = 1; i <= $1; i++)); do
        name=$case_dir/k$i.json
        jq -c --arg serial "BENCH$i" ". + $real_size_padding | .serial_number = \$serial" \
            "$name" >"$name.new" && mv "$name.new" "$name"
    done
}

all_at_once() {
    local drive
    "$standin" --scan-open --json
    for drive in "${many[@]}"; do
        "$standin" -x --json=c -d "${drive#*:}" -n standby,3 "/dev/${drive%%:*}" &
    done
    wait
}
# Each build in a folder of its own, where -r writes its reports beside it.
place() { mkdir -p "$work/$1" && cp "$2" "$work/$1/Korvane"; }
run_in() { # BUILD STATE [command prefix...]: one -xml run of that build on that state
    local build=$1 state=$2
    shift 2
    "$@" "$work/$build/Korvane" -xml -r --smartctl "$standin" --state-dir "$state" \
        --sysfs "$work/sys" --mountinfo "$work/mountinfo" >/dev/null 2>&1 || true
}
# The state an earlier run left, without its note of when it ran.
earlier_state() {
    rm -rf "$work/state" && mkdir -m 0700 "$work/state"
    cp "$work/earlier"/* "$work/state/"
}

xml_run() { earlier_state && run_in "$1" "$work/state"; }
instructions() {
    earlier_state
    run_in "$1" "$work/state" valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out"
    awk '/^(summary|totals):/ { print $2; exit }' "$work/callgrind.out"
}
peak_resident_kib() { # BUILD [-xml|--report-dir]
    earlier_state
    if [ "${2:--xml}" = -xml ]; then
        run_in "$1" "$work/state" /usr/bin/time -f %M -o "$work/peak"
    else
        rm -rf "$work/system" && mkdir -m 0755 "$work/system"
        /usr/bin/time -f %M -o "$work/peak" "$work/$1/Korvane" --report-dir "$work/system" \
            --smartctl "$standin" --state-dir "$work/state" --sysfs "$work/sys" \
            --mountinfo "$work/mountinfo" >/dev/null 2>&1 || true
    fi
    cat "$work/peak"
}
median_spread() { # KIB...: the median, lowest and highest
    printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)], a[1], a[NR] }'
}
# What a Korvane writes for these answers at a clock held still, into folder $2.
written() {
    local still=(env FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f '2027-01-01 12:00:00')
    earlier_state
    run_in "$1" "$work/state" "${still[@]}"
    "${still[@]}" "$work/$1/Korvane" -html -r --smartctl "$standin" --state-dir "$work/state" \
        --sysfs "$work/sys" --mountinfo "$work/mountinfo" >/dev/null 2>&1 || true
    rm -rf "$work/system" && mkdir -m 0755 "$work/system"
    "${still[@]}" "$work/$1/Korvane" --report-dir "$work/system" --smartctl "$standin" \
        --state-dir "$work/state" --sysfs "$work/sys" --mountinfo "$work/mountinfo" \
        >/dev/null 2>&1 || true
    rm -rf "$2" && mkdir -p "$2/state" "$2/system"
    cp "$work/$1"/report.* "$2/" 2>/dev/null || true
    cp "$work/system"/* "$2/system/" 2>/dev/null || true
    cp "$work/state"/* "$2/state/" 2>/dev/null || true
}

builds=(after)
place after "$korvane"
[ -n "${BEFORE:-}" ] && builds=(before after) && place before "$BEFORE"
echo "$(nproc) cores; stand-in smartctl: 0.2 s a drive; medians of $runs runs"
for count in "${counts[@]}"; do
    many_drives "$count"
    # One run's readings, each drive's history given $days days before its reading.
    rm -rf "$work/state" && mkdir -m 0700 "$work/state"
    run_in after "$work/state"
    "$seed" "$work/state" "$days"
    rm -f "$work/state/last-run.json"
    rm -rf "$work/earlier" && cp -a "$work/state" "$work/earlier"
    history_mb=$(cat "$work/earlier"/history-* | wc -c | awk '{ printf "%.1f", $1 / 1e6 }')
    for ((i = 0; i < runs; i++)); do
        measure "$count all at once" all_at_once
        for build in "${builds[@]}"; do
            measure "$count $build XML run" xml_run "$build"
        done
    done
    floor=$(median_ms <<<"${samples[$count all at once]}")
    printf '%d drives: all at once %8.1f ms\n' "$count" "$floor"
    for build in "${builds[@]}"; do
        run=$(median_ms <<<"${samples[$count $build XML run]}")
        count_instructions=$(instructions "$build")
        peaks=() system_peaks=()
        for ((i = 0; i < runs; i++)); do
            peaks+=("$(peak_resident_kib "$build")")
            system_peaks+=("$(peak_resident_kib "$build" --report-dir)")
        done
        peak=$(median_spread "${peaks[@]}")
        system_peak=$(median_spread "${system_peaks[@]}")
        awk -v b="$build" -v r="$run" -v f="$floor" -v i="$count_instructions" -v p="$peak" \
            -v n="$count" -v h="$history_mb" -v d="$days" -v sp="$system_peak" 'BEGIN {
            split(p, xml, " ")
            split(sp, dir, " ")
            goal = n <= 64 ? 2 : 3
            printf "  %-6s XML run %8.1f ms  ratio %5.2fx (goal %dx: %s)  instructions %7.1f M\n",
                b, r, r / f, goal, r / f <= goal ? "met" : "missed", i / 1e6
            goal_memory = ""
            if (n >= 256)
                goal_memory = (xml[1] < 40 * 1024 && dir[1] < 40 * 1024) ? " (goal below 40 MB: met)" : " (goal below 40 MB: missed)"
            printf "  %-6s peak resident with %d days of history (%s MB on disk): -xml %.1f MB (%.1f-%.1f), --report-dir %.1f MB (%.1f-%.1f)%s\n",
                b, d, h, xml[1] / 1024, xml[2] / 1024, xml[3] / 1024,
                dir[1] / 1024, dir[2] / 1024, dir[3] / 1024, goal_memory
        }'
    done
    if [ -n "${BEFORE:-}" ]; then
        written before "$work/written-before"
        written after "$work/written-after"
        if diff -r -q "$work/written-before" "$work/written-after" >"$work/differs"; then
            echo "  reports and state files: byte-identical before and after"
        else
            echo "  files that differ before and after:"
            sed 's/^/    /' "$work/differs"
        fi
    fi
done
