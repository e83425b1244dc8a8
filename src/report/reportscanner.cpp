// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reportscanner.h"

#include "apperror.h"
#include "reportfile.h"
#include "scanrules.h"
#include "xmltext.h"

#include <QDir>

namespace korvanelight {

#define DISK_VALUE_LIST(name)                                                                      \
    DiskValueListRow {                                                                             \
        &DiskValueLists::name, #name                                                               \
    }
const std::array<DiskValueListRow, 18> diskValueListTable{
    DISK_VALUE_LIST(ModelIDBox),
    DISK_VALUE_LIST(DiskNumberBox),
    DISK_VALUE_LIST(DescriptionBox),
    DISK_VALUE_LIST(TipBox),
    DISK_VALUE_LIST(ColorBox),
    DISK_VALUE_LIST(CurrentTempBox),
    DISK_VALUE_LIST(MaximumTempBox),
    DISK_VALUE_LIST(PerformanceBox),
    DISK_VALUE_LIST(DataSetBox),
    DISK_VALUE_LIST(HealtBox),
    DISK_VALUE_LIST(PowerOnTimeBox),
    DISK_VALUE_LIST(EstimatedBox),
    DISK_VALUE_LIST(LifetimeBox),
    DISK_VALUE_LIST(SelfTestBox),
    DISK_VALUE_LIST(SelfTestDriveBox),
    DISK_VALUE_LIST(LastSelfTestBox),
    DISK_VALUE_LIST(TemperatureLimitBox),
    DISK_VALUE_LIST(DeviceClassBox),
};
#undef DISK_VALUE_LIST

const char* diskValueListName(QStringList DiskValueLists::*list) {
    for (const DiskValueListRow& row : diskValueListTable)
        if (row.list == list)
            return row.name;
    return "unknown list";
}

void DiskValueLists::clear() {
    for (const DiskValueListRow& row : diskValueListTable)
        (this->*row.list).clear();
}

void ReportData::clearLists() {
    ReportXmlBox.clear();
    ReportHtmlBox.clear();
    values.clear();
    ReadingsNotKeptText.clear();
}

QByteArrayList splitReportLines(const QByteArray& content) {
    QByteArrayList lines;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char c = content.at(i);
        if (c != '\n' && c != '\r')
            continue;
        lines.append(content.mid(lineStart, i - lineStart));
        if (c == '\r' && i + 1 < content.size() && content.at(i + 1) == '\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < content.size())
        lines.append(content.mid(lineStart));
    return lines;
}

QByteArrayList loadReportLines(const QString& path) {
    const QByteArray content = readReportFile(path);
    if (const qsizetype lines = reportLineCount(content); lines > MaxReportLines)
        throw AppError(QStringLiteral("Unable to read file \"%1\": it holds %2 lines, more than "
                                      "a report may (%3)")
                           .arg(path)
                           .arg(lines)
                           .arg(MaxReportLines));
    return splitReportLines(content);
}

void scanReportLines(ReportData& data) {
    for (const ReportScanRule& rule : reportScanRules) {
        const QByteArrayList& source =
            rule.source == ReportFile::Xml ? data.ReportXmlBox : data.ReportHtmlBox;
        for (const QByteArray& line : source) {
            const std::optional<QByteArray> value = cutRuleValue(rule, line);
            if (!value)
                continue;
            // Korvane escapes its values as XML asks; the window shows the text itself.
            QString text = decodeXmlText(QString::fromUtf8(*value));
            if (rule.target)
                (data.values.*rule.target).append(std::move(text));
            else
                data.*rule.text = std::move(text);
        }
    }
}

void ScanReports(ReportData& data, const QString& reportDirectory) {
    // Both loads come before any rule, and a list is replaced only once its file has been read,
    // so a failed load leaves that list as it was and no value list is touched.
    const QDir directory(reportDirectory);
    QByteArrayList xmlLines = loadReportLines(directory.filePath(QStringLiteral("report.xml")));
    data.ReportXmlBox = std::move(xmlLines);
    QByteArrayList htmlLines = loadReportLines(directory.filePath(QStringLiteral("report.html")));
    data.ReportHtmlBox = std::move(htmlLines);
    scanReportLines(data);
}

} // namespace korvanelight
