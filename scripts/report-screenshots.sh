#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Draws docs/screenshots/report-400px.png and report-1280px.png: Korvane's full report of five
# drives (the test fixtures, answered by a stand-in for smartctl) with 90 days of history
# (bench/seed_history), as headless Chromium shows it at a phone's width and at a desktop's.
# Run by hand, as root, after scripts/build.sh --benchmarks Korvane seed_history. Needs the
# Debian package chromium (apt-get install chromium); pictures for the docs only, so no test
# depends on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
korvane=$root/build/Korvane
seed=$root/build/bench/seed_history
out=${1:-$root/docs/screenshots}
[ -x "$seed" ] || { echo "build seed_history first (scripts/build.sh --benchmarks seed_history)" >&2; exit 2; }
command -v chromium >/dev/null || { echo "needs chromium (apt-get install chromium)" >&2; exit 2; }
# shellcheck source=../bench/korvane-bench-common.sh
source "$root/bench/korvane-bench-common.sh"

answer_drives sda:sat:sata-hdd-pending-reallocated nvme0:nvme:nvme-healthy \
    sdb:sat:sata-hdd-selftest-read-failure sdc:sat:sata-ssd-retired-blocks \
    sdd:scsi:sas-hdd-uncorrected-errors
standin_smartctl
korvane_run -xml || true
"$seed" "$work/state" 90
sleep 31 # past the time a run's readings are used again, so that the HTML run reads anew
korvane_run -html || true
mkdir -p "$out"
for size in 400,4400 1280,4400; do
    width=${size%,*}
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
        --screenshot="$out/report-${width}px.png" --window-size="$size" \
        "file://$work/reports/report.html" 2>/dev/null
done
# The check the pictures are for: in a frame 400 px wide the page itself is no wider than the
# frame (its wide tables scroll inside their own boxes). Headless Chromium lays no window out
# narrower than 500 px, hence the frame; the page around it reads the width into its title.
cat >"$work/reports/measure.html" <<'MEASURE'
<!DOCTYPE html><html><head><title>-</title></head><body style="margin:0">
<iframe id="f" src="report.html" style="width:400px;height:2400px;border:0"></iframe>
<script>document.getElementById("f").onload = function () {
  var d = this.contentDocument.documentElement;
  document.title = "width " + d.scrollWidth + " of " + d.clientWidth; };</script>
</body></html>
MEASURE
measured=$(chromium --headless --no-sandbox --disable-gpu --allow-file-access-from-files \
    --virtual-time-budget=5000 --window-size=1000,2400 --dump-dom \
    "file://$work/reports/measure.html" 2>/dev/null |
    sed -n 's|.*<title>width \([0-9]*\) of \([0-9]*\)</title>.*|\1 \2|p')
read -r page frame <<<"${measured:-? ?}"
echo "at 400 px: the page is $page px wide in a frame of $frame px (less its scroll bar)"
[ "$page" != "?" ] && [ "$page" -le "$frame" ] || { echo "the page scrolls sideways at 400 px" >&2; exit 1; }
echo "$out/report-400px.png $out/report-1280px.png"
