#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Draws docs/screenshots/window-unread-*.png: the window on a drive that gives no health reading,
# one picture for each kind docs/unknown-drive.md names, on a real X server with a tray host as
# the end-to-end tests run it. The virtual disk is the end-to-end test's own stand-in virtual
# machine with the real Korvane (tests/e2e/run-e2e-virtual-machine.sh); the others are the
# reports of tests/main/fixtures/unread-*, put in place by the stand-in Korvane.
# Run by hand, as root, after scripts/build.sh; needs the packages of install-deps.sh --tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath "${1:-$root/docs/screenshots}")
program=$root/build/korvane-light
here=$root/tests/e2e

KORVANE_E2E_SCREENSHOT="$out/window-unread-virtual-disk.png" \
    "$here/run-e2e-virtual-machine.sh" "$program" "$root/build/Korvane"

source "$root/tests/x-session.sh"
source "$here/test-user.sh"
describe_test unknown-drive-screenshots program.log
require_tools Xvfb trayer xdotool import sudo timeout faketime useradd chpasswd runuser
require_root "to make a test user"
make_work_folder
at_exit() { remove_test_user; }
make_test_user klshot || fail "the test's sudoers entry is not valid"
chmod 0755 "$work"
cp "$program" "$work/korvane-light"
cp "$here/stand-in-korvane" "$work/Korvane"
chmod 0755 "$work/korvane-light" "$work/Korvane"
install -d -m 0700 -o "$user" "$work/home"
start_x_session || fail "no X session with a tray host"
chown "$user" "$XDG_RUNTIME_DIR"

# set model: each set's first drive, which the window shows first.
for shot in "raid-volume:DELL PERC H730P Mini" "emmc:MMC 64GB" "memory-card:SD 128GB" \
    "usb-stick:Sample USB Stick 32GB"; do
    set=${shot%%:*}
    cp "$root/tests/main/fixtures/unread-$set/report.xml" "$work/fixture-report.xml"
    cp "$root/tests/main/fixtures/unread-$set/report.html" "$work/fixture-report.html"
    start_as_test_user "$work/home"
    log_in "Disk Information - Disk: 0, ${shot#*:}"
    sleep 1 # let the pictures finish painting
    import -window "$window" "$out/window-unread-$set.png"
    step "saved $out/window-unread-$set.png"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
done
