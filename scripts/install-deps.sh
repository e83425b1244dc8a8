#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages a command needs, only those still missing: without options what
# building and running the two programs needs (scripts/run.sh, scripts/install.sh); --tests adds
# what the tests and benchmarks need (scripts/test.sh); --sanitize what the stress build needs
# (scripts/test.sh --sanitize with --tests, scripts/fuzz.sh); --package what building and checking
# the Debian package needs (scripts/build-deb.sh; --tests brings it too, for the package test);
# --peers the programs bench/idle.sh measures ours against (no test needs them, and --tests does
# not bring them).
#
# usage: scripts/install-deps.sh [--tests] [--sanitize] [--package] [--peers]
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-svg-dev fonts-dejavu-core
    # the program runs Korvane through sudo, and Korvane reads the drives through smartctl
    sudo smartmontools
)

tests=(
    # the end-to-end and install tests: a real X server, a tray host and tools to drive and
    # photograph it
    xvfb xauth x11-utils trayer xdotool imagemagick
    # ... and a clock that runs the five-minute refresh sixty times faster
    faketime
    # the notification tests: a private session bus (dbus-run-session), and the end-to-end
    # test's stand-in notification service in Debian's own python3
    dbus-daemon python3-dbus python3-gi
    # the accessibility test: the accessibility bus, and Debian's AT-SPI client in python3, the
    # library screen readers use
    at-spi2-core python3-pyatspi
    # the install test checks the menu entry and the AppStream metadata with Debian's validators
    desktop-file-utils appstream
    # promtool checks Korvane's metrics, alert rules and dashboard queries. It comes with the
    # Prometheus server (19 MB to download, 96 MB installed), which a desktop that only runs the
    # program does not want; the fleet test runs that server over node_exporter.
    prometheus prometheus-node-exporter
    # the start-up benchmark's helper that waits for a window to map
    libx11-dev
    # readelf, with which a test reads every executable's library search path
    binutils
    # the emulated machine in which Korvane reads SATA, SCSI and NVMe disks with the service's
    # capabilities only: QEMU, Debian's kernel (/boot/vmlinuz-*, its drivers as modules), and a
    # busybox and cpio for its small initramfs
    qemu-system-x86 linux-image-amd64 busybox-static cpio kmod
    # man, which renders the man pages as their readers see them for the test that holds
    # korvane(8) to Korvane --help
    man-db
    # reuse lint checks that every file names its licence
    reuse
    # the report's layout test lays Korvane's HTML report out in headless Chromium
    chromium
    # the drive findings' screenshots change Korvane's fixture answers with jq
    jq
    # the benchmarks: instructions counted under valgrind, system calls under strace, and the
    # icon theme every GNOME desktop has, with which the start-up is measured too
    valgrind strace adwaita-icon-theme
)

package=(
    # dpkg-buildpackage and debhelper with its CMake and systemd support build the package;
    # lintian checks it; systemd's systemd-analyze verifies its units (no running systemd needed)
    dpkg-dev debhelper lintian systemd
)

peers=(
    # the two drive-health windows a user would keep open instead of ours; GNOME Disks shows what
    # udisksd, its service on the system bus, finds; gdbus asks the bus whether it is there
    gsmartcontrol gnome-disk-utility udisks2 libglib2.0-bin
)

sanitize=(
    # clang with the sanitizers' and libFuzzer's runtimes, and the symbolizer that turns their
    # reports' addresses into source lines; the stress build is made with Ninja
    clang libclang-rt-14-dev llvm-14 ninja-build
)

for option in "$@"; do
    case "$option" in
    --tests) packages+=("${tests[@]}" "${package[@]}") ;;
    --package) packages+=("${package[@]}") ;;
    --sanitize) packages+=("${sanitize[@]}") ;;
    --peers) packages+=("${peers[@]}") ;;
    *)
        echo "usage: scripts/install-deps.sh [--tests] [--sanitize] [--package] [--peers]" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
