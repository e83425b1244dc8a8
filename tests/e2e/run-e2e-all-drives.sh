#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# korvane-light on a machine of 24 drives, one of them failing (Disk 16), on a real X server with
# a tray host, as a user finds the failing drive: the tray's mark says one needs attention, the
# All Drives page (Ctrl+Page Down) says how many, a click on its Verdict header (twice: most
# severe first) puts the failing drive on top, and Enter shows it on the Overview.
#
# usage: run-e2e-all-drives.sh <path to korvane-light>
# KORVANE_E2E_SCREENSHOTS=<folder> also saves the page and the tray there.
set -euo pipefail

program=$(realpath "${1:?usage: run-e2e-all-drives.sh <path to korvane-light>}")
here=$(cd "$(dirname "$0")" && pwd)
reports="$here/../main/fixtures/twenty-four-drives"
title="Disk Information - Disk: 0, Sample SSD 2TB 0"
failing_title="Disk Information - Disk: 16, Sample HDD 8TB 16"

source "$here/../x-session.sh"
source "$here/test-user.sh"
describe_test e2e-all-drives program.log
require_tools Xvfb trayer xdotool xwininfo import convert sudo timeout faketime useradd chpasswd runuser
require_root "to make a test user"

make_work_folder
at_exit() { remove_test_user; }
make_test_user kleall || fail "the test's sudoers entry is not valid"

place_program "$reports"

start_x_session || fail "no X session with a tray host"
chown "$user" "$XDG_RUNTIME_DIR"
start_as_test_user "$work"
log_in "$title"
step "window \"$title\" shown"

# pixel WINDOW X Y: the colour of one pixel of a window, as "r,g,b".
pixel() {
    import -window "$1" "$work/pixel.png"
    convert "$work/pixel.png" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}

icon=$(tray_icon)
[ -n "$icon" ] || fail "the tray icon is not embedded in the tray host"
sleep 1 # the tray picture is painted after the first display
eval "$(xwininfo -id "$icon" | awk '/Width:/ { print "icon_width=" $2 } /Height:/ { print "icon_height=" $2 }')"
# The tray draws the square as large as fits, centred. The mark's inside, in its top right
# quarter, is red: the worst drive is critical.
side=$((icon_width < icon_height ? icon_width : icon_height))
x=$(((icon_width - side) / 2 + side * 80 / 128))
y=$(((icon_height - side) / 2 + side * 30 / 128))
mark=$(pixel "$icon" "$x" "$y")
[ "$mark" = "255,0,0" ] || fail "the tray's mark is not red at ${icon_width}x$icon_height: $mark"
step "tray: the first drive's number with a red mark (${icon_width}x$icon_height)"

xdotool windowfocus --sync "$window"
xdotool key ctrl+Next
sleep 0.5
# The page's list: the menu bar's 29 pixels, the tab bar, then the list's header row.
list=$(xdotool search --onlyvisible --name '^All drives$' 2>/dev/null | head -n1 || true)
header_y=$((29 + 30 + 12))
xdotool mousemove --window "$window" 30 "$header_y" click 1
sleep 0.3
xdotool mousemove --window "$window" 30 "$header_y" click 1
sleep 0.3
if [ -n "${KORVANE_E2E_SCREENSHOTS-}" ]; then
    import -window "$window" "$KORVANE_E2E_SCREENSHOTS/all-drives-page.png"
    import -window "$icon" "$KORVANE_E2E_SCREENSHOTS/tray-mark-${icon_width}px.png"
    step "screenshots saved to $KORVANE_E2E_SCREENSHOTS"
fi
# Home, then Enter: the first row, the most severe, on the Overview.
xdotool mousemove --window "$window" 300 $((header_y + 30)) click 1
xdotool key Home Return
timeout 5 xdotool search --sync --onlyvisible --name "^$failing_title\$" >/dev/null ||
    fail "Enter on the first row sorted by verdict did not show Disk 16; the title is \"$(xdotool getwindowname "$window")\""
step "All Drives sorted by verdict: Disk 16 first, Enter shows it on the Overview"

# The next refresh (within 5 s on the faster clock) keeps it there.
sleep 7
[ "$(xdotool getwindowname "$window")" = "$failing_title" ] ||
    fail "a refresh did not keep Disk 16 on screen: \"$(xdotool getwindowname "$window")\""
step "a refresh keeps Disk 16 on the Overview"
