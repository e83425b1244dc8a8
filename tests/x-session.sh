# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by every script that drives the programs on a real X server: the end-to-end tests, the
# install and package tests and the start-up benchmark. One X session, set up and torn down the
# same way for all of them, and the tests' one way of telling what they found.
#
# describe_test NAME [LOG...]: NAME begins every line that step, skip and fail print; fail shows
# each LOG, a file in $work, that is not empty, since a failure is read in the test's output
# alone. step WHAT: what the test has seen so far. skip WHY: why the test cannot run here; exits
# with 77, which CTest counts as a skip. fail WHAT: what went wrong; exits with status 1.
#
# require_tools TOOL...: fails naming the first TOOL (a command, or a program's path) missing.
# require_root WHY: skips, saying WHY root is needed, unless run as root.
#
# make_work_folder: sets `work` to a new scratch folder and `pids` to an empty list, to which the
# caller appends every process it starts in the background. When the script exits, the processes
# end (last first), then the caller's own function at_exit runs if it has one (for what else it
# made), then the folder goes.
#
# start_x_session: starts Xvfb at 96 dpi on a free display and the trayer tray host, exports
# DISPLAY and a private XDG_RUNTIME_DIR ($work/runtime, 0700), sets `panel` to the tray host's
# window and appends both process ids to `pids`. Says why on standard error and returns 1 when
# either does not come up.
#
# start_session_bus: after start_x_session, starts a session bus of the caller's own, as a desktop
# session has one; exports DBUS_SESSION_BUS_ADDRESS and appends the bus's process id to `pids`.
# Says why on standard error and returns 1 when it does not come up.
#
# start_user_session USER: after start_x_session, hands the session to USER (its XDG_RUNTIME_DIR)
# and starts USER's own session bus, as a desktop session has one. Sets `as_user` to the words
# that run a command as USER in the session, home $work/home; `bus_address` to the bus, which
# `as_user` then names too; and appends the bus's process id to `pids`. The bus's address goes in
# $work/bus, which USER must own. Returns 1 when the bus does not come up.
#
# log_in TITLE: types `password` at the program's prompt and sets `window` to the window titled
# TITLE that comes then; fails when either does not come.
#
# tray_icon: prints the window of the program's icon in the tray host (`panel`), once it has
# embedded, which it does some time after the program found the tray; nothing after 5 s without.
#
# file_menu KEY: picks the item KEY from the File menu of `window`, from the keyboard: a tray host
# is not a window manager, so the keyboard is the way in.

describe_test() {
    test_name=$1
    shift
    fail_logs=("$@")
}

step() { echo "$test_name: $*"; }

skip() {
    echo "$test_name SKIP: $*"
    exit 77
}

fail() {
    echo "$test_name FAIL: $*" >&2
    local log
    for log in "${fail_logs[@]}"; do
        if [ -s "${work-}/$log" ]; then
            echo "--- $log:" >&2
            cat "$work/$log" >&2
        fi
    done
    exit 1
}

require_tools() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null ||
            fail "$tool is missing (scripts/install-deps.sh --tests installs it)"
    done
}

require_root() {
    [ "$(id -u)" -eq 0 ] || skip "needs root $*"
}

make_work_folder() {
    work=$(mktemp -d)
    pids=()
    trap end_x_session EXIT
}

start_x_session() {
    mkdir -m 0700 "$work/runtime" || return 1
    export XDG_RUNTIME_DIR="$work/runtime"
    # -displayfd: Xvfb picks a free display itself and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; return 1; }
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
        --transparent false >"$work/trayer.log" 2>&1 &
    pids+=($!)
    panel=$(timeout 10 xdotool search --sync --classname '^panel$') ||
        { echo "the tray host did not come up: $(cat "$work/trayer.log")" >&2; return 1; }
    panel=${panel%%$'\n'*}
}

start_session_bus() {
    dbus-daemon --session --nofork --print-address=3 3>"$work/bus-address" &
    pids+=($!)
    timeout 10 sh -c "until [ -s '$work/bus-address' ]; do sleep 0.05; done" ||
        { echo "the session bus did not start" >&2; return 1; }
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
    export DBUS_SESSION_BUS_ADDRESS
}

start_user_session() {
    chown "$1" "$XDG_RUNTIME_DIR" || return 1
    # setpriv and env exec, so a process started in the background keeps the process id that the
    # caller ends it by.
    as_user=(setpriv --reuid "$1" --regid "$1" --init-groups env -i PATH=/usr/bin:/bin
        HOME="$work/home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR")
    "${as_user[@]}" dbus-daemon --session --nofork --print-address=3 3>"$work/bus/address" &
    pids+=($!)
    timeout 10 sh -c "until [ -s '$work/bus/address' ]; do sleep 0.1; done" || return 1
    bus_address=$(head -n1 "$work/bus/address")
    as_user+=(DBUS_SESSION_BUS_ADDRESS="$bus_address")
}

# end_processes: ends what `pids` holds, last first, and waits for each.
end_processes() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
}

end_x_session() {
    end_processes
    if declare -F at_exit >/dev/null; then
        at_exit || true
    fi
    rm -rf "$work"
}

log_in() {
    timeout 60 xdotool search --sync --onlyvisible --name '^Korvane light$' >/dev/null ||
        fail "no password prompt \"Korvane light\""
    xdotool type --delay 20 "$password"
    xdotool key Return
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1) ||
        fail "no window titled \"$1\"; open windows:" \
            "$(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
}

tray_icon() {
    local icon=
    for _ in $(seq 50); do
        icon=$(xwininfo -tree -id "$panel" | awk '/"korvane-light"/ { print $1; exit }')
        [ -n "$icon" ] && break
        sleep 0.1
    done
    echo "$icon"
}

file_menu() {
    xdotool windowfocus --sync "$window"
    xdotool key alt+f
    sleep 0.3
    xdotool key "$1"
}
