#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs korvane-light for one user: installs the Debian packages that are missing, builds the
# two programs, and installs them with their menu entry, icon and AppStream metadata into
# ~/.local (or --prefix DIR). With --autostart the program also starts at login.
# Run with sudo, it installs for the user who ran sudo: into their home, owned by them.
#
# usage: scripts/install.sh [--prefix DIR] [--autostart]
# Everything written is listed in <prefix>/lib/korvane-light/install-manifest.txt, from which
# scripts/uninstall.sh removes it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

source "$root/scripts/install-target.sh"
install_target "usage: scripts/install.sh [--prefix DIR] [--autostart]" "$@"
autostart_entry=$config_home/autostart/korvane-light.desktop
build=$(realpath -m "${KORVANE_BUILD_DIR:-$root/build}")
# The build's and the install's own output (compiler warnings among it) is for developers: it
# is kept in a log and shown only when a step fails.
log=$(mktemp)
written=$(mktemp)
trap 'rm -f "$log" "$written"' EXIT
quietly() {
    "$@" >"$log" 2>&1 || {
        cat "$log" >&2
        echo "install.sh: failed: $*" >&2
        exit 1
    }
}

"$root/scripts/install-deps.sh"
echo "Building korvane-light..."
quietly env KORVANE_BUILD_DIR="$build" "$root/scripts/build.sh" korvane-light Korvane
# Stripped, as the package installs them: the debugging information stays in the build folder.
quietly cmake --install "$build" --prefix "$prefix" --strip
# The window runs as root only a Korvane that nobody but root can change: not the one above,
# which becomes the user's.
"$root/scripts/place-korvane.sh" "$program_dir/Korvane"

# Keep the list of what was written in the install itself, for uninstall.sh. A new install
# over an old one keeps the old list's entries too, so that nothing is forgotten.
{
    cat "$build/install_manifest.txt"
    echo
    if [ -f "$manifest" ]; then cat "$manifest"; fi
} | grep -v '^$' | sort -u >"$written"

if $autostart; then
    mkdir -p "$(dirname "$autostart_entry")"
    "$root/scripts/autostart-entry.sh" "$prefix/share/applications/korvane-light.desktop" \
        >"$autostart_entry"
    grep -qxF "$autostart_entry" "$written" || echo "$autostart_entry" >>"$written"
fi
cp "$written" "$manifest"

if [ "$owner" != "$(id -un)" ]; then
    # Everything written, and each folder made for it in the user's home (a folder there that
    # belongs to root can only be ours), belongs to the user.
    while IFS= read -r path; do
        # Only what this install can have written (an older list may name more).
        [[ "$path" == "$prefix"/* || "$path" == "$autostart_entry" ]] || continue
        [ -e "$path" ] || [ -L "$path" ] || continue
        chown -h "$owner:" "$path"
        dir=$(dirname "$path")
        while [[ "$dir" == "$home"/* ]] && [ "$(stat -c %u "$dir")" -eq 0 ]; do
            chown "$owner:" "$dir"
            dir=$(dirname "$dir")
        done
    done < <(cat "$manifest"; echo "$manifest")
    # The build folder keeps the owner of the checkout.
    chown -R --reference="$root" "$build"
fi

echo
echo "korvane-light is installed for $owner. Written:"
sed 's/^/  /' "$manifest"
echo "  $manifest (the list above, for scripts/uninstall.sh)"
echo
echo "Start it from the applications menu (\"Korvane light\" under System), or run:"
echo "  $prefix/bin/korvane-light"
case ":$PATH:" in
*":$prefix/bin:"*) ;;
*) echo "($prefix/bin is not on your PATH: add it to run korvane-light by name.)" ;;
esac
$autostart && echo "It also starts when $owner logs in ($autostart_entry)."
echo "Remove it with: scripts/uninstall.sh --prefix \"$prefix\""
