#!/usr/bin/env bash
# Instructions from exec to the first window mapped, counted by valgrind's callgrind: our password
# prompt against the bare Qt window with a tray icon, in the same session as bench/startup.sh
# (Xvfb at 96 dpi, a tray host, a session bus of its own). Counts repeat from run to run even on a
# busy machine, where times do not, so a change to the start-up shows here first.
# Then the count of each of our start-up's steps, from a run of its own, so that an extra cost can
# be told apart: QApplication, the one-program check on the bus, the form's controls and the font
# database they build (once, for the first text measured), the window font, the pictures, the tray
# icon, the captions, the prompt and the icon theme's look-ups for its buttons' icons.
#
# usage: bench/startup-instructions.sh [build dir, default build/] [korvane-light to measure
#        instead of the build's]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
program=$(realpath "${2:-$build/korvane-light}")

tools=(valgrind Xvfb trayer xdotool dbus-daemon)
built=("$build/bench/bare-window" "$program")
source "$root/bench/startup-session.sh"

# The start-up's steps, each counted on its own run with all it calls (so the counts nest:
# the form's controls include the font database, the prompt the icon theme's look-ups).
steps=('QApplication::QApplication(*' 'korvanelight::SingleInstance::claim(*'
    'Ui_TForm1::setupUi(*' 'QFontconfigDatabase::populateFontDatabase(*' 'QWidget::setFont(*'
    'korvanelight::pictureIcon(*' 'korvanelight::TForm1::createTrayIcon(*'
    'korvanelight::StatusDisplay::setFixedCaptions(*' 'korvanelight::StatusDisplay::ClearValueDisplay(*'
    'korvanelight::QtUserDialogs::askPassword(*' 'QIconLoader::loadIcon(*'
    'korvanelight::StandardIconStyle::standardIcon(*')

# counted <window title> <program> [callgrind option...]: the instructions the program runs until
# it maps its first window (the dump callgrind takes then), once its window with that title is
# on screen.
counted() {
    local title=$1 program=$2 pid dumps
    shift 2
    dumps=$(mktemp -d "$work/callgrind.XXXXXX")
    (cd "$work/app" && exec valgrind --tool=callgrind --dump-before=xcb_map_window "$@" \
        --callgrind-out-file="$dumps/out.%p" "$program" 2>"$dumps/log") &
    pid=$!
    timeout 120 xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null ||
        { echo "no window \"$title\" (see $dumps/log)" >&2; kill "$pid"; exit 1; }
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk '/^totals:/ { print $2 }' "$dumps"/out.*.1
}

ours=$(counted "Korvane light" ./korvane-light)
bare=$(counted "Bare window" "$build/bench/bare-window")
awk -v o="$ours" -v b="$bare" 'BEGIN {
    printf "instructions to the first window mapped: korvane-light %d, bare window %d, ratio %.2fx\n",
        o, b, o / b
}'
echo "korvane-light's steps until then, each with all it calls:"
for step in "${steps[@]}"; do
    printf "%12d  %s\n" "$(counted "Korvane light" ./korvane-light --collect-atstart=no \
        --toggle-collect="$step")" "${step%(*}"
done
