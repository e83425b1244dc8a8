#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds the two programs, puts Korvane where the window may run it as
# root, and starts korvane-light from build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" korvane-light Korvane
# The window runs as root only a Korvane that nobody but root can change: build/Korvane is the
# developer's, so a copy goes where it may. (Run as root, as in CI, build/Korvane is root's and is
# the one run, where every folder above it is root's too.)
"$root/scripts/place-korvane.sh" "$root/build/Korvane"
cd "$root/build"
exec ./korvane-light
