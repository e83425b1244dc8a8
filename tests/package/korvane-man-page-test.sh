#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The man page korvane(8) held to `Korvane --help`, the one source of Korvane's options: every
# option the help names is in the page's synopsis or OPTIONS and the other way round, and the
# page's EXIT STATUS says what the help's "Exit status:" paragraph says, word for word.
#
# usage: korvane-man-page-test.sh <path to Korvane> <path to korvane.8>
set -euo pipefail
korvane=${1:?usage: korvane-man-page-test.sh KORVANE MAN_PAGE}
page=${2:?usage: korvane-man-page-test.sh KORVANE MAN_PAGE}
fail() {
    echo "korvane-man-page FAIL: $*" >&2
    exit 1
}
command -v man >/dev/null || fail "man is missing (scripts/install-deps.sh --tests installs man-db)"

help=$("$korvane" --help)
# The page as a reader sees it, one paragraph a line.
text=$(MANWIDTH=5000 man --no-hyphenation --no-justification -l "$page" 2>/dev/null)

options() { grep -oE '(^|[][ (|,])--?[a-z][a-z-]*' | sed 's/^[][ (|,]//' | sort -u; }
in_help=$(options <<<"$help")
in_page=$(options <<<"$text")
[ "$in_help" = "$in_page" ] || fail "the options differ (< --help, > the man page):
$(diff <(echo "$in_help") <(echo "$in_page") | grep '^[<>]')"

words() { tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//'; }
help_status=$(sed -n '/Exit status:/,$p' <<<"$help" | sed 's/.*Exit status: //' | words)
page_status=$(sed -n '/^EXIT STATUS$/,/^[A-Z]/p' <<<"$text" | sed '1d;$d' | words)
[ -n "$help_status" ] || fail "Korvane --help has no \"Exit status:\" paragraph"
[ "$help_status" = "$page_status" ] || fail "EXIT STATUS differs from --help:
help: $help_status
page: $page_status"
echo "korvane-man-page: PASS ($(wc -l <<<"$in_help") options, the exit statuses)"
