// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testsupport.h"
#include "write/metricswriter.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace korvane;

namespace {

// Renders fixture drives as Prometheus metrics text and checks the result line by line. Each test
// builds judged drives from JSON fixtures, passes them to renderPrometheusMetrics with the time of
// the run, and searches the text that comes back. Two tests use one fixed machine of seven drives;
// others render a single drive so that a family can have no more than one sample. Values that are
// not known must be absent, so many rows check that a line is missing. The last test hands a wide
// set of fixtures to promtool. All times derive from one fixed reading time, which keeps the
// expected timestamps constant.
constexpr qint64 readAt = fixtureReadAt;

// Korvane's reader marks a drive without SMART data as a failed reading.
JudgedDrive judged(const QString& fixtureName, const QString& device, const QString& type = {}) {
    // The qualified name picks korvane's four-argument function, not this wrapper of the same
    // name.
    JudgedDrive drive = korvane::judged(fixture(fixtureName), device, type, readAt);
    // Set by hand because the fixture is judged directly and no reader runs here. The rows for the
    // USB stick expect it to be reported as unreadable.
    if (!drive.data.hasSmart)
        drive.reading.failure = QStringLiteral("smartctl found no SMART data");
    return drive;
}

// The fixture drives as one machine: a healthy and a worn hard disk, three SSDs, a worn NVMe
// drive and a USB stick that gives no SMART data.
QList<JudgedDrive> fixtureMachine() {
    // Adding or removing a drive changes the expected "korvane_drives 7". The type shows in the
    // device label for "megaraid,1" but not for "nvme" or "sat", as the expected label sets show.
    return {judged("nvme-healthy.json", "/dev/nvme0", "nvme"),
            judged("sata-hdd-pending-reallocated.json", "/dev/sda", "sat"),
            judged("sata-ssd-device-statistics.json", "/dev/sdb", "sat"),
            judged("sata-ssd-wear-attribute-241.json", "/dev/bus/0", "megaraid,1"),
            judged("nvme-worn-critical-warning.json", "/dev/nvme1", "nvme"),
            judged("usb-stick-without-smart.json", "/dev/sdc", "sat"),
            judged("sata-hdd-healthy.json", "/dev/sdd", "sat")};
}

// The run is put 7 seconds after the reading so that the two timestamps differ and cannot be
// mistaken for each other: 1797190000 for the reading, 1797190007 for the run.
QStringList metricLines() {
    return QString::fromUtf8(renderPrometheusMetrics(fixtureMachine(), readAt + 7))
        .split('\n', Qt::SkipEmptyParts);
}

// A whole label set with its braces, placed between a family's name and its value. Lines are
// compared as text, so the order device, model, serial, kind and the quoting must match exactly.
const QString healthyNvme = QStringLiteral(
    "{device=\"/dev/nvme0\",model=\"Lumen NV1000\",serial=\"LNV1K0E5\",kind=\"ssd\"}");
const QString wornHdd = QStringLiteral(
    "{device=\"/dev/sda\",model=\"Ferrum HD1000\",serial=\"FHD1K00B7\",kind=\"hdd\"}");
// An empty serial is still written as a label, and a drive of no known kind says so.
const QString usbStick =
    QStringLiteral("{device=\"/dev/sdc\",model=\"Flashy Stick 32G\",serial=\"\",kind=\"unknown\"}");

} // namespace

// Qt Test runs each private slot as a test, and runs a slot that has a partner ending in _data
// once for each row of that partner's table.
class MetricsTest : public QObject {
    Q_OBJECT

private slots:
    // Our own reading of the fixtures, line by line.
    void expectedLines_data() {
        QTest::addColumn<QString>("line");
        const auto row = [](const char* name, const QString& line) { QTest::newRow(name) << line; };
        // Health and performance are expected on a scale of 0 to 1, so a worn drive at 0.42 has 42
        // percent left.
        row("health as a ratio", "korvane_drive_health_ratio" + healthyNvme + " 0.98");
        row("worn health", "korvane_drive_health_ratio" + wornHdd + " 0.42");
        row("performance", "korvane_drive_performance_ratio" + healthyNvme + " 1");
        row("temperature", "korvane_drive_temperature_celsius" + healthyNvme + " 41");
        row("highest temperature", "korvane_drive_temperature_highest_celsius" + wornHdd + " 51");
        row("temperature limit", "korvane_drive_temperature_limit_celsius" + wornHdd + " 60");
        // 40210 hours times 3600 is 144756000 seconds.
        row("power-on hours in seconds", "korvane_drive_power_on_seconds" + wornHdd + " 144756000");
        // All digits are expected, not a short form such as 1.28e+13.
        row("written bytes as a whole number",
            "korvane_drive_written_bytes" + healthyNvme + " 12800000000000");
        // 60 days times 86400 is 5184000 seconds: the bound itself is written, as a number cannot
        // say "more than".
        row("remaining lifetime, \"more than 60 days\"",
            "korvane_drive_remaining_lifetime_seconds" + wornHdd + " 5184000");
        row("verdict good", "korvane_drive_verdict" + healthyNvme + " 0");
        row("verdict warning", "korvane_drive_verdict" + wornHdd + " 1");
        row("verdict critical", "korvane_drive_verdict{device=\"/dev/nvme1\",model=\"Lumen "
                                "NV500\",serial=\"LNV5000F6\",kind=\"ssd\"} 2");
        row("read", "korvane_drive_unreadable" + healthyNvme + " 0");
        row("not read", "korvane_drive_unreadable" + usbStick + " 1");
        row("a controller's disk is told apart by its type",
            "korvane_drive_unreadable{device=\"/dev/bus/0 megaraid,1\",model=\"Stratus SSD "
            "500\",serial=\"SSS500C3\",kind=\"ssd\"} 0");
        row("time of the reading",
            "korvane_drive_reading_timestamp_seconds" + healthyNvme + " 1797190000");
        row("drives", "korvane_drives 7");
        row("time of the run", "korvane_last_run_timestamp_seconds 1797190007");
        row("help", "# HELP korvane_drive_temperature_celsius Current temperature.");
        row("type", "# TYPE korvane_drive_temperature_celsius gauge");
        row("the verdict's values in words",
            "# HELP korvane_drive_verdict Korvane's verdict: 0 good, 1 warning, 2 critical.");
    }
    void expectedLines() {
        QFETCH(QString, line);
        const QStringList lines = metricLines();
        // The list's contains() compares whole lines, so a value with further digits or a changed
        // label fails too. On failure the whole output is printed.
        QVERIFY2(lines.contains(line), qPrintable(lines.join('\n')));
    }

    // What Korvane does not know it does not write: no 0 in its place.
    void unknownValuesAreLeftOut_data() {
        // The beginning of a line up to and including its labels, without a value, so that a
        // sample with any value fails, 0 included. The same label sets are expected to be present
        // in expectedLines; without that, a changed label format would let these rows pass
        // unnoticed.
        QTest::addColumn<QString>("start");
        QTest::newRow("health of a drive without SMART data")
            << "korvane_drive_health_ratio" + usbStick;
        QTest::newRow("its temperature") << "korvane_drive_temperature_celsius" + usbStick;
        QTest::newRow("its temperature limit")
            << "korvane_drive_temperature_limit_celsius" + usbStick;
        QTest::newRow("its verdict") << "korvane_drive_verdict" + usbStick;
        QTest::newRow("its reading time") << "korvane_drive_reading_timestamp_seconds" + usbStick;
        QTest::newRow("writes a hard disk does not count")
            << "korvane_drive_written_bytes" + wornHdd;
    }
    void unknownValuesAreLeftOut() {
        QFETCH(QString, start);
        for (const QString& line : metricLines())
            QVERIFY2(!line.startsWith(start), qPrintable(line));
    }

    // The drives' own tests and error logs: known values written, unknown ones left out.
    void selfTestsAndErrorLog_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("value"); // empty: left out
        const auto row = [](const char* name, const char* family, const char* fixture,
                            const char* value) {
            QTest::newRow(name) << family << fixture << value;
        };
        // The family has three outcomes: 1 for a failure that stands, 0 for one that is outdated,
        // and no sample where no self-test was logged.
        row("a standing failure", "korvane_drive_self_test_failed",
            "sata-hdd-selftest-read-failure.json", "1");
        row("an outdated failure", "korvane_drive_self_test_failed",
            "sata-hdd-selftest-failure-outdated.json", "0");
        row("no self-test logged", "korvane_drive_self_test_failed", "sata-hdd-healthy.json", "");
        row("the last test failed", "korvane_drive_self_test_last_passed",
            "sata-hdd-selftest-read-failure.json", "0");
        row("the last finished test passed (a later one was aborted)",
            "korvane_drive_self_test_last_passed", "sata-hdd-selftest-running.json", "1");
        row("running", "korvane_drive_self_test_running", "sata-hdd-selftest-running.json", "1");
        row("not running", "korvane_drive_self_test_running", "sata-hdd-selftest-read-failure.json",
            "0");
        row("NVMe with smartctl 7.3 cannot test itself", "korvane_drive_self_test_running",
            "nvme-healthy.json", "");
        row("errors logged", "korvane_drive_logged_errors", "sata-hdd-selftest-read-failure.json",
            "4");
        // An empty error log gives 0, while a drive without an error log gives no sample.
        row("none logged", "korvane_drive_logged_errors", "sata-hdd-selftest-running.json", "0");
        row("no error log", "korvane_drive_logged_errors", "nvme-healthy.json", "");
    }
    void selfTestsAndErrorLog() {
        QFETCH(QString, family);
        QFETCH(QString, fixture);
        QFETCH(QString, value);
        // The anchor passes over the HELP and TYPE lines, which begin with '#', and the brace
        // keeps out families whose names merely begin with this one.
        const QStringList samples =
            QString::fromUtf8(renderPrometheusMetrics({judged(fixture, "/dev/sda")}, readAt))
                .split('\n', Qt::SkipEmptyParts)
                .filter(QRegularExpression("^" + family + "\\{"));
        if (value.isEmpty()) {
            QVERIFY2(samples.isEmpty(), qPrintable(samples.join('\n')));
        } else {
            QCOMPARE(samples.size(), 1);
            // Counted from the end because label values, such as the model, can hold spaces.
            QCOMPARE(samples.first().section(' ', -1), value);
        }
    }

    // Whether a drive's warnings were accepted, and whether a value rose since; the worn hard
    // disk has 2 remapped and 8 pending sectors.
    void acceptedWarnings_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<double>("acceptedPending"); // below 0: nothing accepted
        QTest::addColumn<QString>("accepted");       // empty: left out
        QTest::addColumn<QString>("worse");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("nothing accepted") << "sata-hdd-pending-reallocated.json" << -1.0 << "0"
                                          << ""
                                          << "1";
        // Accepted at 8 pending sectors and still at 8: the verdict falls back to good.
        QTest::newRow("accepted, holding") << "sata-hdd-pending-reallocated.json" << 8.0 << "1"
                                           << "0"
                                           << "0";
        // Accepted at 4 and now at 8: the acceptance is still reported, but the value counts as
        // worse and the verdict is a warning again.
        QTest::newRow("accepted, risen") << "sata-hdd-pending-reallocated.json" << 4.0 << "1"
                                         << "1"
                                         << "1";
        QTest::newRow("no health data") << "usb-stick-without-smart.json" << -1.0 << ""
                                        << ""
                                        << "";
    }
    void acceptedWarnings() {
        QFETCH(QString, fixture);
        QFETCH(double, acceptedPending);
        JudgedDrive drive = judged(fixture, "/dev/sda");
        // Below 0 the assessment made by judged() stays as it is, with nothing accepted.
        if (acceptedPending >= 0) {
            AcceptedWarnings kept;
            kept.acceptedAt = readAt - 86400;
            kept.condition = 0;
            kept.values = {{"pending", acceptedPending}, {"reallocated", 2}};
            // The drive was already judged without any acceptance, so its assessment has to be
            // replaced before rendering.
            drive.assessment = assessDrive(drive.data, std::nullopt, std::nullopt, kept);
        }
        const QStringList lines =
            QString::fromUtf8(renderPrometheusMetrics({drive}, readAt)).split('\n');
        QFETCH(QString, accepted);
        QFETCH(QString, worse);
        QFETCH(QString, verdict);
        const QList<std::pair<QString, QString>> expected{
            {"korvane_drive_warning_accepted", accepted},
            {"korvane_drive_accepted_warning_worse", worse},
            {"korvane_drive_verdict", verdict}};
        for (const auto& [family, value] : expected) {
            const QStringList samples =
                lines.filter(QRegularExpression(QStringLiteral("^%1\\{").arg(family)));
            if (value.isEmpty()) {
                QVERIFY2(samples.isEmpty(), qPrintable(samples.join('\n')));
            } else {
                QCOMPARE(samples.size(), 1);
                QCOMPARE(samples.first().section(' ', -1), value);
            }
        }
    }

    // A disk whose sensor reads 0 °C has no temperature to give, and gives none.
    void aZeroTemperatureIsLeftOut() {
        const QStringList lines =
            QString::fromUtf8(renderPrometheusMetrics(
                                  {judged("sas-hdd-temperature-zero.json", "/dev/sdf")}, readAt))
                .split('\n', Qt::SkipEmptyParts);
        const QString labels =
            "{device=\"/dev/sdf\",model=\"FERRUM FS600SAS\",serial=\"FS6K00004410\","
            "kind=\"hdd\"}";
        // Shows first that the drive is in the output; otherwise the missing temperatures below
        // would prove nothing.
        QVERIFY2(lines.contains("korvane_drive_health_ratio" + labels + " 1"),
                 qPrintable(lines.join('\n')));
        // The brace at the end of each name limits the check to samples, so the families' HELP and
        // TYPE lines may remain.
        for (const QString& line : lines)
            QVERIFY2(!line.startsWith("korvane_drive_temperature_celsius{") &&
                         !line.startsWith("korvane_drive_temperature_highest_celsius{"),
                     qPrintable(line));
    }

    // Each family's samples stand together under one HELP and one TYPE line, and every sample
    // of a drive carries the same labels.
    void familiesStandTogether() {
        QStringList seen;
        QString current;
        for (const QString& line : metricLines()) {
            // The third word of a TYPE line is the family's name. Meeting a name again means that
            // the family was split or declared twice.
            if (line.startsWith("# TYPE ")) {
                current = line.section(' ', 2, 2);
                QVERIFY2(!seen.contains(current), qPrintable(current));
                seen << current;
            } else if (!line.startsWith('#')) {
                // Cutting at the brace and then at the space gives the name for samples with
                // labels and for those without, such as "korvane_drives 7". A sample ahead of the
                // first TYPE line fails, as current is still empty.
                QCOMPARE(line.section('{', 0, 0).section(' ', 0, 0), current);
            }
        }
        // Counts the families without drive labels as well; a new family in the output has to be
        // added to this number.
        QCOMPARE(seen.size(), 19);
    }

    void labelValuesAreEscaped() {
        QList<JudgedDrive> drives{judged("sata-hdd-healthy.json", "/dev/sda", "sat")};
        // Holds the three characters that need escaping in a label value: quote, backslash and
        // line break. A raw quote would end the value early, and a raw line break would cut the
        // sample in two.
        drives[0].data.model = QStringLiteral("A \"quoted\" \\ model\nwith two lines");
        const QString text = QString::fromUtf8(renderPrometheusMetrics(drives, readAt));
        QVERIFY2(text.contains("model=\"A \\\"quoted\\\" \\\\ model\\nwith two lines\""),
                 qPrintable(text));
    }

    // Prometheus' own checker, from Debian's prometheus package, over every fixture drive.
    void promtoolAcceptsTheOutput() {
        const QString promtool = QStandardPaths::findExecutable(QStringLiteral("promtool"));
        if (promtool.isEmpty())
            QSKIP("promtool is not installed (Debian package prometheus)");
        QProcess process;
        process.start(promtool, {QStringLiteral("check"), QStringLiteral("metrics")});
        QVERIFY(process.waitForStarted());
        QList<JudgedDrive> drives;
        const QStringList fixtures =
            QDir(QStringLiteral(FIXTURES_DIR)).entryList({QStringLiteral("*.json")}, QDir::Files);
        for (const QString& name : fixtures) {
            // The number of drives so far gives each a device name of its own, from /dev/disk0 on,
            // so fixtures that share a model and serial still yield distinct samples. The skipped
            // file uses up no number.
            if (name != QLatin1String("broken-json.json"))
                drives.append(judged(name, QStringLiteral("/dev/disk%1").arg(drives.size())));
        }
        // A missing or empty fixture directory yields an empty list, and promtool would then have
        // next to nothing to check.
        QVERIFY(drives.size() >= 7);
        process.write(renderPrometheusMetrics(drives, readAt));
        // promtool reads its standard input to the end; without closing the channel it would keep
        // waiting and the 30-second limit below would run out.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        const QByteArray said = process.readAllStandardOutput() + process.readAllStandardError();
        QVERIFY2(process.exitCode() == 0, said.constData());
        // A lint remark is a failure even when the exit code is 0, so the tool has to stay silent
        // on both channels.
        QVERIFY2(said.trimmed().isEmpty(), said.constData()); // no lint warning either
    }
};

// Sets up a core application without a GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(MetricsTest)
#include "metrics_test.moc"
