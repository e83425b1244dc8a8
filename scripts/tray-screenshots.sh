#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Draws docs/screenshots/tray-*.png: the tray picture of a machine whose drives are all good, one
# with a drive that needs watching, and one with a failing drive (the test fixtures, through the
# stand-in Korvane), as an X tray host shows it at 16, 22, 24 and 32 px (trayer) and as a
# StatusNotifierItem host receives it (a stand-in host on a private session bus; the pixmaps it
# gets, scaled to each size as such a host scales them). Run by hand, as root, after
# scripts/build.sh; pictures for the docs only, so no test depends on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$root/build/korvane-light
out=${1:-$root/docs/screenshots}
source "$root/tests/x-session.sh"
describe_test tray-screenshots program.log
require_tools Xvfb trayer xdotool xwininfo import convert dbus-daemon
make_work_folder
mkdir -p "$out"

# shows FIXTURE: the program beside the stand-in Korvane with this fixture's reports, started as
# it is by a user and given a password; sets program_pid.
shows() {
    rm -rf "$work/program"
    mkdir -m 0755 "$work/program"
    cp "$program" "$work/program/korvane-light"
    cp "$root/tests/e2e/stand-in-korvane" "$work/program/Korvane"
    cp "$root/tests/main/fixtures/$1/report.xml" "$work/program/fixture-report.xml"
    cp "$root/tests/main/fixtures/$1/report.html" "$work/program/fixture-report.html"
    (cd "$work/program" && exec ./korvane-light) >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    timeout 20 xdotool search --sync --onlyvisible --name '^Korvane light$' >/dev/null ||
        fail "no password prompt"
    xdotool type --delay 10 "password"
    xdotool key Return
    timeout 20 xdotool search --sync --onlyvisible --name '^Disk Information - ' >/dev/null ||
        fail "no window"
    sleep 1
}

stop() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
}

cases=("good:solid-state-drive" "warning:three-drives" "critical:twenty-four-drives")

# A notification service, so that no drive's notification comes as a balloon over the tray.
start_session_bus || fail "no session bus"
"$root/tests/e2e/stand-in-notification-service" "$work/notifications.log" &
pids+=($!)

# An X tray host of each height, new for each picture, so that no icon of an earlier program
# stands beside it; trayer gives its icons the panel's height.
for size in 16 22 24 32; do
    for case in "${cases[@]}"; do
        mkdir -p -m 0700 "$work/runtime-$size-${case%%:*}"
        export XDG_RUNTIME_DIR="$work/runtime-$size-${case%%:*}"
        : >"$work/display"
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" \
            2>"$work/xvfb.log" &
        xvfb=$!
        for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
        export DISPLAY=":$(head -n1 "$work/display")"
        trayer --edge top --align right --widthtype request --height "$size" --SetDockType true \
            --transparent false >"$work/trayer.log" 2>&1 &
        trayer=$!
        panel=$(timeout 10 xdotool search --sync --classname '^panel$' | head -n1)
        shows "${case#*:}"
        icon=$(tray_icon)
        [ -n "$icon" ] || fail "no tray icon at $size px"
        import -window "$icon" "$work/xembed-${case%%:*}-$size.png"
        stop
        kill "$trayer" "$xvfb" 2>/dev/null || true
        wait "$trayer" "$xvfb" 2>/dev/null || true
    done
done

# A StatusNotifierItem host: Qt sends the picture as 22 and 64 px pixmaps, which the host scales.
: >"$work/display"
start_x_session || fail "no X session"
for case in "${cases[@]}"; do
    mkdir -p "$work/sni-${case%%:*}"
    "$root/tests/e2e/stand-in-tray-watcher" "$work/sni-${case%%:*}" &
    watcher=$!
    sleep 0.5
    shows "${case#*:}"
    for _ in $(seq 50); do [ -s "$work/sni-${case%%:*}/icon-64x64.rgba" ] && break; sleep 0.1; done
    stop
    kill "$watcher"
    wait "$watcher" 2>/dev/null || true
    for source in 22 64; do
        convert -size "${source}x$source" -depth 8 "rgba:$work/sni-${case%%:*}/icon-${source}x$source.rgba" \
            "$work/sni-${case%%:*}/$source.png"
    done
    for size in 16 22 24 32; do
        from=$([ "$size" -le 22 ] && echo 22 || echo 64)
        convert "$work/sni-${case%%:*}/$from.png" -resize "${size}x$size" "$work/sni-${case%%:*}-$size.png"
    done
done

# One picture per host: a row per case, each size at its own size with room around it.
for host in xembed sni; do
    rows=()
    for case in "${cases[@]}"; do
        name=${case%%:*}
        convert -background '#3c3c3c' "$work/$host-$name-16.png" "$work/$host-$name-22.png" \
            "$work/$host-$name-24.png" "$work/$host-$name-32.png" -gravity center -extent 40x40 \
            +append "$work/row-$host-$name.png"
        rows+=("$work/row-$host-$name.png")
    done
    convert "${rows[@]}" -append -scale 300% "$out/tray-mark-$host.png"
    echo "wrote $out/tray-mark-$host.png"
done
