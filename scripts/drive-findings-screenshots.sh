#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Draws the pictures of docs/screenshots that show what Korvane makes of four drives, each in the
# window and in the HTML report: a hard disk past 65,536 power-on hours whose extended self-test
# failed 52 hours ago (window-/report-self-test-hour-past-65536.png), a solid-state drive at
# 72 °C (window-/report-too-hot.png), a USB stick that passes no health data on
# (report-usb-stick-no-data.png) and a SAS disk that gives its temperature only in its
# environmental reports (window-/report-sas-drive.png).
#
# The drives are Korvane's test fixtures, answered by a stand-in for smartctl; the first two are
# changed here with jq (the hours, the log, the heat), the USB stick put behind a USB bridge in a
# stand-in /sys. One real run of Korvane writes the reports as the system's timer does
# (--report-dir); the window reads that folder as every user's window reads the system's
# reports (build/tests/reportwindow-screenshot, on the offscreen platform), and headless
# Chromium lays the HTML report out at 1280 px, cut to the parts that show each finding.
# Run by hand, as root, after scripts/build.sh Korvane reportwindow-screenshot. Needs the Debian
# packages chromium, imagemagick and jq; pictures for the docs only, so no test depends on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
korvane=$root/build/Korvane
window=$root/build/tests/reportwindow-screenshot
out=$(realpath "${1:-$root/docs/screenshots}")
[ -x "$window" ] || { echo "build it first (scripts/build.sh reportwindow-screenshot)" >&2; exit 2; }
for tool in chromium convert jq; do
    command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh --tests)" >&2; exit 2; }
done
# shellcheck source=../bench/korvane-bench-common.sh
source "$root/bench/korvane-bench-common.sh"

answer_drives sda:sat:sata-hdd-selftest-read-failure sdb:sat:sata-ssd-device-statistics \
    sdc:scsi:usb-stick-without-smart sdd:scsi:sas-hdd-environmental-temperature
change() { # NAME JQ-FILTER: changes the answer for /dev/NAME
    jq "$2" "$case_dir/$1.json" >"$case_dir/$1.changed" && mv "$case_dir/$1.changed" "$case_dir/$1.json"
}
# 65,592 power-on hours; the log keeps 16 bits of each hour, newest first: two short tests passed
# at 65578 and 65554, the extended one failed at 65540, two short ones passed before the wrap.
change sda '
    def test(type; hours): {type: {value: type, string: (if type == 2 then "Extended offline"
        else "Short offline" end)}, lifetime_hours: hours}
        + if type == 2 then {status: {value: 121, string: "Completed: read failure",
            remaining_percent: 90, passed: false}, lba: 812345}
          else {status: {value: 0, string: "Completed without error", remaining_percent: 0,
            passed: true}} end;
    .power_on_time.hours = 65592
    | (.ata_smart_attributes.table[] | select(.id == 9) | .raw) = {value: 65592, string: "65592"}
    | .ata_smart_self_test_log.extended.table =
        [test(1; 42), test(1; 18), test(2; 4), test(1; 65530), test(1; 65506)]
    | .ata_smart_self_test_log.extended.count = 5'
# 72 °C, above the 70 °C the drive names as its highest operating temperature.
change sdb '
    .temperature.current = 72
    | (.ata_smart_attributes.table[] | select(.id == 194) | .raw) = {value: 72, string: "72"}
    | (.ata_device_statistics.pages[].table[]
       | select(.name == "Current Temperature" or .name == "Highest Temperature") | .value) = 72'
# The stick behind a USB bridge, as the kernel lays it out: the disk under the bridge's device.
bridge=$work/sys/devices/pci0000:00/0000:00:14.0/usb2/2-1
disk=$bridge/2-1:1.0/host6/target6:0:0/6:0:0:0
mkdir -p "$disk/block/sdc" "$work/sys/bus/usb/drivers/usb-storage"
ln -s ../../../../bus/usb/drivers/usb-storage "$bridge/2-1:1.0/driver"
ln -s ../.. "$disk/block/sdc/device"
ln -s "../devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdc" \
    "$work/sys/block/sdc"
printf '%s\n' 60437492 >"$disk/block/sdc/size"
printf '%s\n' 1 >"$disk/block/sdc/removable"
printf '%s\n' 1e3d >"$bridge/idVendor"
printf '%s\n' 2106 >"$bridge/idProduct"
printf '%s\n' Flashy >"$bridge/manufacturer"
printf '%s\n' "Stick 32G" >"$bridge/product"
standin_smartctl "" # the drives answer at once

reports=$work/system
"$work/reports/Korvane" --report-dir "$reports" --smartctl "$standin" --state-dir "$work/state" \
    --sysfs "$work/sys" --mountinfo "$work/mountinfo"
grep -q '<Device_Class>USB drive' "$reports/report.xml" ||
    { echo "the stick is not told as a USB drive" >&2; exit 1; }

# Korvane numbers the drives in its own order: each one's number, by its device.
disk_of() {
    awk -v device="<Device>/dev/$1 " '/<Hard_Disk_Number>/ { gsub(/[^0-9]/, ""); number = $0 }
        index($0, device) { print number; exit }' "$reports/report.xml"
}
wrapped=$(disk_of sda) hot=$(disk_of sdb) stick=$(disk_of sdc) sas=$(disk_of sdd)

mkdir -p "$out"
for shot in "$wrapped:self-test-hour-past-65536" "$hot:too-hot" "$sas:sas-drive"; do
    QT_QPA_PLATFORM=offscreen "$window" "$reports" "${shot%%:*}" "$out/window-${shot#*:}.png"
    echo "$out/window-${shot#*:}.png"
done

# Where the report's parts lie at 1280 px: each part is SCOPE|FROM|TO, what lies inside the
# element SCOPE (a CSS selector) from the heading or table row that begins with FROM up to the
# one after it that begins with TO (empty: to SCOPE's end). A copy of the report with a script
# added gives the page's height and each part's WIDTHxHEIGHT+X+Y as its title.
{
    cat "$reports/report.html"
    cat <<'MEASURE'
<script>
function part(scope, from, to) {
  var box = document.querySelector(scope);
  var marks = Array.prototype.slice.call(box.querySelectorAll("h2, h3, tr"));
  var first = marks.findIndex(function (h) { return h.textContent.trim().indexOf(from) === 0; });
  var last = to ? marks.findIndex(function (h, i) {
    return i > first && h.textContent.trim().indexOf(to) === 0; }) : -1;
  var sides = document.querySelector("section").getBoundingClientRect();
  // Room above a heading; a row's top border, and the next row's, which closes the last row.
  var row = marks[first].tagName === "TR";
  var top = marks[first].getBoundingClientRect().top - (row ? 1 : 8);
  var bottom = last >= 0 ? marks[last].getBoundingClientRect().top + (row ? 1 : -4)
                         : box.getBoundingClientRect().bottom + 8;
  return Math.round(sides.right - sides.left + 24) + "x" + Math.round(bottom - top) + "+" +
         Math.round(sides.left - 12) + "+" + Math.round(top + window.scrollY);
}
var parts = location.hash ? decodeURIComponent(location.hash.slice(1)).split(";") : [];
document.title = "parts " + [document.documentElement.scrollHeight].concat(parts.map(
  function (p) { return part.apply(null, p.split("|")); })).join(";");
</script>
MEASURE
} >"$work/measure.html"
width=1280
measure() { # PART...: the page's height, then each part's geometry, a line each
    local spec
    spec=$(IFS=';'; echo "$*")
    chromium --headless --no-sandbox --disable-gpu --force-device-scale-factor=1 \
        --window-size="$width,2000" --dump-dom \
        "file://$work/measure.html#$(jq -rn --arg s "$spec" '$s | @uri')" 2>/dev/null |
        sed -n 's|.*<title>parts \(.*\)</title>.*|\1|p' | tr ';' '\n'
}
# The report itself, the whole page in one picture, from which the parts are cut.
height=$(measure | head -n 1)
[ -n "$height" ] || { echo "Chromium did not lay the report out" >&2; exit 1; }
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
    --screenshot="$work/report.png" --window-size="$width,$height" \
    "file://$reports/report.html" 2>/dev/null
# crop NAME PART...: report-NAME.png, the parts one below the other with a grey bar between them.
crop() {
    local name=$1 geometry pieces=() geometries
    shift
    mapfile -t geometries < <(measure "$@" | tail -n +2)
    [ "${#geometries[@]}" -eq "$#" ] || { echo "report-$name: parts not found: $*" >&2; exit 1; }
    for geometry in "${geometries[@]}"; do
        [ "${#pieces[@]}" -gt 0 ] && pieces+=(-size "${geometry%%x*}x14" xc:'#d8d8d8')
        pieces+=("(" "$work/report.png" -crop "$geometry" +repage ")")
    done
    convert -background white "${pieces[@]}" -append "$out/report-$name.png"
    echo "$out/report-$name.png"
}
crop self-test-hour-past-65536 "#disk$wrapped|Disk $wrapped|SMART data" \
    "#disk$wrapped|Self-tests and error log|History"
crop too-hot "body|All drives|Disk 0" "#disk$hot|Disk $hot|SMART data"
crop usb-stick-no-data "#disk$stick|Disk $stick|"
crop sas-drive "#disk$sas|Disk $sas|SMART data" "#disk$sas|SMART data|Self-tests" \
    "#disk$sas|Current temperature|Description"
