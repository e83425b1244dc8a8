#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What eight drives cost a refresh against one: the whole cycle with one drive and with eight
# (instructions under callgrind), what reading the seven extra drives' report lines costs on its
# own (the scan with eight drives less the scan with one), and what is left over. The window's
# own work per extra drive (its alerts, the tray hint's check of each drive's colour) is that
# rest; everything else a cycle does is the same for one drive as for eight.
#
# usage: bench/cycle-per-drive.sh   (after scripts/build.sh --benchmarks bench_cycle; needs valgrind)
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
build/bench/bench_cycle -callgrind scanReports refreshCycle 2>/dev/null | awk '
    /^RESULT/ { match($0, /::[a-zA-Z]+\(\):"[^"]*"/); key = substr($0, RSTART + 2, RLENGTH - 2); next }
    key != "" && /instruction reads per iteration/ { gsub(",", "", $1); value[key] = $1; key = "" }
    END {
        scan1 = value["scanReports():\"1 drive\""];  scan8 = value["scanReports():\"8 drives\""]
        cycle1 = value["refreshCycle():\"1 drive\""]; cycle8 = value["refreshCycle():\"8 drives\""]
        if (scan1 == "" || scan8 == "" || cycle1 == "" || cycle8 == "") { print "bench_cycle gave no figures" > "/dev/stderr"; exit 1 }
        extra = scan8 - scan1; rest = cycle8 - cycle1 - extra
        printf "refresh cycle, 1 drive:                           %10d instructions\n", cycle1
        printf "refresh cycle, 8 drives:                          %10d instructions\n", cycle8
        printf "reading the 7 extra drives'"'"' lines (scan 8 - 1):  %10d instructions\n", extra
        printf "cycle 8 - cycle 1 - extra lines:                  %10d instructions (%.1f%% of the 8-drive cycle)\n", rest, 100 * rest / cycle8
    }'
