# Sourced by Korvane's benchmark scripts (bash): a scratch machine for Korvane and the timing
# helpers. Needs $korvane (the executable to measure); sets $work (removed on exit), $case_dir,
# and the samples table that measure and measure_cpu fill.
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
