#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# korvane-light on a real X server, run by a user with a password and sudo rights, as people
# run it: the password prompt (a refused password first), the window built from the reports of
# three drives (a solid-state drive first), Next and Previous, its icon embedded in a tray host,
# a self-test started and a warning accepted from the File menu, the window answering while
# Korvane runs, the exit question (No, then tray Exit and Yes during a tool run), and Cancel at
# the prompt.
# The program is started from another directory holding a planted Korvane that must never run.
#
# usage: run-e2e.sh <path to korvane-light>
# KORVANE_E2E_SCREENSHOT=<file.png> also saves a picture of the window there.
set -euo pipefail

program=$(realpath "${1:?usage: run-e2e.sh <path to korvane-light>}")
here=$(cd "$(dirname "$0")" && pwd)
# The reports that stand-in-korvane copies into place, and the drives they name.
reports="$here/../main/fixtures/three-drives"
title="Disk Information - Disk: 0, Sample NVMe SSD 1TB"
second_title="Disk Information - Disk: 1, Sample HDD 4TB"

source "$here/../x-session.sh"
source "$here/test-user.sh"
describe_test e2e program.log
require_tools Xvfb trayer xdotool xwininfo import sudo timeout faketime useradd chpasswd runuser
# A user with a password and sudo rights is made for the test, which only root can do.
require_root "to make a test user"

make_work_folder
at_exit() { remove_test_user; }
make_test_user kle2e || fail "the test's sudoers entry is not valid"

# The program runs the Korvane beside it and reads the reports there; both belong to root,
# as an installed program's would. The user only reads them.
place_program "$reports"
mkdir "$work/elsewhere"
printf '#!/bin/sh\necho "$*" >> "%s/planted-ran"\n' "$work" >"$work/elsewhere/Korvane"
chmod 0755 "$work/elsewhere/Korvane"

start_x_session || fail "no X session with a tray host"
chown "$user" "$XDG_RUNTIME_DIR" # the program's, run as the test user
step "X server on $DISPLAY"

# expect_exit SECONDS WHAT: the program must end by itself within SECONDS, with status 0.
expect_exit() {
    local status=0
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program_pid" 2>/dev/null && fail "the program still runs $1 s after $2"
    wait "$program_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status after $2"
}

prompt_window() { xdotool search --onlyvisible --name '^Korvane light$' 2>/dev/null | head -n1 || true; }
question_shown() { xdotool search --onlyvisible --name '^Exit the application!$' >/dev/null 2>&1; }

# As the test user, from the directory with the planted Korvane.
start_as_test_user "$work/elsewhere"
first_prompt=$(timeout 60 xdotool search --sync --onlyvisible --name '^Korvane light$' | head -n1) ||
    fail "no password prompt \"Korvane light\""
step "password prompt shown"
xdotool type --delay 20 "not-$password"
xdotool key Return

# sudo takes about 2 s to refuse; then the prompt comes back, a new dialog saying so.
again=""
for _ in $(seq 150); do
    again=$(prompt_window)
    [ -n "$again" ] && [ "$again" != "$first_prompt" ] && break
    again=""
    sleep 0.1
done
[ -n "$again" ] || fail "the prompt did not come back after a refused password"
[ -s "$work/calls.log" ] && fail "Korvane ran with a refused password: $(cat "$work/calls.log")"
step "refused password: the prompt came back, Korvane did not run"
xdotool type --delay 20 "$password"
xdotool key Return

# The window appears only after both tool runs and the first display.
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) ||
    fail "no window titled \"$title\"; open windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
step "window \"$title\" shown"
[ -e "$work/planted-ran" ] && fail "the Korvane in the working directory was run"

calls=$(head -n2 "$work/calls.log")
[ "$calls" = $'0 -xml -r\n0 -html -r' ] ||
    fail "expected the tool to run as root with -xml -r, then -html -r; it was run: ${calls:-never}"

icon=$(tray_icon)
[ -n "$icon" ] || fail "the tray icon is not embedded in the tray host: $(xwininfo -tree -id "$panel")"
step "tray icon embedded"

# Next and Previous, clicked where they stand below the page (window coordinates: the menu bar's
# 29 pixels, then the buttons' place in the client area).
click_button() {
    xdotool mousemove --window "$window" "$1" $((29 + 437 + 12)) click 1
}
click_button $((440 + 96)) # Next
timeout 5 xdotool search --sync --onlyvisible --name "^$second_title\$" >/dev/null ||
    fail "Next did not show the second drive; the title is \"$(xdotool getwindowname "$window")\""
click_button $((8 + 96)) # Previous
timeout 5 xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null ||
    fail "Previous did not show the first drive; the title is \"$(xdotool getwindowname "$window")\""
step "Next and Previous: the caption went to the second drive and back"

# File > Start Self-Test on the first drive, answered Yes: Korvane runs once as root through
# sudo with the password given at the prompt, with the drive as the report names it.
file_menu s
asked=$(timeout 5 xdotool search --sync --onlyvisible --name '^Korvane light$' | head -n1) ||
    fail "no self-test question after File > Start Self-Test"
xdotool key alt+y
timeout 10 sh -c "until grep -q -- '-selftest' '$work/calls.log'; do sleep 0.1; done" ||
    fail "Yes to the self-test question ran no self-test; calls: $(cat "$work/calls.log")"
selftests=$(grep -c -- '-selftest' "$work/calls.log")
selftest=$(grep -- '-selftest' "$work/calls.log")
[ "$selftests" -eq 1 ] && [ "$selftest" = "0 -selftest short /dev/sda=FIXTURE0001" ] ||
    fail "expected one run as root with -selftest short /dev/sda=FIXTURE0001; it was: $selftest"
step "File > Start Self-Test answered Yes: Korvane ran once as root with the drive's name"

# File > Accept This Warning… on the second drive, which is yellow, answered Yes: Korvane runs
# once as root through sudo with -accept and the drive as the report names it.
click_button $((440 + 96)) # Next
timeout 5 xdotool search --sync --onlyvisible --name "^$second_title\$" >/dev/null ||
    fail "Next did not show the second drive; the title is \"$(xdotool getwindowname "$window")\""
file_menu a
timeout 5 xdotool search --sync --onlyvisible --name '^Korvane light$' >/dev/null ||
    fail "no question after File > Accept This Warning…"
xdotool key alt+y
timeout 10 sh -c "until grep -q -- '-accept' '$work/calls.log'; do sleep 0.1; done" ||
    fail "Yes to the accept question ran nothing; calls: $(cat "$work/calls.log")"
accepts=$(grep -c -- '-accept' "$work/calls.log")
accept=$(grep -- '-accept' "$work/calls.log")
[ "$accepts" -eq 1 ] && [ "$accept" = "0 -accept /dev/sdb=FIXTURE0002" ] ||
    fail "expected one run as root with -accept /dev/sdb=FIXTURE0002; it was: $accept"
step "File > Accept This Warning… answered Yes: Korvane ran once as root with the drive's name"
click_button $((8 + 96)) # Previous, back to the first drive the steps below look for
timeout 5 xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null ||
    fail "Previous did not show the first drive; the title is \"$(xdotool getwindowname "$window")\""

if [ -n "${KORVANE_E2E_SCREENSHOT-}" ]; then
    sleep 1 # let the pictures and the lamps finish painting
    import -window "$window" "$KORVANE_E2E_SCREENSHOT"
    step "screenshot saved to $KORVANE_E2E_SCREENSHOT"
fi

# From now on Korvane takes 20 s a run; the next refresh (within 5 s) starts one.
touch "$work/slow"
timeout 15 sh -c "until [ -s '$work/running' ]; do sleep 0.1; done" ||
    fail "no refresh started a tool run"
korvane_pid=$(cat "$work/running")
step "a refresh runs Korvane (process $korvane_pid)"

# File > Exit goes through the close request, as the title bar's close button does. While
# Korvane runs, the window must take the keys and show the question.
file_menu e
timeout 3 xdotool search --sync --onlyvisible --name '^Exit the application!$' >/dev/null ||
    fail "no exit question within 3 s of File > Exit while Korvane runs: the window does not answer"
kill -0 "$korvane_pid" 2>/dev/null || fail "Korvane's run ended before the question came"
xdotool key Return # the default answer is No
sleep 1
question_shown && fail "the exit question did not take Return as its answer"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended although the exit question was answered No"
xdotool search --onlyvisible --name "^$title\$" >/dev/null || fail "the window went away on No"
step "during the run: exit question shown at once, answered No, still running"

# Tray Exit with the window shown, answered Yes, while Korvane still runs: one question, and
# the program ends promptly, stopping the run.
kill -0 "$korvane_pid" 2>/dev/null || fail "Korvane's run ended too early for the tray Exit"
xdotool mousemove --window "$icon" 5 5 click 3
sleep 0.5
xdotool key e
timeout 5 xdotool search --sync --onlyvisible --name '^Exit the application!$' >/dev/null ||
    fail "no exit question after tray Exit"
xdotool key alt+y
sleep 0.5
question_shown && fail "the exit question was asked a second time"
expect_exit 5 "Yes to the exit question from the tray"
kill -0 "$korvane_pid" 2>/dev/null && fail "Korvane's run (process $korvane_pid) was left running"
step "tray Exit answered Yes during a run: asked once, program ended, run stopped"
rm -f "$work/slow" "$work/running"

# Cancel at the prompt: no tool runs, the window shows for a moment, and the program ends by
# itself without asking anything.
: >"$work/calls.log"
start_as_test_user "$work/elsewhere"
timeout 60 xdotool search --sync --onlyvisible --name '^Korvane light$' >/dev/null ||
    fail "no password prompt on the second start"
xdotool key Escape
expect_exit 15 "Cancel at the prompt"
calls=$(cat "$work/calls.log")
[ -z "$calls" ] || fail "after Cancel the tool should not run; it was run: $calls"
step "Cancel at the prompt: no tool run, program ended by itself with status 0"
[ -e "$work/planted-ran" ] && fail "the Korvane in the working directory was run"
step "the Korvane in the working directory never ran"
echo "e2e: PASS"
