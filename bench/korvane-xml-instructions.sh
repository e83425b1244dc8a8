#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Korvane's own instructions per drive in a -xml run over eight recorded drives, before and
# after: counted under valgrind's callgrind, which follows Korvane alone (all its threads), not
# the smartctl calls it makes. Run by hand, as root, after scripts/build.sh Korvane:
#   bench/korvane-xml-instructions.sh
# Each run starts from a fresh state directory, so every drive is read and its reading kept.
# It prints, for before and after: the run over the eight drives; the run with a scan that
# lists none (start-up and what every run does once); per drive, the run over eight / 8 and
# (the run over eight - the run with none) / 8; and the ratios after / before.
# "Before" is main at a7213c2 (the figures below, measured there); BEFORE=path measures that
# build of Korvane instead, in the same run. REAL_SIZE=1 pads each answer with the sections of
# a real "smartctl -x" that Korvane does not read (needs jq; the recorded figures are for the
# fixtures as they are, so give BEFORE with it). KEEP_CALLGRIND=path keeps the profile of the
# run over eight drives (after) as path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
korvane=${KORVANE:-$root/build/Korvane}
command -v valgrind >/dev/null || { echo "needs valgrind" >&2; exit 2; }
# shellcheck source=korvane-bench-common.sh
source "$root/bench/korvane-bench-common.sh"
# shellcheck source=korvane-eight-drives.sh
source "$root/bench/korvane-eight-drives.sh"

# Measured at a7213c2 with the fixtures as they are.
before_eight=24133962
before_none=4555575

instructions() { # executable drives(eight|none) [profile to keep]
    rm -rf "$work/state"
    if [ "$2" = eight ]; then
        write_answers "${REAL_SIZE:+. + $real_size_padding}"
    else
        printf '{"json_format_version":[1,0],"smartctl":{"version":[7,3],"exit_status":0},"devices":[]}\n' \
            >"$case_dir/scan.json"
    fi
    cp "$1" "$work/reports/Korvane"
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
        "$work/reports/Korvane" -xml -r --smartctl "$standin" --state-dir "$work/state" \
        --sysfs "$work/sys" --mountinfo "$work/mountinfo" >/dev/null 2>&1 || true
    [ -n "${3:-}" ] && cp "$work/callgrind.out" "$3"
    awk '/^(summary|totals):/ { print $2; exit }' "$work/callgrind.out"
}

if [ -n "${BEFORE:-}" ]; then
    before_eight=$(instructions "$BEFORE" eight)
    before_none=$(instructions "$BEFORE" none)
    before_what="$BEFORE"
else
    [ -z "${REAL_SIZE:-}" ] || { echo "REAL_SIZE needs BEFORE: no figures recorded for it" >&2; exit 2; }
    before_what="main at a7213c2 (recorded)"
fi
after_eight=$(instructions "$korvane" eight "${KEEP_CALLGRIND:-}")
after_none=$(instructions "$korvane" none)

echo "before: $before_what; after: $korvane${REAL_SIZE:+; answers at a real size}"
awk -v be="$before_eight" -v bn="$before_none" -v ae="$after_eight" -v an="$after_none" 'BEGIN {
    printf "%-34s %12s %12s %7s\n", "instructions", "before", "after", "ratio"
    printf "%-34s %12d %12d %6.2fx\n", "-xml run, eight drives", be, ae, ae / be
    printf "%-34s %12d %12d %6.2fx\n", "-xml run, no drive", bn, an, an / bn
    printf "%-34s %12d %12d %6.2fx\n", "per drive (eight drives / 8)", be / 8, ae / 8, ae / be
    printf "%-34s %12d %12d %6.2fx\n", "per drive beyond the run with none", (be - bn) / 8,
        (ae - an) / 8, (ae - an) / (be - bn)
    printf "goal: per drive halved, 0.50x or below\n"
}'
