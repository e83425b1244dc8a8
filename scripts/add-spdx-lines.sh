#!/bin/sh

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Gives every file that has no licence information yet its SPDX lines (reuse annotate), as
# `reuse lint` finds them: a new source file gets them by running this once. The files that
# cannot hold a comment, or whose every byte is compared (pictures, JSON, report fixtures, the
# fuzzers' corpus, Debian's list files), are named in .reuse/dep5 instead.
#
# usage: scripts/add-spdx-lines.sh
set -eu
# All of it read before it runs: this script is among the files it annotates.
main() {
    cd "$(dirname "$0")/.."
    reuse lint | sed -n '/^# MISSING/,/^# SUMMARY/{s/^\* //p}' | tr '\n' '\0' |
        xargs -0 -r reuse annotate --copyright="Korvane light developers" --year=2026 \
            --license=GPL-3.0-or-later --skip-unrecognised
}
main "$@"
exit
