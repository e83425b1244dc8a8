// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "reportfixtures.h"
#include "reportscanner.h"
#include "testsupport.h"
#include "write/drivereport.h"
#include "write/htmlreport.h"
#include "write/reportwriter.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace korvane;
using namespace korvanelight;

namespace {

// Sends smartctl fixtures through parsing, assessment and description to get DriveReport values,
// renders those as XML and HTML, and reads both back with the window's scanner to check that
// nothing is lost or altered on the way. reportsFor covers the first half of that path and scanned
// the way back, so most tests compare a scanned list with a report field or a literal. Other tests
// look at the XML or HTML text itself. Where a single value matters, a test sets the assessment or
// a report field by hand instead of relying on a fixture. The tests share only constant data, so
// their order does not matter.
const QStringList driveFixtures{"nvme-healthy.json",
                                "sata-hdd-pending-reallocated.json",
                                "sata-ssd-device-statistics.json",
                                "sata-ssd-wear-attribute-241.json",
                                "nvme-worn-critical-warning.json",
                                "usb-stick-without-smart.json",
                                "sata-hdd-healthy.json",
                                "nvme-datacentre-worn-spare-intact.json",
                                "sata-ssd-retired-blocks.json",
                                "sata-hdd-packed-event-count.json",
                                "sas-hdd-uncorrected-errors.json",
                                "sas-hdd-smart-disabled.json",
                                "sata-ssd-writes-named-in-lbas.json",
                                "sata-ssd-sct-placeholder-life-in-raw.json"};

// Builds one report per fixture, in the order given. Callers rely on that order: they match entry
// i of a scanned list with report i.
QList<DriveReport> reportsFor(const QStringList& fixtures) {
    QList<DriveReport> reports;
    for (const QString& name : fixtures) {
        DriveReading reading;
        reading.smartctl = fixture(name);
        // A fixture without a device name gives an empty string here, not an error, because Qt's
        // JSON lookups fall back to empty values.
        reading.target.device =
            reading.smartctl.value("device").toObject().value("name").toString();
        // A constant instead of the clock, so that nothing derived from the reading time can
        // differ between runs.
        reading.takenAt = 1797190000;
        const SmartData data = parseSmartData(reading.smartctl);
        // The size before the append is the new drive's number: 0 for the first, 1 for the second.
        // theWindowReadsEveryValue expects these numbers back as DiskNumberBox.
        reports.append(
            describeDrive(int(reports.size()), reading, data, assessDrive(data, std::nullopt)));
    }
    return reports;
}

// What the window's scanner makes of the two reports.
ReportData scanned(const QByteArray& xml, const QByteArray& html) {
    // Both boxes must be filled before scanReportLines runs, since it works on data in place. A
    // test that needs only values from the XML passes an empty array for the HTML.
    ReportData data;
    data.ReportXmlBox = splitReportLines(xml);
    data.ReportHtmlBox = splitReportLines(html);
    scanReportLines(data);
    return data;
}

// The text before the first space, which is what the scanner keeps of a value with a unit: "? %"
// becomes "?". Text without a space comes back whole.
QString numberPart(const QString& text) {
    return text.section(' ', 0, 0);
}

} // namespace

// Qt Test pairs slots by name: a slot ending in _data fills a table, and the slot without that
// ending runs once for each row. The names and types in QFETCH must match the columns added there,
// or the row fails at run time.
class ReportsTest : public QObject {
    Q_OBJECT

private slots:
    // Checks in two steps. The loop compares the scanned values with the reports they were
    // rendered from; the literal lists further down then catch a wrong value that report and scan
    // would agree on.
    void theWindowReadsEveryValue() {
        const QList<DriveReport> reports = reportsFor(driveFixtures);
        const QString time = QStringLiteral("2026-12-13 19:40:00");
        const ReportData data =
            scanned(renderXmlReport(reports, time), htmlReportOf(reports, time));
        const DiskValueLists& v = data.values;

        QCOMPARE(data.LastUpdateText, time);
        QCOMPARE(v.ColorBox.size(), reports.size());
        // value(i) gives an empty string past the end of a list, so a list that is too short shows
        // up as a mismatch and does not crash the test.
        for (int i = 0; i < reports.size(); ++i) {
            const DriveReport& r = reports.at(i);
            QCOMPARE(v.ModelIDBox.value(i), r.model);
            QCOMPARE(v.DiskNumberBox.value(i), QString::number(i));
            QCOMPARE(v.DescriptionBox.value(i), r.description);
            QCOMPARE(v.TipBox.value(i), r.tip);
            QCOMPARE(v.ColorBox.value(i), r.colour);
            // This and the next three fields carry a unit in the report and come back as the bare
            // number, hence numberPart. The remaining fields must come back whole.
            QCOMPARE(v.CurrentTempBox.value(i), numberPart(r.currentTemperature));
            QCOMPARE(v.MaximumTempBox.value(i), numberPart(r.highestTemperature));
            QCOMPARE(v.PerformanceBox.value(i), numberPart(r.performance));
            QCOMPARE(v.HealtBox.value(i), numberPart(r.health));
            QCOMPARE(v.PowerOnTimeBox.value(i), r.powerOnTime);
            QCOMPARE(v.EstimatedBox.value(i), r.remainingLifetime);
            QCOMPARE(v.LifetimeBox.value(i), r.lifetimeWrites);
            QCOMPARE(v.LastSelfTestBox.value(i), r.lastSelfTest);
        }
        // Each section holds each tag once: no list is longer than the report has drives.
        for (const QStringList* list :
             {&v.ModelIDBox, &v.DiskNumberBox, &v.DescriptionBox, &v.TipBox, &v.CurrentTempBox,
              &v.MaximumTempBox, &v.PerformanceBox, &v.DataSetBox, &v.HealtBox, &v.PowerOnTimeBox,
              &v.EstimatedBox, &v.LifetimeBox})
            QCOMPARE(list->size(), reports.size());

        // Entry i here and in the two lists below belongs to entry i of driveFixtures, so adding
        // or moving a fixture means changing all three. The sixth, the USB stick, reads "0", "?"
        // and "dcdcdc".
        QCOMPARE(v.DataSetBox, (QStringList{"1", "0", "1", "1", "1", "0", "0", "1", "1", "0", "0",
                                            "0", "1", "1"}));
        QCOMPARE(v.HealtBox, (QStringList{"98", "42", "97", "80", "3", "?", "100", "7", "62", "100",
                                          "21", "100", "97", "88"}));
        // The colour does not follow from the health figure alone: the drive at 7 is a warning
        // (faffbe), while the one at 21 is critical (ffbebe).
        QCOMPARE(v.ColorBox, (QStringList{"beffbe", "faffbe", "beffbe", "beffbe", "ffbebe",
                                          "dcdcdc", "beffbe", "faffbe", "beffbe", "beffbe",
                                          "ffbebe", "beffbe", "beffbe", "beffbe"}));
        QCOMPARE(v.CurrentTempBox.first(), QStringLiteral("41"));
    }

    // The newest self-test that has ended, in words the window can show as they stand; the
    // power-on hour tells one test from the next.
    void theLastSelfTestIsWritten_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("last");
        QTest::newRow("failed, reading") << "sata-hdd-selftest-read-failure.json"
                                         << "Extended self-test failed: could not read part of "
                                            "the drive (power-on hour 27200).";
        QTest::newRow("passed") << "sata-hdd-selftest-failure-outdated.json"
                                << "Extended self-test passed (power-on hour 19102).";
        // The test still running has no result yet, so the one that ended before it is expected.
        QTest::newRow("stopped, another running now")
            << "sata-hdd-selftest-running.json"
            << "Short self-test stopped before its end (power-on hour 15700).";
        QTest::newRow("none logged") << "sata-hdd-healthy.json"
                                     << "";
        QTest::newRow("no SMART data") << "usb-stick-without-smart.json"
                                       << "";
    }
    void theLastSelfTestIsWritten() {
        QFETCH(QString, fixture);
        QFETCH(QString, last);
        const QList<DriveReport> reports = reportsFor({fixture});
        QCOMPARE(reports.first().lastSelfTest, last);
        // The HTML is left empty, so the self-test text has to come from the XML alone.
        const ReportData data = scanned(renderXmlReport(reports, "a time"), QByteArray());
        // With no test logged, the list still holds one entry, an empty string. An empty list
        // would fail, and would leave the window's lists out of step with the drives.
        QCOMPARE(data.values.LastSelfTestBox, QStringList{last});
    }

    void anUnknownTemperatureIsWrittenAsUnknown_data() {
        QTest::addColumn<int>("current"); // -1: the drive does not report it
        QTest::addColumn<int>("highest");
        QTest::addColumn<QStringList>("written"); // current, highest as the window reads them
        QTest::newRow("no temperature at all") << -1 << -1 << QStringList{"?", "?"};
        QTest::newRow("no current temperature, a highest one")
            << -1 << 48 << QStringList{"?", "48"};
        QTest::newRow("both") << 41 << 48 << QStringList{"41", "48"};
        QTest::newRow("zero is a reading") << 0 << 0 << QStringList{"0", "0"};
    }
    // A drive with a health figure whose temperature sensor says nothing: no made-up 0 °C.
    void anUnknownTemperatureIsWrittenAsUnknown() {
        QFETCH(int, current);
        QFETCH(int, highest);
        QFETCH(QStringList, written);
        // Only negative numbers become "not reported"; 0 stays a value and must be written as "0".
        // The explicit std::optional<int> gives both branches a common type, which std::nullopt
        // and a plain int lack.
        const auto reported = [](int t) { return t < 0 ? std::nullopt : std::optional<int>(t); };
        DriveReading reading;
        reading.target.device = QStringLiteral("/dev/sda");
        // Filled by hand and paired with an empty SmartData, so the temperatures can come only
        // from the assessment.
        Assessment assessment;
        assessment.kind = DriveKind::HardDisk;
        assessment.health = 95;
        assessment.performance = 100;
        assessment.currentTemperature = reported(current);
        assessment.highestTemperature = reported(highest);
        const QList<DriveReport> reports{describeDrive(0, reading, SmartData(), assessment)};

        const DiskValueLists v =
            scanned(renderXmlReport(reports, "2026-12-13 19:40:00"), {}).values;
        QCOMPARE(v.CurrentTempBox, QStringList{written.at(0)});
        QCOMPARE(v.MaximumTempBox, QStringList{written.at(1)});
        // The health figure must survive beside a missing temperature: one unknown value does not
        // make the whole drive unknown.
        QCOMPARE(v.HealtBox, QStringList{"95"});
    }

    // Whatever smartctl prints, the window reads back what Korvane wrote. Each row is an input
    // that once broke this (found by tests/fuzz/fuzz_smartctl_report).
    void oddSmartctlValuesAreWrittenAsRead_data() {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("powerOnTime");
        // The hours expected are the largest signed 64-bit integer. Divided by 24 they give
        // 384307168202282325 whole days, and the 7 hours left over are dropped.
        QTest::newRow("numbers beyond every integer")
            << "out-of-range-numbers.json"
            << "Odd Numbers HDD"
            << "9223372036854775807 hours (384307168202282325 days)";
        QTest::newRow("a life attribute's raw value beyond every integer")
            << "out-of-range-life-attribute.json"
            << "Odd Life SSD"
            << "100 hours (4 days)";
        QTest::newRow("an error count beyond every integer") << "out-of-range-scsi-error-count.json"
                                                             << "Odd Errors SAS"
                                                             << "100 hours (4 days)";
        // Each lone surrogate becomes one U+FFFD, while the complete pair beside them survives as
        // U+1F4BE.
        QTest::newRow("surrogates without their partner") << "unpaired-surrogates.json"
                                                          << "Flashy \uFFFD \uFFFD \U0001F4BE"
                                                          << "unknown";
    }
    void oddSmartctlValuesAreWrittenAsRead() {
        // Not named fixture as in the other tests: a local of that name would hide the function
        // fixture(), which is called further down.
        QFETCH(QString, fixtureName);
        QFETCH(QString, model);
        QFETCH(QString, powerOnTime);
        const DriveReport report = reportsFor({fixtureName}).first();
        const QString time = QStringLiteral("2026-12-13 19:40:00");
        const DiskValueLists v =
            scanned(renderXmlReport({report}, time), htmlReportOf({report}, time)).values;

        // Comparing with a one-entry list also checks the count, so a model that was split in two
        // or lost fails here.
        QCOMPARE(v.ModelIDBox, QStringList{model});
        QCOMPARE(v.PowerOnTimeBox, QStringList{powerOnTime});
        QCOMPARE(v.DescriptionBox, QStringList{report.description});
        // A temperature no integer holds is no reading; a health figure stays a percentage.
        QVERIFY(!parseSmartData(fixture(fixtureName)).temperature);
        // "?" does not convert, leaves isNumber false and is accepted; a figure that converts must
        // lie within 0 to 100.
        bool isNumber = false;
        const int health = v.HealtBox.value(0).toInt(&isNumber);
        QVERIFY(!isNumber || (health >= 0 && health <= 100));
    }

    void theHtmlReportNamesTheFirstColourFirst() {
        const QByteArray html =
            htmlReportOf(reportsFor({"sata-hdd-pending-reallocated.json", "nvme-healthy.json"}),
                         "2026-12-13 19:40:00");
        // The 4 is the length of "<td ", which precedes bgcolor in the cell. The positions agree
        // only if the document's first bgcolor is the first drive's faffbe; the second drive is
        // beffbe, so swapped drives would show.
        QCOMPARE(html.indexOf("bgcolor"), html.indexOf("<td bgcolor=#faffbe>") + 4);
        QVERIFY(html.startsWith("<!DOCTYPE html>"));
    }

    // The window reads the bracketed number from the XML; people read the HTML, where a drive
    // that gave nothing to tell its kind by is neither.
    void solidStateReadsYesNoOrUnknown_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("forTheWindow");
        QTest::newRow("NVMe") << "nvme-healthy.json"
                              << "Yes"
                              << "Yes [1]";
        QTest::newRow("hard disk") << "sata-hdd-healthy.json"
                                   << "No"
                                   << "No [0]";
        // The two reports differ here on purpose: the XML field has only 1 or 0 for the window, so
        // an unknown kind is written there as "No [0]".
        QTest::newRow("a USB stick without data") << "usb-stick-without-smart.json"
                                                  << "unknown"
                                                  << "No [0]";
    }
    void solidStateReadsYesNoOrUnknown() {
        QFETCH(QString, fixture);
        QFETCH(QString, shown);
        QFETCH(QString, forTheWindow);
        const QList<DriveReport> reports = reportsFor({fixture});
        const QString html = QString::fromUtf8(htmlReportOf(reports, "2026-12-13 19:40:00"));
        QVERIFY(html.contains("<th scope=\"row\">Solid-state</th>\n<td>" + shown + "</td>"));
        // No field shows the window's bracketed mark.
        const QRegularExpression mark(QStringLiteral(" \\[[^\\]]*\\]</td>"));
        // Looks for a bracketed mark at the end of any table cell, so "Yes [1]" in a cell would
        // fail. The captured text is printed to show which one it was.
        QVERIFY2(!mark.match(html).hasMatch(), qPrintable(mark.match(html).captured()));
        const QString xml = QString::fromUtf8(renderXmlReport(reports, "2026-12-13 19:40:00"));
        QVERIFY(xml.contains("<Data_Set_Management>" + forTheWindow + "</Data_Set_Management>"));
    }

    // A drive known only by its report values has its verdict in words beside its colour, from
    // that colour; a colour of no verdict leaves the tip alone.
    void theVerdictIsInWordsBesideItsColour_data() {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("shown");
        QTest::newRow("good") << "beffbe"
                              << "Good: tip";
        QTest::newRow("warning") << "faffbe"
                                 << "Warning: tip";
        QTest::newRow("critical") << "ffbebe"
                                  << "Critical: tip";
        QTest::newRow("unknown") << "dcdcdc"
                                 << "Unknown: tip";
        QTest::newRow("no verdict's colour") << "123456"
                                             << "tip";
    }
    void theVerdictIsInWordsBesideItsColour() {
        QFETCH(QString, colour);
        QFETCH(QString, shown);
        QList<DriveReport> reports = reportsFor({"sata-hdd-healthy.json"});
        // Colour and tip are replaced after the report is built from a healthy drive. A word such
        // as "Critical" can then come only from the colour, not from the drive's data.
        reports[0].colour = colour;
        reports[0].tip = QStringLiteral("tip");
        const QString html = QString::fromUtf8(htmlReportOf(reports, "x"));
        QVERIFY2(html.contains(
                     QStringLiteral("<td style=\"background: #%1\">%2</td>").arg(colour, shown)),
                 qPrintable(html));
        // The verdict appears twice for a drive, in a table cell and in a paragraph of its own,
        // and both must carry the same words and colour.
        QVERIFY(
            html.contains(QStringLiteral("<p class=\"verdict\" style=\"background: #%1\">%2</p>")
                              .arg(colour, shown)));
    }

    // A disk that gives no health data still has the kind its rotation rate tells.
    void aDiskWithoutHealthKeepsItsKind() {
        DriveReading reading;
        reading.smartctl = fixture("usb-stick-without-smart.json");
        // Added before parsing, so that it takes the same path as a rate smartctl reported.
        // Without it this fixture's kind is unknown; with it only the kind changes, and health and
        // colour stay those of an unknown drive.
        reading.smartctl.insert("rotation_rate", 10000);
        const SmartData data = parseSmartData(reading.smartctl);
        const DriveReport report = describeDrive(0, reading, data, assessDrive(data, std::nullopt));
        QCOMPARE(report.kind, QStringLiteral("Hard disk"));
        QCOMPARE(report.dataSet, QStringLiteral("No [0]"));
        QCOMPARE(report.health, QStringLiteral("? %"));
        QCOMPARE(report.colour, QStringLiteral("dcdcdc"));
    }

    void theXmlReportIsWellFormed_data() {
        QTest::addColumn<QString>("model");
        QTest::newRow("plain") << "Ferrum HD2000";
        QTest::newRow("markup characters") << "A&B <fast> \"drive\" 'x'";
        // XML 1.0 does not allow the character 0x01 even in escaped form, so the writer has to
        // replace it; escaping would not be enough.
        QTest::newRow("a line end and a control character") << "two\nlines\x01";
        QTest::newRow("UTF-8") << "Disque dur \u00e9t\u00e9 \u2013 1 To";
    }
    void theXmlReportIsWellFormed() {
        QFETCH(QString, model);
        QList<DriveReport> reports =
            reportsFor({"sata-hdd-healthy.json", "usb-stick-without-smart.json"});
        // Set on the finished report, so the XML writer itself has to cope with these characters.
        reports[0].model = model;
        const QByteArray xml = renderXmlReport(reports, "2026-12-13 19:40:00");

        QVERIFY(xml.startsWith(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Korvane_Report>\n"
            "  <Current_Date_And_Time>2026-12-13 19:40:00</Current_Date_And_Time>\n"));
        QXmlStreamReader reader(xml);
        QString readModel;
        // Reads on to the end even after the model is found, because hasError can speak for the
        // whole document only then. The isEmpty condition keeps the second drive's model from
        // replacing the first.
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement &&
                reader.name() == u"Hard_Disk_Model_ID" && readModel.isEmpty())
                readModel = reader.readElementText();
        }
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        // The reader undoes the escaping, so markup characters must come back as they were. A line
        // end and 0x01 each become one space: "two\nlines\x01" is read as "two lines " with a
        // space at the end.
        QCOMPARE(readModel, QString(model).replace('\n', ' ').replace('\x01', ' '));
        // Still one line for the window.
        QCOMPARE(scanned(xml, {}).values.ModelIDBox.size(), 2);
    }
};

// Provides a main without a GUI, so the tests need no display. The include after it brings in the
// meta-object code that Q_OBJECT requires for a class defined in a source file.
QTEST_GUILESS_MAIN(ReportsTest)
#include "reports_test.moc"
