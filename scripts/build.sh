#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Configures and builds into build/ (shared by run.sh, install.sh and test.sh): the targets
# named, or everything.
#
# usage: scripts/build.sh [--sanitize] [--benchmarks] [target...]
# --sanitize: the stress build instead, into build-sanitize/: clang with AddressSanitizer,
# UndefinedBehaviorSanitizer and the libFuzzer targets.
# --benchmarks: the benchmarks in bench/ too (they need the packages of install-deps.sh --tests).
# KORVANE_BUILD_DIR=<dir> builds there instead (tests install from the build they test).
#
# A new build folder gets the generator CI checks it with: the ordinary build CMake's default,
# Unix Makefiles, as packagers build; the stress build Ninja. So every CI run builds with both.
# A folder that exists keeps the generator it was made with.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
generator="Unix Makefiles"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
while [ $# -gt 0 ]; do
    case "$1" in
    --sanitize)
        build=build-sanitize
        generator=Ninja
        options+=(-DKORVANE_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++)
        ;;
    --benchmarks) options+=(-DKORVANE_BENCHMARKS=ON) ;;
    *) break ;;
    esac
    shift
done
build=${KORVANE_BUILD_DIR:-$build}
[ -f "$build/CMakeCache.txt" ] || options+=(-G "$generator")
cmake -S . -B "$build" "${options[@]}"
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
