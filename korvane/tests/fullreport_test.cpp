#include "driveexplanation.h"
#include "drivereport.h"
#include "healthmodel.h"
#include "historycharts.h"
#include "htmlreport.h"
#include "reportscanner.h"
#include "reportwriter.h"
#include "scanrules.h"
#include "smartdata.h"
#include "testsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

using namespace korvane;
using namespace korvanelight;

namespace {

constexpr qint64 now = 1797190000;

JudgedDrive judged(const QJsonObject& smartctl, const QString& device = "/dev/sda") {
    JudgedDrive drive;
    drive.reading.smartctl = smartctl;
    drive.reading.target.device = device;
    drive.reading.takenAt = now;
    drive.data = parseSmartData(smartctl);
    drive.assessment = assessDrive(drive.data, std::nullopt);
    return drive;
}

// A week of readings every five minutes, ending with the drive's own reading now; none for a
// drive without health data, as Korvane keeps none.
DriveHistory weekOf(const JudgedDrive& drive) {
    const Assessment& a = drive.assessment;
    DriveHistory history;
    if (!a.health)
        return history;
    for (qint64 t = now - 7 * 86400; t <= now; t += 300) {
        const int temperature = a.currentTemperature.value_or(40) - int((now - t) / 3600 % 7);
        history.append(HistoryPoint::reading(t, temperature, a.health, a.performance,
                                             a.bytesWritten,
                                             failureCounters(drive.data, drive.assessment)),
                       t);
    }
    return history;
}

QList<HtmlDrive> pagesFor(const QStringList& fixtures) {
    QList<HtmlDrive> pages;
    for (const QString& name : fixtures) {
        const JudgedDrive drive = judged(
            fixture(name), QStringLiteral("/dev/sd%1").arg(QChar(char16_t(u'a' + pages.size()))));
        pages.append({describeDrive(int(pages.size()), drive.reading, drive.data, drive.assessment),
                      drive, [history = weekOf(drive)] { return history; }});
    }
    return pages;
}

QStringList allFixtures() {
    return QDir(QStringLiteral(FIXTURES_DIR)).entryList({"*.json"}, QDir::Files);
}

} // namespace

class FullReportTest : public QObject {
    Q_OBJECT

private slots:
    // The window's own scanner over the full report: one colour per drive in report order, and
    // no other line that any of its rules would take.
    void theWindowFindsOneColourPerDriveInOrder() {
        const QList<HtmlDrive> pages =
            pagesFor({"sata-hdd-pending-reallocated.json", "nvme-healthy.json",
                      "nvme-worn-critical-warning.json", "sata-ssd-retired-blocks.json",
                      "sas-hdd-uncorrected-errors.json", "usb-stick-without-smart.json"});
        const QByteArray html = renderHtmlReport(pages, "2026-12-13 19:40:00", now);

        ReportData data;
        data.ReportHtmlBox = splitReportLines(html);
        scanReportLines(data);
        QStringList colours;
        for (const HtmlDrive& page : pages)
            colours.append(page.report.colour);
        QCOMPARE(data.values.ColorBox, colours);
        QCOMPARE(colours,
                 (QStringList{"faffbe", "beffbe", "ffbebe", "beffbe", "ffbebe", "dcdcdc"}));

        int matches = 0;
        for (const QByteArray& line : data.ReportHtmlBox) {
            for (const ReportScanRule& rule : reportScanRules) {
                if (!cutRuleValue(rule, line))
                    continue;
                QVERIFY2(rule.target == &DiskValueLists::ColorBox, line.constData());
                ++matches;
            }
        }
        QCOMPARE(matches, int(pages.size()));
        // The charts are there, and nothing is fetched or run.
        QCOMPARE(html.count("<svg "), 3 * 5);
        QVERIFY(!html.contains("<script") && !html.contains("http") && !html.contains("@import") &&
                !html.contains("url("));
    }

    // The page reads without sight and without colour: its language, every table heading with
    // the cells it heads, every chart with a title and a text alternative giving its lowest,
    // highest and last value, and every colour beside the words that say what it means.
    void theReportReadsWithoutColourAndWithoutSight() {
        const QList<HtmlDrive> pages =
            pagesFor({"sata-hdd-pending-reallocated.json", "nvme-healthy.json",
                      "usb-stick-without-smart.json"});
        const QString html = QString::fromUtf8(renderHtmlReport(pages, "2026-12-13 19:40:00", now));
        QVERIFY(html.contains("<html lang=\"en\">"));

        const qsizetype headings = html.count("<th");
        QVERIFY(headings > 20);
        QCOMPARE(html.count("<th scope=\"col\">") + html.count("<th scope=\"row\">"), headings);
        QVERIFY(html.contains("<tr><th scope=\"col\">Disk</th><th scope=\"col\">Model</th>"));

        // Three charts for each drive with a history; each names itself and says its values.
        const QRegularExpression chart(
            "<svg [^>]*role=\"img\">\n<title>([^<]+)</title>\n<desc>([^<]+)</desc>\n");
        QStringList titles;
        QStringList summaries;
        for (auto it = chart.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            titles << m.captured(1);
            summaries << m.captured(2);
        }
        QCOMPARE(html.count("<svg "), 2 * 3);
        QCOMPARE(titles, (QStringList{"Temperature, last 48 hours", "Temperature, last 90 days",
                                      "Health, last 90 days", "Temperature, last 48 hours",
                                      "Temperature, last 90 days", "Health, last 90 days"}));
        // weekOf() runs each drive's temperature from six below its reading up to it, every
        // hour, and keeps its health; the last reading is the drive's own.
        const Assessment& disk = pages.at(0).judged->assessment;
        const int t = *disk.currentTemperature;
        QCOMPARE(summaries.at(0),
                 QStringLiteral("Lowest %1 \u00B0C, highest %2 \u00B0C, last %2 \u00B0C. Shaded: "
                                "warm 50 to below 58 \u00B0C, hot 58 \u00B0C and above.")
                     .arg(t - 6)
                     .arg(t));
        QCOMPARE(summaries.at(2),
                 QStringLiteral("Lowest %1 %, highest %1 %, last %1 %. Shaded: replace below 30 %, "
                                "watch 30 to below 70 %.")
                     .arg(*disk.health));

        // A shaded band always carries its word.
        const QRegularExpression band("<rect [^>]*fill=\"#[0-9a-f]{6}\"/>\n(<text [^>]*class="
                                      "\"band\">(warm|hot|watch|replace)</text>)?");
        int bands = 0;
        for (auto it = band.globalMatch(html); it.hasNext(); ++bands)
            QVERIFY2(!it.next().captured(1).isEmpty(), "a band without its word");
        QVERIFY(bands >= 2 * 3);

        // Each verdict colour comes with its word, and each marked row says that it counts.
        const QRegularExpression verdictCell("style=\"background: #[0-9a-f]{6}\">([A-Z][a-z]+):");
        QStringList words;
        for (auto it = verdictCell.globalMatch(html); it.hasNext();)
            words << it.next().captured(1);
        QCOMPARE(words, (QStringList{"Warning", "Good", "Unknown", "Warning", "Good", "Unknown"}));
        QCOMPARE(html.count("<tr class=\"counts\">"), html.count("<td>counts</td>"));
    }

    // A chart without readings in its time says so in its text alternative too.
    void aChartWithoutReadingsSaysSo() {
        const QString svg = temperatureChart(DriveHistory(), now - 3600, now);
        QVERIFY2(
            svg.contains("<desc>No readings in this time. Shaded: warm 50 to below 58 \u00B0C, "
                         "hot 58 \u00B0C and above.</desc>"),
            qPrintable(svg));
    }

    void theReadingsBehindEachVerdict_data() {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("worn NVMe drive")
            << "nvme-worn-critical-warning.json"
            << QStringList{"12 media and data integrity errors (NVMe health log)",
                           "97 % of its rated endurance used (NVMe health log)",
                           "5 % of its spare left (NVMe health log)",
                           "critical warning 0x05 (NVMe health log)",
                           "300 minutes above its warning temperature (NVMe health log)"};
        QTest::newRow("SSD with retired blocks")
            << "sata-ssd-retired-blocks.json"
            << QStringList{"3 retired blocks (attribute 5, raw 3)",
                           "38 % of its rated endurance used (SMART attributes)",
                           "99 % of its spare left (SMART attributes)"};
        QTest::newRow("SAS disk with uncorrected errors")
            << "sas-hdd-uncorrected-errors.json"
            << QStringList{"57 grown defects (grown defect list)",
                           "316 uncorrected errors (error counter log)"};
        QTest::newRow("a failed self-test and errors logged")
            << "sata-hdd-selftest-read-failure.json"
            << QStringList{"4 errors logged (ATA error log)",
                           "Extended offline failed: Completed: read failure, at power-on hour "
                           "27200 (self-test log)"};
        QTest::newRow("a failed self-test outdated")
            << "sata-hdd-selftest-failure-outdated.json" << QStringList{};
        QTest::newRow("healthy disk") << "sata-hdd-healthy.json" << QStringList{};
    }
    void theReadingsBehindEachVerdict() {
        QFETCH(QString, fixtureName);
        QFETCH(QStringList, expected);
        QCOMPARE(verdictSignals(judged(fixture(fixtureName)), DriveHistory()), expected);
    }

    // The drive's own tests: the last ones with their results, the failure the verdict stands
    // on marked, a running test, the error log's count; nothing for a drive that has none.
    void selfTestSection_data() {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("failed") << "sata-hdd-selftest-read-failure.json"
                                << QStringList{"<tr class=\"counts\"><td>Extended offline</td>"
                                               "<td>Completed: read failure (failed)</td><td "
                                               "class=\"number\">27200</td><td "
                                               "class=\"number\">4132075584</td><td>counts</td>",
                                               "<tr><td>Short offline</td><td>Completed without "
                                               "error (passed)</td><td class=\"number\">27176</td>",
                                               "an extended one about 214 minutes",
                                               "error log counts 4 errors"};
        QTest::newRow("outdated")
            << "sata-hdd-selftest-failure-outdated.json"
            << QStringList{"<tr><td>Short offline</td><td>Completed: read failure (failed)</td>",
                           "1 failed test is outdated by a later extended test that passed."};
        QTest::newRow("running") << "sata-hdd-selftest-running.json"
                                 << QStringList{"A self-test is running; about 60 % is left.",
                                                "Aborted by host (not finished)"};
    }
    void selfTestSection() {
        QFETCH(QString, fixtureName);
        QFETCH(QStringList, expected);
        const QString html = QString::fromUtf8(renderHtmlReport(pagesFor({fixtureName}), "x", now));
        QVERIFY(html.contains("<h3>Self-tests and error log</h3>"));
        for (const QString& part : expected)
            QVERIFY2(html.contains(part), qPrintable(part));
        QVERIFY(!html.contains("<tr class=\"counts\"><td>Short offline"));
    }
    void noSelfTestSectionWithoutSelfTests() {
        for (const char* name : {"nvme-healthy.json", "usb-stick-without-smart.json"}) {
            const QString html = QString::fromUtf8(renderHtmlReport(pagesFor({name}), "x", now));
            QVERIFY2(!html.contains("Self-tests and error log"), name);
        }
    }

    // The attribute rows that count for the verdict are marked, and only those.
    void countingRowsAreMarked() {
        const QList<HtmlDrive> pages = pagesFor({"sata-hdd-pending-reallocated.json"});
        const QString html = QString::fromUtf8(renderHtmlReport(pages, "x", now));
        QStringList marked;
        for (const QString& line : html.split('\n')) {
            if (line.startsWith("<tr class=\"counts\">"))
                marked.append(line.section("</td>", 0, 0).section('>', -1));
        }
        QCOMPARE(marked, (QStringList{"5", "196", "197", "198"}));
    }

    // Korvane keeps only the sections it reads: the reports from them are the same, byte for
    // byte, as from smartctl's whole answer.
    void keptSectionsGiveTheSameReports_data() {
        QTest::addColumn<QString>("fixtureName");
        for (const QString& name : allFixtures())
            QTest::newRow(qPrintable(name)) << name;
    }
    void keptSectionsGiveTheSameReports() {
        QFETCH(QString, fixtureName);
        QJsonObject whole = fixture(fixtureName);
        whole.insert("ata_sct_temperature_history", QJsonObject{{"size", 478}});
        const JudgedDrive full = judged(whole);
        const JudgedDrive kept = judged(keptSmartctlSections(whole));
        QVERIFY(!kept.reading.smartctl.contains("ata_sct_temperature_history"));
        const auto page = [](const JudgedDrive& d) {
            const DriveReport report = describeDrive(0, d.reading, d.data, d.assessment);
            return std::pair{
                renderXmlReport({report}, "x"),
                renderHtmlReport({HtmlDrive{report, d, [&d] { return weekOf(d); }}}, "x", now)};
        };
        QCOMPARE(page(kept), page(full));
    }
};

QTEST_GUILESS_MAIN(FullReportTest)
#include "fullreport_test.moc"
