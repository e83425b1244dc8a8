#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs an end-to-end test from a checkout that its throwaway user cannot reach: the project's
# files (those git tracks or would track) and the program copied under a new 0700 folder, as a
# clone in root's or any Debian user's home lies. Whatever the test user runs or reads must then
# have been copied where it can reach it, as it must be for a checkout anywhere.
#
# usage: run-from-private-checkout.sh TEST_SCRIPT PROGRAM...
# TEST_SCRIPT is a path inside the source tree; PROGRAM the built program it tests (each of them,
# for a test of several, given to it in this order).
set -euo pipefail

script=$(realpath "${1:?usage: run-from-private-checkout.sh TEST_SCRIPT PROGRAM}")
[ $# -ge 2 ] || { echo "usage: run-from-private-checkout.sh TEST_SCRIPT PROGRAM..." >&2; exit 2; }
source_root=$(cd "$(dirname "$0")/../.." && pwd)

private=$(mktemp -d) # 0700, as mktemp makes it
trap 'rm -rf "$private"' EXIT
[ "$(stat -c %a "$private")" = 700 ] || { echo "$private is not 0700" >&2; exit 1; }
checkout="$private/checkout"
mkdir "$checkout"
if git -C "$source_root" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$source_root" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d "" file; do if [ -e "$file" ]; then printf "%s\0" "$file"; fi; done |
        tar --null -T - -cf -) | tar -C "$checkout" -xf -
else
    tar -C "$source_root" --exclude='./build*' -cf - . | tar -C "$checkout" -xf -
fi
mkdir "$private/build"
programs=()
for program in "${@:2}"; do
    program=$(realpath "$program")
    cp "$program" "$private/build/"
    programs+=("$private/build/$(basename "$program")")
done

# The exit status is the test's own (77: skipped).
status=0
"$checkout/${script#"$source_root"/}" "${programs[@]}" || status=$?
exit "$status"
