# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# shellcheck disable=SC2154 # root, build, program, tools and built come from the sourcing script
# Sourced by the start-up benchmarks: checks that the tools and the built programs are there,
# makes the work folder, puts the program to measure beside a stand-in Korvane in $work/app, and
# starts an X session with a tray host and a session bus of its own, as a desktop session has.
#
# Set before sourcing: root, build, program; tools (the commands needed) and built (the files
# that must be built).

for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh --tests)" >&2; exit 2; }
done
for file in "${built[@]}"; do
    [ -x "$file" ] || { echo "$file is not built (scripts/build.sh --benchmarks)" >&2; exit 2; }
done

source "$root/tests/x-session.sh"
make_work_folder

# Our program with a stand-in Korvane beside it, in a folder of their own.
mkdir "$work/app" && cp "$program" "$work/app/korvane-light"
cp "$root/tests/e2e/stand-in-korvane" "$work/app/Korvane" && chmod +x "$work/app/Korvane"
start_x_session
start_session_bus || exit 2

# The two programs in the order of a round: swapped every other round, so that neither always
# runs on a machine the other has just warmed.
#   for which in $(round_order ROUND FIRST SECOND); do ...
round_order() {
    if [ $(($1 % 2)) -eq 0 ]; then echo "$3 $2"; else echo "$2 $3"; fi
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
