#!/usr/bin/env bash
# Fails when one of Korvane's stages includes a stage above it. The stages, from the top:
#   run → write → read → state → judge → discover
# Each may include its own folder and the stages after it, never one before: a run drives the
# writing, the reports are written from readings, a reading uses what is kept, what is kept is
# judged, and judging knows only which drives there are. An arrow back up would tie a lower stage
# to one that uses it. Each stage's README.md says the order in these words.
# Includes name their stage ("state/statestore.h"), so that is what is checked; a folder that is
# no stage, or an include that climbs out with "..", fails too.
#
# usage: scripts/check-stages.sh [korvane/src]
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/korvane/src}"
stages=(run write read state judge discover)

declare -A rank
for i in "${!stages[@]}"; do
    rank[${stages[$i]}]=$i
done

order=$(printf ' → %s' "${stages[@]}")
order=${order# → }
failed=0
for folder in "$src"/*/; do
    stage=$(basename "$folder")
    own=${rank[$stage]:-}
    if [ -z "$own" ]; then
        echo "$folder: not one of the stages (${stages[*]}): add it to $0 in its place"
        failed=1
        continue
    fi
    if ! grep -qF "Stages, from the top: $order." "${folder}README.md" 2>/dev/null; then
        echo "${folder}README.md: does not say the order (\"Stages, from the top: $order.\")"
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
echo "check-stages: every stage includes only the stages below it"
