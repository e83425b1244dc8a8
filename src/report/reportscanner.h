// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <array>

namespace korvanelight {

// The values cut from Korvane's two reports, one list per report field. Entry 0 of each
// list is the first drive's value. The lists are filled independently, so a field missing
// from one drive's section puts that list out of step with the others.
struct DiskValueLists {
    QStringList ModelIDBox;
    QStringList DiskNumberBox;
    QStringList DescriptionBox;
    QStringList TipBox;
    QStringList ColorBox;
    QStringList CurrentTempBox;
    QStringList MaximumTempBox;
    QStringList TemperatureLimitBox;
    QStringList PerformanceBox;
    QStringList DataSetBox;
    QStringList HealtBox;
    QStringList PowerOnTimeBox;
    QStringList EstimatedBox;
    QStringList LifetimeBox;
    QStringList SelfTestBox;
    QStringList SelfTestDriveBox;
    QStringList LastSelfTestBox;
    QStringList DeviceClassBox;

    void clear();
};

// Every value list with its name, in the order the lists are declared: one row per list. The
// name is the one an error gives when the list cannot supply a value.
struct DiskValueListRow {
    QStringList DiskValueLists::*list;
    const char* name;
};
extern const std::array<DiskValueListRow, 18> diskValueListTable;

// The name of one of the value lists.
const char* diskValueListName(QStringList DiskValueLists::*list);

// The working storage of one scan: the two reports' lines and what the rules cut from them.
// LastUpdateText outlives a refresh: a report without a date line keeps the previous one.
struct ReportData {
    QByteArrayList ReportXmlBox;
    QByteArrayList ReportHtmlBox;
    DiskValueLists values;
    QString LastUpdateText;
    // Why Korvane did not keep the readings of the run that wrote the report; empty when it did
    // (emptied with the lists: a report without the line had them kept).
    QString ReadingsNotKeptText;

    // Empties the two line lists, the value lists and ReadingsNotKeptText (not LastUpdateText).
    void clearLists();
};

// Splits a file's bytes into lines at LF, CR LF or a lone CR. A final line end adds no
// empty line; the bytes are kept as they stand.
QByteArrayList splitReportLines(const QByteArray& content);

// Reads a whole report file into lines. Throws AppError naming the path when it cannot be opened.
QByteArrayList loadReportLines(const QString& path);

// Runs the scan rules (scanrules.h) over the loaded lines, appending to data.values and
// setting data.LastUpdateText from the last date line. Each value cut is decoded as XML text
// (decodeXmlText): "A&amp;B" becomes "A&B".
void scanReportLines(ReportData& data);

// Loads "report.xml" and "report.html" from reportDirectory (both before any rule runs), then
// scans. Throws AppError from the loads, leaving a failed list as it was.
void ScanReports(ReportData& data, const QString& reportDirectory);

} // namespace korvanelight
