#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What Korvane's HTML run costs with a long history: eight drives, each with a smartctl answer
# of the size real "smartctl -x" gives (the fixtures padded with the logs Korvane does not read:
# error and self-test logs, the SCT temperature table, the log directory), and 90 days of
# five-minute readings each (bench/seed_history). Run by hand, as root, after scripts/build.sh:
#   bench/korvane-html-history.sh [runs] [days]   (default 11 runs, 90 days; medians in ms)
# KORVANE=path measures another build of Korvane the same way (an older one ignores the
# history; one that reads only the first history form, docs/history.md, sets the seeded history
# aside, and one that keeps its history in text does not find the seeded `.bin` files: either
# measures no history, so seed with its own seed_history, SEED_HISTORY=path). It prints the
# medians of:
#   XML run             Korvane -xml -r with a fresh state directory: every drive is read
#   HTML run            Korvane -html -r right after: readings reused, no smartctl call
#   HTML run, processor its processor time (user + system)
# and the size of the state the HTML run reads; then, under valgrind's callgrind (counts repeat
# from run to run where times do not), the instructions of the HTML run with the history and of
# the same run without it (a fresh state directory: the XML run's one reading each: the floor),
# and their ratio against the goal (KEEP_CALLGRIND=path keeps the two profiles as path.yes and
# path.no).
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

# shellcheck source=korvane-eight-drives.sh
source "$root/bench/korvane-eight-drives.sh"
write_answers ". + $real_size_padding"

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
# The goal: a long history costs at most 30 % more than none.
awk -v w="$with" -v wo="$without" -v d="$days" -v goal=1.30 'BEGIN {
    printf "HTML run, instructions: %d days of history %.1f M, none (the floor) %.1f M\n", d, w / 1e6, wo / 1e6
    printf "HTML run, ratio to the floor: %.2fx (goal at most %.2fx: %s)\n", w / wo, goal, (w / wo <= goal ? "met" : "not met")
}'
