#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
#
# --sanitize: the stress build instead (build-sanitize/, clang): every test again under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any finding fails the test, and each
# fuzzer for FUZZ_SECONDS (default 30). Further arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The ordinary build (Unix Makefiles) also builds the benchmarks; the stress build (Ninja) leaves
# them out, as timings under the sanitizers mean nothing.
build=build
deps_options=(--tests)
build_options=(--benchmarks)
if [ "${1:-}" = --sanitize ]; then
    shift
    build=build-sanitize
    deps_options+=(--sanitize)
    build_options=(--sanitize)
fi
"$root/scripts/install-deps.sh" "${deps_options[@]}"
"$root/scripts/build.sh" "${build_options[@]}"
cd "$root/$build"
ctest --output-on-failure --timeout 300 "$@"
