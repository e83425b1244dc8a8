# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by Korvane's benchmark scripts (bash), after korvane-bench-common.sh: eight recorded
# drives of our fixtures (SATA disks and SSDs, NVMe, SAS) behind the stand-in smartctl that
# replays them, as smartctl's scan lists them.
# write_answers [jq filter]: puts each drive's answer in place, its fixture as it is or through
# the filter (". + $real_size_padding" gives answers of the size real "smartctl -x" gives).

# The sections of a real answer that Korvane does not read, at their usual sizes (jq), which
# the fixtures leave out.
real_size_padding='{
  ata_sct_temperature_history: {version: 2, sampling_period_minutes: 1,
    logging_interval_minutes: 1, size: 478, index: 123, table: [range(478) | 30 + (. % 9)]},
  ata_log_directory: {gp_dir_version: 1, smart_dir_version: 1, smart_dir_multi_sector: true,
    table: [range(60) | {address: ., name: "Log page \(.)", read: true, write: (. % 2 == 0),
    gp_sectors: 1, smart_sectors: 1}]},
  ata_smart_error_log: {extended: {revision: 1, sectors: 2, count: 8,
    table: [range(8) | {error_number: ., lifetime_hours: (1000 + .),
      completion_registers: {error: 64, status: 81, count: 0, lba: 123456, device: 64},
      error_description: "Error: UNC at LBA = 0x0001e240 = 123456",
      previous_commands: [range(5) | {registers: {command: 96, features: 0, count: 8,
        lba: 123456, device: 64, device_control: 0}, powerup_milliseconds: 100000,
        command_name: "READ FPDMA QUEUED"}]}]}},
  ata_smart_self_test_log: {extended: {revision: 1, sectors: 1, count: 19,
    table: [range(19) | {type: {value: 1, string: "Short offline"},
      status: {value: 0, string: "Completed without error", passed: true},
      lifetime_hours: (1000 + . * 24)}]}},
  ata_phy_event_counters: {reset: false, table: [range(11) | {id: ., name: "Counter \(.)",
    size: 4, value: 0, overflow: false}]}
}'
drives=(sda:sat:sata-hdd-healthy sdb:sat:sata-hdd-pending-reallocated
    sdc:sat:sata-ssd-device-statistics sdd:sat:sata-ssd-wear-attribute-241
    sde:sat:sata-ssd-retired-blocks nvme0:nvme:nvme-healthy nvme1:nvme:nvme-worn-critical-warning
    sdf:scsi:sas-hdd-uncorrected-errors)
write_answers() {
    local drive answer
    answer_drives "${drives[@]}"
    [ -n "${1:-}" ] || return 0
    for drive in "${drives[@]}"; do
        answer=$case_dir/${drive%%:*}.json
        jq -c "$1" "$answer" >"$answer.filtered" && mv "$answer.filtered" "$answer"
    done
}
standin_smartctl
