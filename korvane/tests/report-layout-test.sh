#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Korvane's HTML report of six drives (two yellow, a red one, one without SMART data among them)
# as Debian's headless Chromium lays it out: at a desktop's 1280 px, and in a window of half a
# screen, no word of the overview is broken in the middle
# and no table box of a drive (the SMART tables with their "Verdict" column among them) is wider
# than the page, so nothing hides behind a scroll bar; in a frame of a phone's 400 px the page
# itself does not scroll sideways (Chromium lays no window out narrower than 500 px, hence the
# frame).
#
# usage: report-layout-test.sh <path to Korvane>
# KORVANE_LAYOUT_SCREENSHOT=<file.png> also saves the page at 1280 px there.
set -euo pipefail
korvane=$(realpath "${1:?usage: report-layout-test.sh KORVANE}")
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() {
    echo "report-layout FAIL: $*" >&2
    exit 1
}
command -v chromium >/dev/null || fail "chromium is missing (scripts/install-deps.sh --tests installs it)"
# shellcheck source=../../bench/korvane-bench-common.sh
source "$root/bench/korvane-bench-common.sh"

answer_drives sda:sat:sata-hdd-pending-reallocated nvme0:nvme:nvme-healthy \
    sdb:sat:sata-hdd-selftest-read-failure sdc:sat:sata-ssd-retired-blocks \
    sdd:scsi:sas-hdd-uncorrected-errors sde:sat:usb-stick-without-smart
standin_smartctl
korvane_run -html >/dev/null 2>&1 || true
[ -s "$work/reports/report.html" ] || fail "Korvane wrote no report.html"

# measure.html frames the report at WIDTH and writes what it found into its own title.
cat >"$work/reports/measure.html" <<'MEASURE'
<!DOCTYPE html><html><head><title>-</title></head><body style="margin:0">
<iframe id="f" src="report.html" style="height:3000px;border:0"></iframe>
<script>
var frame = document.getElementById("f");
frame.style.width = location.hash.slice(1) + "px";
frame.onload = function () {
  var doc = this.contentDocument, root = doc.documentElement, broken = [], wide = [];
  // A word broken in the middle takes more than one line box.
  doc.querySelectorAll("table.overview td").forEach(function (cell) {
    var walker = doc.createTreeWalker(cell, NodeFilter.SHOW_TEXT), node;
    while ((node = walker.nextNode())) {
      var re = /[^\s-]+/g, m; // a line may end at a hyphen
      while ((m = re.exec(node.data))) {
        var range = doc.createRange();
        range.setStart(node, m.index);
        range.setEnd(node, m.index + m[0].length);
        var tops = {};
        Array.prototype.forEach.call(range.getClientRects(), function (r) { tops[Math.round(r.top)] = 1; });
        if (Object.keys(tops).length > 1) broken.push(m[0]);
      }
    }
  });
  doc.querySelectorAll("section .wide").forEach(function (box) {
    if (box.scrollWidth > box.clientWidth + 1) wide.push(box.parentNode.id + ":" + box.scrollWidth + ">" + box.clientWidth);
  });
  document.title = "page " + root.scrollWidth + " of " + root.clientWidth +
      "; broken " + (broken.join(",") || "-") + "; wide " + (wide.join(",") || "-");
};
</script></body></html>
MEASURE
measure() {
    chromium --headless --no-sandbox --disable-gpu --allow-file-access-from-files \
        --virtual-time-budget=5000 --window-size=1400,3000 --dump-dom \
        "file://$work/reports/measure.html#$1" 2>/dev/null | sed -n 's|.*<title>\(page .*\)</title>.*|\1|p'
}

wide_result=$(measure 1280)
echo "at 1280 px: $wide_result"
[[ "$wide_result" == page* ]] || fail "Chromium measured nothing at 1280 px"
[[ "$wide_result" == *"; broken -;"* ]] || fail "at 1280 px the overview breaks words: $wide_result"
[[ "$wide_result" == *"; wide -" ]] || fail "at 1280 px a drive's table is wider than its box: $wide_result"
# A window of half a screen, still wide enough for the overview as a table: words whole there too.
half_result=$(measure 700)
echo "at 700 px: $half_result"
[[ "$half_result" == *"; broken -;"* ]] || fail "at 700 px the overview breaks words: $half_result"
narrow_result=$(measure 400)
echo "at 400 px: $narrow_result"
read -r _ page _ frame _ <<<"${narrow_result//;/ }"
[ -n "$page" ] && [ "$page" -le "$frame" ] || fail "at 400 px the page scrolls sideways: $narrow_result"
if [ -n "${KORVANE_LAYOUT_SCREENSHOT:-}" ]; then
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1280,2600 \
        --screenshot="$KORVANE_LAYOUT_SCREENSHOT" "file://$work/reports/report.html" 2>/dev/null
fi
echo "report-layout: PASS"
