#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds, and runs every test through ctest.
#
# --sanitize: the stress build instead (build-sanitize/, clang): every test again under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any finding fails the test, and each
# fuzzer for FUZZ_SECONDS (default 30), and the soak tests, which find the most there. Further
# arguments go to ctest.
#
# The tests run in parallel, one per core; those that share the machine itself (an installed
# package, a test user, the X tests) hold the resource lock "machine" and run one at a time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The ordinary build (Unix Makefiles) also builds the benchmarks; the stress build (Ninja) leaves
# them out, as timings under the sanitizers mean nothing.
build=build
deps_options=(--tests)
build_options=(--benchmarks)
labels=(-LE soak)
if [ "${1:-}" = --sanitize ]; then
    shift
    build=build-sanitize
    deps_options+=(--sanitize)
    build_options=(--sanitize)
    labels=()
fi
"$root/scripts/install-deps.sh" "${deps_options[@]}"
"$root/scripts/build.sh" "${build_options[@]}"
cd "$root/$build"
ctest --output-on-failure --timeout 300 --parallel "$(nproc)" "${labels[@]}" "$@"
