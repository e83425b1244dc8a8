#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What korvane-light does while it waits hidden in the tray in system mode (the system's timer
# writes the reports as root; the window only reads them at each refresh), against the floor,
# Qt's own program with a tray icon and nothing else (bench/floor_prompt.cpp --tray-only): both
# run side by side for IDLE_SECONDS (default 600, two refreshes) in the session of
# bench/startup.sh (Xvfb, a tray host, a session bus of its own), each under `strace -f -c`
# from the moment it waits (35 s after the window went into the tray). The system's reports are
# those of three drives, renewed every five minutes as the timer renews them, in a folder
# mounted over /var/lib/korvane for the window alone (a mount namespace of its own: nothing on
# the machine changes).
# Printed for each, over all its threads: system calls, wake-ups (the calls a thread sleeps in
# and returns from: poll, ppoll, select, epoll_wait, futex, nanosleep, clock_nanosleep, and
# restart_syscall, as strace names the sleep it found the thread in and saw return), context
# switches (from /proc/PID/task/*/status; strace's stops add to them), threads at the end, and
# for ours the wake-ups per refresh.
# Goal: at most 3 wake-ups per refresh.
#
# usage: bench/idle.sh [build dir, default build/] [korvane-light to measure instead of the
#        build's, e.g. an older build for comparison]
# Needs root (the mount namespace) and scripts/install-deps.sh --tests (strace among them).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
program=$(realpath "${2:-$build/korvane-light}")
seconds=${IDLE_SECONDS:-600}
refresh_seconds=300 # the window's refresh, and the system timer's

[ "$(id -u)" -eq 0 ] ||
    { echo "run as root: the system's reports are mounted for the window" >&2; exit 2; }
tools=(Xvfb trayer xdotool xwininfo dbus-daemon strace unshare)
built=("$build/bench/floor-prompt" "$program")
source "$root/bench/startup-session.sh"

# The system's report folder, as the system-wide install leaves it: root's, readable by all.
system=$work/system
mkdir -p "$system/reports"
chmod 0755 "$system" "$system/reports"
renew_reports() {
    local report
    for report in xml html; do
        cp "$root/tests/main/fixtures/three-drives/report.$report" "$system/reports/.new.$report"
        mv "$system/reports/.new.$report" "$system/reports/report.$report"
    done
}
renew_reports
(while sleep "$refresh_seconds"; do renew_reports; done) &
pids+=($!)

# The window in a mount namespace of its own, where /var/lib is the machine's with the folder
# above as /var/lib/korvane. Its process id is the program's: unshare and sh exec it.
mkdir -p "$work/overlay/upper" "$work/overlay/work"
# shellcheck disable=SC2016 # the inner shell expands its own arguments
(cd "$work/app" && exec unshare --mount --propagation private sh -c '
    mount -t overlay overlay -o "lowerdir=/var/lib,upperdir=$1/upper,workdir=$1/work" /var/lib &&
    mkdir -p /var/lib/korvane && mount --bind "$2" /var/lib/korvane && exec ./korvane-light' \
    sh "$work/overlay" "$system") >"$work/ours.log" 2>&1 &
ours=$!
pids+=("$ours")
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Disk Information - Disk') ||
    { echo "the window did not come in system mode:" >&2; cat "$work/ours.log" >&2; exit 1; }
# File > Minimize System Tray, from the keyboard: bench/startup.sh's session has no window
# manager.
xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.3
xdotool key m
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Disk Information - Disk' >/dev/null || break
    sleep 0.1
done
! xdotool search --onlyvisible --name '^Disk Information - Disk' >/dev/null ||
    { echo "the window did not hide into the tray" >&2; exit 1; }

"$build/bench/floor-prompt" --tray-only >"$work/floor.log" 2>&1 &
floor=$!
pids+=("$floor")
# Both settled: the tray icons embedded, and the start-up's and the hiding's own work done (Qt's
# last timer of a start-up ends 30 s after it).
sleep 35

switches() { # PID: voluntary and involuntary context switches of all its threads
    cat /proc/"$1"/task/*/status | awk '/ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
declare -A before_switches
for which in ours floor; do
    before_switches[$which]=$(switches "${!which}")
    timeout -s INT "$seconds" strace -f -c -q -o "$work/$which.strace" -p "${!which}" &
    tracers+=($!)
done
wait "${tracers[@]}" || true

wake_calls='^(poll|ppoll|select|pselect6|epoll_wait|epoll_pwait|futex|nanosleep|clock_nanosleep'
wake_calls+='|restart_syscall)$'
figures() { # WHICH: "<system calls> <wake-ups> <context switches> <threads>"
    local pid=${!1}
    awk -v pattern="$wake_calls" '
        $NF ~ /^[a-z_0-9]+$/ && $NF != "total" && $0 ~ /^ *[0-9.]/ {
            calls += $4; if ($NF ~ pattern) wakes += $4 }
        END { printf "%d %d", calls, wakes }' "$work/$1.strace"
    local tasks=(/proc/"$pid"/task/*)
    echo " $(($(switches "$pid") - before_switches[$1])) ${#tasks[@]}"
}
read -r o_calls o_wakes o_switches o_threads < <(figures ours)
read -r f_calls f_wakes f_switches f_threads < <(figures floor)
refreshes=$((seconds / refresh_seconds))
echo "over ${seconds} s, $refreshes refreshes, $(nproc) cores  korvane-light  Qt's prompt"
printf '%-24s %13d %12d\n' "system calls" "$o_calls" "$f_calls" "wake-ups" "$o_wakes" "$f_wakes" \
    "context switches" "$o_switches" "$f_switches" "threads at the end" "$o_threads" "$f_threads"
echo "system calls of korvane-light, most first:"
awk '$0 ~ /^ *[0-9.]/ && $NF != "total" { printf "  %-18s %6d\n", $NF, $4 }' "$work/ours.strace" |
    sort -k2 -nr | head -n 12
awk -v w="$o_wakes" -v r="$refreshes" 'BEGIN {
    per = r > 0 ? w / r : w
    printf "wake-ups per refresh: %.1f\n", per
    printf "goal: at most 3 wake-ups per refresh: %s\n", per <= 3 ? "met" : "missed" }'
