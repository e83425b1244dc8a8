#include "scanrules.h"

#include "selftestcontract.h"
#include "sharedfacts.h"

namespace korvanelight {

// Korvane writes one field per line, so plain text search finds every field without parsing
// the markup. The colour rule starts at its own tag because the HTML line has earlier ">"s; its
// offset of 13 skips the one byte (normally "#") that stands between "=" and the colour.
const std::array<ReportScanRule, 18> reportScanRules{{
    {"<Current_Date_And_Time>", ReportSource::Xml, ">", 1, "<", nullptr,
     &ReportData::LastUpdateText},
    // Why Korvane could not keep its readings, when it could not (its state folder full).
    {shared::readingsNotKeptTag.data(), ReportSource::Xml, ">", 1, "<", nullptr,
     &ReportData::ReadingsNotKeptText},
    {"<Hard_Disk_Model_ID>", ReportSource::Xml, ">", 1, "<", &DiskValueLists::ModelIDBox},
    {"<Hard_Disk_Number>", ReportSource::Xml, ">", 1, "<", &DiskValueLists::DiskNumberBox},
    {"<Description>", ReportSource::Xml, ">", 1, "<", &DiskValueLists::DescriptionBox},
    {"<Tip>", ReportSource::Xml, ">", 1, "<", &DiskValueLists::TipBox},
    {"<td bgcolor=", ReportSource::Html, "<td bgcolor=", 13, ">", &DiskValueLists::ColorBox},
    {"<Current_Temperature>", ReportSource::Xml, ">", 1, " ", &DiskValueLists::CurrentTempBox},
    {"<Maximum_temperature_during_entire_lifespan>", ReportSource::Xml, ">", 1, " ",
     &DiskValueLists::MaximumTempBox},
    {"<Performance>", ReportSource::Xml, ">", 1, " ", &DiskValueLists::PerformanceBox},
    {"<Data_Set_Management>", ReportSource::Xml, "[", 1, "]", &DiskValueLists::DataSetBox},
    {"<Health>", ReportSource::Xml, ">", 1, " ", &DiskValueLists::HealtBox},
    {"<Power_on_time>", ReportSource::Xml, ">", 1, "<", &DiskValueLists::PowerOnTimeBox},
    {"<Estimated_remaining_lifetime>", ReportSource::Xml, ">", 1, "<",
     &DiskValueLists::EstimatedBox},
    {"<Lifetime_writes>", ReportSource::Xml, ">", 1, "<", &DiskValueLists::LifetimeBox},
    // Whether File > Start Self-Test can ask the drive (the marker of selftestcontract.h), and
    // the drive as Korvane takes it back. Reports of an older Korvane hold neither.
    {"<Self_Test>", ReportSource::Xml, shared::selfTestMarkerStart, 1, shared::selfTestMarkerEnd,
     &DiskValueLists::SelfTestBox},
    {"<Self_Test_Drive>", ReportSource::Xml, ">", 1, "<", &DiskValueLists::SelfTestDriveBox},
    // The newest self-test that has ended, in words; the window tells the user when it changes.
    {"<Last_Self_Test>", ReportSource::Xml, ">", 1, "<", &DiskValueLists::LastSelfTestBox},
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
