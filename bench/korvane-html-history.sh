#!/usr/bin/env bash
# What Korvane's HTML run costs with a long history: eight drives, each with a smartctl answer
# of the size real "smartctl -x" gives (the fixtures padded with the logs Korvane does not read:
# error and self-test logs, the SCT temperature table, the log directory), and 90 days of
# five-minute readings each (bench/seed_history). Run by hand, as root, after scripts/build.sh:
#   bench/korvane-html-history.sh [runs] [days]   (default 11 runs, 90 days; medians in ms)
# KORVANE=path measures another build of Korvane the same way (an older one ignores the
# history; one that reads only the first history form, docs/history.md, sets the seeded history
# aside and so measures no history: seed with its own seed_history, SEED_HISTORY=path). It
# prints the medians of:
#   XML run             Korvane -xml -r with a fresh state directory: every drive is read
#   HTML run            Korvane -html -r right after: readings reused, no smartctl call
#   HTML run, processor its processor time (user + system)
# and the size of the state the HTML run reads; then, under valgrind's callgrind (counts repeat
# from run to run where times do not), the instructions of the HTML run with the history and of
# the same run without it (a fresh state directory: the XML run's one reading each), and their
# ratio (KEEP_CALLGRIND=path keeps the two profiles as path.yes and path.no).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
korvane=${KORVANE:-$root/build/Korvane}
seed=${SEED_HISTORY:-$root/build/bench/seed_history}
runs=${1:-11}
days=${2:-90}
[ -x "$seed" ] || { echo "build seed_history first (scripts/build.sh seed_history)" >&2; exit 2; }
command -v jq >/dev/null || { echo "needs jq" >&2; exit 2; }
# shellcheck source=korvane-bench-common.sh
source "$root/bench/korvane-bench-common.sh"

# The sections of a real answer that Korvane does not read, at their usual sizes.
padding='{
  ata_sct_temperature_history: {version: 2, sampling_period_minutes: 1,
    logging_interval_minutes: 1, size: 478, index: 123, table: [range(478) | 30 + (. % 9)]},
  ata_log_directory: {gp_dir_version: 1, smart_dir_version: 1, smart_dir_multi_sector: true,
    table: [range(60) | {address: ., name: "Log page \(.)", read: true, write: (. % 2 == 0),
    gp_sectors: 1, smart_sectors: 1}]},
  ata_smart_error_log: {extended: {revision: 1, sectors: 2, count: 8,
    table: [range(8) | {error_number: ., lifetime_hours: (1000 + .),
      completion_registers: {error: 64, status: 81, count: 0, lba: 123456, device: 64},
      error_description: "Error: UNC at LBA = 0x0001e240 = 123456",
      previous_commands: [range(5) | {registers: {command: 96, features: 0, count: 8,
        lba: 123456, device: 64, device_control: 0}, powerup_milliseconds: 100000,
        command_name: "READ FPDMA QUEUED"}]}]}},
  ata_smart_self_test_log: {extended: {revision: 1, sectors: 1, count: 19,
    table: [range(19) | {type: {value: 1, string: "Short offline"},
      status: {value: 0, string: "Completed without error", passed: true},
      lifetime_hours: (1000 + . * 24)}]}},
  ata_phy_event_counters: {reset: false, table: [range(11) | {id: ., name: "Counter \(.)",
    size: 4, value: 0, overflow: false}]}
}'
drives=(sda:sat:sata-hdd-healthy sdb:sat:sata-hdd-pending-reallocated
    sdc:sat:sata-ssd-device-statistics sdd:sat:sata-ssd-wear-attribute-241
    sde:sat:sata-ssd-retired-blocks nvme0:nvme:nvme-healthy nvme1:nvme:nvme-worn-critical-warning
    sdf:scsi:sas-hdd-uncorrected-errors)
answer_drives "${drives[@]}"
for drive in "${drives[@]}"; do
    answer=$case_dir/${drive%%:*}.json
    jq -c ". + $padding" "$answer" >"$answer.padded" && mv "$answer.padded" "$answer"
done
standin_smartctl

# The history, seeded once and put into each fresh state directory before the XML run, which
# adds its reading to it as every run that reads the drives does.
korvane_run -xml >/dev/null 2>&1 || true
mkdir -p "$work/history"
if compgen -G "$work/state/history-*" >/dev/null; then
    "$seed" "$work/state" "$days"
    cp "$work/state"/history-* "$work/history/"
fi

for ((i = 0; i < runs; i++)); do
    rm -rf "$work/state"
    mkdir -m 0700 "$work/state"
    cp "$work/history"/* "$work/state/" 2>/dev/null || true
    measure "XML run" korvane_run -xml
    measure "HTML run" korvane_run -html
    measure_cpu "HTML run, processor" korvane_run -html
done

for name in "XML run" "HTML run" "HTML run, processor"; do
    printf '%-20s %8s ms\n' "$name" "$(median_ms <<<"${samples[$name]}")"
done
printf '%-20s %8s KB\n' "last run kept" "$(( $(stat -c %s "$work/state/last-run.json") / 1000 ))"
printf '%-20s %8s KB\n' "history, all drives" \
    "$(( $(cat "$work/state"/history-* 2>/dev/null | wc -c) / 1000 ))"
printf '%-20s %8s KB\n' "report.html" "$(( $(stat -c %s "$work/reports/report.html") / 1000 ))"

# Instructions, when valgrind is there: the HTML run with the seeded history, and without.
command -v valgrind >/dev/null || { echo "no valgrind: no instruction counts" >&2; exit 0; }
html_instructions() { # with_history: the HTML run's instructions after an XML run
    rm -rf "$work/state"
    mkdir -m 0700 "$work/state"
    [ "$1" = yes ] && cp "$work/history"/* "$work/state/" 2>/dev/null
    korvane_run -xml >/dev/null 2>&1 || true
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
        "$work/reports/Korvane" -html -r --smartctl "$standin" --state-dir "$work/state" \
        --sysfs "$work/sys" --mountinfo "$work/mountinfo" >/dev/null 2>&1 || true
    [ -n "${KEEP_CALLGRIND:-}" ] && cp "$work/callgrind.out" "$KEEP_CALLGRIND.$1"
    awk '/^(summary|totals):/ { print $2; exit }' "$work/callgrind.out"
}
with=$(html_instructions yes)
without=$(html_instructions no)
awk -v w="$with" -v wo="$without" -v d="$days" 'BEGIN {
    printf "HTML run, instructions: %d days of history %d, none %d, ratio %.2fx\n", d, w, wo, w / wo
}'
