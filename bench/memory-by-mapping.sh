#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Where korvane-light's resident memory goes beside the floor's, mapping by mapping: reads the two
# /proc/PID/smaps that bench/startup-memory.sh keeps (KEEP_SMAPS=<folder>) and prints, for each
# file mapped (all its segments together), the heap, the stack, the anonymous regions, and each
# shared-memory segment (a window's pixels, shared with the X server; one line per window size),
# the resident KiB of both, their difference and the anonymous part of ours, for each mapping
# that differs; largest differences first, then the totals of all.
#
# usage: bench/memory-by-mapping.sh <folder kept by KEEP_SMAPS>
#        bench/memory-by-mapping.sh <ours.smaps> <floor.smaps>
set -euo pipefail

if [ $# -eq 1 ]; then
    set -- "$1/ours.smaps" "$1/floor.smaps"
fi
[ $# -eq 2 ] || { echo "usage: bench/memory-by-mapping.sh <folder> | <ours.smaps> <floor.smaps>" >&2; exit 2; }

# by_mapping FILE: "<name>\t<resident KiB>\t<anonymous KiB>" per mapping name.
by_mapping() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / {
            name = $6
            for (i = 7; i <= NF; i++) name = name " " $i
            sub(/ \(deleted\)$/, "", name)
            if (name == "") name = "[anonymous regions]"
            # The program and the floor run from different paths: one name for either.
            if (name ~ /\/(korvane-light|floor-prompt)$/) name = "[the program itself]"
            shared = name ~ /^\/memfd:|^\/SYSV/
            next
        }
        /^Size:/ && shared { name = sprintf("%s, a window of %d KiB", name, $2); shared = 0 }
        /^Rss:/ { rss[name] += $2 }
        /^Anonymous:/ { anon[name] += $2 }
        END { for (n in rss) printf "%s\t%d\t%d\n", n, rss[n], anon[n] }' "$1" | sort
}

join -t $'\t' -a 1 -a 2 -e 0 -o 0,1.2,2.2,1.3 <(by_mapping "$1") <(by_mapping "$2") |
    awk -F '\t' '{ printf "%d\t%s\n", $2 - $3, $0 }' | sort -t $'\t' -k1,1nr |
    awk -F '\t' '
        BEGIN { printf "%8s %8s %8s %8s  %s\n", "ours", "floor", "diff", "ours anon", "mapping (KiB resident)" }
        $1 != 0 { printf "%8d %8d %+8d %8d  %s\n", $3, $4, $1, $5, $2 }
        { o += $3; f += $4; a += $5 }
        END { printf "%8d %8d %+8d %8d  total\n", o, f, o - f, a }'
