#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# korvane-light started as the login entry starts it (korvane-light --tray, see
# scripts/autostart-entry.sh), on a real X server, run by a user with a password and sudo rights:
# with a tray host it waits in the tray after the password, its window hidden, until the tray
# menu's Show main window is chosen; with no tray at all its window is shown, or nothing of it could be reached.
#
# usage: run-e2e-login.sh <path to korvane-light>
# KORVANE_E2E_SCREENSHOT=<file.png> also saves a picture of the screen's top, the tray, there.
set -euo pipefail

program=$(realpath "${1:?usage: run-e2e-login.sh <path to korvane-light>}")
here=$(cd "$(dirname "$0")" && pwd)
reports="$here/../main/fixtures/three-drives"
title="Disk Information - Disk: 0, Sample NVMe SSD 1TB"

source "$here/../x-session.sh"
source "$here/test-user.sh"
describe_test e2e-login program.log
require_tools Xvfb trayer xdotool xwininfo import sudo timeout faketime useradd chpasswd runuser
require_root "to make a test user"

make_work_folder
at_exit() { remove_test_user; }
make_test_user kllogin || fail "the test's sudoers entry is not valid"
place_program "$reports"

start_x_session || fail "no X session with a tray host"
chown "$user" "$XDG_RUNTIME_DIR"
trayer_pid=${pids[-1]}

# start_at_login: the program as the test user, with the login entry's option.
start_at_login() {
    : >"$work/program.log"
    (cd "$work/home" && exec runuser -u "$user" -- env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
        HOME="$work/home" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "$work/korvane-light" --tray) \
        </dev/null >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
}
window_shown() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1; }
stop_program() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
}
# answer_prompt WHEN: types the password into the prompt, which must come.
answer_prompt() {
    timeout 60 xdotool search --sync --onlyvisible --name '^Korvane light$' >/dev/null ||
        fail "no password prompt \"Korvane light\" $1"
    xdotool type --delay 20 "$password"
    xdotool key Return
}

# --- with a tray: the password prompt, then only the tray icon
start_at_login
answer_prompt "with a tray"
timeout 30 sh -c "until grep -q -- '-html' '$work/calls.log' 2>/dev/null; do sleep 0.1; done" ||
    fail "Korvane did not run after the password"
icon=$(tray_icon)
[ -n "$icon" ] || fail "the tray icon is not embedded in the tray host"
sleep 2
[ -z "$(window_shown)" ] || fail "started with --tray, the window was shown although a tray is there"
step "with a tray: after the password only the tray icon, the window hidden"
if [ -n "${KORVANE_E2E_SCREENSHOT:-}" ]; then
    import -window root -crop 640x40+640+0 "$KORVANE_E2E_SCREENSHOT"
fi
# The tray menu's Show main window brings it.
xdotool mousemove --window "$icon" 5 5 click 3
sleep 0.5
xdotool key s
# (On whichever drive: the tray's own balloon may have told of the yellow one meanwhile.)
timeout 10 sh -c "until xdotool search --onlyvisible --name '^Disk Information - ' >/dev/null 2>&1; do sleep 0.1; done" ||
    fail "the tray menu's Show main window did not show the window; shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
step "the tray menu's Show main window showed it"
stop_program

# --- no tray at all: the window is shown all the same
kill "$trayer_pid"
wait "$trayer_pid" 2>/dev/null || true
start_at_login
answer_prompt "without a tray"
timeout 30 sh -c "until xdotool search --onlyvisible --name '^$title\$' >/dev/null 2>&1; do sleep 0.1; done" ||
    fail "started with --tray and no tray there, the window was not shown"
step "without a tray: the window shown"
stop_program
echo "e2e-login: PASS"
