// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "write/selftestsection.h"

#include "base/units.h"
#include "state/failurecounters.h"
#include "write/htmlreport.h"
#include "write/reportwriter.h"

#include <algorithm>

namespace korvane {

namespace {

// As many as the report shows: the drive keeps up to 21 (ATA) or 20 (SCSI, NVMe).
constexpr int shownTests = 5;

QString numberCell(const std::optional<double>& value) {
    return value ? QStringLiteral("<td class=\"number\">%1</td>")
                       .arg(clampedInteger<qlonglong>(*value))
                 : QStringLiteral("<td></td>");
}

QString count(double value, const char* one, const char* many) {
    return countText(clampedInteger<qlonglong>(value), one, many);
}

// A value between double quotes: the markup's escapes, and the quote too, which would end it.
QString attributeValue(const QString& text) {
    return escapeMarkup(text).replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// One row of the self-test table, in a user's words; smartctl's own are the cell's tooltip.
QString testRow(const SelfTestEntry& e, bool counts) {
    return (counts ? QStringLiteral("<tr class=\"counts\">") : QStringLiteral("<tr>")) +
           QStringLiteral("<td title=\"%1\">%2</td><td title=\"%3\">%4</td>")
               .arg(attributeValue(e.kind), escapeMarkup(e.plainKind), attributeValue(e.result),
                    escapeMarkup(e.plainResult)) +
           numberCell(e.powerOnHours) + numberCell(e.firstFailingBlock) +
           (counts ? QStringLiteral("<td>%1</td>").arg(QLatin1String(countsTowardsVerdict))
                   : QStringLiteral("<td></td>")) +
           QStringLiteral("</tr>\n");
}

QString testTable(const DriveSelfTests& tests) {
    const std::optional<qsizetype> standing = tests.standingFailureIndex();
    QString html = QStringLiteral("<div class=\"wide\"><table class=\"tests\">\n<tr><th "
                                  "scope=\"col\">Self-test</th><th scope=\"col\">Result</th>"
                                  "<th scope=\"col\">Power-on hours</th><th scope=\"col\">First "
                                  "failing block</th><th scope=\"col\">Verdict</th></tr>\n");
    for (qsizetype i = 0; i < tests.log.size() && i < shownTests; ++i)
        html += testRow(tests.log.at(i), standing == i);
    // The failure the verdict stands on is shown however far down the log it lies.
    if (standing && *standing >= shownTests) {
        if (const qsizetype between = *standing - shownTests)
            html += QStringLiteral("<tr><td colspan=\"5\" class=\"none\">%1 not shown</td></tr>\n")
                        .arg(countText(between, "test between", "tests between"));
        html += testRow(tests.log.at(*standing), true);
    }
    html += QStringLiteral("</table></div>\n");
    if (const int outdated = tests.outdatedFailures())
        html +=
            QStringLiteral("<p>%1 by a later extended test that passed.</p>\n")
                .arg(countText(outdated, "failed test is outdated", "failed tests are outdated"));
    return html;
}

// Whether a counter changed between two points of the history kept: only then does the report
// point to the counter changes for when the errors came.
bool changedInHistory(const DriveHistory& history, FailureCounter counter) {
    const QList<HistoryPoint>& points = history.points();
    const auto changed = [counter](const HistoryPoint& before, const HistoryPoint& point) {
        return point.counters.changed(size_t(counter), before.counters);
    };
    return std::adjacent_find(points.cbegin(), points.cend(), changed) != points.cend();
}

// The drive's count of errors, in the words of the log that keeps it: the ATA error log, the
// NVMe error information log, a SCSI disk's error counter log. Empty when the drive keeps none.
QString errorLogText(const SmartData& data, const DriveHistory& history) {
    const DriveSelfTests& tests = data.selfTests;
    QString text;
    std::optional<FailureCounter> counter;
    if (tests.errorLogCount) {
        text = *tests.errorLogCount > 0
                   ? QStringLiteral("The drive's error log counts %1 since it was made.")
                         .arg(count(*tests.errorLogCount, "error", "errors"))
                   : QStringLiteral("The drive's error log holds no error.");
        counter = FailureCounter::ErrorLog;
    } else if (data.nvme && data.nvme->errorLogEntries) {
        text = *data.nvme->errorLogEntries > 0
                   ? QStringLiteral("The drive's error log counts %1 since it was made: each a "
                                    "command that failed, most often one the drive does not "
                                    "support, so the count is told and not judged.")
                         .arg(count(*data.nvme->errorLogEntries, "entry", "entries"))
                   : QStringLiteral("The drive's error log holds no entry.");
    } else if (const std::optional<ScsiErrorCounters>& scsi = data.scsiErrors) {
        text = scsi->total() > 0
                   ? QStringLiteral("The drive's error counter log counts %1 it could not "
                                    "correct (read %2, write %3, verify %4).")
                         .arg(count(scsi->total(), "error", "errors"))
                         .arg(clampedInteger<qlonglong>(scsi->readUncorrected))
                         .arg(clampedInteger<qlonglong>(scsi->writeUncorrected))
                         .arg(clampedInteger<qlonglong>(scsi->verifyUncorrected))
                   : QStringLiteral("The drive's error counter log counts no error it could not "
                                    "correct.");
        counter = FailureCounter::ScsiUncorrected;
    }
    if (counter && changedInHistory(history, *counter))
        text += QStringLiteral(" The counter changes below give when the count rose.");
    return text;
}

} // namespace

QString selfTestSection(const JudgedDrive& drive, const DriveHistory& history) {
    const DriveSelfTests& tests = drive.data.selfTests;
    const QString errors = errorLogText(drive.data, history);
    if (!tests.supported && tests.log.isEmpty() && errors.isEmpty())
        return {};
    QString html = QStringLiteral("<h3>Self-tests and error log</h3>\n");
    if (tests.running)
        html += QStringLiteral("<p>%1</p>\n").arg(escapeMarkup(runningTestText(tests)));
    if (tests.startedSinceReading)
        html += QStringLiteral("<p>%1</p>\n").arg(escapeMarkup(startedTestText(tests)));
    if (!tests.log.isEmpty())
        html += testTable(tests);
    else if (tests.supported && !tests.running && !tests.startedSinceReading)
        html += QStringLiteral("<p class=\"none\">The drive has logged no self-test.</p>\n");
    // Only the times the drive names: one it does not name is left out, not shown as "?".
    const auto minutes = [](int count) { return countText(count, "minute", "minutes"); };
    if (tests.shortMinutes && tests.extendedMinutes)
        html += QStringLiteral("<p>A short test takes about %1, an extended one about %2.</p>\n")
                    .arg(minutes(*tests.shortMinutes), minutes(*tests.extendedMinutes));
    else if (tests.shortMinutes)
        html += QStringLiteral("<p>A short test takes about %1.</p>\n")
                    .arg(minutes(*tests.shortMinutes));
    else if (tests.extendedMinutes)
        html += QStringLiteral("<p>An extended test takes about %1.</p>\n")
                    .arg(minutes(*tests.extendedMinutes));
    if (!errors.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(escapeMarkup(errors));
    return html;
}

} // namespace korvane
