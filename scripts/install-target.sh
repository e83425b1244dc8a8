# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by install.sh and uninstall.sh: their options, whose install it is, and where it lies.
#
# install_target USAGE ARG...: reads the options in ARG: --prefix DIR, and --autostart where
# USAGE names it; on anything else prints USAGE and exits with status 2. Sets autostart (true or
# false), owner (the user who ran sudo, when run with sudo; else whoever runs this), home and
# config_home (theirs), prefix (DIR, or ~/.local of that user), program_dir and manifest (the
# list of what the install wrote).
install_target() {
    local usage=$1 prefix_option=
    shift
    autostart=false
    while [ $# -gt 0 ]; do
        case "$1" in
        --prefix)
            [ $# -ge 2 ] && [ -n "$2" ] || install_usage "$usage"
            prefix_option=$2
            shift 2
            ;;
        --autostart)
            [[ "$usage" == *" [--autostart]"* ]] || install_usage "$usage"
            autostart=true
            shift
            ;;
        *) install_usage "$usage" ;;
        esac
    done

    owner=$(id -un)
    home=$HOME
    config_home=${XDG_CONFIG_HOME:-$HOME/.config}
    if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER-}" ] && [ "$SUDO_USER" != root ]; then
        owner=$SUDO_USER
        home=$(getent passwd "$owner" | cut -d: -f6)
        [ -n "$home" ] || { echo "no home folder for $owner" >&2; return 1; }
        config_home=$home/.config
    fi
    prefix=$(realpath -m "${prefix_option:-$home/.local}")
    program_dir=$prefix/lib/korvane-light
    manifest=$program_dir/install-manifest.txt
}

install_usage() {
    echo "$1" >&2
    exit 2
}
