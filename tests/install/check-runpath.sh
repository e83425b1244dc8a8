#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# No executable the build makes, in the build tree or installed, searches for its libraries
# anywhere but the system's library paths. An empty RUNPATH entry is the working directory, a
# relative one is taken from it and $ORIGIN is the program's own folder: from any of them a
# library planted beside the program or in the folder it was started from would be loaded, also
# into a Korvane started as root. So every ELF executable of the build and of an install into a
# scratch prefix is read with readelf -d, and each one started (its libraries resolved, main not
# run) from a folder that holds a planted libQt6Core.so.6 must not even try that file.
#
# usage: check-runpath.sh <build dir>
set -euo pipefail

build=$(realpath "${1:?usage: check-runpath.sh <build dir>}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "runpath FAIL: $*" >&2
    failures=$((failures + 1))
}

command -v readelf >/dev/null || { echo "runpath FAIL: readelf is missing (binutils)" >&2; exit 1; }

# The ELF executables under a folder, leaving out CMake's own compiler probes.
executables() {
    find "$1" -type f -perm -u+x -not -path '*/CMakeFiles/*' -print0 |
        while IFS= read -r -d '' file; do
            [ "$(head -c4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] && printf '%s\0' "$file"
        done
}

# Every RPATH or RUNPATH entry must be an absolute folder.
check_search_path() {
    local program=$1 tag entries entry problems
    while IFS= read -r tag; do
        entries=$(sed -n 's/.*Library r\(un\)\{0,1\}path: \[\(.*\)\]$/\2/p' <<<"$tag")
        problems=()
        # read -a drops an empty entry at the end, so that one is looked for first.
        [[ -z "$entries" || "$entries" == *: ]] && problems+=("an empty entry (the working directory)")
        IFS=: read -r -a parts <<<"$entries"
        for entry in "${parts[@]}"; do
            case "$entry" in
            '') problems+=("an empty entry (the working directory)") ;;
            *'$ORIGIN'* | *'${ORIGIN}'*) problems+=("\$ORIGIN") ;;
            /*) ;;
            *) problems+=("the relative entry \"$entry\"") ;;
            esac
        done
        if [ "${#problems[@]}" -gt 0 ]; then
            fail "$program: $(printf '%s\n' "${problems[@]}" | sort -u | paste -sd ';' -) in \"$entries\""
        fi
    done < <(readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)' || true)
}

# Started from a folder with a planted Qt library: the loader must not try any file there.
# LD_TRACE_LOADED_OBJECTS makes the loader resolve the libraries and stop before main.
planted="$work/planted folder"
mkdir -p "$planted"
printf 'not a library\n' >"$planted/libQt6Core.so.6"
check_planted_library() {
    local program=$1 trace
    trace=$(cd "$planted" && LD_TRACE_LOADED_OBJECTS=1 LD_DEBUG=libs "$program" 2>&1) || true
    # The loader names a file it tries by a relative path when it looks in the working folder.
    local looked
    looked=$(grep -E 'trying file=[^/]' <<<"$trace" || true)
    looked+=$(grep -F -e "$planted" <<<"$trace" || true)
    if [ -n "$looked" ]; then
        fail "$program, started in \"$planted\", looks for libraries there:"
        head -n 3 <<<"$looked" >&2
    fi
}

checked=0
check_all() {
    local program
    while IFS= read -r -d '' program; do
        check_search_path "$program"
        check_planted_library "$program"
        checked=$((checked + 1))
    done < <(executables "$1")
}

check_all "$build"
built=$checked
[ "$built" -gt 0 ] || fail "no executable found in $build"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install into $prefix failed"; }
check_all "$prefix"
installed=$((checked - built))
[ "$installed" -ge 2 ] || fail "the install holds $installed executables, not korvane-light and Korvane"

if [ "$failures" -gt 0 ]; then
    echo "runpath: $failures findings over $built built and $installed installed executables" >&2
    exit 1
fi
echo "runpath: PASS, $built built and $installed installed executables, none searches beyond the system"
