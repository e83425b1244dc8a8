#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Instructions from exec to the first paint of the first window (the end of the first image put
# on the X server of at least 100x60, so never the tray icon), counted by valgrind's callgrind:
# our password prompt against the floor, Qt's own password prompt with a tray icon (bench/
# floor_prompt.cpp: the same pixels), in the same session as bench/startup.sh (Xvfb at 96 dpi, a
# tray host, a session bus of its own). Counts repeat from run to run even on a busy machine,
# where times do not, so a change to the start-up shows here first. For comparison with earlier
# figures, also the first window mapped, ours against the bare Qt window with a tray icon (which
# maps before it lays out any text).
# Then the count of each of our start-up's steps, from a run of its own, so that an extra cost can
# be told apart: QApplication, the one-program check on the bus, the form's controls and the font
# database they build (once, for the first text measured), the window font, the pictures, the tray
# icon, the captions, the prompt and the icon theme's look-ups for its buttons' icons.
#
# usage: bench/startup-instructions.sh [build dir, default build/] [korvane-light to measure
#        instead of the build's]
# NO_STEPS=1 leaves out the steps (the totals alone take a minute; the steps ten).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
program=$(realpath "${2:-$build/korvane-light}")

tools=(valgrind Xvfb trayer xdotool dbus-daemon)
built=("$build/bench/bare-window" "$build/bench/floor-prompt" "$build/bench/first-paint-marker.so"
    "$program")
source "$root/bench/startup-session.sh"

# The start-up's steps, each counted on its own run with all it calls (so the counts nest:
# the form's controls include the font database, the prompt the icon theme's look-ups).
steps=('QApplication::QApplication(*' 'korvanelight::SingleInstance::claim(*'
    'Ui_TForm1::setupUi(*' 'QFontconfigDatabase::populateFontDatabase(*' 'QWidget::setFont(*'
    'korvanelight::pictureIcon(*' 'korvanelight::TForm1::createTrayIcon(*'
    'korvanelight::StatusDisplay::setFixedCaptions(*' 'korvanelight::StatusDisplay::ClearValueDisplay(*'
    'korvanelight::QtUserDialogs::askPassword(*' 'QIconLoader::loadIcon(*'
    'korvanelight::StandardIconStyle::standardIcon(*')

# The program's own output goes to a file beside callgrind's: ended by SIGTERM, the program ends
# as Exit ends it and may say why on standard output.
# counted <window title> <program> [callgrind option...]: the instructions the program runs until
# it maps its first window (the dump callgrind takes then), once its window with that title is
# on screen.
counted() {
    local title=$1 program=$2 pid dumps
    shift 2
    dumps=$(mktemp -d "$work/callgrind.XXXXXX")
    (cd "$work/app" && exec valgrind --tool=callgrind --dump-before=xcb_map_window "$@" \
        --callgrind-out-file="$dumps/out.%p" "$program" >"$dumps/output" 2>"$dumps/log") &
    pid=$!
    timeout 120 xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null ||
        { echo "no window \"$title\" (see $dumps/log)" >&2; kill "$pid"; exit 1; }
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk '/^totals:/ { print $2 }' "$dumps"/out.*.1
}

# painted <window title> <program> [VARIABLE=value...]: the instructions the program runs until
# the end of its first paint of a window (the dump callgrind takes then, marked by
# first-paint-marker.so), with no desktop named but by the variables given.
painted() {
    local title=$1 program=$2 pid dumps
    dumps=$(mktemp -d "$work/callgrind.XXXXXX")
    (cd "$work/app" && LD_PRELOAD="$build/bench/first-paint-marker.so" exec env \
        -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u QT_QPA_PLATFORMTHEME "${@:3}" valgrind \
        --tool=callgrind --dump-before=korvane_bench_first_paint \
        --callgrind-out-file="$dumps/out.%p" "$program" >"$dumps/output" 2>"$dumps/log") &
    pid=$!
    timeout 120 xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null ||
        { echo "no window \"$title\" (see $dumps/log)" >&2; kill "$pid"; exit 1; }
    for _ in $(seq 600); do
        compgen -G "$dumps/out.*.1" >/dev/null && break
        sleep 0.1
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk '/^totals:/ { print $2 }' "$dumps"/out.*.1
}

# Twice over: on a machine without an icon theme (no desktop named, so Qt's fallback theme) and
# in a desktop that sets one (XDG_CURRENT_DESKTOP=GNOME: Qt then takes GNOME's Adwaita icon
# theme, Debian's adwaita-icon-theme, and puts icons on dialog buttons).
[ -d /usr/share/icons/Adwaita ] || { echo "the Adwaita icon theme is missing (scripts/install-deps.sh --tests)" >&2; exit 2; }
for theme in none desktop; do
    desktop=()
    [ "$theme" = desktop ] && desktop=(XDG_CURRENT_DESKTOP=GNOME)
    ours=$(painted "Korvane light" ./korvane-light "${desktop[@]}")
    floor=$(painted "Korvane light" "$build/bench/floor-prompt" "${desktop[@]}")
    awk -v t="$theme" -v o="$ours" -v f="$floor" 'BEGIN {
        printf "icon theme %-7s instructions to the first paint: korvane-light %d, Qt'"'"'s password prompt %d, ratio %.3fx\n",
            t, o, f, o / f
    }'
done
ours_map=$(counted "Korvane light" ./korvane-light)
bare_map=$(counted "Bare window" "$build/bench/bare-window")
bare_paint=$(painted "Bare window" "$build/bench/bare-window")
awk -v o="$ours_map" -v b="$bare_map" -v bp="$bare_paint" 'BEGIN {
    printf "instructions to the first window mapped: korvane-light %d, bare window %d, ratio %.2fx\n",
        o, b, o / b
    printf "  (the bare window'"'"'s first paint: %d)\n", bp
}'
echo "korvane-light's steps until then, each with all it calls:"
[ -n "${NO_STEPS:-}" ] && exit 0
for step in "${steps[@]}"; do
    printf "%12d  %s\n" "$(counted "Korvane light" ./korvane-light --collect-atstart=no \
        --toggle-collect="$step")" "${step%(*}"
done
