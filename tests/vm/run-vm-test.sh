#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Korvane with exactly korvane.service's capabilities, on real emulated disks: an emulated
# machine (QEMU, the host's Debian kernel, a small initramfs of busybox, smartctl, Korvane and
# the libraries they load) with a SATA disk behind AHCI, a SCSI disk behind an LSI 53C895A and an
# NVMe drive. In it Korvane writes the system's reports twice, once as plain root and once under
# setpriv with the unit's CapabilityBoundingSet and NoNewPrivileges, as systemd starts it; both
# must read every disk (SATA, SCSI, NVMe) alike. No systemd runs here, so this is how the unit's
# lockdown is shown to leave smartctl what it needs.
#
# usage: run-vm-test.sh <build dir>
set -euo pipefail

build=$(realpath "${1:?usage: run-vm-test.sh <build dir>}")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
unit=$root/contrib/systemd/korvane.service

skip() { echo "vm test SKIP: $*"; exit 77; }
fail() { echo "vm test FAIL: $*" >&2; exit 1; }
kernel=$(ls /boot/vmlinuz-* 2>/dev/null | sort -V | tail -1) || true
[ -n "$kernel" ] || skip "no kernel in /boot (Debian's linux-image-amd64)"
version=${kernel#/boot/vmlinuz-}
for tool in qemu-system-x86_64 busybox smartctl setpriv cpio modprobe; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done
korvane=$build/Korvane
[ -x "$korvane" ] || fail "no Korvane in $build"

work=$(mktemp -d /tmp/korvane-vm.XXXXXX)
trap 'rm -rf "$work"' EXIT
tree=$work/initramfs
mkdir -p "$tree"/{bin,sbin,dev,proc,sys,tmp,lib/modules,var/lib/korvane}

# A program and every library it loads, at the paths it loads them from.
copy_with_libraries() {
    local program=$1
    cp -L --parents "$program" "$tree"
    # A static program (busybox) loads none.
    { ldd "$program" 2>/dev/null || true; } | { grep -o '/[^ ]*' || true; } | while read -r library; do
        cp -L --parents "$library" "$tree"
    done
}
copy_with_libraries "$(command -v busybox)"
copy_with_libraries "$(command -v smartctl)"
copy_with_libraries "$(command -v setpriv)"
copy_with_libraries "$korvane"
# Where the package puts it: the build's own folder may lie under /tmp, which the guest mounts a
# tmpfs over.
guest_korvane=/usr/lib/korvane-light/Korvane
install -D -m 0755 "$korvane" "$tree$guest_korvane"
rm -f "$tree$korvane"
ln -s "$(command -v busybox)" "$tree/bin/sh"

# The drivers of the three disks, in the order modprobe would load them.
modules=()
for driver in ahci sym53c8xx nvme sd_mod; do
    while read -r _ file _; do
        [[ " ${modules[*]} " == *" $file "* ]] && continue
        modules+=("$file")
        cp --parents "$file" "$tree"
    done < <(modprobe -S "$version" --show-depends "$driver" | grep '^insmod ')
done

capabilities=$(sed -n 's/^CapabilityBoundingSet=//p' "$unit" | tr 'A-Z ' 'a-z,' | sed 's/cap_/+/g')
[ -n "$capabilities" ] || fail "korvane.service names no CapabilityBoundingSet"
grep -qx "NoNewPrivileges=yes" "$unit" || fail "korvane.service lost NoNewPrivileges"

cat >"$tree/init" <<INIT
#!/bin/sh
export PATH=/usr/sbin:/usr/bin:/sbin:/bin
busybox mount -t proc proc /proc
busybox mount -t sysfs sys /sys
busybox mount -t devtmpfs dev /dev
busybox mount -t tmpfs tmp /tmp
for module in ${modules[*]}; do busybox insmod \$module; done
for disk in sda sdb nvme0n1; do
    tries=0
    while [ ! -e /dev/\$disk ] && [ \$tries -lt 100 ]; do busybox sleep 0.1; tries=\$((tries + 1)); done
done
run() { # NAME COMMAND...: the reports of one run, between markers on the console
    name=\$1; shift
    busybox mkdir -p /var/lib/\$name
    "\$@" $guest_korvane --report-dir /var/lib/\$name/reports --state-dir /var/lib/\$name
    echo "korvane-vm \$name status \$?"
    echo "korvane-vm \$name report"
    busybox cat /var/lib/\$name/reports/report.xml
    echo "korvane-vm \$name end"
}
run root
run unit /usr/bin/setpriv --bounding-set=-all,$capabilities --inh-caps=-all --no-new-privs
busybox poweroff -f
INIT
chmod +x "$tree/init"
(cd "$tree" && find . | cpio -o -H newc --quiet | gzip -1) >"$work/initramfs.gz"

for disk in sata scsi nvme; do truncate -s 64M "$work/$disk.img"; done
# Emulated, not run under KVM: on these machines (virtual themselves) a nested KVM guest hangs in
# early boot, and emulation boots and reads the three disks in about ten seconds.
timeout 180 qemu-system-x86_64 -accel tcg -cpu max -m 768 -smp 2 -nographic -no-reboot -nic none \
    -kernel "$kernel" -initrd "$work/initramfs.gz" \
    -append "console=ttyS0 panic=-1 quiet loglevel=3" \
    -drive if=none,id=sata,file="$work/sata.img",format=raw \
    -device ahci,id=ahci -device ide-hd,drive=sata,bus=ahci.0,serial=KVSATA0001 \
    -drive if=none,id=scsi,file="$work/scsi.img",format=raw \
    -device lsi53c895a,id=lsi -device scsi-hd,drive=scsi,bus=lsi.0,serial=KVSCSI0001 \
    -drive if=none,id=nvme,file="$work/nvme.img",format=raw \
    -device nvme,drive=nvme,serial=KVNVME0001 \
    </dev/null >"$work/console.log" 2>&1 || fail "the emulated machine did not end: $(tail -20 "$work/console.log")"
tr -d '\r' <"$work/console.log" >"$work/console.txt"

report_of() { sed -n "/^korvane-vm $1 report$/,/^korvane-vm $1 end$/{/^korvane-vm /!p}" "$work/console.txt"; }
# The values of one tag in a report, one a line.
values() { grep -o "<$1>[^<]*" | sed "s/<$1>//"; }
for run in root unit; do
    grep -q "^korvane-vm $run status [01]$" "$work/console.txt" ||
        fail "the $run run failed: $(grep -A3 "korvane-vm $run status" "$work/console.txt" | head -5; tail -30 "$work/console.txt")"
done
# A report without the times it was made at: the two runs' are alike in everything else.
timeless() { grep -v -e '<Current_Date_And_Time>' -e '<Reading_Time>'; }
root_report=$(report_of root | timeless)
unit_report=$(report_of unit | timeless)
for serial in KVSATA0001 KVSCSI0001 KVNVME0001; do
    grep -q "<Serial_Number>$serial<" <<<"$unit_report" ||
        fail "the unit's run lists no drive $serial: $unit_report"
done
# What a drive said, as the report gives it: SATA and NVMe with their health; QEMU's SCSI disk
# answers its identity but keeps no SMART data, which Korvane reports as such.
drive() { sed -n "/<Serial_Number>$1</,/<\/Disk>/p" <<<"$2" | grep -e "<$3>" | sed "s/.*<$3>\([^<]*\)<.*/\1/"; }
for serial in KVSATA0001 KVNVME0001; do
    [ "$(drive "$serial" "$unit_report" Health)" = "100 %" ] ||
        fail "$serial gave no health reading under the unit's capabilities: $unit_report"
done
[ "$(drive KVSCSI0001 "$unit_report" Interface)" = SCSI ] || fail "the SCSI disk was not read as one"
[ "$root_report" = "$unit_report" ] ||
    fail "the drives read otherwise with the unit's capabilities: $(diff <(echo "$root_report") <(echo "$unit_report"))"
echo "vm test: SATA, SCSI and NVMe disks read alike as root and with the unit's capabilities ($capabilities)"
