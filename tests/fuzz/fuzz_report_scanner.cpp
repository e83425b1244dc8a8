// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The report scanner over any bytes for both files: whatever report.xml and report.html hold,
// scanning ends, and every value it cuts comes from one line of its file.
//
// Input: report.xml's bytes, a NUL byte, report.html's bytes (no NUL: both files get it all).

#include "reportscanner.h"
#include "scanrules.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace korvanelight;

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_report_scanner: %s\n", what);
        std::abort();
    }
}

// Lines end at LF, CR LF or a lone CR, and no line holds a line end.
void checkLines(const QByteArray& content, const QByteArrayList& lines) {
    qsizetype ends = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] == '\n' ||
            (content[i] == '\r' && (i + 1 == content.size() || content[i + 1] != '\n')))
            ++ends;
    }
    const bool unfinishedLast =
        !content.isEmpty() && !content.endsWith('\n') && !content.endsWith('\r');
    require(lines.size() == ends + (unfinishedLast ? 1 : 0), "line count differs from line ends");
    for (const QByteArray& line : lines)
        require(!line.contains('\n') && !line.contains('\r'), "a line holds a line end");
}

qsizetype linesWithTag(const QByteArrayList& lines, const char* tag) {
    qsizetype count = 0;
    for (const QByteArray& line : lines)
        count += line.contains(tag) ? 1 : 0;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray xml = split < 0 ? input : input.left(split);
    const QByteArray html = split < 0 ? input : input.mid(split + 1);

    ReportData report;
    report.LastUpdateText = report.ReadingsNotKeptText = QStringLiteral("before");
    report.ReportXmlBox = splitReportLines(xml);
    report.ReportHtmlBox = splitReportLines(html);
    checkLines(xml, report.ReportXmlBox);
    checkLines(html, report.ReportHtmlBox);
    scanReportLines(report);

    // Each rule adds one value per line that holds its tag, none from elsewhere.
    for (const ReportScanRule& rule : reportScanRules) {
        const QByteArrayList& source =
            rule.source == ReportFile::Xml ? report.ReportXmlBox : report.ReportHtmlBox;
        const qsizetype tagged = linesWithTag(source, rule.tag);
        if (rule.target) {
            require((report.values.*rule.target).size() == tagged, "value count differs");
        } else if (tagged == 0) {
            require(report.*rule.text == QLatin1String("before"),
                    "a report's text changed without a line");
        }
    }
    return 0;
}
