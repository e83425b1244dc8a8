#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Puts a built Korvane where the window may run it as root: /usr/local/lib/korvane-light/Korvane,
# root's, in folders that are root's all the way up and that nobody else may write. The window
# runs through sudo only a Korvane that nobody but root can change: the one a user's build or
# ~/.local install leaves beside the program is that user's, and any process of the user could
# swap it and be run as root at the next refresh. Asks for the sudo password unless run as root.
# One copy serves every window on the machine that lies in a folder of its user's own.
#
# usage: scripts/place-korvane.sh KORVANE   (or --folder: print the folder, for the tests)
set -euo pipefail
folder=/usr/local/lib/korvane-light
if [ "${1-}" = --folder ]; then
    echo "$folder/"
    exit 0
fi
korvane=${1:?usage: scripts/place-korvane.sh KORVANE}
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" install -d -o root -g root -m 0755 "$folder"
# A new file renamed over the old one: a Korvane running meanwhile keeps its own.
"${as_root[@]}" install -o root -g root -m 0755 "$korvane" "$folder/.Korvane.new"
"${as_root[@]}" mv -f "$folder/.Korvane.new" "$folder/Korvane"
echo "Korvane for the window, run as root through sudo: $folder/Korvane"
