#include "reportscanner.h"

#include "apperror.h"
#include "scanrules.h"

#include <QDir>
#include <QFile>

void DiskValueLists::clear() {
    for (QStringList* list : {&ModelIDBox, &DiskNumberBox, &DescriptionBox, &TipBox, &ColorBox,
                              &CurrentTempBox, &MaximumTempBox, &PerformanceBox, &DataSetBox,
                              &HealtBox, &PowerOnTimeBox, &EstimatedBox, &LifetimeBox})
        list->clear();
}

void ReportData::clearLists() {
    ReportXmlBox.clear();
    ReportHtmlBox.clear();
    values.clear();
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Unable to open file \"%1\"").arg(path));
    return splitReportLines(file.readAll());
}

void scanReportLines(ReportData& data) {
    for (const ReportScanRule& rule : reportScanRules) {
        const QByteArrayList& source =
            rule.source == ReportSource::Xml ? data.ReportXmlBox : data.ReportHtmlBox;
        for (const QByteArray& line : source) {
            const std::optional<QByteArray> value = cutRuleValue(rule, line);
            if (!value)
                continue;
            if (rule.target)
                (data.values.*rule.target).append(QString::fromUtf8(*value));
            else
                data.LastUpdateText = QString::fromUtf8(*value);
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
