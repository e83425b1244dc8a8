#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# korvane-light on a stand-in virtual machine whose one disk is a virtio disk, as a fresh clone's
# scripts/run.sh starts it there: the window and the real Korvane side by side in one folder, the
# window run by a user with a password and sudo rights, Korvane through sudo reading the
# machine. The machine is a private mount namespace in which a stand-in /sys (the virtio disk,
# and a loop device and compressed swap that are no drives) lies over the kernel's, a stand-in
# smartctl answering as smartctl does on such a machine over the real one, and an empty folder
# over Korvane's state. Korvane must list the one disk as a virtual disk, and the window must
# say so: no "USB" anywhere on screen, read through AT-SPI as a screen reader reads it.
#
# usage: run-e2e-virtual-machine.sh <path to korvane-light> <path to Korvane>
# KORVANE_E2E_SCREENSHOT=<file.png> also saves a picture of the window there, and
# KORVANE_E2E_SCREEN_TEXT=<file> what it read on screen.
set -euo pipefail

program=$(realpath "${1:?usage: run-e2e-virtual-machine.sh <korvane-light> <Korvane>}")
korvane=$(realpath "${2:?usage: run-e2e-virtual-machine.sh <korvane-light> <Korvane>}")
here=$(cd "$(dirname "$0")" && pwd)
title="Disk Information - Disk: 0, /dev/vda"
bus_launcher=/usr/libexec/at-spi-bus-launcher

source "$here/../x-session.sh"
source "$here/test-user.sh"
describe_test e2e-virtual-machine program.log
[ -x "$bus_launcher" ] || skip "$bus_launcher is missing (package at-spi2-core;" \
    "scripts/install-deps.sh --tests installs it)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "Python's pyatspi is missing" \
    "(package python3-pyatspi; scripts/install-deps.sh --tests installs it)"
require_tools Xvfb trayer xdotool import sudo timeout faketime useradd chpasswd runuser setpriv \
    dbus-daemon gdbus unshare mount
# A test user, and a mount namespace of its own: both only root can make.
require_root "to make a test user and a mount namespace"

# Everything below runs in the machine's own mount namespace; mounts there stay there.
if [ -z "${KORVANE_E2E_IN_MACHINE-}" ]; then
    exec unshare --mount --propagation private env KORVANE_E2E_IN_MACHINE=1 "$0" "$@"
fi

make_work_folder
made_state_folder=
at_exit() {
    remove_test_user
    [ -n "$made_state_folder" ] && rmdir /var/lib/korvane 2>/dev/null || true
}
make_test_user klvm || fail "the test's sudoers entry is not valid"

# As scripts/run.sh starts them from build/: the window and Korvane in one folder, where Korvane
# writes its reports and the window reads them.
chmod 0755 "$work"
cp "$program" "$work/korvane-light"
cp "$korvane" "$work/Korvane"
chmod 0755 "$work/korvane-light" "$work/Korvane"
# The reader runs as the test user, who cannot reach a checkout in a private folder.
cp "$here/read-every-text.py" "$work/read-every-text.py"
chmod 0644 "$work/read-every-text.py"
install -d -m 0700 -o "$user" "$work/home" "$work/bus"

# The machine's /sys, as the kernel lays it out for a virtio disk (its driver bound to the virtio
# device) beside the loop device and compressed swap every such machine has.
sys="$work/machine/sys"
virtio="devices/pci0000:00/0000:00:02.0/virtio1"
mkdir -p "$sys/$virtio/block/vda" "$sys/bus/virtio/drivers/virtio_blk" "$sys/class/block" \
    "$sys/dev/block" "$sys/block"
echo 0x1af4 >"$sys/$virtio/vendor"
ln -s ../../../../bus/virtio/drivers/virtio_blk "$sys/$virtio/driver"
ln -s ../.. "$sys/$virtio/block/vda/device"
echo 41943040 >"$sys/$virtio/block/vda/size"
echo 0 >"$sys/$virtio/block/vda/removable"
ln -s "../$virtio/block/vda" "$sys/block/vda"
ln -s "../../$virtio/block/vda" "$sys/class/block/vda"
for name in loop0 zram0; do
    mkdir -p "$sys/devices/virtual/block/$name"
    echo 8388608 >"$sys/devices/virtual/block/$name/size"
    ln -s "../devices/virtual/block/$name" "$sys/block/$name"
done
mkdir -p "$work/machine/state"
if [ ! -e /var/lib/korvane ]; then
    mkdir /var/lib/korvane
    made_state_folder=yes
fi

start_x_session || fail "no X session with a tray host"
step "X server on $DISPLAY"
start_user_session "$user" || fail "the session bus did not start"
"${as_user[@]}" "$bus_launcher" --launch-immediately >"$work/bus/launcher.log" 2>&1 &
pids+=($!)
timeout 10 sh -c "until ${as_user[*]} gdbus call --session --dest org.freedesktop.DBus \
    --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus \
    2>/dev/null | grep -q true; do sleep 0.1; done" ||
    fail "the accessibility bus did not start"

mount --bind "$sys" /sys
mount --bind "$here/stand-in-smartctl-virtual-machine" "$(command -v smartctl || echo /usr/sbin/smartctl)"
mount --bind "$work/machine/state" /var/lib/korvane
step "the stand-in machine: one virtio disk, a loop device, compressed swap"

start_as_test_user "$work" DBUS_SESSION_BUS_ADDRESS="$bus_address" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
log_in "$title"
step "window \"$title\" shown"

# Korvane's report: the one disk, called what it is.
disks=$(grep -c '<Disk>' "$work/report.xml") || true
[ "$disks" = 1 ] || fail "the report lists $disks drives, not the one virtio disk: $(cat "$work/report.xml")"
grep -q '<Device_Class>Virtual disk (virtio) \[virtual\]</Device_Class>' "$work/report.xml" ||
    fail "the report does not call vda a virtual disk: $(grep -E 'Device|Model' "$work/report.xml")"
step "report: one drive, a virtual disk (virtio)"

xdotool windowfocus --sync "$window"
"${as_user[@]}" timeout 60 /usr/bin/python3 "$work/read-every-text.py" "$title" >"$work/screen.txt" ||
    fail "the window could not be read: $(cat "$work/screen.txt")"
grep -q 'A virtual disk of this virtual machine: its health is known only to the host.' \
    "$work/screen.txt" || fail "the window does not say it is a virtual disk: $(cat "$work/screen.txt")"
grep -q '^image: Drive without a health reading' "$work/screen.txt" ||
    fail "the disk picture is not the one shown: $(grep '^image' "$work/screen.txt")"
if [ -n "${KORVANE_E2E_SCREEN_TEXT-}" ]; then
    cp "$work/screen.txt" "$KORVANE_E2E_SCREEN_TEXT"
fi
if grep -i usb "$work/screen.txt"; then
    fail "\"USB\" is on screen (above)"
fi
step "on screen: the virtual disk's picture and line, and no \"USB\" anywhere ($(wc -l <"$work/screen.txt") texts read)"

if [ -n "${KORVANE_E2E_SCREENSHOT-}" ]; then
    sleep 1 # let the pictures finish painting
    import -window "$window" "$KORVANE_E2E_SCREENSHOT"
    step "screenshot saved to $KORVANE_E2E_SCREENSHOT"
fi
echo "e2e-virtual-machine: PASS"
