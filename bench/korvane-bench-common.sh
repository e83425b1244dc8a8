# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by Korvane's benchmark scripts (bash) and scripts/report-screenshots.sh: a scratch
# machine for Korvane and the timing helpers. Needs $root (the checkout) and $korvane (the
# executable to measure); sets $work (removed on exit), $case_dir, and the samples table that
# measure and measure_cpu fill.
#
# answer_drives NAME:TYPE:FIXTURE...: the drives smartctl's scan lists on the scratch machine,
# /dev/NAME of TYPE, each answered with Korvane's test fixture FIXTURE (in $case_dir/NAME.json).
# standin_smartctl [SECONDS]: writes the stand-in smartctl that answers from $case_dir, each
# drive after SECONDS, and sets $standin to it. korvane_run -xml|-html: one run of Korvane on the
# scratch machine through $standin, writing beside itself in $work/reports.
[ "$(id -u)" -eq 0 ] || { echo "run as root: Korvane reads drives only as root" >&2; exit 2; }
[ -x "$korvane" ] || { echo "build Korvane first (scripts/build.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case_dir=$work/case
mkdir -p "$case_dir" "$work/sys/block" "$work/reports"
: >"$work/mountinfo"
cp "$korvane" "$work/reports/Korvane" # -r writes beside the executable

now_us() { local t=${EPOCHREALTIME/./}; echo "${t}"; }
declare -A samples
measure() { # name command...: appends the wall time of the command in microseconds
    local name=$1 start end
    shift
    start=$(now_us)
    "$@" >/dev/null 2>&1 || true
    end=$(now_us)
    samples[$name]+="$((end - start)) "
}
measure_cpu() { # name command...: appends the processor time (user + system) in microseconds
    local name=$1 cpu
    shift
    cpu=$( { TIMEFORMAT='%3U %3S'; time "$@" >/dev/null 2>&1; } 2>&1 || true)
    samples[$name]+="$(awk '{printf "%d", ($1 + $2) * 1000000}' <<<"$cpu") "
}
median_ms() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'; }

answer_drives() {
    local drive name type fixture scan=
    for drive; do
        IFS=: read -r name type fixture <<<"$drive"
        cp "$root/korvane/tests/fixtures/$fixture.json" "$case_dir/$name.json"
        scan+="${scan:+,}{\"name\":\"/dev/$name\",\"info_name\":\"/dev/$name\",\"type\":\"$type\"}"
    done
    printf '{"json_format_version":[1,0],"smartctl":{"version":[7,3],"exit_status":0},"devices":[%s]}\n' \
        "$scan" >"$case_dir/scan.json"
}

# As few processes as can be (sh, and sleep when asked, and cat), so that what is measured is
# Korvane, not the stand-in.
standin_smartctl() {
    standin=$work/smartctl-standin
    cat >"$standin" <<STANDIN
#!/bin/sh
for last; do :; done
[ "\$last" = --json ] && exec cat "$case_dir/scan.json"
${1:+sleep $1}
exec cat "$case_dir/\${last##*/}.json"
STANDIN
    chmod +x "$standin"
}

korvane_run() {
    "$work/reports/Korvane" "$1" -r --smartctl "$standin" --state-dir "$work/state" \
        --sysfs "$work/sys" --mountinfo "$work/mountinfo"
}
