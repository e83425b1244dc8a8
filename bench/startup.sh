#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up cost of korvane-light against a bare Qt window with a tray icon and one line of text,
# on a real X server (Xvfb, 96 dpi) with a tray host and a session bus of its own, as a desktop
# session has one (both programs talk to it while starting):
#   - time from exec to the first window mapped (our password prompt, the bare window), and the
#     CPU time the program used until then;
#   - resident memory (VmRSS) 3 s after the main window is mapped (ours after the password is
#     typed and the first cycle has run with a stand-in Korvane).
# Runs both programs in turn, 5 rounds (BENCH_ROUNDS), the order swapped every round, and prints
# medians and ratios; the start-up ratio also as the median of each round's own ratio, which a
# machine busy with other work sways least.
# Goals: start-up at most 1.2 times the bare window's, resident memory at most 30 MiB.
#
# usage: bench/startup.sh [build dir, default build/] [korvane-light to measure instead of the
#        build's, e.g. an older build for comparison]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
program=$(realpath "${2:-$build/korvane-light}")
rounds=${BENCH_ROUNDS:-5}
settle=3 # seconds between the main window's map and the memory reading

tools=(Xvfb trayer xdotool dbus-daemon)
built=("$build/bench/wait-for-map" "$build/bench/bare-window" "$program")
source "$root/bench/startup-session.sh"
for report in xml html; do # the one-drive reports it copies into place
    cp "$root/tests/main/fixtures/solid-state-drive/report.$report" "$work/app/fixture-report.$report"
done

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# CPU time of all threads so far, in ms: less swayed than wall time by other work on the machine.
cpu_ms() { cat /proc/"$1"/task/*/schedstat | awk '{ ns += $1 } END { printf "%.1f", ns / 1e6 }'; }
stop() {
    kill "$1" 2>/dev/null || true
    while kill -0 "$1" 2>/dev/null; do sleep 0.05; done
}

# one_run ours|bare: appends "<ms to first window> <RSS KiB> <CPU ms to first window>" to
# $work/<which>
one_run() {
    local pid ms cpu
    if [ "$1" = ours ]; then
        read -r pid ms < <(cd "$work/app" && "$build/bench/wait-for-map" "Korvane light" ./korvane-light)
        cpu=$(cpu_ms "$pid")
        xdotool type "bench"
        xdotool key Return
        timeout 30 xdotool search --sync --onlyvisible --name '^Disk Information - Disk' >/dev/null
    else
        read -r pid ms < <("$build/bench/wait-for-map" "Bare window" "$build/bench/bare-window")
        cpu=$(cpu_ms "$pid")
    fi
    sleep "$settle"
    echo "$ms $(rss_kib "$pid") $cpu" >>"$work/$1"
    stop "$pid"
}

for round in $(seq "$rounds"); do
    for which in $(round_order "$round" ours bare); do
        one_run "$which"
    done
    ours_now=$(tail -n1 "$work/ours" | cut -d' ' -f1)
    bare_now=$(tail -n1 "$work/bare" | cut -d' ' -f1)
    awk -v o="$ours_now" -v b="$bare_now" 'BEGIN { printf "%.4f\n", o / b }' >>"$work/ratios"
    echo "round $round: korvane-light $(tail -n1 "$work/ours"), bare window $(tail -n1 "$work/bare")" \
        "(ms, KiB, CPU ms), ratio $(tail -n1 "$work/ratios")"
done

ours_ms=$(cut -d' ' -f1 "$work/ours" | median)
bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
ours_kib=$(cut -d' ' -f2 "$work/ours" | median)
bare_kib=$(cut -d' ' -f2 "$work/bare" | median)
ours_cpu=$(cut -d' ' -f3 "$work/ours" | median)
bare_cpu=$(cut -d' ' -f3 "$work/bare" | median)
paired=$(median <"$work/ratios")
awk -v om="$ours_ms" -v bm="$bare_ms" -v ok="$ours_kib" -v bk="$bare_kib" -v n="$rounds" \
    -v oc="$ours_cpu" -v bc="$bare_cpu" -v pr="$paired" 'BEGIN {
    printf "medians of %d rounds       korvane-light  bare window  ratio\n", n
    printf "exec -> first window mapped  %8.1f ms  %8.1f ms  %5.2fx\n", om, bm, om / bm
    printf "  the same, paired by round                            %5.2fx  (goal <= 1.20x: %s)\n",
        pr, (pr <= 1.2) ? "met" : "missed"
    printf "CPU time until then            %8.1f ms  %8.1f ms  %5.2fx\n", oc, bc, oc / bc
    printf "resident memory              %7.1f MiB  %7.1f MiB  %5.2fx  (goal <= 30 MiB: %s)\n",
        ok / 1024, bk / 1024, ok / bk, (ok / 1024 <= 30) ? "met" : "missed"
}'
