// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scanrules.h"

#include "common/selftestcontract.h"
#include "common/sharedfacts.h"

namespace korvanelight {

// Korvane writes one field per line, so plain text search finds every field without parsing
// the markup. The colour rule starts at its own tag because the HTML line has earlier ">"s; its
// offset of 13 skips the one byte (normally "#") that stands between "=" and the colour.
const std::array<ReportScanRule, 20> reportScanRules{{
    {"<Current_Date_And_Time>", ReportFile::Xml, ">", 1, "<", nullptr,
     &ReportData::LastUpdateText},
    // Why Korvane could not keep its readings, when it could not (its state folder full).
    {shared::readingsNotKeptTag.data(), ReportFile::Xml, ">", 1, "<", nullptr,
     &ReportData::ReadingsNotKeptText},
    {"<Hard_Disk_Model_ID>", ReportFile::Xml, ">", 1, "<", &DiskValueLists::ModelIDBox},
    {"<Hard_Disk_Number>", ReportFile::Xml, ">", 1, "<", &DiskValueLists::DiskNumberBox},
    {"<Description>", ReportFile::Xml, ">", 1, "<", &DiskValueLists::DescriptionBox},
    {"<Tip>", ReportFile::Xml, ">", 1, "<", &DiskValueLists::TipBox},
    {"<td bgcolor=", ReportFile::Html, "<td bgcolor=", 13, ">", &DiskValueLists::ColorBox},
    {"<Current_Temperature>", ReportFile::Xml, ">", 1, " ", &DiskValueLists::CurrentTempBox},
    {"<Maximum_temperature_during_entire_lifespan>", ReportFile::Xml, ">", 1, " ",
     &DiskValueLists::MaximumTempBox},
    // The limit Korvane judges the drive's heat by, so that the window's "too hot" is Korvane's.
    // Reports of an older Korvane hold none.
    {"<Temperature_Limit>", ReportFile::Xml, ">", 1, " ", &DiskValueLists::TemperatureLimitBox},
    {"<Performance>", ReportFile::Xml, ">", 1, " ", &DiskValueLists::PerformanceBox},
    {"<Data_Set_Management>", ReportFile::Xml, "[", 1, "]", &DiskValueLists::DataSetBox},
    {"<Health>", ReportFile::Xml, ">", 1, " ", &DiskValueLists::HealtBox},
    {"<Power_on_time>", ReportFile::Xml, ">", 1, "<", &DiskValueLists::PowerOnTimeBox},
    {"<Estimated_remaining_lifetime>", ReportFile::Xml, ">", 1, "<", &DiskValueLists::EstimatedBox},
    {"<Lifetime_writes>", ReportFile::Xml, ">", 1, "<", &DiskValueLists::LifetimeBox},
    // Whether File > Start Self-Test can ask the drive (the marker of selftestcontract.h), and
    // the drive as Korvane takes it back. Reports of an older Korvane hold neither.
    {"<Self_Test>", ReportFile::Xml, shared::selfTestMarkerStart, 1, shared::selfTestMarkerEnd,
     &DiskValueLists::SelfTestBox},
    {"<Self_Test_Drive>", ReportFile::Xml, ">", 1, "<", &DiskValueLists::SelfTestDriveBox},
    // The newest self-test that has ended, in words; the window tells the user when it changes.
    {"<Last_Self_Test>", ReportFile::Xml, ">", 1, "<", &DiskValueLists::LastSelfTestBox},
    // What the drive is (deviceclass.h): the picture and words of a drive that cannot be read.
    {"<Device_Class>", ReportFile::Xml, "[", 1, "]", &DiskValueLists::DeviceClassBox},
}};

std::optional<QByteArray> cutRuleValue(const ReportScanRule& rule, const QByteArray& line) {
    if (!line.contains(rule.tag))
        return std::nullopt;
    // 1-based, 0 when the marker is missing: a line without its marker then yields the part
    // from byte `offset` on, which for the usual offset of 1 is the whole line.
    const qsizetype start = line.indexOf(rule.startMarker) + 1;
    QByteArray value = line.mid(start + rule.offset - 1);
    const qsizetype end = value.indexOf(rule.endMarker);
    if (end >= 0)
        value.truncate(end);
    return value;
}

} // namespace korvanelight
