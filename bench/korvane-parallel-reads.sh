#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What a Korvane run costs when smartctl is slow: seven drives behind a stand-in smartctl that
# takes a fixed 100 ms for each drive (the scan answers at once), as a SATA disk's "-x" takes a
# tenth of a second or more on real hardware. Run by hand, as root, after scripts/build.sh:
#   bench/korvane-parallel-reads.sh [runs]        (default 11 runs, medians in ms)
# It prints the medians of:
#   one call          one stand-in call for one drive, made directly
#   calls in series   the run's eight calls (scan + seven drives) made directly, one by one
#   calls side by side  the scan, then the seven drive calls all at once, made directly
#   XML run           Korvane -xml -r with a fresh state directory: every drive is read
#   HTML run          Korvane -html -r right after: readings reused, no smartctl call at all
#   HTML run, processor  its processor time (user + system), which a busy machine disturbs less
# Korvane's own cost is the XML run less the calls made directly the way Korvane makes them
# (in series for a run that reads one drive at a time, side by side for one that reads them at
# once); the HTML run is its cost with no call at all, start-up included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
korvane=${KORVANE:-$root/build/Korvane}
runs=${1:-11}
# shellcheck source=korvane-bench-common.sh
source "$root/bench/korvane-bench-common.sh"

# Seven drives of our own fixtures, as smartctl's scan lists them.
drives=(sda:sat:sata-hdd-healthy sdb:sat:sata-hdd-pending-reallocated
    sdc:sat:sata-ssd-device-statistics sdd:sat:sata-ssd-wear-attribute-241
    nvme0:nvme:nvme-healthy nvme1:nvme:nvme-worn-critical-warning
    sde:sat:usb-stick-without-smart)
answer_drives "${drives[@]}"
# The scan answers at once, each drive after 100 ms.
standin_smartctl 0.1

one_call() { "$standin" -x --json=c -d sat -n standby,3 /dev/sda; }
calls_in_series() {
    "$standin" --scan-open --json
    for d in "${drives[@]}"; do "$standin" -x --json=c -d "${d#*:}" -n standby,3 "/dev/${d%%:*}"; done
}
calls_side_by_side() {
    "$standin" --scan-open --json
    for d in "${drives[@]}"; do "$standin" -x --json=c -n standby,3 "/dev/${d%%:*}" & done
    wait
}
for ((i = 0; i < runs; i++)); do
    rm -rf "$work/state" "$case_dir/calls.log"
    measure "XML run" korvane_run -xml
    measure "HTML run" korvane_run -html
    measure_cpu "HTML run, processor" korvane_run -html
    measure "one call" one_call
    measure "calls in series" calls_in_series
    measure "calls side by side" calls_side_by_side
done

declare -A median
for name in "one call" "calls in series" "calls side by side" "XML run" "HTML run" \
    "HTML run, processor"; do
    median[$name]=$(median_ms <<<"${samples[$name]}")
    printf '%-20s %8s ms\n' "$name" "${median[$name]}"
done
awk -v xml="${median[XML run]}" -v one="${median[one call]}" \
    -v series="${median[calls in series]}" -v side="${median[calls side by side]}" 'BEGIN {
    printf "XML run / one call                      %.2f\n", xml / one
    printf "own cost, calls made one by one         %.1f ms\n", xml - series
    printf "own cost, calls made side by side       %.1f ms\n", xml - side
}'
