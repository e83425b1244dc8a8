#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Holds Korvane's services to their lockdown: systemd-analyze security (which scores a unit file
# without a running systemd) rates each at most 4.0, and the lines smartctl's reading depends on
# are there as they must be: exactly the two capabilities its pass-through commands need, no
# network, a read-only system. Run on contrib/systemd by the test suite and on the installed
# units by the package test.
#
# usage: check-unit-security.sh UNIT.service...
set -euo pipefail

most_exposed=4.0
required=(
    "CapabilityBoundingSet=CAP_SYS_RAWIO CAP_SYS_ADMIN"
    "NoNewPrivileges=yes"
    "PrivateNetwork=yes"
    "RestrictAddressFamilies=AF_UNIX"
    "ProtectSystem=strict"
    "ProtectKernelTunables=yes"
    "ProtectKernelModules=yes"
    "ProtectKernelLogs=yes"
    "SystemCallFilter=@system-service"
)
[ $# -gt 0 ] || { echo "usage: $0 UNIT.service..." >&2; exit 2; }
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is missing (Debian's systemd)" >&2; exit 1; }
failed=0
for unit in "$@"; do
    name=$(basename "$unit")
    report=$(systemd-analyze security --offline=true "$unit" 2>&1) || true
    score=$(sed -n "s/^→ Overall exposure level for $name: \([0-9.]*\) .*/\1/p" <<<"$report")
    if [ -z "$score" ]; then
        echo "$name: systemd-analyze security gave no score: $report" >&2
        failed=1
        continue
    fi
    if ! awk -v score="$score" -v most="$most_exposed" 'BEGIN { exit !(score <= most) }'; then
        echo "$name: exposure $score, above $most_exposed:" >&2
        grep '✗' <<<"$report" >&2
        failed=1
    fi
    for line in "${required[@]}"; do
        grep -qxF "$line" "$unit" || { echo "$name: lacks the line $line" >&2; failed=1; }
    done
    echo "$name: exposure $score"
done
exit "$failed"
