#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Photographs the password prompt and the main window of two builds of korvane-light in the same
# way and prints, for each pair, ImageMagick's count of differing pixels (compare -metric AE; 0:
# pixel-identical): so that a change meant to leave the pixels alone (a faster start-up, less
# memory) can be shown to. Twice over: on a machine without an icon theme (no desktop named, so
# Qt's fallback theme) and in a desktop that sets one (XDG_CURRENT_DESKTOP=GNOME: Qt then takes
# GNOME's Adwaita icon theme, Debian's adwaita-icon-theme, and puts icons on dialog buttons).
# Each program runs from a folder of its own beside a stand-in Korvane that copies the reports of
# three drives into place (tests/main/fixtures/three-drives), as the end-to-end test runs it, in
# one X session (Xvfb at 96 dpi, a tray host, a session bus of its own), as root, so that the
# password typed at the prompt is passed on without a check.
# Both windows are photographed after the keyboard focus has moved to the tray host, so that the
# line's blinking text cursor cannot make two photographs differ by the moment they are taken;
# the pointer stays in a corner, away from anything it could light up.
#
# usage: bench/compare-screenshots.sh OLD NEW [folder for the pictures]
#   OLD, NEW: a korvane-light, or a build folder holding one (e.g. a worktree's build/ at an
#   older commit). The pictures are kept in the folder given, else dropped.
# Exits 1 when a pair differs, 2 when something could not be photographed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: bench/compare-screenshots.sh OLD NEW [folder for the pictures]"
program_of() {
    local given=${1:?$usage}
    [ -d "$given" ] && given=$given/korvane-light
    [ -x "$given" ] || { echo "$given is not a built korvane-light" >&2; exit 2; }
    realpath "$given"
}
old=$(program_of "${1-}")
new=$(program_of "${2-}")
keep=${3-}

for tool in Xvfb trayer xdotool import compare dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh --tests)" >&2; exit 2; }
done
[ -d /usr/share/icons/Adwaita ] || { echo "the Adwaita icon theme is missing (apt-get install adwaita-icon-theme)" >&2; exit 2; }

source "$root/tests/x-session.sh"
make_work_folder
start_x_session || exit 2
start_session_bus || exit 2
reports=$root/tests/main/fixtures/three-drives
title="Disk Information - Disk: 0, Sample NVMe SSD 1TB"

# photograph <program> <picture prefix> [environment...]: runs the program with the environment
# given and saves <prefix>-prompt.png and <prefix>-window.png.
photograph() {
    local program=$1 prefix=$2 app pid prompt window
    shift 2
    app=$(mktemp -d "$work/app.XXXXXX")
    cp "$program" "$app/korvane-light"
    cp "$root/tests/e2e/stand-in-korvane" "$app/Korvane" && chmod +x "$app/Korvane"
    cp "$reports/report.xml" "$app/fixture-report.xml"
    cp "$reports/report.html" "$app/fixture-report.html"
    xdotool mousemove 1279 1023
    (cd "$app" && exec env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u QT_QPA_PLATFORMTHEME \
        "$@" ./korvane-light) >"$app/log" 2>&1 &
    pid=$!
    prompt=$(timeout 30 xdotool search --sync --onlyvisible --name '^Korvane light$' | head -n1) ||
        { echo "no password prompt from $program: $(cat "$app/log")" >&2; kill "$pid"; exit 2; }
    sleep 1 # let it finish painting
    xdotool windowfocus --sync "$panel"
    sleep 0.5
    import -window "$prompt" "$prefix-prompt.png"
    xdotool windowfocus --sync "$prompt"
    xdotool type "password"
    xdotool key Return
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) ||
        { echo "no window \"$title\" from $program: $(cat "$app/log")" >&2; kill "$pid"; exit 2; }
    sleep 1 # the pictures and the lamps
    xdotool windowfocus --sync "$panel"
    sleep 0.5
    import -window "$window" "$prefix-window.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

# differing <picture> <picture>: the number of pixels that differ, or why they cannot be compared.
differing() {
    local status=0 count
    count=$(compare -metric AE "$1" "$2" null: 2>&1) || status=$?
    [ "$status" -le 1 ] || { echo "$count" >&2; exit 2; }
    echo "$count"
}

pictures=$work/pictures
mkdir "$pictures"
all_same=true
for theme in none desktop; do
    desktop=()
    [ "$theme" = desktop ] && desktop=(XDG_CURRENT_DESKTOP=GNOME)
    photograph "$old" "$pictures/old-$theme" "${desktop[@]}"
    photograph "$new" "$pictures/new-$theme" "${desktop[@]}"
    for window in prompt window; do
        count=$(differing "$pictures/old-$theme-$window.png" "$pictures/new-$theme-$window.png")
        [ "$count" = 0 ] || all_same=false
        printf "icon theme %-8s %-7s compare -metric AE old new: %s\n" "$theme" "$window" "$count"
    done
done
# That the desktop's theme took effect: its prompt is drawn differently (icons on the buttons).
printf "the new prompt without and with the desktop's icon theme:  %s pixels differ\n" \
    "$(differing "$pictures/new-none-prompt.png" "$pictures/new-desktop-prompt.png")"
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$pictures"/*.png "$keep/"
    echo "pictures in $keep"
fi
$all_same
