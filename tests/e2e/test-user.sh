# Sourced by the end-to-end tests, after x-session.sh's make_work_folder: a throwaway user with a
# password and sudo rights, as people run the program.
#
# make_test_user PREFIX: makes the user PREFIX<pid> with home $work/home (not created), a random
# password and an entry in /etc/sudoers.d; sets `user` and `password`. Returns 1 when the sudoers
# entry is not valid. remove_test_user takes both away again; call it from at_exit.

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
