#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Two ways a desktop session meets korvane-light that the other end-to-end tests leave out, on a
# real X server, run by a user with a password and sudo rights:
# - ended by SIGTERM (a task manager, `kill`, a session that stops its programs), the program's
#   notifications are withdrawn as they are at File > Exit: otherwise a critical one would stay,
#   its "Show" reaching nothing;
# - started as the login entry starts it (--tray) while the tray host comes up a moment later, as
#   at a login where the panel starts after the autostart entries, the window ends up hidden in
#   the tray once the tray is there, not shown at every login.
# Needs root, and reports a skip otherwise.
#
# usage: run-e2e-ends-and-late-tray.sh <path to korvane-light>
set -euo pipefail

program=$(realpath "${1:?usage: run-e2e-ends-and-late-tray.sh <path to korvane-light>}")
here=$(cd "$(dirname "$0")" && pwd)
reports="$here/../main/fixtures/notify-1-red-hard-disk"

source "$here/../x-session.sh"
source "$here/test-user.sh"
describe_test e2e-ends-and-late-tray program.log bus/notifications.log
require_tools Xvfb trayer xdotool xwininfo sudo timeout useradd chpasswd runuser setpriv dbus-daemon \
    /usr/bin/python3
require_root "to make a test user"

make_work_folder
at_exit() { remove_test_user; }
make_test_user klends || fail "the test's sudoers entry is not valid"
place_program "$reports"
cp "$here/stand-in-notification-service" "$work/stand-in-notification-service"
chmod 0755 "$work/stand-in-notification-service"
install -d -m 0700 -o "$user" "$work/bus"

start_x_session || fail "no X session with a tray host"
trayer_pid=${pids[-1]}
start_user_session "$user" || fail "the session bus did not start"
: >"$work/bus/notifications.log"
chown "$user" "$work/bus/notifications.log"
"${as_user[@]}" "$work/stand-in-notification-service" "$work/bus/notifications.log" &
pids+=($!)
timeout 10 sh -c "until grep -q '^ready' '$work/bus/notifications.log'; do sleep 0.1; done" ||
    fail "the stand-in notification service did not start"

# start OPTION...: the program as the test user in the session, from its home.
start() {
    (cd "$work/home" && exec "${as_user[@]}" "$work/korvane-light" "$@") </dev/null \
        >>"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
}
answer_prompt() {
    timeout 60 xdotool search --sync --onlyvisible --name '^Korvane light$' >/dev/null ||
        fail "no password prompt \"Korvane light\""
    xdotool type --delay 20 "$password"
    xdotool key Return
}
window_shown() { xdotool search --onlyvisible --name '^Disk Information - ' 2>/dev/null | head -n1; }
faults=()

# --- SIGTERM: what it showed is withdrawn
start
answer_prompt
timeout 30 sh -c "until grep -q '^Notify ' '$work/bus/notifications.log'; do sleep 0.1; done" ||
    fail "no notification of the red drive"
shown=$(sed -n 's/^Notify id=\([0-9]*\) .*/\1/p' "$work/bus/notifications.log" | sort -u)
kill -TERM "$program_pid"
wait "$program_pid" 2>/dev/null || true
sleep 1
for id in $shown; do
    grep -qx "CloseNotification id=$id" "$work/bus/notifications.log" ||
        faults+=("ended by SIGTERM, notification $id was not withdrawn")
done
step "SIGTERM: notifications shown: $(echo $shown); closed: $(grep -c '^CloseNotification' "$work/bus/notifications.log" || true)"

# --- --tray with the tray host one second late
kill "$trayer_pid"
wait "$trayer_pid" 2>/dev/null || true
start --tray
# Without the system's reports the program asks for the password first and looks for the tray
# after it: the tray host comes a second after the answer (with the package's reports, a
# second after the start).
answer_prompt
sleep 1
trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
    --transparent false >"$work/trayer.log" 2>&1 &
pids+=($!)
panel=$(timeout 10 xdotool search --sync --classname '^panel$') || fail "the tray host did not come up"
panel=${panel%%$'\n'*}
sleep 5
[ -n "$(tray_icon)" ] || fail "the tray icon did not dock in the late tray host"
[ -z "$(window_shown)" ] ||
    faults+=("started with --tray and a tray host 1 s later, the window stays shown beside the icon")
step "late tray: icon docked; window shown: $([ -n "$(window_shown)" ] && echo yes || echo no)"

[ "${#faults[@]}" -eq 0 ] || fail "$(printf '%s; ' "${faults[@]}")"
echo "e2e-ends-and-late-tray: PASS"
