#!/usr/bin/env bash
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
fixtures=$root/korvane/tests/fixtures
drives=(sda:sat:sata-hdd-healthy sdb:sat:sata-hdd-pending-reallocated
    sdc:sat:sata-ssd-device-statistics sdd:sat:sata-ssd-wear-attribute-241
    nvme0:nvme:nvme-healthy nvme1:nvme:nvme-worn-critical-warning
    sde:sat:usb-stick-without-smart)
scan=
for d in "${drives[@]}"; do
    IFS=: read -r name type fixture <<<"$d"
    cp "$fixtures/$fixture.json" "$case_dir/$name.json"
    scan+="${scan:+,}{\"name\":\"/dev/$name\",\"info_name\":\"/dev/$name\",\"type\":\"$type\"}"
done
printf '{"json_format_version":[1,0],"smartctl":{"version":[7,3],"exit_status":0},"devices":[%s]}\n' \
    "$scan" >"$case_dir/scan.json"

# The stand-in: the scan answers at once, each drive after 100 ms, with its fixture. As few
# processes as can be (sh, sleep, cat), so that what is measured is Korvane, not the stand-in.
standin=$work/slow-smartctl-standin
cat >"$standin" <<STANDIN
#!/bin/sh
for last; do :; done
[ "\$last" = --json ] && exec cat "$case_dir/scan.json"
sleep 0.1
exec cat "$case_dir/\${last##*/}.json"
STANDIN
chmod +x "$standin"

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
korvane_run() {
    "$work/reports/Korvane" "$1" -r --smartctl "$standin" --state-dir "$work/state" \
        --sysfs "$work/sys" --mountinfo "$work/mountinfo"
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
