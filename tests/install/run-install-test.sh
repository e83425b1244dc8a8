#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# korvane-light installed as a user installs it: scripts/install.sh --autostart into a scratch
# HOME (whose path holds a space), the layout and the validators; then the program started the
# way the desktop starts it, through the Exec= line of the installed menu entry, from another
# folder that holds a planted Korvane, on a real X server with a tray host: the password typed,
# the window shows the reports of the (stand-in) Korvane beside the installed program; last,
# scripts/uninstall.sh leaves nothing of it behind.
#
# usage: run-install-test.sh <build dir to install from>
set -euo pipefail

build=$(realpath "${1:?usage: run-install-test.sh <build dir>}")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
title="Disk Information - Disk: 0, Sample NVMe SSD 1TB" # from the stand-in's report

source "$root/tests/x-session.sh"
describe_test "install test" program.log
require_tools Xvfb trayer xdotool xprop desktop-file-validate appstreamcli sudo timeout
if [ "$(id -u)" -ne 0 ] && ! sudo -k -n true 2>/dev/null; then
    skip "needs root or passwordless sudo"
fi

make_work_folder

export HOME="$work/home of a user"
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME"
prefix="$HOME/.local"
program_dir="$prefix/lib/korvane-light"
entry="$prefix/share/applications/korvane-light.desktop"
autostart="$HOME/.config/autostart/korvane-light.desktop"

# --- install
KORVANE_BUILD_DIR="$build" "$root/scripts/install.sh" --autostart >"$work/install.log" 2>&1 ||
    fail "install.sh failed: $(cat "$work/install.log")"
grep -q "is installed for" "$work/install.log" || fail "install.sh did not say what it did"
# Quiet while it works: no compiler or build chatter, only what it did.
! grep -qiE 'warning|\[ *[0-9]+%\]|^-- ' "$work/install.log" ||
    fail "install.sh printed its build's output: $(grep -iE 'warning|\[ *[0-9]+%\]|^-- ' "$work/install.log" | head -n5)"
step "installed into $prefix"

expected=(
    "$program_dir/korvane-light" "$program_dir/Korvane" "$prefix/bin/korvane-light" "$entry"
    "$prefix/share/icons/hicolor/scalable/apps/korvane-light.svg"
    "$prefix/share/icons/hicolor/48x48/apps/korvane-light.png"
    "$prefix/share/metainfo/korvane-light.metainfo.xml" "$autostart"
)
for path in "${expected[@]}"; do
    [ -e "$path" ] || fail "missing after install: $path"
    grep -qxF "$path" "$program_dir/install-manifest.txt" || fail "not in the manifest: $path"
done
[ -x "$program_dir/korvane-light" ] && [ -x "$program_dir/Korvane" ] || fail "programs not executable"
# Stripped as the package's are: no symbol table, no debugging information.
for program in "$program_dir/korvane-light" "$program_dir/Korvane"; do
    ! readelf -S "$program" | grep -qE '\.(symtab|debug_info)' ||
        fail "$program is not stripped ($(du -h "$program" | cut -f1))"
done
[ "$(readlink "$prefix/bin/korvane-light")" = "../lib/korvane-light/korvane-light" ] ||
    fail "bin/korvane-light is not a relative link to the program: $(ls -l "$prefix/bin")"
# A PNG's width and height are the two 4-byte numbers from byte 16 on.
[ "$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/48x48/apps/korvane-light.png" | tr -s ' ')" = \
    " 0 0 0 48 0 0 0 48" ] || fail "the icon is not 48 x 48"
grep -qx "X-GNOME-Autostart-enabled=true" "$autostart" || fail "the login entry does not enable itself"
# At login the program waits in the tray, its window hidden.
[ "$(sed -n 's/^Exec=//p' "$autostart")" = "$(sed -n 's/^Exec=//p' "$entry") --tray" ] ||
    fail "the login entry does not start the program in the tray: $(grep '^Exec=' "$autostart")"
# The Korvane a window of the user's may run as root: root's, in root's folders, writable by root
# alone (the window's own check of it is reporttool_test's).
machine_korvane=$("$root/scripts/place-korvane.sh" --folder)Korvane
[ "$(stat -c '%U %a' "$machine_korvane" "$(dirname "$machine_korvane")")" = $'root 755\nroot 755' ] ||
    fail "install.sh did not put Korvane, root's, in $(dirname "$machine_korvane")"
cmp -s "$machine_korvane" "$program_dir/Korvane" || fail "$machine_korvane is not the Korvane just built"
step "layout and manifest as expected; Korvane root's in $(dirname "$machine_korvane")"

# --- validators (their output is part of the test log)
for desktop_file in "$entry" "$autostart"; do
    desktop-file-validate "$desktop_file" || fail "desktop-file-validate rejects $desktop_file"
done
step "desktop-file-validate: both entries valid"
appstreamcli validate --no-net "$prefix/share/metainfo/korvane-light.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"

# --- start it as the desktop does: the entry's Exec= line, from another folder
exec_line=$(sed -n 's/^Exec=//p' "$entry")
exec_line=${exec_line//\\\\/\\} # the desktop entry format's own escape
if [[ "$exec_line" == \"*\" ]]; then
    exec_line=${exec_line:1:${#exec_line}-2}
    exec_line=$(sed 's/\\\(["`$\\]\)/\1/g' <<<"$exec_line")
fi
[ "$exec_line" = "$prefix/bin/korvane-light" ] || fail "Exec= names $exec_line, not the installed link"

cp "$here/../e2e/stand-in-korvane" "$program_dir/Korvane" # stands in for the installed Korvane
for report in xml html; do # the reports it copies into place
    cp "$here/../main/fixtures/three-drives/report.$report" "$program_dir/fixture-report.$report"
done
elsewhere="$work/somewhere else"
mkdir -p "$elsewhere"
printf '#!/bin/sh\ntouch "%s/planted-ran"\n' "$elsewhere" >"$elsewhere/Korvane"
chmod +x "$elsewhere/Korvane"

start_x_session || fail "no X session"

(cd "$elsewhere" && exec "$exec_line") </dev/null >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
password=install-test-password # sudo asks root or a passwordless user for none: any will do
log_in "$title"
step "started through Exec= from \"$elsewhere\": the window shows the stand-in's reports"
# Desktops match the window to the menu entry by its class, the entry's name.
[ "$(xprop -id "$window" WM_CLASS)" = 'WM_CLASS(STRING) = "korvane-light", "korvane-light"' ] ||
    fail "window class $(xprop -id "$window" WM_CLASS), not korvane-light"

[ "$(cat "$program_dir/calls.log")" = $'0 -xml -r\n0 -html -r' ] ||
    fail "the Korvane beside the installed program was not run as root, -xml then -html"
[ -f "$program_dir/report.xml" ] && [ -f "$program_dir/report.html" ] || fail "no reports beside the program"
[ ! -e "$elsewhere/planted-ran" ] || fail "the Korvane in the working directory ran"
# The installed program starts without an image-format plugin or the SVG renderer.
if grep -E '/imageformats/|/iconengines/|libQt6Svg' "/proc/$program_pid/maps"; then
    fail "the program loaded an image plugin or the SVG renderer"
fi
step "Korvane beside the program ran as root; the planted one did not; no image plugin loaded"

kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
# The stand-in's own note and reports, not part of the install
rm -f "$program_dir/calls.log" "$program_dir"/fixture-report.*

# --- uninstall
"$root/scripts/uninstall.sh" >"$work/uninstall.log" 2>&1 || fail "uninstall.sh failed: $(cat "$work/uninstall.log")"
left=$(find "$HOME" \( -type f -o -type l \) -print)
[ -z "$left" ] || fail "left after uninstall: $left"
[ ! -e "$program_dir" ] || fail "left after uninstall: $program_dir"
step "uninstalled: no file of it is left in $HOME"

# --- a path on the list outside the install is never removed
KORVANE_BUILD_DIR="$build" "$root/scripts/install.sh" >"$work/install.log" 2>&1 || fail "second install failed"
bystander="$work/not ours"
echo keep >"$bystander"
echo "$bystander" >>"$program_dir/install-manifest.txt"
"$root/scripts/uninstall.sh" >"$work/uninstall.log" 2>&1 || fail "second uninstall failed"
[ -f "$bystander" ] || fail "uninstall removed $bystander, which the install did not write"
grep -q "left alone (outside the install): $bystander" "$work/uninstall.log" || fail "uninstall did not say what it left"
step "uninstall leaves a listed path outside the install alone"
# --- run with sudo by a user: installed into that user's home, owned by them. Here as sudo
# leaves it: root, with SUDO_USER naming a user this test makes (and removes).
user="kl-install-$$"
user_home="$work/home of $user"
useradd -M -d "$user_home" -s /usr/sbin/nologin "$user"
at_exit() { userdel "$user" 2>/dev/null || true; }
mkdir -p "$user_home"
chown "$user:" "$user_home"
SUDO_USER=$user KORVANE_BUILD_DIR="$build" "$root/scripts/install.sh" --autostart \
    >"$work/install.log" 2>&1 || fail "install.sh under sudo failed: $(cat "$work/install.log")"
grep -q "installed for $user" "$work/install.log" || fail "install.sh under sudo did not install for $user"
not_theirs=$(find "$user_home" ! -user "$user" -print)
[ -z "$not_theirs" ] || fail "not owned by $user after a sudo install: $not_theirs"
[ -f "$user_home/.local/lib/korvane-light/korvane-light" ] && [ -f "$user_home/.config/autostart/korvane-light.desktop" ] ||
    fail "the sudo install did not go into $user_home"
SUDO_USER=$user "$root/scripts/uninstall.sh" >"$work/uninstall.log" 2>&1 || fail "uninstall.sh under sudo failed"
left=$(find "$user_home" \( -type f -o -type l \) -print)
[ -z "$left" ] || fail "left after the sudo uninstall: $left"
step "with sudo: installed into $user's home, owned by $user, and removed again"
echo "install test: PASS"
