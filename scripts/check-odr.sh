#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a linked program holds two different definitions of one name: the two programs'
# code linked into one test, or two files that each define a type of the same name. The One
# Definition Rule is not checked by an ordinary build: each file compiles alone, and the linker
# keeps one of two inline functions of the same name without looking. A link-time-optimised
# build sees every type of the program at once, and GCC's -Wodr names each such pair; here it is
# an error. Every target is built, the tests and benchmarks too, into build-odr/. No
# optimisation beyond what the check needs: the types, not the code, are what it compares.
#
# usage: scripts/check-odr.sh [target...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --tests
flags="-O0 -flto=auto -Wodr -Werror=odr"
build="$root/build-odr"
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G "Unix Makefiles")
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=None -DKORVANE_BENCHMARKS=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
echo "check-odr: no type is defined twice in any linked program"
