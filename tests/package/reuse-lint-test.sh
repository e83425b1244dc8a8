#!/bin/sh

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The checkout's licensing as `reuse lint` checks it: every file has its licence, in its
# own SPDX lines (scripts/add-spdx-lines.sh gives a new file them) or, for files that cannot hold
# a comment, in .reuse/dep5; and every licence named has its text in LICENSES/.
#
# usage: reuse-lint-test.sh SOURCE_DIR
set -eu
command -v reuse >/dev/null || {
    echo "reuse-lint FAIL: reuse is missing (scripts/install-deps.sh --tests installs it)" >&2
    exit 1
}
cd "${1:?usage: reuse-lint-test.sh SOURCE_DIR}"
reuse lint
