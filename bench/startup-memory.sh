#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Memory of korvane-light once settled after its first refresh cycle (password typed, both
# reports read, the main window shown, the tray icon embedded) against the floor, Qt's own
# password prompt with a tray icon (bench/floor_prompt.cpp) settled with its prompt shown and its
# icon embedded: the least a tray program that asks for a password holds. Both run in the same
# session as bench/startup.sh (Xvfb at 96 dpi, a tray host, a session bus of its own), with a
# stand-in Korvane and the reports of three drives.
# Read from /proc: VmRSS (resident), split into its anonymous part (the heap, thread stacks and
# large allocations), its file part (the program's and the libraries' pages, the fonts) and its
# shared-memory part (the windows' pixels, shared with the X server); and Pss (resident with each
# shared page split between the processes that map it, from smaps_rollup). Memory repeats within
# a few pages from run to run, so three rounds (BENCH_ROUNDS) are enough; their medians and
# ratios are printed.
# Goal: resident memory at most 1.05 times the floor's.
#
# usage: bench/startup-memory.sh [build dir, default build/] [korvane-light to measure instead of
#        the build's, e.g. an older build for comparison]
# KEEP_SMAPS=<folder> also keeps each program's /proc/PID/smaps of the last round there, to see
# by mapping where the memory goes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
program=$(realpath "${2:-$build/korvane-light}")
rounds=${BENCH_ROUNDS:-3}
settle=3 # seconds between the last window or icon appearing and the reading

tools=(Xvfb trayer xdotool xwininfo dbus-daemon)
built=("$build/bench/wait-for-map" "$build/bench/floor-prompt" "$program")
source "$root/bench/startup-session.sh"
for report in xml html; do # the reports the stand-in Korvane copies into place
    cp "$root/tests/main/fixtures/three-drives/report.$report" "$work/app/fixture-report.$report"
done

# memory_kib PID: "<VmRSS> <RssAnon> <RssFile> <RssShmem> <Pss>" in KiB.
memory_kib() {
    local pss
    pss=$(awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup")
    awk -v pss="$pss" '/^(VmRSS|RssAnon|RssFile|RssShmem):/ { v[$1] = $2 }
        END { print v["VmRSS:"], v["RssAnon:"], v["RssFile:"], v["RssShmem:"], pss }' "/proc/$1/status"
}
# embedded CLASS: waits until the tray host holds a window of that class (the tray icon).
embedded() {
    local _
    for _ in $(seq 100); do
        xwininfo -tree -id "$panel" | grep -q "\"$1\"" && return 0
        sleep 0.1
    done
    echo "the tray icon of $1 was not embedded" >&2
    return 1
}
stop() {
    kill "$1" 2>/dev/null || true
    while kill -0 "$1" 2>/dev/null; do sleep 0.05; done
}

# one_run ours|floor: appends the figures of memory_kib to $work/<which>.
one_run() {
    local pid _
    if [ "$1" = ours ]; then
        read -r pid _ < <(cd "$work/app" && "$build/bench/wait-for-map" "Korvane light" ./korvane-light)
        xdotool type "bench"
        xdotool key Return
        timeout 30 xdotool search --sync --onlyvisible --name '^Disk Information - Disk' >/dev/null
        embedded korvane-light
    else
        read -r pid _ < <("$build/bench/wait-for-map" "Korvane light" "$build/bench/floor-prompt")
        embedded floor-prompt
    fi
    sleep "$settle"
    memory_kib "$pid" >>"$work/$1"
    [ -n "${KEEP_SMAPS:-}" ] && mkdir -p "$KEEP_SMAPS" && cp "/proc/$pid/smaps" "$KEEP_SMAPS/$1.smaps"
    stop "$pid"
}

for round in $(seq "$rounds"); do
    for which in $(round_order "$round" ours floor); do
        one_run "$which"
    done
    echo "round $round: korvane-light $(tail -n1 "$work/ours"), floor $(tail -n1 "$work/floor")" \
        "(KiB: VmRSS, anonymous, file, shared memory, Pss)"
done

row() { # row <label> <column>
    local o f
    o=$(cut -d' ' -f"$2" "$work/ours" | median)
    f=$(cut -d' ' -f"$2" "$work/floor" | median)
    awk -v l="$1" -v o="$o" -v f="$f" 'BEGIN { printf "%-18s %9.1f MiB %9.1f MiB  %6.3fx\n", l, o / 1024, f / 1024, o / f }'
}
echo "medians of $rounds rounds  korvane-light  Qt's prompt  ratio"
row "resident (VmRSS)" 1
row "  anonymous" 2
row "  file" 3
row "  shared memory" 4
row "proportional (Pss)" 5
ours_rss=$(cut -d' ' -f1 "$work/ours" | median)
floor_rss=$(cut -d' ' -f1 "$work/floor" | median)
awk -v o="$ours_rss" -v f="$floor_rss" 'BEGIN {
    printf "goal: resident memory <= 1.05x the floor'"'"'s: %s\n", (o / f <= 1.05) ? "met" : "missed" }'
