#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when one of Korvane's stages includes a stage above it. The order of the stages is
# written once, in korvane/README.md, on its line "Stages, from the top: run → … → base.";
# this reads it from there. Each stage may include its own folder and the stages after it,
# never one before: an arrow back up would tie a lower stage to one that uses it.
# Includes name their stage ("state/statestore.h"), so that is what is checked; a folder that is
# no stage, or an include that climbs out with "..", fails too. Each stage's README.md points at
# the order rather than writing it again, and korvane/CMakeLists.txt lists the stages' sources
# under "# <stage>:" in the same order; both are checked against the one line.
#
# usage: scripts/check-stages.sh [korvane/src]
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/korvane/src}"
korvane=$(cd "$src/.." && pwd)
prefix='Stages, from the top: '
line=$(grep -F "$prefix" "$korvane/README.md" || true)
if [ "$(grep -cF "$prefix" "$korvane/README.md" || true)" -ne 1 ]; then
    echo "$korvane/README.md: needs the stage order once, on a line \"$prefix… → base.\""
    exit 1
fi
order=${line#*"$prefix"}
order=${order%%.*}
read -ra stages <<<"${order//→/ }"

declare -A rank
for i in "${!stages[@]}"; do
    rank[${stages[$i]}]=$i
done

failed=0
listed=$(sed -nE 's/^[[:space:]]*# ([a-z]+):.*/\1/p' "$korvane/CMakeLists.txt" | paste -sd' ')
if [ "$listed" != "${stages[*]}" ]; then
    echo "$korvane/CMakeLists.txt: lists the stages as \"$listed\", not in the order \"${stages[*]}\""
    failed=1
fi
for folder in "$src"/*/; do
    stage=$(basename "$folder")
    own=${rank[$stage]:-}
    if [ -z "$own" ]; then
        echo "$folder: not one of the stages ($order): add it to $korvane/README.md in its place"
        failed=1
        continue
    fi
    if [ ! -f "${folder}README.md" ] || grep -qF "$prefix" "${folder}README.md" ||
        ! grep -qF '(../../README.md#code)' "${folder}README.md"; then
        echo "${folder}README.md: should point at the one stage order, [korvane/README.md](../../README.md#code), not write it"
        failed=1
    fi
    while IFS=: read -r file line included; do
        target=${included%%/*}
        if [[ "$included" == *..* ]]; then
            echo "$file:$line: includes \"$included\" by a relative path; name its stage instead"
            failed=1
        elif [ "$target" != "$included" ] && [ -n "${rank[$target]:-}" ] &&
            [ "${rank[$target]}" -lt "$own" ]; then
            echo "$file:$line: $stage includes \"$included\", from a stage above it"
            failed=1
        fi
    done < <(grep -HnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' \
        "$folder"*.h "$folder"*.cpp 2>/dev/null |
        sed -E 's/^([^:]*):([0-9]+):.*"([^"]+)"$/\1:\2:\3/')
done
if [ "$failed" -ne 0 ]; then
    echo "check-stages: the stages are $order; each includes only those after it." \
        "Move what two stages share down to the lower one."
    exit 1
fi
echo "check-stages: every stage includes only the stages below it ($order)"
