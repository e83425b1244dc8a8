#include "selftestsection.h"

#include "reportwriter.h"
#include "units.h"

namespace korvane {

namespace {

// As many as the report shows: the drive keeps up to 21 (ATA) or 20 (SCSI, NVMe).
constexpr int shownTests = 5;

QString numberCell(const std::optional<double>& value) {
    return value ? QStringLiteral("<td class=\"number\">%1</td>")
                       .arg(clampedInteger<qlonglong>(*value))
                 : QStringLiteral("<td></td>");
}

QString outcomeWord(SelfTestEntry::Outcome outcome) {
    switch (outcome) {
    case SelfTestEntry::Outcome::Passed:
        return QStringLiteral("passed");
    case SelfTestEntry::Outcome::Failed:
        return QStringLiteral("failed");
    case SelfTestEntry::Outcome::NotFinished:
        break;
    }
    return QStringLiteral("not finished");
}

} // namespace

QString selfTestSection(const JudgedDrive& drive) {
    const DriveSelfTests& tests = drive.data.selfTests;
    if (!tests.supported && tests.log.isEmpty() && !tests.errorLogCount)
        return {};
    QString html = QStringLiteral("<h3>Self-tests and error log</h3>\n");
    if (tests.running)
        html += QStringLiteral("<p>%1</p>\n").arg(escapeMarkup(runningTestText(tests)));
    if (tests.log.isEmpty()) {
        html += QStringLiteral("<p class=\"none\">The drive has logged no self-test.</p>\n");
    } else {
        const std::optional<qsizetype> standing = tests.standingFailureIndex();
        html += QStringLiteral("<table class=\"smart\">\n<tr><th>Self-test</th><th>Result</th>"
                               "<th>Power-on hours</th><th>First failing block</th>"
                               "<th>Verdict</th></tr>\n");
        for (qsizetype i = 0; i < tests.log.size() && i < shownTests; ++i) {
            const SelfTestEntry& e = tests.log.at(i);
            // The failure the verdict stands on is the newest one no later test outdates.
            const bool counts = standing == i;
            html += (counts ? QStringLiteral("<tr class=\"counts\">") : QStringLiteral("<tr>")) +
                    QStringLiteral("<td>%1</td><td>%2 (%3)</td>")
                        .arg(escapeMarkup(e.kind), escapeMarkup(e.result), outcomeWord(e.outcome)) +
                    numberCell(e.powerOnHours) + numberCell(e.firstFailingBlock) +
                    (counts ? QStringLiteral("<td>counts</td>") : QStringLiteral("<td></td>")) +
                    QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>\n");
        if (const int outdated = tests.outdatedFailures())
            html += QStringLiteral("<p>%1 by a later extended test that passed.</p>\n")
                        .arg(countText(outdated, "failed test is outdated",
                                       "failed tests are outdated"));
    }
    if (tests.shortMinutes || tests.extendedMinutes)
        html +=
            QStringLiteral("<p>A short test takes about %1, an extended one about %2.</p>\n")
                .arg(tests.shortMinutes ? countText(*tests.shortMinutes, "minute", "minutes")
                                        : QStringLiteral("? minutes"),
                     tests.extendedMinutes ? countText(*tests.extendedMinutes, "minute", "minutes")
                                           : QStringLiteral("? minutes"));
    if (tests.errorLogCount)
        html +=
            QStringLiteral("<p>The drive's error log counts %1 since it was made; the "
                           "counter changes below give when they came.</p>\n")
                .arg(countText(clampedInteger<qlonglong>(*tests.errorLogCount), "error", "errors"));
    return html;
}

} // namespace korvane
