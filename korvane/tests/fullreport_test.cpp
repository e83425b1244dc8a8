// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "reportscanner.h"
#include "scanrules.h"
#include "state/drivereading.h"
#include "testsupport.h"
#include "write/chartnumber.h"
#include "write/driveexplanation.h"
#include "write/drivereport.h"
#include "write/historycharts.h"
#include "write/htmlreport.h"
#include "write/reportwriter.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

using namespace korvane;
using namespace korvanelight;

namespace {

constexpr qint64 now = fixtureReadAt;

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
        QCOMPARE(html.count("<tr class=\"counts\">"),
                 html.count("<td>Counts towards the verdict</td>"));
        // ... and says in one plain line what the value is.
        const QRegularExpression countingRow("<tr class=\"counts\">(.*)</tr>");
        int explained = 0;
        for (auto it = countingRow.globalMatch(html); it.hasNext(); ++explained) {
            const QString row = it.next().captured(1);
            QVERIFY2(QRegularExpression("<td class=\"meaning\">[A-Z][^<]{15,}\\.</td>")
                         .match(row)
                         .hasMatch(),
                     qPrintable(row));
        }
        QVERIFY(explained >= 2);
        // The overview tells two drives of one model apart by their device and serial.
        for (const HtmlDrive& page : pages) {
            QVERIFY(!page.report.device.isEmpty() && !page.report.serial.isEmpty());
            const QString device = page.report.serial.isEmpty()
                                       ? page.report.device
                                       : page.report.device + ", serial " + page.report.serial;
            QVERIFY2(html.contains("</td><td>" + device.toHtmlEscaped() + "</td>"),
                     qPrintable(device));
        }
    }

    // A SAS disk's error counter log says of each row what it counts; a self-test time the
    // drive does not name is left out rather than shown as "?".
    void sasRowsAndTimesSayWhatTheDriveTold() {
        const QString html = QString::fromUtf8(
            renderHtmlReport(pagesFor({"sas-hdd-uncorrected-errors.json"}), "x", now));
        for (const char* row : {"<td>read</td><td class=\"meaning\">Errors in reading:",
                                "<td>write</td><td class=\"meaning\">Errors in writing:",
                                "<td>verify</td><td class=\"meaning\">Errors in the drive's own "
                                "checks"})
            QVERIFY2(html.contains(QString::fromUtf8(row)), row);
        QVERIFY(html.contains("<p>A short test takes about 2 minutes.</p>"));
        QVERIFY(!html.contains("? minutes"));
    }

    // The page reads at a phone's width without scrolling sideways, with no script: every table
    // sits in a box of its own that scrolls, the overview's rows become cards on a narrow
    // screen, the charts shrink with the page; printed, every table shows whole.
    // (scripts/report-screenshots.sh measures the laid-out page at 400 px.)
    void theReportFitsANarrowScreen() {
        const QList<HtmlDrive> pages =
            pagesFor({"sata-hdd-selftest-read-failure.json", "nvme-healthy.json",
                      "sas-hdd-uncorrected-errors.json", "usb-stick-without-smart.json"});
        const QString html = QString::fromUtf8(renderHtmlReport(pages, "x", now));
        QVERIFY(html.contains("<meta name=\"viewport\" content=\"width=device-width\">"));
        const qsizetype tables = html.count("<table");
        QCOMPARE(tables, 9); // the overview, three SMART tables, a self-test table, four details
        QCOMPARE(html.count(QRegularExpression("<div class=\"wide\">\n?<table")), tables);
        QVERIFY(html.contains(".wide { max-width: 100%; overflow-x: auto; }"));
        const QString narrow =
            html.section("@media screen and (max-width: 40em) {", 1).section("\n}\n", 0, 0);
        QVERIFY(narrow.contains("table.overview, table.overview tbody, table.overview tr, "
                                "table.overview td { display: block; }"));
        for (const char* heading : {"Model", "Kind", "Temperature", "Health", "Verdict"})
            QVERIFY2(
                narrow.contains(
                    QStringLiteral("::before { content: \"%1: \"; }").arg(QLatin1String(heading))),
                heading);
        QVERIFY(html.contains(".chart { max-width: 100%; height: auto; }"));
        const QString print = html.section("@media print {", 1).section("\n}\n", 0, 0);
        QVERIFY(print.contains(".wide { overflow: visible; }"));
        QVERIFY(!html.contains("<script"));
    }

    // A chart without readings in its time says so in its text alternative too.
    void aChartWithoutReadingsSaysSo() {
        QString svg;
        appendTemperatureChart(svg, DriveHistory(), now - 3600, now);
        QVERIFY2(
            svg.contains("<desc>No readings in this time. Shaded: warm 50 to below 58 \u00B0C, "
                         "hot 58 \u00B0C and above.</desc>"),
            qPrintable(svg));
    }

    // A chart shows what its text alternative says: a reading alone, or two too close together
    // to make a line, is a dot that can be seen, never a line of no length; a stretch's lowest
    // and highest show as a stroke where no band shows them.
    void aChartShowsEveryReading_data() {
        QTest::addColumn<QList<qint64>>("ages"); // of the points, in hours before now
        QTest::addColumn<bool>("health");        // the health chart, else temperature's
        QTest::addColumn<int>("dots");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("span"); // a stroke from highest to lowest, as "y1 to y2"
        QTest::newRow("one reading") << QList<qint64>{0} << false << 1 << 0 << "";
        QTest::newRow("two readings five minutes apart")
            << QList<qint64>{0, 0} << false << 1 << 0 << "";
        QTest::newRow("an hour with a drop from 81 to 10 %, alone")
            << QList<qint64>{240} << true << 1 << 0 << "34 to 123";
        QTest::newRow("five days of hours, each with its drop")
            << QList<qint64>{240, 228, 216, 204, 192, 180, 168, 156, 144, 132, 120} << true << 0
            << 1 << "34 to 123";
        QTest::newRow("a day of readings: the band shows the range")
            << QList<qint64>{30, 29, 28, 27, 26, 25, 24} << false << 0 << 1 << "";
    }
    void aChartShowsEveryReading() {
        QFETCH(QList<qint64>, ages);
        QFETCH(bool, health);
        QFETCH(QString, span);
        DriveHistory history;
        qint64 previous = 0;
        for (qint64 age : ages) {
            // Two points of the same hour are five minutes apart.
            const qint64 t = std::max(now - age * 3600, previous + 300);
            HistoryPoint point =
                HistoryPoint::reading(t, 40 + int(t % 3), 81, 100, std::nullopt, CounterValues{});
            if (health) { // an hour's merged readings: a drop to 10 % within it
                point.lowestHealth = 10;
                point.highestHealth = 81;
            }
            QVERIFY(history.append(point, t));
            previous = t;
        }
        const qint64 from =
            now - (health ? DriveHistory::hourlyFor : DriveHistory::everyReadingFor);
        QString svg;
        (health ? appendHealthChart : appendTemperatureChart)(svg, history, from, now + 3600);
        QTEST(int(svg.count("<circle ")), "dots");
        QVERIFY(!svg.contains("r=\"2\"")); // a dot of 3, which shows at a phone's width too
        const QRegularExpression line("<polyline points=\"([^\"]*)\"");
        int lines = 0;
        for (auto it = line.globalMatch(svg); it.hasNext(); ++lines) {
            const QStringList points = it.next().captured(1).split(' ');
            QVERIFY2(points.first().section(',', 0, 0) != points.last().section(',', 0, 0),
                     qPrintable(svg)); // a line has a length
        }
        QTEST(lines, "lines");
        const QRegularExpression stroke("<path d=\"M(\\d+),(\\d+) L\\1,(\\d+)[^\"]*\" "
                                        "class=\"span\"/>");
        const QRegularExpressionMatch m = stroke.match(svg);
        QCOMPARE(m.hasMatch() ? m.captured(2) + " to " + m.captured(3) : QString(), span);
        if (health)
            QVERIFY(svg.contains("<desc>Lowest 10 %, highest 81 %, last 10 %."));
    }

    // A chart gathers its readings stretch by stretch: a stretch's readings are one point of
    // the line, at the last of them; a reading at a stretch's end begins the next; a point
    // without a reading is passed over; a gap of more than three slots breaks the line. Over
    // 120,000 s a stretch is 600 s and the gap that breaks 3 x 900 s; x = 44 + 396 t / 120,000
    // and, for health, y = 10 + 126 (100 - value) / 100.
    void aChartGathersItsReadingsByStretch_data() {
        QTest::addColumn<QList<qint64>>("times"); // seconds after the chart's start
        QTest::addColumn<QList<int>>("healths");  // -1: no reading of health
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two readings of one stretch")
            << QList<qint64>{0, 300, 1800} << QList<int>{100, 50, 0} << QStringList{"45,73 50,136"};
        QTest::newRow("a reading at the stretch's end")
            << QList<qint64>{0, 600, 1800} << QList<int>{100, 50, 0}
            << QStringList{"44,10 46,73 50,136"};
        QTest::newRow("points without a reading")
            << QList<qint64>{0, 300, 1800, 2400} << QList<int>{100, -1, 0, -1}
            << QStringList{"44,10 50,136"};
        QTest::newRow("a gap of 2,800 s")
            << QList<qint64>{0, 1800, 4600, 6000} << QList<int>{100, 100, 0, 0}
            << QStringList{"44,10 50,10", "59,136 64,136"};
    }
    void aChartGathersItsReadingsByStretch() {
        QFETCH(QList<qint64>, times);
        QFETCH(QList<int>, healths);
        const qint64 from = now - 120000;
        DriveHistory history;
        for (qsizetype i = 0; i < times.size(); ++i) {
            const std::optional<int> health =
                healths.at(i) < 0 ? std::nullopt : std::optional<int>(healths.at(i));
            QVERIFY(history.append(HistoryPoint::reading(from + times.at(i), 40, health, 100,
                                                         std::nullopt, CounterValues{}),
                                   from + times.at(i)));
        }
        QString svg;
        appendHealthChart(svg, history, from, now);
        QStringList lines;
        const QRegularExpression line("<polyline points=\"([^\"]*)\"");
        for (auto it = line.globalMatch(svg); it.hasNext();)
            lines << it.next().captured(1);
        QTEST(lines, "lines");
    }

    // A chart's coordinates are written as QString::number(value, 'f', 0) writes them, on
    // either side of each length of digits and beyond the picture.
    void aChartNumberIsWrittenAsQtWritesIt_data() {
        QTest::addColumn<double>("value");
        for (const double value : {0.0, 0.49, 0.5, 9.49, 9.5, 99.5, 104.5, 998.5, 999.49, 999.5,
                                   1234.5, 1e14 + 0.5, -0.4, -2.5, -1000.5})
            QTest::addRow("%.2f", value) << value;
    }
    void aChartNumberIsWrittenAsQtWritesIt() {
        QFETCH(double, value);
        std::string text;
        appendChartNumber(text, value);
        QCOMPARE(QString::fromStdString(text), QString::number(value, 'f', 0));
    }

    // A drive's section promises and claims only what its readings bear out: a drive that gives
    // no data has no counters to clear it and never a history, and a drive read for the first
    // time has its history begin with the next reading.
    void aSectionSaysOnlyWhatTheReadingsShow_data() {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<bool>("withHistory");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("notSaid");
        const QString noCounter = "No failure counter above zero, no wear.";
        const QString historyLater = "No history yet: Korvane keeps one from this drive's next "
                                     "reading on.";
        QTest::newRow("a USB stick without data")
            << "usb-stick-without-smart.json" << false
            << QStringList{"None: the drive gave no readings to judge.",
                           "No history: Korvane keeps one of the readings a drive gives, and "
                           "this drive gives none."}
            << QStringList{noCounter, historyLater};
        QTest::newRow("a healthy disk read for the first time")
            << "sata-hdd-healthy.json" << false << QStringList{noCounter, historyLater}
            << QStringList{"None: the drive gave no readings"};
        QTest::newRow("a healthy disk with its history")
            << "sata-hdd-healthy.json" << true << QStringList{noCounter}
            << QStringList{"No history"};
    }
    void aSectionSaysOnlyWhatTheReadingsShow() {
        QFETCH(QString, fixtureName);
        QFETCH(bool, withHistory);
        QFETCH(QStringList, said);
        QFETCH(QStringList, notSaid);
        const JudgedDrive drive = judged(fixture(fixtureName));
        const DriveHistory history = withHistory ? weekOf(drive) : DriveHistory();
        const QString html = QString::fromUtf8(
            renderHtmlReport({{describeDrive(0, drive.reading, drive.data, drive.assessment), drive,
                               [history] { return history; }}},
                             "2026-12-13 19:40:00", now));
        for (const QString& text : said)
            QVERIFY2(html.contains(text.toHtmlEscaped()), qPrintable(text));
        for (const QString& text : notSaid)
            QVERIFY2(!html.contains(text.toHtmlEscaped()), qPrintable(text));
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
                           "the extended self-test failed: part of the surface could not be read, "
                           "at power-on hour 27200 (self-test log)"};
        QTest::newRow("a failed self-test outdated")
            << "sata-hdd-selftest-failure-outdated.json" << QStringList{};
        QTest::newRow("healthy disk") << "sata-hdd-healthy.json" << QStringList{};
    }
    void theReadingsBehindEachVerdict() {
        QFETCH(QString, fixtureName);
        QFETCH(QStringList, expected);
        QCOMPARE(verdictSignals(judged(fixture(fixtureName)), DriveHistory()), expected);
    }

    // Each change of a counter between two points kept, in the drive's words, with the time of
    // the point it came in. A point's values are the row's counters' in order, -1 for none; an
    // expected change starts with "@" and the number of its point.
    void counterChangesSayWhenAndHowMuch_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("counters");
        QTest::addColumn<QList<QList<double>>>("points");
        QTest::addColumn<QStringList>("expected");
        const int hardDisk = int(DriveKind::HardDisk);
        const int solidState = int(DriveKind::SolidState);
        const QList<int> pending{int(FailureCounter::Pending)};
        QTest::newRow("pending sectors growing")
            << hardDisk << pending << QList<QList<double>>{{2}, {2}, {4}, {8}}
            << QStringList{"@2: sectors waiting to be remapped 2 → 4",
                           "@3: sectors waiting to be remapped 4 → 8"};
        QTest::newRow("a count that falls")
            << hardDisk << pending << QList<QList<double>>{{8}, {3}}
            << QStringList{"@1: sectors waiting to be remapped 8 → 3"};
        QTest::newRow("the largest count kept")
            << hardDisk << pending << QList<QList<double>>{{0}, {999999999}}
            << QStringList{"@1: sectors waiting to be remapped 0 → 999999999"};
        QTest::newRow("a counter first known, then lost and known again")
            << hardDisk << pending << QList<QList<double>>{{-1}, {3}, {-1}, {4}} << QStringList{};
        QTest::newRow("retired blocks on a solid-state drive")
            << solidState << QList<int>{int(FailureCounter::Reallocated)}
            << QList<QList<double>>{{0}, {3}} << QStringList{"@1: retired blocks 0 → 3"};
        QTest::newRow("endurance in percent")
            << solidState << QList<int>{int(FailureCounter::UsedEndurance)}
            << QList<QList<double>>{{37}, {38}}
            << QStringList{"@1: rated endurance used 37 % → 38 %"};
        QTest::newRow("spare in percent")
            << solidState << QList<int>{int(FailureCounter::SpareLeft)}
            << QList<QList<double>>{{100}, {99}} << QStringList{"@1: spare left 100 % → 99 %"};
        QTest::newRow("two counters at one point, in the counters' order")
            << hardDisk
            << QList<int>{int(FailureCounter::Pending), int(FailureCounter::Reallocated)}
            << QList<QList<double>>{{1, 1}, {2, 5}, {2, 6}}
            << QStringList{"@1: reallocated sectors 1 → 5",
                           "@1: sectors waiting to be remapped 1 → 2",
                           "@2: reallocated sectors 5 → 6"};
    }
    void counterChangesSayWhenAndHowMuch() {
        QFETCH(int, kind);
        QFETCH(QList<int>, counters);
        QFETCH(QList<QList<double>>, points);
        QFETCH(QStringList, expected);
        DriveHistory history;
        QList<qint64> times;
        for (qsizetype p = 0; p < points.size(); ++p) {
            const qint64 t = now - (points.size() - p) * 3600;
            CounterValues values;
            for (qsizetype c = 0; c < counters.size(); ++c) {
                if (points[p][c] >= 0)
                    values[size_t(counters[c])] = points[p][c];
            }
            QVERIFY(history.append(HistoryPoint::reading(t, 40, 100, 100, {}, values), t));
            times.append(t);
        }
        for (QString& change : expected) {
            const qsizetype colon = change.indexOf(':');
            const qint64 t = times.at(change.mid(1, colon - 1).toInt());
            change.replace(0, colon, QDateTime::fromSecsSinceEpoch(t).toString("yyyy-MM-dd HH:mm"));
        }
        QCOMPARE(counterChanges(history, DriveKind(kind)), expected);
    }

    // The drive's own tests: the last ones with their results, the failure the verdict stands
    // on marked, a running test, the error log's count; nothing for a drive that has none.
    void selfTestSection_data() {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("failed")
            << "sata-hdd-selftest-read-failure.json"
            << QStringList{"<tr class=\"counts\"><td title=\"Extended offline\">Extended (whole "
                           "surface)</td><td title=\"Completed: read failure\">Failed: part of "
                           "the surface could not be read</td><td class=\"number\">27200</td><td "
                           "class=\"number\">4132075584</td><td>Counts towards the verdict</td>",
                           "<tr><td title=\"Short offline\">Short</td><td title=\"Completed "
                           "without error\">Passed</td><td class=\"number\">27176</td>",
                           "an extended one about 214 minutes", "error log counts 4 errors"};
        QTest::newRow("outdated")
            << "sata-hdd-selftest-failure-outdated.json"
            << QStringList{"<tr><td title=\"Short offline\">Short</td><td title=\"Completed: "
                           "read failure\">Failed: part of the surface could not be read</td>",
                           "1 failed test is outdated by a later extended test that passed."};
        QTest::newRow("running") << "sata-hdd-selftest-running.json"
                                 << QStringList{"A self-test is running; about 60 % is left.",
                                                "<td title=\"Aborted by host\">Stopped by the "
                                                "computer</td>"};
    }
    void selfTestSection() {
        QFETCH(QString, fixtureName);
        QFETCH(QStringList, expected);
        const QString html = QString::fromUtf8(renderHtmlReport(pagesFor({fixtureName}), "x", now));
        QVERIFY(html.contains("<h3>Self-tests and error log</h3>"));
        for (const QString& part : expected)
            QVERIFY2(html.contains(part), qPrintable(part));
        QVERIFY(!html.contains("<tr class=\"counts\"><td title=\"Short offline\">"));
        // smartctl's words only as a cell's tooltip: never in the text a reader sees.
        for (const char* jargon : {"(failed)", "(passed)", ">Completed", ">Short offline",
                                   ">Extended offline", ">counts<"})
            QVERIFY2(!html.contains(jargon), qPrintable(jargon));
    }
    // smartctl's words are the tooltip's value, quoted: a quote among them ends neither the
    // value nor the cell, and adds no attribute of its own (a handler a browser would run).
    void smartctlsWordsStayInTheirTooltip() {
        QJsonObject smartctl = fixture("sata-hdd-selftest-read-failure.json");
        QJsonObject log = smartctl.value("ata_smart_self_test_log").toObject();
        QJsonObject extended = log.value("extended").toObject();
        QJsonArray table = extended.value("table").toArray();
        QJsonObject entry = table.at(0).toObject();
        entry["type"] = QJsonObject{{"value", 2}, {"string", "Extended\" onmouseover=\"a()"}};
        entry["status"] = QJsonObject{{"value", 121}, {"string", "Completed: 'read' <failure> &"}};
        table[0] = entry;
        extended["table"] = table;
        log["extended"] = extended;
        smartctl["ata_smart_self_test_log"] = log;
        const JudgedDrive drive = judged(smartctl);
        const QString html = QString::fromUtf8(renderHtmlReport(
            {{describeDrive(0, drive.reading, drive.data, drive.assessment), drive, {}}}, "x",
            now));
        QVERIFY2(html.contains("<tr class=\"counts\"><td title=\"Extended&quot; "
                               "onmouseover=&quot;a()\">Extended (whole surface)</td><td "
                               "title=\"Completed: 'read' &lt;failure&gt; &amp;\">Failed"),
                 qPrintable(html.section("<table class=\"tests\">", 1).left(600)));
    }
    void noSelfTestSectionWithoutSelfTests() {
        const QString html = QString::fromUtf8(
            renderHtmlReport(pagesFor({"usb-stick-without-smart.json"}), "x", now));
        QVERIFY(!html.contains("Self-tests and error log"));
    }

    // The error log's count for every protocol that keeps one, and a pointer to the counter
    // changes only when the history holds a change of it.
    void theErrorLogSaysItsCount_data() {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<bool>("rise"); // the history holds a rise of the count
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("unsaid");
        const QStringList noChanges{"counter changes below", "counts 0", "logged no self-test"};
        QTest::newRow("ATA, errors, the same count all week")
            << "sata-hdd-selftest-read-failure.json" << false
            << "<p>The drive's error log counts 4 errors since it was made.</p>" << noChanges;
        QTest::newRow("ATA, errors, a rise kept")
            << "sata-hdd-selftest-read-failure.json" << true
            << "<p>The drive's error log counts 4 errors since it was made. The counter changes "
               "below give when the count rose.</p>"
            << QStringList{"counts 0"};
        QTest::newRow("ATA, no error")
            << "sata-hdd-selftest-failure-outdated.json" << false
            << "<p>The drive's error log holds no error.</p>" << noChanges;
        QTest::newRow("NVMe, entries")
            << "nvme-healthy.json" << false
            << "<p>The drive's error log counts 112 entries since it was made: each a command "
               "that failed, most often one the drive does not support, so the count is told "
               "and not judged.</p>"
            << noChanges;
        QTest::newRow("NVMe, none") << "nvme-datacentre-worn-spare-intact.json" << false
                                    << "<p>The drive's error log holds no entry.</p>" << noChanges;
        QTest::newRow("SCSI, uncorrected errors")
            << "sas-hdd-uncorrected-errors.json" << false
            << "The drive's error counter log counts 316 errors it could not correct (read "
            << QStringList{"counter changes below", "counts 0"};
    }
    void theErrorLogSaysItsCount() {
        QFETCH(QString, fixtureName);
        QFETCH(bool, rise);
        QFETCH(QString, said);
        QFETCH(QStringList, unsaid);
        const JudgedDrive drive = judged(fixture(fixtureName));
        DriveHistory history = weekOf(drive);
        if (rise) {
            // Until a day ago the error log held two errors.
            DriveHistory risen;
            for (HistoryPoint point : history.points()) {
                if (point.time < now - 86400)
                    point.counters.set(size_t(FailureCounter::ErrorLog), 2);
                risen.append(point, point.time);
            }
            history = risen;
        }
        const QList<HtmlDrive> pages{{describeDrive(0, drive.reading, drive.data, drive.assessment),
                                      drive, [history] { return history; }}};
        const QString html = QString::fromUtf8(renderHtmlReport(pages, "x", now));
        QVERIFY2(html.contains(said), qPrintable(html.section("Self-tests and error log", 1)));
        for (const QString& part : unsaid)
            QVERIFY2(!html.contains(part), qPrintable(part));
    }

    // At most five tests are shown, and the failure the verdict stands on however old it is.
    void theFailureTheVerdictStandsOnIsShown_data() {
        QTest::addColumn<int>("failedAt"); // its place in the log, newest first
        QTest::addColumn<QString>("between");
        QTest::newRow("the fifth row") << 4 << "";
        QTest::newRow("the sixth") << 5 << "";
        QTest::newRow("the ninth, three tests between") << 8 << "3 tests between not shown";
    }
    void theFailureTheVerdictStandsOnIsShown() {
        QFETCH(int, failedAt);
        QFETCH(QString, between);
        QJsonObject json = fixture("sata-hdd-healthy.json");
        QJsonArray table;
        for (int i = 0; i <= failedAt; ++i) {
            const bool failed = i == failedAt;
            table.append(
                QJsonObject{{"type", QJsonObject{{"value", 1}, {"string", "Short offline"}}},
                            {"status", QJsonObject{{"value", failed ? 0x79 : 0},
                                                   {"string", failed ? "Completed: read failure"
                                                                     : "Completed without error"}}},
                            {"lifetime_hours", 9000 - i},
                            {"lba", failed ? 812345 : 0}});
        }
        json.insert("ata_smart_self_test_log",
                    QJsonObject{{"extended", QJsonObject{{"table", table}}}});
        const JudgedDrive drive = judged(json);
        const QList<HtmlDrive> pages{
            {describeDrive(0, drive.reading, drive.data, drive.assessment), drive, nullptr}};
        const QString html = QString::fromUtf8(renderHtmlReport(pages, "x", now));
        const QString table_ =
            html.section("<h3>Self-tests and error log</h3>", 1).section("</table>", 0, 0);
        QCOMPARE(table_.count("<tr><td title"), std::min(failedAt, 5));
        QCOMPARE(table_.count("<tr class=\"counts\">"), 1);
        // The failure is the table's last row.
        QVERIFY2(table_.endsWith(QStringLiteral("<td class=\"number\">%1</td><td "
                                                "class=\"number\">812345</td><td>Counts towards "
                                                "the verdict</td></tr>\n")
                                     .arg(9000 - failedAt)),
                 qPrintable(table_));
        QCOMPARE(table_.contains("not shown"), !between.isEmpty());
        if (!between.isEmpty())
            QVERIFY(table_.contains(">" + between + "<"));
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
