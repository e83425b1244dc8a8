#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# korvane-light tells the user what changed, on a real X server with its own session bus, run
# by a user with a password and sudo rights: a stand-in notification service sees one
# notification per change across refreshes whose reports change (a drive red at start-up, then
# well again and closed, another drive worse, then too hot, replacing its notification, then a
# run of failed refreshes told once); clicking a notification shows the window on its drive; a
# second start in the same session asks nothing and shows the first window; and without any
# notification service the program works on without an error report; File > Exit withdraws what
# it still shows.
#
# usage: run-e2e-notify.sh <path to korvane-light>
set -euo pipefail

program=$(realpath "${1:?usage: run-e2e-notify.sh <path to korvane-light>}")
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../main/fixtures" # the reports that stand-in-korvane-changing copies
ssd="Sample NVMe SSD 1TB"
hdd="Sample HDD 4TB"

source "$here/../x-session.sh"
source "$here/test-user.sh"
describe_test e2e-notify program.log bus/notifications.log calls.log
require_tools Xvfb trayer xdotool sudo timeout faketime useradd chpasswd runuser setpriv \
    dbus-daemon gdbus /usr/bin/python3
/usr/bin/python3 -c 'import dbus, dbus.mainloop.glib, gi.repository.GLib' 2>/dev/null ||
    fail "python3-dbus and python3-gi are missing (scripts/install-deps.sh --tests installs them)"
# A user with a password and sudo rights is made for the test, which only root can do.
require_root "to make a test user"

make_work_folder
at_exit() { remove_test_user; }
make_test_user kln2e || fail "the test's sudoers entry is not valid"

# Everything the test user runs lies in the work folder, which it can reach wherever the checkout
# lies (a checkout in a 0700 home is out of its reach).
chmod 0755 "$work"
cp "$program" "$work/korvane-light"
cp "$here/stand-in-korvane-changing" "$work/Korvane"
cp "$here/stand-in-notification-service" "$work/stand-in-notification-service"
chmod 0755 "$work/korvane-light" "$work/Korvane" "$work/stand-in-notification-service"
mkdir "$work/fixtures"
cp -r "$fixtures"/notify-* "$work/fixtures/"
install -d -m 0700 -o "$user" "$work/home" "$work/bus"

start_x_session || fail "no X session with a tray host"
step "X server on $DISPLAY"
# "${as_user[@]}" CMD...: runs CMD as the test user in its session, on its own session bus.
start_user_session "$user" || fail "the session bus did not start"
step "session bus at $bus_address"

start_notification_service() {
    : >"$work/bus/notifications.log"
    chown "$user" "$work/bus/notifications.log"
    "${as_user[@]}" "$work/stand-in-notification-service" "$work/bus/notifications.log" &
    service_pid=$!
    pids+=("$service_pid")
    timeout 10 sh -c "until grep -q '^ready' '$work/bus/notifications.log'; do sleep 0.1; done" ||
        fail "the stand-in notification service did not start"
}

# start_program: as the test user in the session.
start_program() { start_as_test_user "$work/home" DBUS_SESSION_BUS_ADDRESS="$bus_address"; }

# wait_for_run N: until Korvane's Nth run has started, so that the run before it has been shown.
wait_for_run() {
    timeout 60 sh -c "until [ \"\$(cat '$work/run-count' 2>/dev/null)\" -ge $1 ]; do sleep 0.2; done" ||
        fail "Korvane's run $1 did not come: the refreshes stopped"
    sleep 1
}

shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
error_report_shown() { xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; }

# File > Minimize System Tray.
to_tray() {
    file_menu m
    for _ in $(seq 30); do
        shown "$1" || return 0
        sleep 0.1
    done
    fail "the window \"$1\" did not go to the tray"
}

# --- Notifications across refreshes whose reports change.
cat >"$work/cycles" <<'CYCLES'
notify-1-red-hard-disk
notify-1-red-hard-disk
notify-2-worn-ssd
notify-3-hot-ssd
fail
CYCLES
start_notification_service
start_program
log_in "Disk Information - Disk: 0, $ssd"
step "window shown; refreshes every 5 s"
wait_for_run 7

calls=$(sed -e 's/ | body=.*//' -e 's/ actions=[^ ]*//' "$work/bus/notifications.log")
expected="ready
Notify id=1 replaces=0 app=Korvane light icon=korvane-light urgency=2 expire=0 category=device.error entry=korvane-light summary=Disk 1, $hdd: back it up, it may fail soon
Notify id=2 replaces=0 app=Korvane light icon=korvane-light urgency=1 expire=-1 category=device.error entry=korvane-light summary=Disk 0, $ssd: it needs attention
CloseNotification id=1
Notify id=2 replaces=2 app=Korvane light icon=korvane-light urgency=1 expire=-1 category=device.error entry=korvane-light summary=Disk 0, $ssd: too hot at 70 °C
Notify id=3 replaces=0 app=Korvane light icon=korvane-light urgency=1 expire=-1 category=device entry=korvane-light summary=Korvane light: the readings are not renewed"
[ "$calls" = "$expected" ] ||
    fail "the notification service saw:
$calls
expected:
$expected"
grep -q 'summary=Disk 1, .* | body=Many sectors could not be read\. The drive may fail soon\. / Back up your data now and replace the drive\.$' "$work/bus/notifications.log" ||
    fail "the red drive's notification does not carry Korvane's description and tip"
grep -q 'actions=default,Show ' "$work/bus/notifications.log" ||
    fail "the notifications offer no default action"
grep -q 'body=Refresh failed: .*no drive could be read' "$work/bus/notifications.log" ||
    fail "the failed refresh's notification does not say what the status bar says"
error_report_shown && fail "an error report is open"
step "one notification per change across 7 runs: red at start-up, closed, worse, too hot (replaced), failed once"

# --- The notification's default action shows the window on its drive.
xdotool windowfocus --sync "$window"
xdotool key alt+n
timeout 5 sh -c "until xdotool search --onlyvisible --name '^Disk Information - Disk: 1, $hdd\$' >/dev/null; do sleep 0.1; done" ||
    fail "Next did not show the second drive"
to_tray "Disk Information - Disk: 1, $hdd"
"${as_user[@]}" gdbus emit --session --object-path /org/freedesktop/Notifications \
    --signal org.freedesktop.Notifications.ActionInvoked "uint32 2" "'default'" >/dev/null
timeout 5 sh -c "until xdotool search --onlyvisible --name '^Disk Information - Disk: 0, $ssd\$' >/dev/null; do sleep 0.1; done" ||
    fail "clicking the first drive's notification did not show the window on that drive"
step "clicking a notification showed the window, from the tray, on its drive"

# --- A second start in the same session: no prompt, gone at once, the first window shown.
to_tray "Disk Information - Disk: 0, $ssd"
started=$(date +%s%N)
second=0
timeout 10 runuser -u "$user" -- env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
    HOME="$work/home" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DBUS_SESSION_BUS_ADDRESS="$bus_address" \
    "$work/korvane-light" </dev/null >"$work/second.log" 2>&1 || second=$?
took=$((($(date +%s%N) - started) / 1000000))
[ "$second" -eq 0 ] || fail "the second start ended with status $second: $(cat "$work/second.log")"
[ "$took" -lt 3000 ] || fail "the second start took $took ms to end"
xdotool search --onlyvisible --name '^Korvane light$' >/dev/null 2>&1 &&
    fail "the second start asked for the password"
timeout 5 sh -c "until xdotool search --onlyvisible --name '^Disk Information - Disk: 0, $ssd\$' >/dev/null; do sleep 0.1; done" ||
    fail "the second start did not show the first window"
kill -0 "$program_pid" 2>/dev/null || fail "the first program ended"
step "second start: no prompt, ended in $took ms with status 0, the first window shown"

# --- No notification service at all: the program works on, and opens no error report.
# The first program ends as the user ends it: File > Exit, Yes.
file_menu e
timeout 5 xdotool search --sync --onlyvisible --name '^Exit the application!$' >/dev/null ||
    fail "no exit question after File > Exit"
xdotool key alt+y
for _ in $(seq 50); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program still runs 5 s after Yes to the exit question"
# What it still showed (the hot drive, the readings not renewed) is withdrawn as it ends.
closing=$(tail -n 2 "$work/bus/notifications.log" | sort)
[ "$closing" = "CloseNotification id=2
CloseNotification id=3" ] || fail "the notifications outlived the program; the service saw last:
$closing"
lines_at_exit=$(wc -l <"$work/bus/notifications.log")
step "File > Exit withdrew the two notifications still shown"
kill "$service_pid"
wait "$service_pid" 2>/dev/null || true
echo notify-4-red-hot-ssd >"$work/cycles"
rm -f "$work/run-count"
start_program
log_in "Disk Information - Disk: 0, $ssd"
wait_for_run 3
error_report_shown && fail "an error report opened without a notification service"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended without a notification service"
[ "$(wc -l <"$work/bus/notifications.log")" -eq "$lines_at_exit" ] ||
    fail "something answered for the notification service that was ended"
step "no notification service: a red, hot drive and two refreshes, no error report, still running"
echo "e2e-notify: PASS"
