// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/drivehistory.h"
#include "write/drivereport.h"
#include "write/judgeddrive.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextStream>

#include <functional>
#include <optional>

namespace korvane {

// What the verdict column says of a row the verdict stands on (the row is marked as well).
inline constexpr char countsTowardsVerdict[] = "Counts towards the verdict";

// One drive as the full report shows it: its report values, and when it was judged, what it
// was judged from and its history.
struct HtmlDrive {
    DriveReport report;
    std::optional<JudgedDrive> judged;
    // Called when the drive's section is written, so that one drive's history at a time is in
    // memory; none when empty.
    std::function<DriveHistory()> history;
};

// The HTML report: all drives at a glance, then per drive why it has its verdict, its SMART
// table and its history. The window reads it line by line: the overview holds the only
// "<td bgcolor=#rrggbb>" cells, one line per drive in report order, the first of them before
// any other "bgcolor" of the page; no line holds a tag the window looks for in the XML.
// Written to `out` a drive's section at a time, each drive's history read only for its section:
// what the page holds at once is one drive's, however many drives there are.
void writeHtmlReport(QTextStream& out, const QList<HtmlDrive>& drives, const QString& time,
                     qint64 now);
// The same, held in memory.
QByteArray renderHtmlReport(const QList<HtmlDrive>& drives, const QString& time, qint64 now);

} // namespace korvane
