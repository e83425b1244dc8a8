# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the end-to-end tests, after x-session.sh's make_work_folder: a throwaway user with a
# password and sudo rights, as people run the program.
#
# make_test_user PREFIX: makes the user PREFIX<pid> with home $work/home (not created), a random
# password and an entry in /etc/sudoers.d; sets `user` and `password`. Returns 1 when the sudoers
# entry is not valid. remove_test_user takes both away again; call it from at_exit.
#
# place_program REPORTS: the program copied to $work, beside the stand-in Korvane, which puts the
# reports in the folder REPORTS (report.xml, report.html) in place; both belong to root, as an
# installed program's would, and the user only reads them. The test user's home is made too.
#
# start_as_test_user FOLDER [VAR=VALUE...]: after start_x_session, starts the program copied to
# $work/korvane-light as the user, from FOLDER, with VAR=VALUE added to its environment, on a
# clock that runs sixty times faster, so that the five-minute refresh comes every 5 s. Its output
# goes to $work/program.log; sets `program_pid` and appends it to `pids`.

make_test_user() {
    user="$1$$"
    password="e2e-Pass-$$-$RANDOM"
    test_user_sudoers="/etc/sudoers.d/$user"
    useradd --no-create-home --home-dir "$work/home" --shell /usr/sbin/nologin "$user"
    echo "$user:$password" | chpasswd
    echo "$user ALL=(ALL:ALL) ALL" >"$test_user_sudoers"
    chmod 0440 "$test_user_sudoers"
    visudo -cqf "$test_user_sudoers"
}

remove_test_user() {
    [ -n "${test_user_sudoers-}" ] && rm -f "$test_user_sudoers"
    # --force: a program that did not end must not keep the test user behind.
    if [ -n "${user-}" ] && id "$user" >/dev/null 2>&1; then
        userdel --force "$user" 2>/dev/null || true
    fi
}

start_as_test_user() {
    local folder=$1 library
    shift
    : >"$work/program.log"
    # libfaketime itself rather than its faketime wrapper: the wrapper names a semaphore after its
    # own process id and leaves it behind when it is killed, as a test ends the program, so that a
    # later wrapper given the same id fails to start ("sem_open: File exists").
    library=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
    [ -n "$library" ] || fail "libfaketime is missing (Debian's faketime)"
    (cd "$folder" && exec runuser -u "$user" -- env -i PATH=/usr/bin:/bin \
        DISPLAY="$DISPLAY" HOME="$work/home" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "$@" \
        LD_PRELOAD="$library" FAKETIME="+0 x60" FAKETIME_DONT_FAKE_MONOTONIC=0 \
        "$work/korvane-light") \
        </dev/null >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
}

place_program() {
    chmod 0755 "$work"
    cp "$program" "$work/korvane-light"
    cp "$here/stand-in-korvane" "$work/Korvane"
    cp "$1/report.xml" "$work/fixture-report.xml"
    cp "$1/report.html" "$work/fixture-report.html"
    chmod 0755 "$work/korvane-light" "$work/Korvane"
    install -d -m 0700 -o "$user" "$work/home"
}
