#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package korvane-light_<version>_<arch>.deb with Debian's own tools
# (dpkg-buildpackage -b -us -uc, debhelper with its CMake and systemd support) from this checkout
# as it is, committed or not, checks it with lintian, and leaves it in dist/ (or --output DIR).
# Installs what the build needs first (scripts/install-deps.sh --package, asking for sudo if
# something is missing).
#
# dpkg-buildpackage builds inside the source and writes the package beside it, in its parent
# folder: the build runs in a copy of the checkout in a scratch folder, so the checkout gets no
# build files and its parent no packages. The version is the project's (CMakeLists.txt), which
# debian/changelog must repeat.
#
# usage: scripts/build-deb.sh [--output DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    echo "usage: scripts/build-deb.sh [--output DIR]" >&2
    exit 2
}
output=$root/dist
while [ $# -gt 0 ]; do
    case "$1" in
    --output)
        [ $# -ge 2 ] && [ -n "$2" ] || usage
        output=$2
        shift 2
        ;;
    *) usage ;;
    esac
done
output=$(realpath -m "$output")

"$root/scripts/install-deps.sh" --package

project_version=$(sed -n 's/^project(korvane-light VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
if [ "$version" != "$project_version" ]; then
    echo "build-deb: debian/changelog is at $version, CMakeLists.txt at $project_version:" \
        "add a changelog entry (dch -v $project_version) first" >&2
    exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
copy=$scratch/korvane-light-$version
mkdir "$copy"
# The project's files: those git tracks or would track (no build folders, no earlier packages).
if git -C "$root" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d "" file; do if [ -e "$file" ] || [ -L "$file" ]; then printf "%s\0" "$file"; fi; done |
        tar --null -T - -cf -) | tar -C "$copy" -xf -
else
    tar -C "$root" --exclude='./build*' --exclude=./dist -cf - . | tar -C "$copy" -xf -
fi

# The tests run from the source tree (scripts/test.sh), not in the package build; no debug
# symbols package beside it.
(cd "$copy" && DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$(nproc) ${DEB_BUILD_OPTIONS-}" \
    dpkg-buildpackage -b -us -uc)

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=korvane-light_${version}_${arch}.deb
mkdir -p "$output"
for artefact in "$deb" "korvane-light_${version}_${arch}.buildinfo" "korvane-light_${version}_${arch}.changes"; do
    cp "$scratch/$artefact" "$output/"
done

echo
echo "lintian:"
lintian --fail-on error,warning --display-info "$output/$deb" || {
    echo "build-deb: lintian found errors or warnings in $output/$deb" >&2
    exit 1
}
echo
echo "Built $output/$deb. Install it with:"
echo "  sudo apt-get install $output/$deb"
