// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the fuzzers' seed corpora from the ordinary tests' fixtures, one folder per target:
//   fuzz_report_scanner   each fixture pair of reports, as report.xml, NUL, report.html, and a
//                         model line of a mebibyte of "&", which a decoder that searches for
//                         the ";" from every "&" takes tens of seconds over
//   fuzz_display_step     the value lists the scanner cuts from those pairs
//   fuzz_smartctl_report  Korvane's captured smartctl outputs
//
// usage: fuzz_seeds OUTPUT_DIRECTORY

#include "reportscanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace korvanelight;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeSeed(const QDir& directory, const QString& name, const QByteArray& content) {
    QFile file(directory.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// The display target's input: one line per value, its first byte naming the list by its row in
// the table of value lists, modulo one more than their number (the last pick is the date).
QByteArray encodeValueLists(const ReportData& reports) {
    const int picks = int(diskValueListTable.size()) + 1;
    // Letters, so that no first byte is the line end between entries.
    const auto pickByte = [picks](int pick) { return char(('a' / picks + 1) * picks + pick); };
    QByteArray out;
    for (int pick = 0; pick < int(diskValueListTable.size()); ++pick) {
        for (const QString& value : reports.values.*diskValueListTable[pick].list)
            out += pickByte(pick) + value.toUtf8().replace('\n', '\x1e') + '\n';
    }
    out += pickByte(picks - 1) + reports.LastUpdateText.toUtf8() + '\n';
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_DIRECTORY\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const char* target : {"fuzz_report_scanner", "fuzz_display_step", "fuzz_smartctl_report"})
        out.mkpath(QLatin1String(target));

    for (const char* root : {WINDOW_REPORT_FIXTURES, WINDOW_FORM_FIXTURES}) {
        for (const QFileInfo& pair :
             QDir(QLatin1String(root)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QByteArray xml = readAll(pair.filePath() + QStringLiteral("/report.xml"));
            const QByteArray html = readAll(pair.filePath() + QStringLiteral("/report.html"));
            writeSeed(QDir(out.filePath(QStringLiteral("fuzz_report_scanner"))), pair.fileName(),
                      xml + '\0' + html);
            ReportData reports;
            reports.ReportXmlBox = splitReportLines(xml);
            reports.ReportHtmlBox = splitReportLines(html);
            scanReportLines(reports);
            writeSeed(QDir(out.filePath(QStringLiteral("fuzz_display_step"))), pair.fileName(),
                      encodeValueLists(reports));
        }
    }
    writeSeed(QDir(out.filePath(QStringLiteral("fuzz_report_scanner"))),
              QStringLiteral("ampersand-flood"),
              "<Hard_Disk_Model_ID>" + QByteArray(1 << 20, '&') + "amp;</Hard_Disk_Model_ID>\n" +
                  '\0');
    const QDir smartctl(QStringLiteral(KORVANE_SMARTCTL_FIXTURES));
    for (const QFileInfo& json : smartctl.entryInfoList({QStringLiteral("*.json")}, QDir::Files))
        writeSeed(QDir(out.filePath(QStringLiteral("fuzz_smartctl_report"))), json.fileName(),
                  readAll(json.filePath()));
    return 0;
}
