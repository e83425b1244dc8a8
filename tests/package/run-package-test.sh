#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package as a machine gets it: built from this checkout with scripts/build-deb.sh,
# checked by lintian (no error, no warning) and systemd-analyze verify, installed with apt-get
# as root; then the five-minute service's own command line, read from the installed unit, run
# as systemd runs it (this machine runs no systemd), with a stand-in smartctl answering from
# Korvane's test fixtures (the one word the test adds: the machine's drives may have no SMART);
# the folders and reports it leaves, their owners and modes; the installed window on a real X
# server, started by a user who may not use sudo: no password prompt, every drive of the
# system's report, the tray icon; the same window on reports made twenty minutes old: the stale
# notice, once; removal, which takes the reports, and purge, which leaves nothing.
#
# usage: run-package-test.sh <build dir>
# The package lands in <build dir>/package; KORVANE_TEST_DEB=<file.deb> tests that package instead
# of building one (to try the test itself again quickly). Installing and purging hold the machine's lock for
# such tests (/tmp/korvane-e2e.lock), and whatever happens the machine is left as it was found:
# the package purged, an earlier /var/lib/korvane and metrics file put back.
set -euo pipefail

build=$(realpath "${1:?usage: run-package-test.sh <build dir>}")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
package=korvane-light
state=/var/lib/korvane
textfiles=/var/lib/prometheus/node-exporter # node_exporter's textfile folder on Debian
units=(korvane.service korvane.timer korvane-selftest.service korvane-selftest.timer)

source "$root/tests/x-session.sh"
describe_test "package test"
require_tools dpkg-buildpackage dh lintian systemd-analyze desktop-file-validate apt-get Xvfb trayer \
    xdotool xwininfo \
    import convert useradd setpriv dbus-daemon /usr/bin/python3
require_root "to install a package"

# The facts the units must agree with: the project's version, and the timer's period and the
# reports folder both programs go by.
facts=$root/common/sharedfacts.h
version=$(sed -n 's/^project(korvane-light VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
minutes=$(sed -n 's/.*int refreshMinutes = \([0-9]*\);.*/\1/p' "$facts")
reports=$(sed -n 's/.*systemReportsFolder("\([^"]*\)");.*/\1/p' "$facts")
[ -n "$version" ] && [ -n "$minutes" ] && [ -n "$reports" ] || fail "cannot read the project's facts"

# --- build, and lintian
if [ -n "${KORVANE_TEST_DEB-}" ]; then
    deb=$(realpath "$KORVANE_TEST_DEB")
else
    "$root/scripts/build-deb.sh" --output "$build/package" >"$build/package-build.log" 2>&1 ||
        fail "scripts/build-deb.sh failed; its output: $build/package-build.log
$(tail -n 30 "$build/package-build.log")"
    deb=$build/package/${package}_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
fi
[ -f "$deb" ] || fail "no $deb after the build"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
lintian --display-info "$deb" >"$build/package-lintian.log" 2>&1 || true
echo "--- lintian:"
cat "$build/package-lintian.log"
! grep -E '^[EW]: ' "$build/package-lintian.log" || fail "lintian reports errors or warnings"
step "built $deb; lintian: no error, no warning"

contents=$(dpkg-deb -c "$deb" | awk '{print $6 $7 $8}')
for path in ./usr/lib/korvane-light/korvane-light ./usr/lib/korvane-light/Korvane \
    './usr/bin/korvane-light->../lib/korvane-light/korvane-light' \
    ./usr/share/applications/korvane-light.desktop ./usr/share/metainfo/korvane-light.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/korvane-light.svg \
    ./usr/share/icons/hicolor/48x48/apps/korvane-light.png \
    ./usr/share/man/man1/korvane-light.1.gz ./usr/share/man/man8/korvane.8.gz \
    ./usr/share/doc/korvane-light/copyright ./usr/share/doc/korvane-light/README.md.gz \
    ./etc/xdg/autostart/korvane-light.desktop; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
for unit in "${units[@]}"; do
    grep -qxF "./lib/systemd/system/$unit" <<<"$contents" || fail "the package lacks $unit"
done
step "the package holds both programs, the link, menu entry, icons, AppStream, man page and units"

# --- the machine's lock, unless a process this test runs under holds it already
# (flock /tmp/korvane-e2e.lock ctest ...), which a second flock here would wait for forever.
lock=/tmp/korvane-e2e.lock
[ -e "$lock" ] || : >"$lock"
exec 9<"$lock"
lock_inode=$(stat -c %i "$lock")
held_by_us=false
process=$$
while [ "$process" -gt 1 ]; do
    if awk -v pid="$process" -v inode=":$lock_inode" \
        '$2 == "FLOCK" && $5 == pid && substr($6, length($6) - length(inode) + 1) == inode { found = 1 }
         END { exit !found }' /proc/locks; then
        held_by_us=true
        break
    fi
    process=$(awk '{print $4}' "/proc/$process/stat")
done
$held_by_us || flock 9

# package_known: true while dpkg knows the package, installed or with its configuration left.
package_known() {
    local status
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) || return 1
    [ -n "$status" ] && [ "$status" != not-installed ]
}
if package_known; then
    fail "$package is on this machine already: the test leaves it alone"
fi

# Whatever happens from here on, the machine is left as it was: x-session.sh ends the processes
# the test started, then at_exit puts the machine back, then the work folder goes.
make_work_folder
at_exit() {
    if [ -n "${user-}" ] && id "$user" >/dev/null 2>&1; then
        userdel --force "$user" 2>/dev/null || true
    fi
    if package_known; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$package" >/dev/null 2>&1 ||
            dpkg --purge "$package" >/dev/null 2>&1 || true
    fi
    rm -rf "$state" "$textfiles/korvane.prom"
    [ -e "$work/saved-state" ] && mv "$work/saved-state" "$state"
    [ -e "$work/saved-metrics" ] && mv "$work/saved-metrics" "$textfiles/korvane.prom"
    return 0
}
# Korvane's state from earlier runs on this machine, and metrics another Korvane writes, set
# aside: a purge would take the first, the service replace the second.
[ -e "$state" ] && mv "$state" "$work/saved-state"
[ -e "$textfiles/korvane.prom" ] && mv "$textfiles/korvane.prom" "$work/saved-metrics"

# --- install, as CI and an administrator do
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" \
    >"$work/install.log" 2>&1 </dev/null || fail "apt-get install failed: $(cat "$work/install.log")"
dpkg -L "$package" | sort >"$work/files"
step "installed with apt-get"

# Started at every login in the tray, its window hidden, as the peers are; a valid entry.
login_entry=/etc/xdg/autostart/korvane-light.desktop
[ "$(sed -n 's/^Exec=//p' "$login_entry")" = "/usr/bin/korvane-light --tray" ] ||
    fail "the login entry does not start the program in the tray: $(grep '^Exec=' "$login_entry")"
desktop-file-validate "$login_entry" || fail "desktop-file-validate rejects $login_entry"
step "the login entry starts korvane-light --tray"

# The five-minute timer enabled, the weekly self-test not.
[ -L /etc/systemd/system/timers.target.wants/korvane.timer ] ||
    fail "korvane.timer is not enabled"
[ ! -e /etc/systemd/system/timers.target.wants/korvane-selftest.timer ] ||
    fail "korvane-selftest.timer is enabled, but should wait for the administrator"
installed_units=()
for unit in "${units[@]}"; do installed_units+=("/lib/systemd/system/$unit"); done
systemd-analyze verify "${installed_units[@]}" >"$work/verify.log" 2>&1 ||
    fail "systemd-analyze verify: $(cat "$work/verify.log")"
[ ! -s "$work/verify.log" ] || fail "systemd-analyze verify complains: $(cat "$work/verify.log")"
"$root/scripts/check-unit-security.sh" /lib/systemd/system/korvane.service \
    /lib/systemd/system/korvane-selftest.service >"$work/security.log" 2>&1 ||
    fail "the services are not locked down: $(cat "$work/security.log")"
step "services locked down: $(tr '\n' ' ' <"$work/security.log")"
service=/lib/systemd/system/korvane.service
timer=/lib/systemd/system/korvane.timer
grep -qx "OnUnitActiveSec=${minutes}min" "$timer" ||
    fail "the timer's period is not the windows' $minutes minutes"
grep -qx "After=time-sync.target" "$timer" || fail "the timer does not wait for time sync"
step "units verified; the report timer enabled every $minutes minutes, the self-test timer not"

# --- the service's own command line, as systemd runs it: root, an empty environment but
# systemd's PATH, umask 0022, / as working folder, no input. What systemd adds around it (the
# state folders of StateDirectory=, the hardening) the package's postinst and the unit's own
# lines stand for here.
[ "$(grep -c '^ExecStart=' "$service")" -eq 1 ] || fail "the service has not one ExecStart"
exec_start=$(sed -n 's/^ExecStart=//p' "$service")
# One program with plain words: no quoting, specifier or variable for systemd to expand.
[[ "$exec_start" != *[\"\'\\%\$]* ]] || fail "ExecStart holds characters systemd would expand: $exec_start"
read -ra command <<<"$exec_start"
[ "${command[0]}" = /usr/lib/korvane-light/Korvane ] || fail "ExecStart runs ${command[0]}"
[[ " $exec_start " == *" --report-dir $reports "* ]] || fail "ExecStart does not write into $reports"
# Korvane ends with 0 once the reports are written and with 128 + SIGTERM when systemd stops it:
# only a report not written fails the service.
[ "$(sed -n 's/^SuccessExitStatus=//p' "$service")" = 143 ] || fail "the service's SuccessExitStatus is not 143 (128 + SIGTERM)"

# The stand-in smartctl's answers: two drives smartctl's scan lists, and a solid-state drive for
# each of this machine's own disks, which Korvane finds in /sys/block.
case_dir=$work/smartctl
mkdir "$case_dir"
fixtures=$root/korvane/tests/fixtures
cat >"$case_dir/scan.json" <<'EOF'
{"json_format_version":[1,0],"smartctl":{"version":[7,3],"exit_status":0},
 "devices":[{"name":"/dev/nvme9","info_name":"/dev/nvme9","type":"nvme","protocol":"NVMe"},
            {"name":"/dev/sdy","info_name":"/dev/sdy","type":"sat","protocol":"ATA"}]}
EOF
cp "$fixtures/nvme-healthy.json" "$case_dir/nvme9.json"
cp "$fixtures/sata-hdd-healthy.json" "$case_dir/sdy.json"
for disk in /sys/block/*; do
    cp "$fixtures/sata-ssd-device-statistics.json" "$case_dir/$(basename "$disk").json"
done

# With only the capabilities the unit leaves it (CapabilityBoundingSet, NoNewPrivileges), as
# systemd starts it: Korvane's own work in its folders needs none of root's others.
capabilities=$(sed -n 's/^CapabilityBoundingSet=//p' "$service" | tr 'A-Z ' 'a-z,' | sed 's/cap_/+/g')
[ -n "$capabilities" ] || fail "the service names no CapabilityBoundingSet"
(cd / && umask 0022 && exec setpriv --bounding-set=-all,"$capabilities" --inh-caps=-all --no-new-privs \
    env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    FAKE_SMARTCTL_CASE="$case_dir" "${command[@]}" --smartctl "$root/korvane/tests/fake-smartctl") \
    </dev/null >"$work/service.log" 2>&1 || fail "the service's command failed: $(cat "$work/service.log")"
[ ! -s "$work/service.log" ] || fail "the service's command complained: $(cat "$work/service.log")"
grep -q "^--scan-open" "$case_dir/calls.log" || fail "the service did not ask the stand-in smartctl"
step "the service's command line ran with the unit's capabilities ($capabilities): $exec_start (+ --smartctl <stand-in>)"

# owner_and_mode PATH: "user:group mode" as stat gives them, of the path itself.
owner_and_mode() { stat -c '%U:%G %a %F' "$1"; }
[ "$(owner_and_mode "$state")" = "root:root 755 directory" ] || fail "$state is $(owner_and_mode "$state")"
[ "$(owner_and_mode "$reports")" = "root:root 755 directory" ] || fail "$reports is $(owner_and_mode "$reports")"
for report in report.xml report.html; do
    [ "$(owner_and_mode "$reports/$report")" = "root:root 644 regular file" ] ||
        fail "$reports/$report is $(owner_and_mode "$reports/$report")"
done
left=$(find "$reports" -mindepth 1 ! -name report.xml ! -name report.html)
[ -z "$left" ] || fail "beside the reports: $left"
for model in "Lumen NV1000" "Ferrum HD2000"; do
    grep -q "<Hard_Disk_Model_ID>$model</Hard_Disk_Model_ID>" "$reports/report.xml" ||
        fail "report.xml does not name $model"
    grep -q "$model" "$reports/report.html" || fail "report.html does not name $model"
done
if [ -d "$textfiles" ]; then
    [ "$(owner_and_mode "$textfiles/korvane.prom")" = "root:root 644 regular file" ] ||
        fail "the metrics are $(owner_and_mode "$textfiles/korvane.prom")"
    grep -q '^korvane_drives ' "$textfiles/korvane.prom" || fail "korvane.prom holds no metrics"
    step "reports root's and 0644 in a 0755 folder; metrics in $textfiles"
else
    step "reports root's and 0644 in a 0755 folder; no $textfiles, so no metrics"
fi

# --- the window, as a user sees it who may not use sudo: no password asked, the drives of the
# system's reports, the tray; then, with the reports no longer renewed, the stale notice.
user=klpkg$$
useradd --no-create-home --home-dir "$work/home" --shell /usr/sbin/nologin "$user"
sudo -n -l -U "$user" 2>&1 | grep -q "is not allowed to run sudo" ||
    fail "the test user $user may use sudo: $(sudo -n -l -U "$user" 2>&1)"
chmod 0755 "$work" # the user's home and session folders lie in it
install -d -m 0700 -o "$user" "$work/home" "$work/bus"
cp "$root/tests/e2e/stand-in-notification-service" "$work/stand-in-notification-service"
chmod 0755 "$work/stand-in-notification-service"
start_x_session || fail "no X session with a tray host"
start_user_session "$user" || fail "the test user's session bus did not start"
notifications=$work/bus/notifications.log
install -m 0644 -o "$user" /dev/null "$notifications"
"${as_user[@]}" "$work/stand-in-notification-service" "$notifications" &
pids+=($!)
timeout 10 sh -c "until grep -q '^ready' '$notifications'; do sleep 0.1; done" ||
    fail "the stand-in notification service did not start"

# The drives as the system's report lists them, first to last.
mapfile -t models < <(sed -n 's|.*<Hard_Disk_Model_ID>\(.*\)</Hard_Disk_Model_ID>.*|\1|p' "$reports/report.xml")
[ ${#models[@]} -ge 2 ] || fail "report.xml lists ${#models[@]} drives"
title() { echo "Disk Information - Disk: $1, ${models[$1]}"; }

# start_window: the installed program as the user starts it from the menu, in their session.
start_window() {
    : >"$work/program.log"
    (cd "$work/home" && exec "${as_user[@]}" /usr/bin/korvane-light) </dev/null >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
}
window_fail() {
    fail "$* (windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|');
program output: $(cat "$work/program.log"); notifications: $(cat "$notifications"))"
}

start_window
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$(title 0)\$" | head -n1) ||
    window_fail "no window \"$(title 0)\""
! xdotool search --onlyvisible --name '^Korvane light$' >/dev/null 2>&1 ||
    window_fail "a password prompt is shown"
[ -z "$(pgrep -P "$program_pid")" ] || window_fail "the window started a process: $(pgrep -a -P "$program_pid")"
step "the window shows \"$(title 0)\" with no password prompt and no process started"
xdotool windowfocus --sync "$window"
for ((drive = 1; drive < ${#models[@]}; drive++)); do
    xdotool key Page_Down
    timeout 5 xdotool search --sync --onlyvisible --name "^$(title "$drive")\$" >/dev/null ||
        window_fail "Page Down did not show \"$(title "$drive")\""
done
step "Page Down went through all ${#models[@]} drives of the system's report"

# The tray: the icon embedded in the tray host, its picture the first drive's temperature in
# black on a square of its band's colour (lime below warmFrom, yellow below hotFrom, else red):
# mostly that colour, with black digits. The number's value itself is not read off the picture.
icon=$(tray_icon)
[ -n "$icon" ] || window_fail "the tray icon is not embedded: $(xwininfo -tree -id "$panel")"
import -window "$icon" "$work/tray.png"
temperature=$(sed -n 's|.*<Current_Temperature>\([0-9]*\) °C</Current_Temperature>.*|\1|p' "$reports/report.xml" | head -n1)
warm_from=$(sed -n 's/.*int warmFrom = \([0-9]*\);.*/\1/p' "$facts")
hot_from=$(sed -n 's/.*int hotFrom = \([0-9]*\);.*/\1/p' "$facts")
[ -n "$temperature" ] && [ -n "$warm_from" ] && [ -n "$hot_from" ] ||
    fail "cannot read the first drive's temperature or the bands"
if [ "$temperature" -lt "$warm_from" ]; then band='#00FF00'
elif [ "$temperature" -lt "$hot_from" ]; then band='#FFFF00'
else band='#FF0000'; fi
colours=$(convert "$work/tray.png" -format %c histogram:info:- | sort -rn)
grep -q " $band" <<<"$(head -n1 <<<"$colours")" ||
    window_fail "the tray picture of $temperature °C is not mostly $band: $colours"
grep -q ' #000000' <<<"$colours" || window_fail "the tray picture has no black digits: $colours"
step "the tray icon is embedded: $temperature °C in black on $band"
grep -q 'summary=Korvane light' "$notifications" &&
    window_fail "fresh reports brought a notification: $(cat "$notifications")"

# The timer stops renewing the reports: the next start finds them twenty minutes old.
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
touch -d '20 minutes ago' "$reports/report.xml" "$reports/report.html"
start_window
timeout 30 xdotool search --sync --onlyvisible --name "^$(title 0)\$" >/dev/null ||
    window_fail "with old reports: no window \"$(title 0)\""
! xdotool search --onlyvisible --name '^Korvane light$' >/dev/null 2>&1 ||
    window_fail "with old reports: a password prompt is shown"
timeout 10 sh -c "until grep -q 'summary=Korvane light: the readings are old' '$notifications'; do sleep 0.1; done" ||
    window_fail "no notification that the readings are old"
grep -q 'body=Old readings, from 20 minutes ago, .*korvane\.timer' "$notifications" ||
    window_fail "the stale notice does not give the age and the timer to check"
[ "$(grep -c 'summary=Korvane light' "$notifications")" -eq 1 ] || window_fail "told more than once"
step "old reports: told once, with their age and the timer to check, no password asked"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
end_processes
pids=()

# --- removal takes the reports, which would only grow old; Korvane's state stays until purge.
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$package" >"$work/remove.log" 2>&1 </dev/null ||
    fail "apt-get remove failed: $(cat "$work/remove.log")"
[ ! -e "$reports" ] || fail "the reports are left after removal"
[ ! -e "$textfiles/korvane.prom" ] || fail "the metrics are left after removal"
[ -d "$state" ] || fail "removal took Korvane's state, which waits for purge"
step "removed: the reports and metrics gone, Korvane's state kept"

# --- purge leaves nothing
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$package" >"$work/purge.log" 2>&1 </dev/null ||
    fail "apt-get purge failed: $(cat "$work/purge.log")"
! package_known || fail "$package is still known to dpkg: $(dpkg-query -W -f='${Status}' "$package")"
! dpkg -L "$package" >/dev/null 2>&1 || fail "dpkg still lists the files of $package"
while IFS= read -r path; do
    # Folders the package shares with others (/usr, /usr/share/man, /lib...) stay.
    [ -d "$path" ] && continue
    [ ! -e "$path" ] && [ ! -L "$path" ] || fail "left after purge: $path"
done <"$work/files"
[ ! -e "$state" ] || fail "left after purge: $state"
[ ! -e /etc/systemd/system/timers.target.wants/korvane.timer ] || fail "the timer stays enabled"
for folder in /usr/lib/korvane-light /usr/share/doc/korvane-light; do
    [ ! -e "$folder" ] || fail "left after purge: $folder"
done
step "purged: nothing of it is left"
echo "package test: PASS"
