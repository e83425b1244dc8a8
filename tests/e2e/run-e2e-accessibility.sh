#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# korvane-light read by an accessibility client, as a screen reader reads it: on a real X server
# with the session's own bus and accessibility bus, run by a user with a password and sudo rights
# on the reports of three drives, read-window-aloud.py checks through AT-SPI that every control
# with a value or a level has a name and a description in words, that they follow Next and
# Previous pressed on the keyboard, and a refresh that brings new readings.
#
# usage: run-e2e-accessibility.sh <path to korvane-light>
set -euo pipefail

program=$(realpath "${1:?usage: run-e2e-accessibility.sh <path to korvane-light>}")
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../main/fixtures" # the reports that stand-in-korvane-changing copies
title="Disk Information - Disk: 0, Sample NVMe SSD 1TB"
bus_launcher=/usr/libexec/at-spi-bus-launcher

source "$here/../x-session.sh"
source "$here/test-user.sh"
describe_test e2e-accessibility program.log bus/launcher.log
# The accessibility bus and its client are what this test is about: without them it cannot run,
# and says which package is missing.
[ -x "$bus_launcher" ] || skip "$bus_launcher is missing (package at-spi2-core;" \
    "scripts/install-deps.sh --tests installs it)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "Python's pyatspi is missing" \
    "(package python3-pyatspi; scripts/install-deps.sh --tests installs it)"
require_tools Xvfb trayer xdotool sudo timeout faketime useradd chpasswd runuser setpriv \
    dbus-daemon gdbus
# A user with a password and sudo rights is made for the test, which only root can do.
require_root "to make a test user"

make_work_folder
at_exit() { remove_test_user; }
make_test_user kla2e || fail "the test's sudoers entry is not valid"

chmod 0755 "$work"
cp "$program" "$work/korvane-light"
cp "$here/stand-in-korvane-changing" "$work/Korvane"
# The reader runs as the test user, who cannot reach a checkout in a private folder.
cp "$here/read-window-aloud.py" "$work/read-window-aloud.py"
chmod 0755 "$work/korvane-light" "$work/Korvane"
chmod 0644 "$work/read-window-aloud.py"
mkdir "$work/fixtures"
cp -r "$fixtures/three-drives" "$fixtures/three-drives-later" "$work/fixtures/"
# Every run takes the three drives until the reader adds the later reports.
echo three-drives >"$work/cycles"
install -d -m 0700 -o "$user" "$work/home" "$work/bus"
chown "$user" "$work/cycles"

start_x_session || fail "no X session with a tray host"
step "X server on $DISPLAY"
# "${as_user[@]}" CMD...: runs CMD as the test user in its session, on its own session bus.
start_user_session "$user" || fail "the session bus did not start"

# The accessibility bus, as a desktop session starts it; programs and screen readers find it
# through the session bus.
"${as_user[@]}" "$bus_launcher" --launch-immediately >"$work/bus/launcher.log" 2>&1 &
pids+=($!)
# Asked whether the name has an owner, not through it: a call to it would have the session bus
# start a launcher of its own.
timeout 10 sh -c "until ${as_user[*]} gdbus call --session --dest org.freedesktop.DBus \
    --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus \
    2>/dev/null | grep -q true; do sleep 0.1; done" ||
    fail "the accessibility bus did not start"
step "session bus and accessibility bus up"

# In the test user's session, with accessibility on as under a screen reader.
start_as_test_user "$work/home" DBUS_SESSION_BUS_ADDRESS="$bus_address" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
log_in "$title"
xdotool windowfocus --sync "$window"
step "window \"$title\" shown"

"${as_user[@]}" timeout 120 /usr/bin/python3 "$work/read-window-aloud.py" "$work/cycles" ||
    fail "the window does not read as it should"
echo "e2e-accessibility: PASS"
