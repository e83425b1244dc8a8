#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What korvane-light does while it waits hidden in the tray in system mode (the system's timer
# writes the reports as root; the window only reads them at each refresh), against the floor,
# Qt's own program with a tray icon and nothing else (bench/floor_prompt.cpp --tray-only), and
# against the two peers a user would keep open instead, each left with its main window open:
# GSmartControl (as root, as it runs) and GNOME Disks (with udisksd, the service it shows, on a
# system bus of its own). All run side by side in the session of bench/startup.sh (Xvfb, a tray
# host, a session bus of its own) and are measured over the same IDLE_SECONDS (default 600, two
# refreshes), each under `strace -f -c`, from the moment they wait (35 s after our window went
# into the tray and the others started).
# The system's reports are those of three drives, renewed every five minutes as the timer renews
# them, in a folder mounted over /var/lib/korvane for our window alone (a mount namespace of its
# own: nothing on the machine changes). GNOME Disks and udisksd run in another one, where
# /run/dbus is a folder of their own: the system bus there is a dbus-daemon --system of this
# run's (which starts polkitd when udisksd asks for it, as the machine's bus would), since a
# machine without systemd may have none. The peers get a home folder in the work folder, so
# that what they save stays there.
# Printed for each, over all its threads: system calls, wake-ups (the calls a thread sleeps in
# and returns from: poll, ppoll, select, epoll_wait, futex, nanosleep, clock_nanosleep, and
# restart_syscall, as strace names the sleep it found the thread in and saw return), context
# switches (from /proc/PID/task/*/status; strace's stops add to them), threads at the end, and
# our wake-ups divided by each one's; for ours the wake-ups per refresh. udisksd is shown beside
# GNOME Disks but not compared: it runs on a GNOME desktop whether or not the window is open.
# Goal: at most 3 wake-ups per refresh, and fewer wake-ups than GSmartControl.
# A peer that is not installed is left out, saying how to install it: --install-peers installs
# both (scripts/install-deps.sh --peers).
#
# usage: bench/idle.sh [--install-peers] [build dir, default build/] [korvane-light to measure
#        instead of the build's, e.g. an older build for comparison]
# Needs root (the mount namespaces and GSmartControl) and scripts/install-deps.sh --tests
# (strace among them).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1-}" = --install-peers ]; then
    shift
    "$root/scripts/install-deps.sh" --peers
fi
build=$(realpath "${1:-$root/build}")
program=$(realpath "${2:-$build/korvane-light}")
seconds=${IDLE_SECONDS:-600}
refresh_seconds=300 # the window's refresh, and the system timer's
gsmartcontrol=/usr/sbin/gsmartcontrol
gnome_disks=/usr/bin/gnome-disks
udisksd=/usr/libexec/udisks2/udisksd

[ "$(id -u)" -eq 0 ] ||
    { echo "run as root: the system's reports are mounted for the window" >&2; exit 2; }
tools=(Xvfb trayer xdotool xwininfo dbus-daemon strace unshare nsenter)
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
declare -A pid=([ours]=$!)
pids+=("${pid[ours]}")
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
pid[floor]=$!
pids+=("${pid[floor]}")

# The peers, in the order of the table's columns; left out, with the way to install them, when
# they are not installed.
measured=(ours floor)
declare -A title=([ours]=korvane-light [floor]="Qt's prompt" [gsmartcontrol]=GSmartControl
    [disks]="GNOME Disks" [udisksd]=udisksd)
not_installed=()
mkdir -m 0700 "$work/home"
peer_window() { # WHICH NAME: waits for WHICH's main window, titled NAME, to be shown
    timeout 30 xdotool search --sync --onlyvisible --name "^$2\$" >/dev/null ||
        { echo "${title[$1]} showed no window \"$2\":" >&2; cat "$work/$1.log" >&2; exit 1; }
}
if [ -x "$gsmartcontrol" ]; then
    env HOME="$work/home" "$gsmartcontrol" >"$work/gsmartcontrol.log" 2>&1 &
    pid[gsmartcontrol]=$!
    pids+=("${pid[gsmartcontrol]}")
    peer_window gsmartcontrol GSmartControl
    measured+=(gsmartcontrol)
else
    not_installed+=(GSmartControl)
fi
if [ -x "$gnome_disks" ] && [ -x "$udisksd" ]; then
    # The system bus, in a mount namespace where /run/dbus is a folder of its own; its process id
    # is the bus's (unshare and sh exec it), and the service and the window join its namespace.
    # shellcheck disable=SC2016 # the inner shell expands its own arguments
    unshare --mount --propagation private sh -c '
        mount -t tmpfs -o mode=0755 tmpfs /run/dbus && exec dbus-daemon --system --nofork \
            --print-address=3' 3>"$work/system-bus" >"$work/system-bus.log" 2>&1 &
    system_bus=$!
    pids+=("$system_bus")
    in_namespace=(nsenter --mount --target "$system_bus")
    timeout 10 sh -c "until [ -s '$work/system-bus' ]; do sleep 0.05; done" ||
        { echo "the system bus did not start:" >&2; cat "$work/system-bus.log" >&2; exit 1; }
    "${in_namespace[@]}" "$udisksd" >"$work/udisksd.log" 2>&1 &
    pid[udisksd]=$!
    pids+=("${pid[udisksd]}")
    list_udisks() {
        "${in_namespace[@]}" gdbus call --system --dest org.freedesktop.UDisks2 \
            --object-path /org/freedesktop/UDisks2 \
            --method org.freedesktop.DBus.ObjectManager.GetManagedObjects 2>/dev/null
    }
    # Asked whether the name is taken, the bus starts no udisksd of its own, as a call to it would.
    udisks_on_bus() {
        "${in_namespace[@]}" gdbus call --system --dest org.freedesktop.DBus \
            --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
            org.freedesktop.UDisks2 2>/dev/null | grep -q true
    }
    for _ in $(seq 100); do
        udisks_on_bus && break
        sleep 0.1
    done
    udisks_on_bus ||
        { echo "udisksd did not come on the system bus:" >&2; cat "$work/udisksd.log" >&2; exit 1; }
    "${in_namespace[@]}" env HOME="$work/home" "$gnome_disks" >"$work/disks.log" 2>&1 &
    pid[disks]=$!
    pids+=("${pid[disks]}")
    peer_window disks Disks
    measured+=(disks udisksd)
else
    not_installed+=("GNOME Disks")
fi
# All settled: the tray icons embedded, the windows shown, and the start-up's and the hiding's
# own work done (Qt's last timer of a start-up ends 30 s after it).
sleep 35

switches() { # PID: voluntary and involuntary context switches of all its threads
    cat /proc/"$1"/task/*/status | awk '/ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
declare -A before_switches
for which in "${measured[@]}"; do
    before_switches[$which]=$(switches "${pid[$which]}")
    timeout -s INT "$seconds" strace -f -c -q -o "$work/$which.strace" -p "${pid[$which]}" &
    tracers+=($!)
done
wait "${tracers[@]}" || true

wake_calls='^(poll|ppoll|select|pselect6|epoll_wait|epoll_pwait|futex|nanosleep|clock_nanosleep'
wake_calls+='|restart_syscall)$'
declare -A figure # "WHAT,WHICH": a figure of the table
for which in "${measured[@]}"; do
    read -r "figure[calls,$which]" "figure[wakes,$which]" < <(awk -v pattern="$wake_calls" '
        $NF ~ /^[a-z_0-9]+$/ && $NF != "total" && $0 ~ /^ *[0-9.]/ {
            calls += $4; if ($NF ~ pattern) wakes += $4 }
        END { printf "%d %d\n", calls, wakes }' "$work/$which.strace")
    figure[switches,$which]=$(($(switches "${pid[$which]}") - before_switches[$which]))
    tasks=(/proc/"${pid[$which]}"/task/*)
    figure[threads,$which]=${#tasks[@]}
done

refreshes=$((seconds / refresh_seconds))
for peer in "${not_installed[@]}"; do
    echo "$peer is not installed, so not measured: bench/idle.sh --install-peers (or" \
        "scripts/install-deps.sh --peers) installs it"
done
if [ -n "${pid[disks]-}" ]; then
    drives=$(list_udisks | { grep -o "'/org/freedesktop/UDisks2/drives/[^']*'" || true; } |
        sort -u | wc -l)
    echo "drives udisksd finds on this machine, which GNOME Disks lists: $drives"
    # udisksd lists only the drives udev has set up, which it records in /run/udev/data.
    [ "$drives" -gt 0 ] || [ -d /run/udev/data ] ||
        echo "  (none: no udev runs here, so GNOME Disks was measured showing no drive)"
fi
row() { # LABEL WHAT: the row of the table with each one's figure WHAT
    local which
    printf '%-26s' "$1"
    for which in "${measured[@]}"; do printf ' %14s' "${figure[$2,$which]}"; done
    echo
}
for which in "${measured[@]}"; do
    figure[title,$which]=${title[$which]}
    figure[ratio,$which]=-
    if [ "$which" != ours ] && [ "$which" != udisksd ] && [ "${figure[wakes,$which]}" -gt 0 ]; then
        figure[ratio,$which]=$(awk -v o="${figure[wakes,ours]}" -v p="${figure[wakes,$which]}" \
            'BEGIN { printf "%.2fx", o / p }')
    fi
done
echo "over ${seconds} s, $refreshes refreshes, $(nproc) cores"
row "" title
row "system calls" calls
row "wake-ups" wakes
row "context switches" switches
row "threads at the end" threads
row "our wake-ups / its" ratio
echo "system calls of korvane-light, most first:"
awk '$0 ~ /^ *[0-9.]/ && $NF != "total" { printf "  %-18s %6d\n", $NF, $4 }' "$work/ours.strace" |
    sort -k2 -nr | head -n 12
awk -v w="${figure[wakes,ours]}" -v r="$refreshes" -v peer="${figure[wakes,gsmartcontrol]--1}" '
    BEGIN {
        per = r > 0 ? w / r : w
        printf "wake-ups per refresh: %.1f\n", per
        printf "goal: at most 3 wake-ups per refresh, below GSmartControl: "
        if (peer < 0)
            printf "%s per refresh, GSmartControl not measured\n", per <= 3 ? "met" : "missed"
        else
            print per <= 3 && (w < peer || w == 0) ? "met" : "missed"
    }'
