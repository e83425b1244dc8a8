#!/bin/sh

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints the login (XDG autostart) entry made from the installed menu entry MENU_ENTRY: the same
# program, started with --tray so that it waits in the tray with its window hidden (and shows the
# window where there is no tray). The package installs it in /etc/xdg/autostart, scripts/install.sh
# --autostart in the user's ~/.config/autostart; a user turns it off in the desktop's startup
# settings, as any other.
#
# usage: scripts/autostart-entry.sh MENU_ENTRY
set -eu
entry=${1:?usage: scripts/autostart-entry.sh MENU_ENTRY}
sed -e '/^Exec=/s/$/ --tray/' "$entry"
echo "X-GNOME-Autostart-enabled=true"
