#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Removes what scripts/install.sh wrote into ~/.local (or --prefix DIR): every file on the list
# it kept, the reports Korvane wrote beside the program, and the login entry if there is one.
# Nothing else is touched: a path on the list outside the install is left alone. Run with sudo,
# it removes the install of the user who ran sudo.
#
# usage: scripts/uninstall.sh [--prefix DIR]
set -euo pipefail

source "$(dirname "$0")/install-target.sh"
install_target "usage: scripts/uninstall.sh [--prefix DIR]" "$@"
[ -f "$manifest" ] || { echo "uninstall: korvane-light is not installed in $prefix (no $manifest)" >&2; exit 1; }

remove() {
    if [ -L "$1" ] || [ -f "$1" ]; then
        rm -f -- "$1"
        echo "removed $1"
    fi
}

while IFS= read -r path; do
    [ -n "$path" ] || continue
    # Only what the install can have written: inside the prefix, or the login entry.
    case "$path" in
    */../* | */./*) echo "left alone (not a plain path): $path" ;;
    "$prefix"/*) remove "$path" ;;
    /*/autostart/korvane-light.desktop) remove "$path" ;;
    *) echo "left alone (outside the install): $path" ;;
    esac
done <"$manifest"

remove "$program_dir/report.xml"
remove "$program_dir/report.html"
remove "$manifest"
if rmdir "$program_dir" 2>/dev/null; then
    echo "removed $program_dir"
elif [ -d "$program_dir" ]; then
    echo "left $program_dir: it holds files the install did not write"
fi
echo "korvane-light is uninstalled from $prefix."
