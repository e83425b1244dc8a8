#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those still missing.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-svg-dev fonts-dejavu-core
    sudo smartmontools
    # the end-to-end test: a real X server, a tray host and tools to drive and photograph it
    xvfb xauth x11-utils trayer xdotool imagemagick
    # ... and a clock that runs the five-minute refresh sixty times faster
    faketime
    # the notification tests run on a private session bus (dbus-run-session)
    dbus-daemon
    # the start-up benchmark's helper that waits for a window to map
    libx11-dev
    # the install test checks the menu entry and the AppStream metadata with Debian's validators
    desktop-file-utils appstream
    # the stress build: clang with the sanitizers' and libFuzzer's runtimes, and the symbolizer
    # that turns their reports' addresses into source lines
    clang libclang-rt-14-dev llvm-14
)

# Only for the tests (scripts/test.sh passes --tests): promtool checks Korvane's metrics. It
# comes with the Prometheus server (19 MB to download, 96 MB installed), which a desktop that
# only runs the program does not want; without it that test is skipped.
if [ "${1:-}" = --tests ]; then
    packages+=(prometheus)
    # The end-to-end test's stand-in notification service, in Debian's own python3.
    packages+=(python3-dbus python3-gi)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
