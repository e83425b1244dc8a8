// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/units.h"
#include "judge/healthmodel.h"
#include "judge/lifetimewrites.h"
#include "judge/penalty.h"
#include "judge/smartdata.h"
#include "state/drivereading.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QMap>
#include <QTest>

#include <ctime>

using namespace korvane;

namespace {

// Builds one row of smartctl's attribute table. The worst value is set equal to the current one,
// so a row can't express a drive that was once worse; a test says that through whenFailed ("now"
// or "past") instead. The raw value appears twice, as a number and as its plain decimal text;
// withRawText replaces only the text.
QJsonObject attributeRow(int id, const QString& name, int value, int threshold, double raw,
                         bool prefailure = false, const QString& whenFailed = QString()) {
    // A raw value may pack several fields into up to 48 bits. A double holds whole numbers exactly
    // up to 53 bits, so nothing is lost here, and the cast to qint64 makes the text a plain
    // integer instead of an exponent form.
    return {{"id", id},
            {"name", name},
            {"value", value},
            {"worst", value},
            {"thresh", threshold},
            {"when_failed", whenFailed},
            {"flags", QJsonObject{{"prefailure", prefailure}}},
            {"raw", QJsonObject{{"value", raw}, {"string", QString::number(qint64(raw))}}}};
}

// A passing SATA drive at 30 °C with the given attributes and extra top-level keys.
QJsonObject ataDrive(const QJsonArray& attributes, const QJsonObject& extra = {}) {
    // Every part that could make the model complain starts out healthy, so a row that expects a
    // finding gets it from its own attributes or extra keys. No rotation rate is given: the kind
    // is then decided by the fallback that kind_data checks, unless extra names one.
    QJsonObject json{{"device", QJsonObject{{"protocol", "ATA"}}},
                     {"temperature", QJsonObject{{"current", 30}}},
                     {"smart_support", QJsonObject{{"available", true}, {"enabled", true}}},
                     {"smart_status", QJsonObject{{"passed", true}}},
                     {"ata_smart_attributes", QJsonObject{{"table", attributes}}}};
    // Insert replaces a whole top-level key and doesn't merge what is inside it. Passing
    // {"temperature", {}} therefore takes the default 30 °C away, and passing only op_limit_max
    // would lose the current temperature as well.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// An NVMe drive at 35 °C with the given health log entries over a healthy default.
QJsonObject nvmeDrive(const QJsonObject& log) {
    // Unlike ataDrive, the caller's entries go into the health log and not to the top level. The
    // defaults hold no power_on_hours, so no pace of wear can be worked out unless a row adds the
    // hours itself.
    QJsonObject health{{"critical_warning", 0},  {"temperature", 35},
                       {"available_spare", 100}, {"available_spare_threshold", 10},
                       {"percentage_used", 0},   {"media_errors", 0}};
    // A caller's entry takes the place of the default with the same key, so {"percentage_used",
    // 85} leaves the spare at 100 and the warning bits at 0. The row then tests wear and nothing
    // else.
    for (auto it = log.begin(); it != log.end(); ++it)
        health.insert(it.key(), it.value());
    return {{"device", QJsonObject{{"protocol", "NVMe"}}},
            {"smart_status", QJsonObject{{"passed", true}}},
            {"nvme_smart_health_information_log", health}};
}

// A SATA SSD (it reports no rotation) with the given attributes.
QJsonObject ataSsd(const QJsonArray& attributes) {
    // A rotation rate of 0 is what marks the drive as solid state here. Leaving the key out would
    // give a hard disk, because ataDrive reports SMART but no TRIM, and the rules on spare and
    // wear would be tested on the wrong kind.
    return ataDrive(attributes, {{"rotation_rate", 0}});
}

// Naming a speed states the kind outright instead of leaning on the fallback for drives that give
// no rotation rate. Compare ataSsd: the same attribute 5 is a warning here and routine block
// retirement there.
QJsonObject ataHardDisk(const QJsonArray& attributes) {
    return ataDrive(attributes, {{"rotation_rate", 7200}});
}

// A SAS disk as smartctl of the given minor version 7.x reports it; -1: an output that names
// no smartctl version.
QJsonObject scsiDisk(int smartctlMinor, const QJsonObject& extra) {
    // The version matters because the unit of scsi_grown_defect_list depends on it. In the
    // verdicts rows a list of 16 from 7.1 and a list of 2 from an output without a version both
    // give 85 % health, so the older figure stands for 8 bytes per defect.
    QJsonObject json{{"device", QJsonObject{{"protocol", "SCSI"}}},
                     {"rotation_rate", 10000},
                     {"temperature", QJsonObject{{"current", 30}}},
                     {"smart_status", QJsonObject{{"passed", true}}}};
    // Minor version 0 is a real version and gets written; only a negative number leaves the
    // smartctl key out altogether.
    if (smartctlMinor >= 0)
        json.insert("smartctl", QJsonObject{{"version", QJsonArray{7, smartctlMinor}}});
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// The row is taken by value and changed as a copy, so the caller's object stays as it was. The
// nested raw object is a copy too: it has to be put back into the row after the change, or the new
// text would be lost.
QJsonObject withRawText(QJsonObject row, const QString& text) {
    QJsonObject raw = row.value("raw").toObject();
    raw.insert("string", text);
    row.insert("raw", raw);
    return row;
}

// An ATA self-test log entry as smartctl -x gives it: the test type (1 short, 2 extended) and
// the status byte (high nibble 0 passed, 1 aborted by the host, 2 interrupted, 7 read failure).
QJsonObject ataSelfTest(int type, int status, double hours, double lba = -1) {
    // Only four status bytes have a text. For others, such as 0x50, value() returns an empty
    // string, so a test that still expects words for them proves that the words come from the code
    // and not from smartctl's text.
    static const QMap<int, QString> statusText{{0x00, "Completed without error"},
                                               {0x10, "Aborted by host"},
                                               {0x20, "Interrupted (host reset)"},
                                               {0x79, "Completed: read failure"}};
    QJsonObject statusObject{{"value", status}, {"string", statusText.value(status)}};
    // The shift binds tighter than the comparison, so this looks at the high nibble: 0x00 gives 0
    // and 0x79 gives 7. Other statuses get no "passed" key at all. That covers the aborted 0x10
    // and the interrupted 0x20, and also 0x50, whose failure must be read from the code alone.
    if (status >> 4 == 0 || status >> 4 == 7)
        statusObject.insert("passed", status >> 4 == 0);
    QJsonObject row{
        {"type", QJsonObject{{"value", type},
                             {"string", type == 2 ? "Extended offline" : "Short offline"}}},
        {"status", statusObject},
        {"lifetime_hours", hours}};
    // Block 0 is a valid address and is written; the default of -1 leaves the key out, as for a
    // test that names no failing block.
    if (lba >= 0)
        row.insert("lba", lba);
    return row;
}

// A SATA hard disk with the given self-test log (newest first) and error log count (-1: none).
QJsonObject ataWithSelfTests(const QJsonArray& tests, int errorCount = -1) {
    // The speed makes this a hard disk whatever else is tested. Tests are expected newest first,
    // because the rule on outdated failures and the unwrapping of hours both depend on that order.
    QJsonObject extra{
        {"rotation_rate", 7200},
        {"ata_smart_self_test_log",
         QJsonObject{{"extended", QJsonObject{{"table", tests}, {"count", tests.size()}}}}}};
    // A count of 0 writes an error log that holds no errors, while -1 writes no log at all. The
    // model can tell these apart, and selfTestLogs checks both cases.
    if (errorCount >= 0)
        extra.insert(
            "ata_smart_error_log",
            QJsonObject{{"extended", QJsonObject{{"revision", 1}, {"count", errorCount}}}});
    return ataDrive({}, extra);
}

// A SAS disk's self-test log as smartctl 7.3 gives it: code 1 background short, 2 background
// long; result 0 completed, 7 failed in a segment.
QJsonObject scsiWithSelfTests(const QList<std::pair<int, int>>& tests) {
    // Each test gets its own numbered top-level key instead of a place in an array, and number 0
    // is the newest. The pairs must therefore be given newest first.
    QJsonObject extra;
    // Hours go back one day per entry: the first test ran at 34617, the second at 34593. Any
    // result other than 0 carries the text "Failed in segment -->", even a code that means
    // something else, which lets a row check that the code decides and not the text.
    for (int i = 0; i < tests.size(); ++i)
        extra.insert(
            QStringLiteral("scsi_self_test_%1").arg(i),
            QJsonObject{
                {"code", QJsonObject{{"value", tests[i].first},
                                     {"string", tests[i].first == 2 ? "Background long"
                                                                    : "Background short"}}},
                {"result", QJsonObject{{"value", tests[i].second},
                                       {"string", tests[i].second == 0 ? "Completed"
                                                                       : "Failed in segment -->"}}},
                {"power_on_time",
                 QJsonObject{{"hours", 34617 - i * 24}, {"aka", "accumulated_power_on_hours"}}}});
    // Minor version 3 sits past the change of unit in the defect list, though these disks report
    // no list.
    return scsiDisk(3, extra);
}

// An NVMe drive as a smartctl newer than 7.3 gives its self-test log: code 1 short, 2 extended;
// result 0 passed, 7 failed segments.
QJsonObject nvmeWithSelfTests(int code, int result) {
    // The entry gives its code and its result as bare numbers, with no texts beside them, so the
    // plain words the tests expect can only come from the model's own tables. Operation 0 says no
    // test is running, which keeps a progress line out of the description.
    QJsonObject json = nvmeDrive({});
    json.insert("nvme_self_test_log",
                QJsonObject{{"current_self_test_operation",
                             QJsonObject{{"value", 0}, {"string", "No self-test in progress"}}},
                            {"table", QJsonArray{QJsonObject{
                                          {"self_test_code", QJsonObject{{"value", code}}},
                                          {"self_test_result", QJsonObject{{"value", result}}},
                                          {"power_on_hours", 4211}}}}});
    return json;
}

// The time of the history point a rise in the error log is measured from.
constexpr qint64 weekAgo = 1796169600;

// The expected advice, compared whole with the model's tip, so a change of wording there must be
// made here too. The fixtures table spells some of these sentences out again and would need the
// same change.
const QString noAction = QStringLiteral("No action needed.");
const QString watch = QStringLiteral(
    "Back up your data and check the drive again soon; replace it if the numbers grow.");
// This is the strongest advice that wear alone leads to in the tables below. Failure signals lead
// to the sentence after it.
const QString planReplacement =
    QStringLiteral("Plan to replace the drive and keep your backups current.");
const QString replaceNow = QStringLiteral("Back up your data now and replace the drive.");

// The process's time zone set for a test (TZ, read again by the C library), and the one before
// put back after it, pass or fail.
class ZoneForTest {
public:
    // Both members are filled before the body runs, so the old zone is saved before it is
    // overwritten. An empty zone removes TZ, which makes the C library use the machine's own
    // setting.
    explicit ZoneForTest(const QByteArray& zone)
        : hadZone_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ")) {
        set(!zone.isEmpty(), zone);
    }
    // QCOMPARE leaves a test function early when it fails. Putting the zone back in the destructor
    // covers that way out as well, so one failing row doesn't shift the local times of the tests
    // that follow.
    ~ZoneForTest() { set(hadZone_, before_); }
    // A copy would put the old zone back a second time when it is destroyed, possibly while
    // another object still needs its own zone.
    ZoneForTest(const ZoneForTest&) = delete;
    ZoneForTest& operator=(const ZoneForTest&) = delete;

private:
    // Whether TZ was set is passed apart from its value, because an empty TZ and a missing one are
    // different settings to the C library. The bytes alone could not restore the second case.
    static void set(bool given, const QByteArray& zone) {
        if (given)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        // localtime_r isn't required to read TZ again by itself, so without this call the C
        // library could keep using the previous zone while the variable already names a new one.
        tzset();
    }
    // Declared before before_, so it is also initialised first; both read the environment as it
    // was before set() changes it.
    bool hadZone_;
    QByteArray before_;
};

} // namespace

// Runs the health model on whole smartctl outputs and on small ones built by the helpers above. Qt
// Test finds each private slot by name, fills a table from the slot ending in _data and then calls
// the test once per row; QTEST compares a result with the column named in its second argument.
// Rows share no state. Most tests parse with parseSmartData and judge with assessDrive, so a
// failure can stem from either step. A misspelt column name shows up only when the row runs.
class HealthModelTest : public QObject {
    Q_OBJECT

private slots:
    // Every drive fixture through the whole model.
    void fixtures_data() {
        // Figures that a drive may not report are held as text, so that a row can expect "?".
        // Temperatures are written as current/highest in one column, which catches the two being
        // swapped.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("highestSeen"); // -1: none
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("health");
        QTest::addColumn<QString>("performance");
        QTest::addColumn<QString>("temperatures");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("writes");

        // A baseline for the hard disk rows: health 100 and no findings still give "more than 1000
        // days", a lower bound, since a hard disk without faults has no wear figure to measure a
        // lifetime by.
        QTest::newRow("SATA hard disk, healthy")
            << "sata-hdd-healthy.json" << -1 << int(DriveKind::HardDisk) << "100"
            << "100"
            << "35/48"
            << "beffbe"
            << "No problems found."
            << "No action needed."
            << "more than 1000 days"
            << "unknown";
        // Pending and remapped sectors bring the warning here. The 14 logged errors are only
        // mentioned: without an earlier count there is nothing to show that they are new, which
        // the error log rows in verdicts_data check on their own.
        QTest::newRow("SATA hard disk, pending and remapped sectors")
            << "sata-hdd-pending-reallocated.json" << -1 << int(DriveKind::HardDisk) << "42"
            << "100"
            << "38/51"
            << "faffbe"
            << "8 sectors are waiting to be remapped; 2 were remapped already. The drive has "
               "logged 14 errors since it was made."
            << "Back up your data and check the drive again soon; replace it if the numbers grow."
            << "about 60 days"
            << "unknown";
        // A slow link costs performance and earns advice, yet the verdict stays good. Advice and
        // colour are thus separate: the tip may ask for something to be done while the colour is
        // green.
        QTest::newRow("SATA SSD, wear attribute and attribute 241")
            << "sata-ssd-wear-attribute-241.json" << -1 << int(DriveKind::SolidState) << "80"
            << "80"
            << "33/33"
            << "beffbe"
            << "The SATA link runs at 3.0 Gb/s, below the drive's 6.0 Gb/s."
            << "Check the data cable and the port; replace the cable if the count grows."
            << "about 1500 days"
            << "20.5 TB";
        QTest::newRow("SATA SSD, device statistics")
            << "sata-ssd-device-statistics.json" << -1 << int(DriveKind::SolidState) << "97"
            << "100"
            << "30/61"
            << "beffbe"
            << "No problems found."
            << "No action needed."
            << "about 1300 days"
            << "1.02 TB";
        // The one row that passes in a highest temperature seen before. The drive is at 41 °C now
        // and the 55 comes from that argument, which shows that the caller's record reaches the
        // result.
        QTest::newRow("NVMe, healthy, hotter once than now")
            << "nvme-healthy.json" << 55 << int(DriveKind::SolidState) << "98"
            << "100"
            << "41/55"
            << "beffbe"
            << "No problems found."
            << "No action needed."
            << "about 4900 days"
            << "12.8 TB";
        // Health 3 is what 97 % wear leaves of 100. The red colour comes from the drive's own
        // critical warning and not from that low figure; the next row has nearly the same wear and
        // stays yellow.
        QTest::newRow("NVMe, worn, with a critical warning")
            << "nvme-worn-critical-warning.json" << -1 << int(DriveKind::SolidState) << "3"
            << "82"
            << "52/52"
            << "ffbebe"
            << "The drive warns that its spare space has fallen below the threshold; its "
               "reliability is "
               "degraded. 12 media and data integrity errors were counted. It ran 300 minutes "
               "above its warning "
               "temperature. 97 % of its rated write endurance is used."
            << "Back up your data now and replace the drive."
            << "about 30 days"
            << "768 TB";
        // Health 7 is below 10 and still not red, because wear is the sole reason for it. Code
        // that takes the colour from the health figure alone would fail here.
        QTest::newRow("NVMe, data-centre, worn but spare intact: wear only plans a replacement")
            << "nvme-datacentre-worn-spare-intact.json" << -1 << int(DriveKind::SolidState) << "7"
            << "100"
            << "38/38"
            << "faffbe"
            << "93 % of its rated write endurance is used." << planReplacement << "about 110 days"
            << "5.02 PB";
        // The pace can be checked by hand with the figures used in verdicts_data: 73 % in 8843
        // hours, or about 368 days, leaves 27 / 73 × 368, about 136 days, which is shown as 140.
        QTest::newRow("NVMe, wearing fast: used up within half a year at its pace")
            << "nvme-fast-wear.json" << -1 << int(DriveKind::SolidState) << "27"
            << "100"
            << "41/41"
            << "faffbe"
            << "73 % of its rated write endurance is used; at its pace so far it is used up in "
               "about 140 days."
            << planReplacement << "about 140 days"
            << "440 TB";
        // Health 62 comes with a green verdict: three retired blocks are routine for an SSD while
        // nearly the whole spare is left.
        QTest::newRow("SATA SSD, a few retired blocks against a whole spare")
            << "sata-ssd-retired-blocks.json" << -1 << int(DriveKind::SolidState) << "62"
            << "100"
            << "36/36"
            << "beffbe"
            << "3 blocks were retired; 99 % of the spare is left." << noAction << "about 1400 days"
            << "50.2 TB";
        QTest::newRow("SATA hard disk, event count packed with other data")
            << "sata-hdd-packed-event-count.json" << -1 << int(DriveKind::HardDisk) << "100"
            << "100"
            << "34/34"
            << "beffbe"
            << "No problems found." << noAction << "more than 1000 days"
            << "31.4 TB";
        // The total is the sum of the three counters: 4 + 312 + 0 = 316. Many uncorrected errors
        // make the drive critical, while verdicts_data shows that a single one only warns.
        QTest::newRow("SAS hard disk, uncorrected write errors and grown defects")
            << "sas-hdd-uncorrected-errors.json" << -1 << int(DriveKind::HardDisk) << "21"
            << "100"
            << "41/41"
            << "ffbebe"
            << "57 defects were remapped since the drive was made. The drive could not correct "
               "316 errors (read 4, write 312, verify 0)."
            << replaceNow << "less than 30 days"
            << "95.3 TB";
        // smartctl 7.4 gives a SAS disk's temperature only in its environmental reports; heat
        // there warns as anywhere else.
        QTest::newRow("SAS hard disk, hot, its temperature among the environmental reports")
            << "sas-hdd-environmental-temperature.json" << -1 << int(DriveKind::HardDisk) << "100"
            << "100"
            << "62/64"
            << "faffbe"
            << "The drive is at 62 °C, at or above its limit of 60 °C."
            << "Improve the cooling around the drive."
            << "more than 1000 days"
            << "48.2 TB";
        QTest::newRow("SAS hard disk with SMART switched off, judged from its logs")
            << "sas-hdd-smart-disabled.json" << -1 << int(DriveKind::HardDisk) << "100"
            << "100"
            << "35/35"
            << "beffbe"
            << "No problems found." << noAction << "more than 1000 days"
            << "40.1 TB";
        // 4.35 TB is what counting in 32 MiB gives. Read as 512-byte blocks, as the name suggests,
        // the same counter would yield a figure 65536 times smaller.
        QTest::newRow("SATA SSD, writes named in LBAs but counted in 32 MiB")
            << "sata-ssd-writes-named-in-lbas.json" << -1 << int(DriveKind::SolidState) << "97"
            << "100"
            << "31/31"
            << "beffbe"
            << "No problems found." << noAction << "more than 10000 days"
            << "4.35 TB";
        QTest::newRow("SATA SSD, SCT placeholder range and life counted down in the raw value")
            << "sata-ssd-sct-placeholder-life-in-raw.json" << -1 << int(DriveKind::SolidState)
            << "88"
            << "100"
            << "35/52"
            << "beffbe"
            << "No problems found." << noAction << "about 2900 days"
            << "12.3 TB";
        // A reading of 0 turns into "?" for both the current and the highest temperature. The
        // description says so, but a missing temperature alone neither lowers the health nor
        // changes the colour.
        QTest::newRow("SAS hard disk without SMART support, temperature 0: no reading")
            << "sas-hdd-temperature-zero.json" << -1 << int(DriveKind::HardDisk) << "100"
            << "100"
            << "?/?"
            << "beffbe"
            << "The drive reports no temperature." << noAction << "more than 1000 days"
            << "40.1 TB";
        QTest::newRow("NVMe, spare and its threshold left at 0: not reported")
            << "nvme-spare-not-reported.json" << -1 << int(DriveKind::SolidState) << "100"
            << "100"
            << "41/41"
            << "beffbe"
            << "No problems found." << noAction << "more than 9900 days"
            << "12.8 TB";
        QTest::newRow("SATA hard disk, its extended self-test failed to read a block")
            << "sata-hdd-selftest-read-failure.json" << -1 << int(DriveKind::HardDisk) << "10"
            << "100"
            << "35/48"
            << "ffbebe"
            << "The drive's own extended self-test could not read part of it at power-on hour "
               "27200, first at block 4132075584. The drive has logged 4 errors since it was "
               "made."
            << replaceNow << "less than 30 days"
            << "unknown";
        QTest::newRow("SATA hard disk, a failed self-test outdated by a later extended one")
            << "sata-hdd-selftest-failure-outdated.json" << -1 << int(DriveKind::HardDisk) << "100"
            << "100"
            << "35/48"
            << "beffbe"
            << "No problems found." << noAction << "more than 1000 days"
            << "unknown";
        // A running test is news and not a fault: it adds a sentence to the description and leaves
        // health, colour and advice alone.
        QTest::newRow("SATA hard disk, testing itself")
            << "sata-hdd-selftest-running.json" << -1 << int(DriveKind::HardDisk) << "100"
            << "100"
            << "35/48"
            << "beffbe"
            << "A self-test is running; about 60 % is left." << noAction << "more than 1000 days"
            << "unknown";
        // Without SMART data the model claims nothing: the kind, the figures, the lifetime and the
        // writes are all unknown, and the colour is the grey of an unknown verdict instead of the
        // green of a good one.
        QTest::newRow("USB stick without SMART")
            << "usb-stick-without-smart.json" << -1 << int(DriveKind::Unknown) << "?"
            << "?"
            << "?/?"
            << "dcdcdc"
            << "The drive gives no SMART data, so its health is unknown."
            << "No action possible: the drive does not report its health."
            << "unknown"
            << "unknown";
    }
    void fixtures() {
        QFETCH(QString, fixture);
        QFETCH(int, highestSeen);
        // The fetched column has the same name as the helper that loads a fixture and hides it, so
        // the helper has to be called with the leading colons.
        const SmartData data = parseSmartData(::fixture(fixture));
        const Assessment a =
            assessDrive(data, highestSeen < 0 ? std::nullopt : std::optional<int>(highestSeen));
        // An absent figure becomes "?", so a drive that reports nothing fails a row that expects
        // "0" and the other way round.
        auto text = [](const std::optional<int>& v) {
            return v ? QString::number(*v) : QStringLiteral("?");
        };
        // The column holds an int, so the enum is converted to match; QTEST needs both sides to
        // have the same type.
        QTEST(int(a.kind), "kind");
        QTEST(text(a.health), "health");
        QTEST(text(a.performance), "performance");
        QTEST(text(a.currentTemperature) + '/' + text(a.highestTemperature), "temperatures");
        QTEST(verdictColour(a.verdict()), "colour");
        QTEST(a.description(), "description");
        QTEST(a.tip(), "tip");
        QTEST(formatLifetime(a.remaining), "remaining");
        QTEST(a.bytesWritten ? formatBytes(*a.bytesWritten) : QStringLiteral("unknown"), "writes");
    }

    void kind_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("kind");
        // Only a SMART status, with nothing that hints at the kind. The last three rows leave it
        // out on purpose, because a drive that reports SMART is judged differently when its
        // rotation rate is missing.
        const QJsonObject smart{{"smart_status", QJsonObject{{"passed", true}}}};
        auto with = [&](const QJsonObject& extra) {
            QJsonObject json = smart;
            for (auto it = extra.begin(); it != extra.end(); ++it)
                json.insert(it.key(), it.value());
            return json;
        };
        const QJsonObject trim{{"supported", true}};
        QTest::newRow("NVMe") << with({{"device", QJsonObject{{"protocol", "NVMe"}}}})
                              << int(DriveKind::SolidState);
        // Shingled hard disks accept TRIM too, so a rotation rate above 0 must win over it.
        // Testing TRIM first would turn this drive into an SSD.
        QTest::newRow("spinning, with TRIM (shingled)")
            << with({{"rotation_rate", 5400}, {"trim", trim}}) << int(DriveKind::HardDisk);
        QTest::newRow("rotation rate 0")
            << with({{"rotation_rate", 0}}) << int(DriveKind::SolidState);
        QTest::newRow("no rotation rate, TRIM")
            << with({{"trim", trim}}) << int(DriveKind::SolidState);
        // The fallback for a drive that reports SMART but neither a rotation rate nor TRIM: a hard
        // disk. Compare the last row, where SMART is absent.
        QTest::newRow("no rotation rate, no TRIM") << with({}) << int(DriveKind::HardDisk);
        QTest::newRow("no SMART, rotation rate 0")
            << QJsonObject{{"rotation_rate", 0}} << int(DriveKind::SolidState);
        QTest::newRow("no SMART, spinning")
            << QJsonObject{{"device", QJsonObject{{"protocol", "SCSI"}}}, {"rotation_rate", 10000}}
            << int(DriveKind::HardDisk);
        // TRIM alone isn't enough without SMART data; the kind stays unknown instead of falling
        // back to either one.
        QTest::newRow("no SMART, nothing known")
            << QJsonObject{{"trim", trim}} << int(DriveKind::Unknown);
    }
    void kind() {
        QFETCH(QJsonObject, json);
        QTEST(int(driveKind(parseSmartData(json))), "kind");
    }

    void temperature_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("current");
        // Lowest 20 and highest 48 packed above the current 35.
        const double packed = (48.0 * 4294967296.0) + 20 * 65536 + 35;
        // Takes away the 30 °C that ataDrive puts in. With it in place smartctl's own figure would
        // win, as the second row shows, and the attributes would not be looked at. The packed
        // value splits into 16-bit fields of 35, 20 and 48 from the low end, so the low byte gives
        // 35.
        const QJsonObject noFigure{{"temperature", QJsonObject()}};
        QTest::newRow("attribute 194: its low byte")
            << ataDrive({attributeRow(194, "Temperature_Celsius", 115, 0, packed)}, noFigure) << 35;
        QTest::newRow("smartctl's own figure first")
            << ataDrive({attributeRow(194, "Temperature_Celsius", 115, 0, packed)},
                        {{"temperature", QJsonObject{{"current", 36}}}})
            << 36;
        // Checks the order of the sources: a 0 must not end the search with "no reading" but hand
        // over to the attribute, whose low byte is 35.
        QTest::newRow("0 °C from smartctl is no reading: attribute 194 decides")
            << ataDrive({attributeRow(194, "Temperature_Celsius", 115, 0, packed)},
                        {{"temperature", QJsonObject{{"current", 0}}}})
            << 35;
        QTest::newRow("attribute 190 when there is no 194")
            << ataDrive({attributeRow(190, "Airflow_Temperature_Cel", 60, 0, 40)}, noFigure) << 40;
    }
    void temperature() {
        QFETCH(QJsonObject, json);
        const std::optional<int> current = currentTemperature(parseSmartData(json));
        // Ends the test when there is no value, since reading an empty optional in the next line
        // would be undefined.
        QVERIFY(current);
        QTEST(*current, "current");
    }

    // A running drive is never at 0 °C: a sensor that reads 0 or less gives no temperature,
    // and neither does a lifetime maximum of 0 beside it.
    void noMadeUpTemperature_data() {
        // Covers each source in turn: smartctl's temperature block, attribute 194 and the NVMe
        // log. A new source of temperatures needs a row here for its own 0.
        QTest::addColumn<QJsonObject>("json");
        QTest::newRow("current 0") << ataDrive({}, {{"temperature", QJsonObject{{"current", 0}}}});
        QTest::newRow("current below 0")
            << ataDrive({}, {{"temperature", QJsonObject{{"current", -2}}}});
        QTest::newRow("current and lifetime maximum 0")
            << ataDrive({}, {{"temperature", QJsonObject{{"current", 0}, {"lifetime_max", 0}}}});
        QTest::newRow("lifetime maximum 0, no current")
            << ataDrive({}, {{"temperature", QJsonObject{{"lifetime_max", 0}}}});
        // The empty block removes the default of 30, so the attribute is the one source left and
        // its 0 must not be taken as a reading.
        QTest::newRow("attribute 194 at 0")
            << ataDrive({attributeRow(194, "Temperature_Celsius", 100, 0, 0)},
                        {{"temperature", QJsonObject()}});
        QTest::newRow("NVMe log at 0")
            << QJsonObject{{"device", QJsonObject{{"protocol", "NVMe"}}},
                           {"nvme_smart_health_information_log",
                            QJsonObject{{"critical_warning", 0}, {"temperature", 0}}}};
    }
    void noMadeUpTemperature() {
        QFETCH(QJsonObject, json);
        const Assessment a = assessDrive(parseSmartData(json), std::nullopt);
        QCOMPARE(a.currentTemperature, std::nullopt);
        QCOMPARE(a.highestTemperature, std::nullopt);
        // Only part of the text is compared, since these drives may have other findings; on
        // failure the whole description is printed.
        QVERIFY2(a.description().contains("The drive reports no temperature."),
                 qPrintable(a.description()));
    }

    void lifetimeWrites_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("writes");
        // Names differ and the number stays simple, because the unit is taken from the attribute's
        // name: the same raw value means very different amounts under different names.
        auto attribute241 = [](const QString& name, double raw) {
            return ataDrive({attributeRow(241, name, 100, 0, raw)});
        };
        // Two thousand million blocks of 512 bytes are 1.024e12 bytes, shown as 1.02 TB in decimal
        // units. The next row has the same count with a logical block size of 4096 and gives eight
        // times as much.
        QTest::newRow("LBAs") << attribute241("Total_LBAs_Written", 2e9) << "1.02 TB";
        QTest::newRow("LBAs of 4096 bytes")
            << ataDrive({attributeRow(241, "Total_LBAs_Written", 100, 0, 2e9)},
                        {{"logical_block_size", 4096}})
            << "8.19 TB";
        // 100000 × 33554432 bytes is about 3.36e12. The GiB and GB rows after it share the count
        // 1000, and the difference between 1.07 and 1.00 TB shows that binary and decimal units
        // are kept apart.
        QTest::newRow("32 MiB units") << attribute241("Host_Writes_32MiB", 100000) << "3.36 TB";
        QTest::newRow("GiB") << attribute241("Lifetime_Writes_GiB", 1000) << "1.07 TB";
        QTest::newRow("GB") << attribute241("Total_Writes_GB", 1000) << "1.00 TB";
        QTest::newRow("246 in LBAs")
            << ataDrive({attributeRow(246, "Total_Host_Sector_Write", 100, 0, 1e9)}) << "512 GB";
        // No unit can be read from this name, so the result is unknown instead of a guess.
        QTest::newRow("unit not named") << attribute241("Unknown_Attribute", 5000) << "unknown";
        // A drive of 240 GB with 12441 hours behind it. Size and hours are what a count of writes
        // is checked against in the rows that use this.
        const QJsonObject usedLong{{"power_on_time", QJsonObject{{"hours", 12441}}},
                                   {"user_capacity", QJsonObject{{"bytes", 240e9}}}};
        // Read as LBAs the count would be some 12.7 MB in 12441 hours, not even a small part of
        // the drive's size. The name is then not believed and the amount is left unknown.
        QTest::newRow("default LBA name, far too little for its hours and size")
            << ataDrive({attributeRow(241, "Total_LBAs_Written", 100, 0, 24800)}, usedLong)
            << "unknown";
        // Both counters hold 129500. As blocks that would be 66 MB, as units of 32 MiB it is 4.35
        // TB; the name that states its unit outright is the better evidence.
        QTest::newRow("the counter that names its unit wins over LBAs")
            << ataDrive({attributeRow(241, "Total_LBAs_Written", 100, 0, 129500),
                         attributeRow(225, "Host_Writes_32MiB", 100, 0, 129500)},
                        {{"power_on_time", QJsonObject{{"hours", 100}}}})
            << "4.35 TB";
        // Two thousand million GiB within 12441 hours would need close to 48 GB every second, far
        // beyond what a SATA link carries, so even a counter with a clearly named unit is refused.
        QTest::newRow("more than the SATA link could carry")
            << ataDrive({attributeRow(241, "Lifetime_Writes_GiB", 100, 0, 2e9)}, usedLong)
            << "unknown";
        QTest::newRow("the flash's own writes are not the host's")
            << attribute241("NAND_Writes_GiB", 5000) << "unknown";
        // The two sources disagree on purpose: the statistics give 3e9 × 512 bytes, or 1.54 TB,
        // while the attribute would give 512 bytes. The result shows which one is asked first.
        QTest::newRow("device statistics before the attribute")
            << ataDrive(
                   {attributeRow(241, "Total_LBAs_Written", 100, 0, 1)},
                   {{"ata_device_statistics",
                     QJsonObject{{"pages", QJsonArray{QJsonObject{
                                               {"number", 1},
                                               {"table", QJsonArray{QJsonObject{
                                                             {"name", "Logical Sectors Written"},
                                                             {"value", 3e9}}}}}}}}}})
            << "1.54 TB";
    }
    void lifetimeWrites() {
        QFETCH(QJsonObject, json);
        // Inside the class the plain name means this test slot, so the leading colons are needed
        // to reach the model's function.
        const std::optional<double> bytes = ::lifetimeWrites(parseSmartData(json));
        QTEST(bytes ? formatBytes(*bytes) : QStringLiteral("unknown"), "writes");
    }

    // The rules that put health at 10 % or below, and those that only warn.
    void judgement_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("health");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("description");

        QTest::newRow("overall status failed")
            << ataDrive({}, {{"smart_status", QJsonObject{{"passed", false}}}}) << 10 << "ffbebe"
            << "The drive's own health check reports that it is failing.";
        // A value equal to the threshold already counts as failed: 21 against 21. Only a
        // pre-failure attribute makes the drive critical this way; the next row has an old-age one
        // that is even below its threshold.
        QTest::newRow("pre-failure attribute at its threshold")
            << ataDrive({attributeRow(3, "Spin_Up_Time", 21, 21, 9000, true)}) << 10 << "ffbebe"
            << "At or below its failure threshold: Spin_Up_Time (3).";
        // Value 40 is under the threshold of 45 and the attribute is marked as failing now, yet
        // without the pre-failure flag it only warns and leaves the health at 100.
        QTest::newRow("old-age attribute at its threshold")
            << ataDrive({attributeRow(190, "Airflow_Temperature_Cel", 40, 45, 44, false, "now")})
            << 100 << "faffbe"
            << "Reached its threshold at some time: Airflow_Temperature_Cel (190).";
        // Value 0 against threshold 0 would pass a plain "at or below" test. A threshold of 0
        // means that none is set, so it has to be sorted out before the comparison.
        QTest::newRow("threshold 0 never fails")
            << ataDrive({attributeRow(177, "Wear_Leveling_Count", 0, 0, 3000, true)}) << 100
            << "beffbe"
            << "No problems found.";
        QTest::newRow("at the temperature limit")
            << ataDrive({}, {{"temperature", QJsonObject{{"current", 60}, {"op_limit_max", 60}}}})
            << 100 << "faffbe"
            << "The drive is at 60 °C, at or above its limit of 60 °C.";
        // One sector costs 10 points. Together with the rows in verdicts_data, where 2 give 85 and
        // 3 give 82, this follows the curve that penalty() checks: 10 for the first, 5 more for
        // each doubling.
        QTest::newRow("one remapped sector")
            << ataDrive({attributeRow(5, "Reallocated_Sector_Ct", 100, 10, 1, true)}) << 90
            << "faffbe"
            << "1 sector was remapped already.";
        // 4295032833 is 2^32 + 2^16 + 1: three 16-bit fields that each hold 1. Taken whole it
        // would look like billions of timeouts; the low field gives the single one expected here.
        QTest::newRow("command timeouts: only the low 16 bits count")
            << ataDrive({attributeRow(188, "Command_Timeout", 100, 0, 4295032833.0)}) << 98
            << "beffbe"
            << "1 command timed out.";
        // A drive may fail its overall status merely because it is hot. Warning value 2 is the
        // temperature bit alone, so the failed status must not lower the health to 10 as it does
        // for the ATA drive in the first row.
        QTest::newRow("NVMe too hot is a warning, not a failure")
            << QJsonObject{{"device", QJsonObject{{"protocol", "NVMe"}}},
                           {"smart_status", QJsonObject{{"passed", false}}},
                           {"nvme_smart_health_information_log",
                            QJsonObject{{"critical_warning", 2},
                                        {"temperature", 80},
                                        {"percentage_used", 0}}}}
            << 100 << "faffbe"
            << "The drive warns that its temperature is outside its limits.";
    }
    void judgement() {
        QFETCH(QJsonObject, json);
        const Assessment a = assessDrive(parseSmartData(json), std::nullopt);
        QVERIFY(a.health);
        QTEST(*a.health, "health");
        QTEST(verdictColour(a.verdict()), "colour");
        QTEST(a.description(), "description");
    }

    // Too hot from the limit on: the drive's own, else its kind's (the same rule the window's
    // notification and the fleet's alert go by).
    void tooHotFromTheLimit_data() {
        // Health isn't part of these rows: heat changes the colour and the description. The rows
        // are generated by the two helpers below, so that each limit is checked from both sides.
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("description");

        // The limit key is written only when the drive has one of its own. Writing the kind's
        // default would hide whether the model supplies it.
        const auto drive = [](int rotation, int current, std::optional<int> ownLimit) {
            QJsonObject temperature{{"current", current}};
            if (ownLimit)
                temperature.insert("op_limit_max", *ownLimit);
            return ataDrive({}, {{"rotation_rate", rotation}, {"temperature", temperature}});
        };
        // The expected limit and the one the drive reports are separate arguments: with no own
        // limit, the expected number can only come from the model's default for the kind.
        const auto row = [&drive](const char* kind, int rotation, int limit,
                                  std::optional<int> ownLimit) {
            // One degree below, exactly at and one above the limit. The middle value is what
            // separates "at or above" from "above": for a limit of 60, 59 is good, while 60 and 61
            // warn.
            for (const int current : {limit - 1, limit, limit + 1}) {
                const bool hot = current >= limit;
                // The temperature is part of the row's name, so the three rows of a drive can be
                // told apart in a failure report.
                QTest::addRow("%s at %d", kind, current)
                    << drive(rotation, current, ownLimit)
                    << (hot ? QStringLiteral("faffbe") : QStringLiteral("beffbe"))
                    << (hot ? QStringLiteral("The drive is at %1 °C, at or above its limit of "
                                             "%2 °C.")
                                  .arg(current)
                                  .arg(limit)
                            : QStringLiteral("No problems found."));
            }
        };
        row("hard disk naming no limit", 7200, 60, std::nullopt);
        row("SSD naming no limit", 0, 70, std::nullopt);
        // The own limits lie on opposite sides of the defaults. This disk must warn at 55, earlier
        // than the default of 60; the SSD after it must still be good at 74, above the default of
        // 70. Taking the lower or the higher of both limits would fail one of them.
        row("hard disk with its own limit", 7200, 55, 55);
        row("SSD with its own limit", 0, 75, 75);
    }
    void tooHotFromTheLimit() {
        QFETCH(QJsonObject, json);
        const Assessment a = assessDrive(parseSmartData(json), std::nullopt);
        QTEST(verdictColour(a.verdict()), "colour");
        QTEST(a.description(), "description");
    }

    // What Korvane reads of the drives' own tests, and smartctl's own count of failed tests and
    // of those outdated by a later passed extended test: the two agree over every fixture.
    void selfTestLogs_data() {
        // The numbers -1 stand for something not reported and are distinct from 0: the row with
        // the outdated failure expects an error log that exists and counts 0, the NVMe row expects
        // none.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("percentLeft");   // -1: no test running
        QTest::addColumn<int>("shortMinutes");  // -1: not given
        QTest::addColumn<int>("errorLogCount"); // -1: no error log
        QTest::newRow("read failure")
            << "sata-hdd-selftest-read-failure.json" << true << 3 << -1 << 2 << 4;
        QTest::newRow("outdated failure")
            << "sata-hdd-selftest-failure-outdated.json" << true << 4 << -1 << 2 << 0;
        QTest::newRow("running") << "sata-hdd-selftest-running.json" << true << 2 << 60 << 2 << 0;
        QTest::newRow("NVMe, smartctl 7.3: no self-tests")
            << "nvme-healthy.json" << false << 0 << -1 << -1 << -1;
        QTest::newRow("USB stick")
            << "usb-stick-without-smart.json" << false << 0 << -1 << -1 << -1;
        QTest::newRow("SAS disk: a short test within two minutes")
            << "sas-hdd-uncorrected-errors.json" << true << 0 << -1 << 2 << -1;
    }
    void selfTestLogs() {
        QFETCH(QString, fixture);
        const DriveSelfTests tests = parseSmartData(::fixture(fixture)).selfTests;
        QTEST(tests.supported, "supported");
        QTEST(int(tests.log.size()), "entries");
        // The fallback of -2 can't be confused with the -1 for "not running", so a test that runs
        // without giving its progress would show up as a mismatch instead of passing.
        QTEST(tests.running ? tests.percentLeft.value_or(-2) : -1, "percentLeft");
        QTEST(tests.shortMinutes.value_or(-1), "shortMinutes");
        QTEST(tests.errorLogCount ? int(*tests.errorLogCount) : -1, "errorLogCount");
    }
    // A test and its result in a user's words, read from the codes; a code no table knows keeps
    // the drive's own words. The description of a failure says it in the same words.
    void selfTestsInPlainWords_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("finding"); // on the self-test, or "" for none
        QTest::newRow("ATA extended test, a block it could not read")
            << ataWithSelfTests({ataSelfTest(2, 0x79, 9000, 812345)}) << "Extended (whole surface)"
            << "Failed: part of the surface could not be read"
            << "The drive's own extended self-test could not read part of it at power-on hour "
               "9000, first at block 812345.";
        // The helper has no text and no "passed" key for 0x50. Both the result and the finding
        // must therefore follow from the high nibble 5.
        QTest::newRow("ATA short test, an electrical fault")
            << ataWithSelfTests({ataSelfTest(1, 0x50, 9000)}) << "Short"
            << "Failed: an electrical fault"
            << "The drive's own short self-test found a fault at power-on hour 9000: an "
               "electrical fault.";
        QTest::newRow("ATA short test stopped by the computer")
            << ataWithSelfTests({ataSelfTest(1, 0x10, 9000)}) << "Short"
            << "Stopped by the computer"
            << "";
        QTest::newRow("ATA test interrupted by a reset")
            << ataWithSelfTests({ataSelfTest(2, 0x20, 9000)}) << "Extended (whole surface)"
            << "Interrupted by a reset or power-off"
            << "";
        // A status byte can only be 0 to 255. Taking just its lowest bits would turn a damaged
        // number into some valid result, so the value must be rejected whole: neither a result nor
        // a finding comes out.
        QTest::newRow("ATA status below a byte: a damaged answer")
            << ataWithSelfTests({ataSelfTest(1, -1, 9000)}) << "Short"
            << ""
            << "";
        QTest::newRow("ATA status above a byte: a damaged answer")
            << ataWithSelfTests({ataSelfTest(1, 0x1234, 9000)}) << "Short"
            << ""
            << "";
        QTest::newRow("SCSI background long test failed in a segment")
            << scsiWithSelfTests({{2, 7}}) << "Extended (whole surface)"
            << "Failed: a part of the test found a fault"
            << "The drive's own extended self-test found a fault at power-on hour 34617: a part "
               "of the test found a fault.";
        // The text begins with "Failed", yet no finding is expected: the words are shown as they
        // came, but a code that isn't known doesn't make the drive fail.
        QTest::newRow("SCSI result no table knows: the drive's words")
            << scsiWithSelfTests({{1, 12}}) << "Short"
            << "Failed in segment -->"
            << "";
        QTest::newRow("NVMe short test passed") << nvmeWithSelfTests(1, 0) << "Short"
                                                << "Passed"
                                                << "";
        QTest::newRow("NVMe extended test failed")
            << nvmeWithSelfTests(2, 7) << "Extended (whole surface)"
            << "Failed: a part of the test found a fault"
            << "The drive's own extended self-test found a fault at power-on hour 4211: a part "
               "of the test found a fault.";
    }
    void selfTestsInPlainWords() {
        QFETCH(QJsonObject, json);
        QFETCH(QString, finding);
        const SmartData data = parseSmartData(json);
        // Checked before first() is called twice below, since that needs a list with at least one
        // entry.
        QCOMPARE(data.selfTests.log.size(), 1);
        QTEST(data.selfTests.log.first().plainKind, "kind");
        QTEST(data.selfTests.log.first().plainResult, "result");
        const Assessment a = assessDrive(data, std::nullopt);
        // When no finding mentions a self-test, value(0) on the empty list returns an empty
        // string, which equals the "" in the table. An index access would not allow for that.
        QCOMPARE(a.findings.filter("self-test").value(0), finding);
        // Both words come from smartctl's own texts in the helpers ("Completed: read failure",
        // "Extended offline"). Their absence shows that the description was built from the plain
        // wording.
        QVERIFY2(!a.description().contains("Completed") && !a.description().contains("offline"),
                 qPrintable(a.description()));
    }

    // The ATA log keeps each test's hour in 16 bits: every hour shown is unwrapped against the
    // drive's power-on hours and the log's order (newest first).
    void selfTestHoursPastTheWrap_data() {
        // Each list holds the same tests before and after unwrapping. An hour is the logged number
        // plus some multiple of 65536, chosen so that it is neither above the drive's hours nor,
        // going down the list, above the entry before it.
        QTest::addColumn<double>("powerOn"); // -1: the drive gives none
        QTest::addColumn<QList<double>>("logged");
        QTest::addColumn<QList<double>>("shown");
        QTest::addColumn<QString>("finding");
        // The drive stands at 65592, which is 56 past the wrap. The logged 42, 18 and 4 fit below
        // 56 and gain 65536; 65530 would then be later than the test before it, so it stays in the
        // first round.
        QTest::newRow("65,592 hours, the extended test failed 52 hours ago")
            << 65592.0 << QList<double>{42, 18, 4, 65530, 65506}
            << QList<double>{65578, 65554, 65540, 65530, 65506}
            << "The drive's own extended self-test could not read part of it at power-on hour "
               "65540, first at block 812345.";
        // Two wraps make 131072: 8850 becomes 139922 and 100 becomes 131172. The 65000 gains only
        // one wrap, since with two it would be 196072, later than the drive's own hours.
        QTest::newRow("past the second wrap")
            << 140000.0 << QList<double>{8850, 8800, 100, 65000}
            << QList<double>{139922, 139872, 131172, 130536}
            << "The drive's own extended self-test could not read part of it at power-on hour "
               "131172, first at block 812345.";
        QTest::newRow("below the wrap: as logged")
            << 27300.0 << QList<double>{27290, 27200, 27000} << QList<double>{27290, 27200, 27000}
            << "The drive's own extended self-test could not read part of it at power-on hour "
               "27000, first at block 812345.";
        // Without the drive's hours there is nothing to count the wraps by, so the numbers stay as
        // they are, even though they may be too low.
        QTest::newRow("no power-on hours: as logged")
            << -1.0 << QList<double>{42, 18, 4} << QList<double>{42, 18, 4}
            << "The drive's own extended self-test could not read part of it at power-on hour "
               "4, first at block 812345.";
    }
    void selfTestHoursPastTheWrap() {
        QFETCH(double, powerOn);
        QFETCH(QList<double>, logged);
        QFETCH(QList<double>, shown);
        // The third entry is the failure; short tests passed after it.
        QJsonArray log;
        // Index 2 has a neighbour on both sides in the longer lists, and short tests pass after
        // it. A later short pass doesn't outdate a failure, so the finding stays and its hour can
        // be checked.
        for (qsizetype i = 0; i < logged.size(); ++i)
            log.append(i == 2 ? ataSelfTest(2, 0x79, logged.at(i), 812345)
                              : ataSelfTest(1, 0x00, logged.at(i)));
        QJsonObject json = ataWithSelfTests(log);
        // A negative number leaves the key out, which is different from reporting 0 hours.
        if (powerOn >= 0)
            json.insert("power_on_time", QJsonObject{{"hours", powerOn}});
        const SmartData data = parseSmartData(json);
        QList<double> hours;
        for (const SelfTestEntry& entry : data.selfTests.log)
            hours.append(entry.powerOnHours.value_or(-1));
        // The whole list is compared, not just the failed entry, because an error in one entry
        // would carry over to the older ones.
        QCOMPARE(hours, shown);
        QTEST(assessDrive(data, std::nullopt).findings.filter("self-test").value(0), "finding");
    }

    // Uses smartctl's totals as a second opinion, so a new fixture with an ATA self-test log is
    // checked without adding a row.
    void selfTestCountsAgreeWithSmartctls() {
        int checked = 0;
        for (const QString& name : QDir(QStringLiteral(FIXTURES_DIR)).entryList({"*.json"})) {
            const QJsonObject json = ::fixture(name);
            const QJsonObject log = json.value("ata_smart_self_test_log").toObject();
            for (const char* part : {"standard", "extended"}) {
                // A drive may give only one of the two logs. A part that isn't there is skipped;
                // reading it would yield counts of 0 and compare against nothing real.
                if (!log.contains(part))
                    continue;
                const DriveSelfTests tests = parseSmartData(json).selfTests;
                const QJsonObject counts = log.value(part).toObject();
                QCOMPARE(tests.failures(), counts.value("error_count_total").toInt());
                QCOMPARE(tests.outdatedFailures(), counts.value("error_count_outdated").toInt());
                ++checked;
            }
        }
        // Guards against a test that passes because it compared nothing, for instance when the
        // folder is empty or the key was renamed.
        QVERIFY(checked >= 3);
    }

    // The reading Korvane keeps holds the self-test logs and the error log's count, not the
    // error log's register dumps.
    void keptReadingHoldsTheSelfTests() {
        const QJsonObject whole = fixture("sata-hdd-selftest-read-failure.json");
        // Works on the raw JSON before parsing. The result must still be enough for
        // parseSmartData, which the last lines of this test check by reading the self-tests back
        // from it.
        const QJsonObject kept = keptSmartctlSections(whole);
        QCOMPARE(kept.value("ata_smart_self_test_log"), whole.value("ata_smart_self_test_log"));
        QCOMPARE(kept.value("ata_smart_data"), whole.value("ata_smart_data"));
        // A missing object turns into an empty one at every step, so this check alone would also
        // hold if the whole error log were gone. The count of 4 compared further down shows that
        // it was kept.
        QVERIFY(!kept.value("ata_smart_error_log")
                     .toObject()
                     .value("extended")
                     .toObject()
                     .contains("table"));
        const DriveSelfTests fromKept = parseSmartData(kept).selfTests;
        QCOMPARE(fromKept.errorLogCount, 4.0);
        // Reads through the returned failure, so this fixture must hold one that no later test has
        // outdated. The block number is above 2^31 and would not fit a signed 32-bit integer.
        QCOMPARE(fromKept.standingFailure()->firstFailingBlock, 4132075584.0);
    }

    // The verdict (colour and advice) follows risk: failure signals, not wear or routine block
    // retirement; packed raw values are no counts.
    void verdicts_data() {
        // Health and colour are separate columns because they may disagree: the first row has
        // health 15 and is green, while later ones have health 100 and are yellow. A change to one
        // must not be expected to move the other.
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("health");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("errorsBefore"); // the error log count a week before; -1: none

        QTest::newRow("wear alone, 85 % used: the figure shows it, the verdict does not")
            << nvmeDrive({{"percentage_used", 85}}) << 15 << "beffbe" << noAction << -1;
        // A drive may report more than 100 % used. The health stops at 0 instead of becoming -4,
        // and the verdict is still no worse than a warning.
        QTest::newRow("wear alone, endurance used up: plan, do not panic")
            << nvmeDrive({{"percentage_used", 104}}) << 0 << "faffbe" << planReplacement << -1;
        // At the pace of the drive's life so far (used % per power-on hour), the endurance
        // runs out within 180 days: plan, once half of it is used.
        const auto worn = [](int used, double hours) {
            // The days left follow from (100 - used) / used × hours / 24. For 50 % in 4320 hours
            // that is 180 days, for 50 % in 4344 hours it is 181; the two rows that use these
            // numbers set the border exactly.
            return nvmeDrive({{"percentage_used", used}, {"power_on_hours", hours}});
        };
        QTest::newRow("pace: 73 % in 8843 hours, used up in about 140 days")
            << worn(73, 8843) << 27 << "faffbe" << planReplacement << -1;
        QTest::newRow("pace: 73 % in 30000 hours, about 460 days left")
            << worn(73, 30000) << 27 << "beffbe" << noAction << -1;
        QTest::newRow("pace: half used, used up in exactly 180 days")
            << worn(50, 4320) << 50 << "faffbe" << planReplacement << -1;
        QTest::newRow("pace: half used, used up in 181 days")
            << worn(50, 4344) << 50 << "beffbe" << noAction << -1;
        // The pace would leave 18 days: 90 / 10 × 2. The condition that half the endurance must be
        // used keeps such a short and untypical sample from warning.
        QTest::newRow("pace: a new drive's heavy first days raise no alarm")
            << worn(10, 48) << 90 << "beffbe" << noAction << -1;
        // One point under the half: about 43 days would be left at this pace, and still nothing is
        // said. Together with the rows at 50 % this fixes the border as "50 or more".
        QTest::newRow("pace: just under half used, fast")
            << worn(49, 1000) << 51 << "beffbe" << noAction << -1;
        QTest::newRow("pace: however fast, wear alone is never red")
            << worn(89, 100) << 11 << "faffbe" << planReplacement << -1;
        QTest::newRow("pace: no power-on hours, no pace")
            << nvmeDrive({{"percentage_used", 73}}) << 27 << "beffbe" << noAction << -1;
        // Health 20 comes from the wear, the yellow colour from the pending sectors. Because a
        // failure signal is present the advice is to watch the drive, not just to plan for a new
        // one.
        QTest::newRow("wear with a pending sector: a warning, not replace now")
            << ataSsd({attributeRow(197, "Current_Pending_Sector", 100, 0, 2),
                       attributeRow(233, "Media_Wearout_Indicator", 20, 0, 0)})
            << 20 << "faffbe" << watch << -1;
        // Some drives leave the normalized value at 0 and count the life in the raw value; others
        // do the opposite, as in the next two rows. Taking just one of the two fields would show a
        // healthy drive at 0.
        QTest::newRow("life left only in the raw value, as the name says")
            << ataSsd({attributeRow(231, "SSD_Life_Left", 0, 0, 70)}) << 70 << "beffbe" << noAction
            << -1;
        QTest::newRow("life counted in the normalized value, raw left at 0")
            << ataSsd({attributeRow(231, "SSD_Life_Left", 95, 10, 0)}) << 95 << "beffbe" << noAction
            << -1;
        QTest::newRow("life remaining counted in the normalized value, raw left at 0")
            << ataSsd({attributeRow(245, "Percent_Life_Remaining", 80, 0, 0)}) << 80 << "beffbe"
            << noAction << -1;
        QTest::newRow("NVMe spare half gone: a warning")
            << nvmeDrive({{"available_spare", 40}}) << 73 << "faffbe" << watch << -1;
        // A spare of 0 is believed only when the drive's own warning bit backs it. The next row
        // has the same two zeros plus warning value 1 and becomes critical.
        QTest::newRow("NVMe spare and threshold 0, no spare warning: not reported")
            << nvmeDrive({{"available_spare", 0}, {"available_spare_threshold", 0}}) << 100
            << "beffbe" << noAction << -1;
        QTest::newRow("NVMe spare 0 with the drive's own spare warning: critical")
            << nvmeDrive({{"available_spare", 0},
                          {"available_spare_threshold", 0},
                          {"critical_warning", 1}})
            << 10 << "ffbebe" << replaceNow << -1;
        QTest::newRow("NVMe volatile memory backup failed: critical")
            << nvmeDrive({{"critical_warning", 16}}) << 10 << "ffbebe" << replaceNow << -1;
        // The same attribute 5 as in the other rows, but with only 40 % of the spare left. What
        // makes retired blocks a warning on an SSD is how much spare remains, not their number.
        QTest::newRow("SSD retired blocks with the spare down to 40 %")
            << ataSsd({attributeRow(5, "Reallocated_Sector_Ct", 100, 10, 400, true),
                       attributeRow(232, "Available_Reservd_Space", 40, 10, 0, true)})
            << 73 << "faffbe" << watch << -1;
        // Four retired blocks against 2000 unused ones is hardly any loss, so the health stays at
        // 100. Here the spare is a count of blocks and not a percentage.
        QTest::newRow("SSD retired blocks against a count of unused reserve blocks")
            << ataSsd({attributeRow(5, "Reallocate_NAND_Blk_Cnt", 100, 10, 4, true),
                       attributeRow(180, "Unused_Reserve_NAND_Blk", 0, 0, 2000)})
            << 100 << "beffbe" << noAction << -1;
        // Attribute 180 under smartctl's default name counts whole blocks on some drives; the
        // same drive retired nothing and reads 100 in its own spare and life attributes.
        QTest::newRow("a spare of 1 that the drive's own counters contradict")
            << fixture("sata-ssd-spare-count-not-percent.json") << 100 << "beffbe" << noAction
            << -1;
        // Only 1 % of spare left would mean that almost all of it was used, but attribute 5 says
        // no block was retired. The two can't both hold, so the spare figure is dropped.
        QTest::newRow("a spare counted from 100 at 1 %, yet no block retired: contradicted")
            << ataSsd({attributeRow(5, "Reallocated_Sector_Ct", 100, 10, 0, true),
                       attributeRow(179, "Used_Rsvd_Blk_Cnt_Tot", 1, 0, 0)})
            << 100 << "beffbe" << noAction << -1;
        QTest::newRow("NVMe spare beyond its one byte: not reported")
            << nvmeDrive({{"available_spare", -2147483648.0}}) << 100 << "beffbe" << noAction << -1;
        // The threshold of 256 can't come from a one-byte field and is ignored, while the spare of
        // 5 is a possible value and still lowers the health and warns. Each field is checked on
        // its own.
        QTest::newRow("NVMe spare threshold beyond its one byte: not reported")
            << nvmeDrive({{"available_spare", 5}, {"available_spare_threshold", 256}}) << 63
            << "faffbe" << watch << -1;
        QTest::newRow("hard disk: remapped sectors still warn")
            << ataHardDisk({attributeRow(5, "Reallocated_Sector_Ct", 100, 10, 3, true)}) << 82
            << "faffbe" << watch << -1;
        // Attribute 196 stands before attribute 5 here and after it in the next row. The event
        // count can be weighed only once the sector count is known, so judging rows one by one in
        // table order would not do.
        QTest::newRow("events without any remapped sector: not a count")
            << ataHardDisk({attributeRow(196, "Reallocated_Event_Count", 100, 0, 4),
                            attributeRow(5, "Reallocated_Sector_Ct", 100, 10, 0, true)})
            << 100 << "beffbe" << noAction << -1;
        QTest::newRow("events with remapped sectors count")
            << ataHardDisk({attributeRow(5, "Reallocated_Sector_Ct", 100, 10, 8, true),
                            attributeRow(196, "Reallocated_Event_Count", 100, 0, 4)})
            << 64 << "faffbe" << watch << -1;
        // 1099511627779 is 2^40 + 3. With no other attribute to support it, not even the 3 in the
        // low part is taken as a count.
        QTest::newRow("a count beyond 32 bits that nothing backs: not a count")
            << ataHardDisk({attributeRow(187, "Reported_Uncorrect", 100, 0, 1099511627779.0)})
            << 100 << "beffbe" << noAction << -1;
        // 2^40 + 1, but a remapped sector makes sector trouble believable, so the low field counts
        // as 1. One remapped sector alone gives 90, so the pending one costs another 20.
        QTest::newRow("a packed pending count backed by remapped sectors")
            << ataHardDisk({attributeRow(5, "Reallocated_Sector_Ct", 100, 10, 1, true),
                            attributeRow(197, "Current_Pending_Sector", 100, 0, 1099511627777.0)})
            << 70 << "faffbe" << watch << -1;
        // The raw number is 7 × 2^32 + 2. smartctl's text has already split it, and its first
        // field gives 2 sectors, which costs 15 points just as 2 grown defects do on a SAS disk.
        QTest::newRow("smartctl's decoded first field is the count")
            << ataHardDisk({withRawText(
                   attributeRow(5, "Reallocated_Sector_Ct", 100, 10, 30064771074.0, true),
                   "2 (0 7)")})
            << 85 << "faffbe" << watch << -1;
        QTest::newRow("smartctl before 7.2 gave the defect list in bytes")
            << scsiDisk(1, {{"scsi_grown_defect_list", 16}}) << 85 << "faffbe" << watch << -1;
        QTest::newRow("no smartctl version: the defect list is a count")
            << scsiDisk(-1, {{"scsi_grown_defect_list", 2}}) << 85 << "faffbe" << watch << -1;
        QTest::newRow("SCSI uncorrected read error")
            << scsiDisk(3, {{"scsi_grown_defect_list", 0},
                            {"scsi_error_counter_log",
                             QJsonObject{{"read", QJsonObject{{"total_uncorrected_errors", 1}}}}}})
            << 90 << "faffbe" << watch << -1;
        // The drive's own self-tests. A failure stands until a later extended test passes
        // (smartctl's own rule); aborted, interrupted and running tests are no failures.
        QTest::newRow("self-test: the last one passed")
            << ataWithSelfTests({ataSelfTest(1, 0x00, 9000)}) << 100 << "beffbe" << noAction << -1;
        QTest::newRow("self-test: extended test failed at a block it could not read")
            << fixture("sata-hdd-selftest-read-failure.json") << 10 << "ffbebe" << replaceNow << -1;
        QTest::newRow("self-test: a failed short test outdated by a later passed extended one")
            << fixture("sata-hdd-selftest-failure-outdated.json") << 100 << "beffbe" << noAction
            << -1;
        // The list is newest first, so the short test that passed ran an hour after the failure.
        // It checks only a part of the drive and therefore proves nothing about the block that
        // failed.
        QTest::newRow("self-test: a later passed short test does not outdate a failure")
            << ataWithSelfTests({ataSelfTest(1, 0x00, 9001), ataSelfTest(1, 0x79, 9000, 812345)})
            << 10 << "ffbebe" << replaceNow << -1;
        QTest::newRow("self-test: aborted by the host and interrupted by a reset")
            << ataWithSelfTests({ataSelfTest(2, 0x10, 9001), ataSelfTest(2, 0x20, 9000)}) << 100
            << "beffbe" << noAction << -1;
        QTest::newRow("self-test: running now")
            << fixture("sata-hdd-selftest-running.json") << 100 << "beffbe" << noAction << -1;
        QTest::newRow("SCSI self-test failed in a segment")
            << scsiWithSelfTests({{1, 7}, {1, 0}}) << 10 << "ffbebe" << replaceNow << -1;
        // The long test comes first in the list and is therefore the later one. With the pairs the
        // other way round the failure would be the newest entry and would stand.
        QTest::newRow("SCSI self-test failure outdated by a later background long test")
            << scsiWithSelfTests({{2, 0}, {1, 7}}) << 100 << "beffbe" << noAction << -1;
        QTest::newRow("NVMe self-test failed (a smartctl newer than 7.3)")
            << nvmeWithSelfTests(2, 7) << 10 << "ffbebe" << replaceNow << -1;
        QTest::newRow("NVMe self-test passed (a smartctl newer than 7.3)")
            << nvmeWithSelfTests(1, 0) << 100 << "beffbe" << noAction << -1;
        // The error log: new errors since a week before warn; a steady count is history.
        QTest::newRow("error log: 3 new errors in the week")
            << ataWithSelfTests({}, 4) << 100 << "faffbe" << watch << 1;
        QTest::newRow("error log: a steady count")
            << ataWithSelfTests({}, 4) << 100 << "beffbe" << noAction << 4;
        QTest::newRow("error log: no earlier count to compare with")
            << ataWithSelfTests({}, 4) << 100 << "beffbe" << noAction << -1;
        // The greatest rise that 16 bits can hold still gives only yellow. Such errors may come
        // from a cable or a port, so they don't prove by themselves that the drive is failing.
        QTest::newRow("error log: new errors never make a drive red")
            << ataWithSelfTests({}, 65535) << 100 << "faffbe" << watch << 0;
    }
    void verdicts() {
        QFETCH(QJsonObject, json);
        QFETCH(int, errorsBefore);
        // A negative number means that no earlier count is known. That isn't the same as a count
        // of 0, from which every error in the log would be new.
        const std::optional<ErrorLogBefore> before =
            errorsBefore < 0 ? std::nullopt
                             : std::optional<ErrorLogBefore>({double(errorsBefore), weekAgo});
        const Assessment a = assessDrive(parseSmartData(json), std::nullopt, before);
        QVERIFY(a.health);
        QTEST(*a.health, "health");
        QTEST(verdictColour(a.verdict()), "colour");
        QTEST(a.tip(), "tip");
    }

    // Judged against accepted warnings: each kind of acceptable value held, risen, or joined by
    // a warning of another kind; what is never accepted warns (or fails) as before.
    void acceptedWarnings_data() {
        // A row gives the values as they were accepted, keyed by kind, and the drive as it is now.
        // The column "worse" is true only when an accepted value itself rose; a new kind of
        // warning brings the colour back without it.
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QJsonObject>("accepted"); // the values kept, by key
        QTest::addColumn<int>("acceptedCondition");
        QTest::addColumn<int>("errorsBefore"); // -1: none
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("worse");
        // The value of 60 is above the threshold of 45 again; only the mark "past" tells that it
        // was reached once. Such a record can't go away by itself, which makes it a case for
        // accepting.
        const QJsonObject airflowPast =
            ataHardDisk({attributeRow(190, "Airflow_Temperature_Cel", 60, 45, 40, false, "past")});
        QTest::newRow("an attribute that reached its threshold in the past, accepted")
            << airflowPast << QJsonObject{{"threshold-past-190", 1}} << 100 << -1 << "beffbe"
            << false;
        // Keys of threshold records end in the attribute's number, so accepting 190 doesn't cover
        // attribute 3.
        QTest::newRow("another attribute reached its threshold since")
            << ataHardDisk({attributeRow(190, "Airflow_Temperature_Cel", 60, 45, 40, false, "past"),
                            attributeRow(3, "Spin_Up_Time", 90, 21, 3300, true, "past")})
            << QJsonObject{{"threshold-past-190", 1}} << 100 << -1 << "faffbe" << false;
        QTest::newRow("new errors in the error log, accepted")
            << ataWithSelfTests({}, 4) << QJsonObject{{"error-log", 4}} << 100 << 1 << "beffbe"
            << false;
        // The rise is measured from the accepted 4 to 6, while the count before of 1 is what makes
        // the errors count as new at all.
        QTest::newRow("the error log grew past the accepted count")
            << ataWithSelfTests({}, 6) << QJsonObject{{"error-log", 4}} << 100 << 1 << "faffbe"
            << true;
        QTest::newRow("endurance used up, accepted")
            << nvmeDrive({{"percentage_used", 104}}) << QJsonObject{{"wear", 104}} << 100 << -1
            << "beffbe" << false;
        QTest::newRow("endurance used beyond the accepted figure")
            << nvmeDrive({{"percentage_used", 105}}) << QJsonObject{{"wear", 104}} << 100 << -1
            << "faffbe" << true;
        // The same drive is judged twice. It passes against an accepted condition of 50 and warns
        // against one of 60, so its condition lies from 50 up to just under 60. The sector counts
        // are unchanged in both rows, and so "worse" stays false even when the lower condition
        // warns.
        const QJsonObject pendingAndRemapped =
            ataHardDisk({attributeRow(5, "Reallocated_Sector_Ct", 100, 10, 2),
                         attributeRow(197, "Current_Pending_Sector", 100, 0, 8)});
        QTest::newRow("a condition below 70 %, as high as when accepted")
            << pendingAndRemapped << QJsonObject{{"pending", 8}, {"reallocated", 2}} << 50 << -1
            << "beffbe" << false;
        QTest::newRow("a condition below 70 %, lower than when accepted")
            << pendingAndRemapped << QJsonObject{{"pending", 8}, {"reallocated", 2}} << 60 << -1
            << "faffbe" << false;
        // The sectors are accepted, but 65 °C is above the limit of 60 for a hard disk. Heat is a
        // state of the moment and not a record, so no acceptance covers it.
        QTest::newRow("a drive too hot now is no record and warns")
            << ataDrive({attributeRow(5, "Reallocated_Sector_Ct", 100, 10, 8)},
                        {{"rotation_rate", 7200}, {"temperature", QJsonObject{{"current", 65}}}})
            << QJsonObject{{"reallocated", 8}} << 100 << -1 << "faffbe" << false;
        // Value 5 is below the threshold of 10 of a pre-failure attribute. Accepting the sector
        // count doesn't silence that, and the accepted condition of 0 rules out the condition as
        // the reason for the colour.
        QTest::newRow("critical stays critical")
            << ataHardDisk({attributeRow(5, "Reallocated_Sector_Ct", 5, 10, 8, true)})
            << QJsonObject{{"reallocated", 8}} << 0 << -1 << "ffbebe" << false;
    }
    void acceptedWarnings() {
        QFETCH(QJsonObject, json);
        QFETCH(QJsonObject, accepted);
        QFETCH(int, acceptedCondition);
        QFETCH(int, errorsBefore);
        AcceptedWarnings kept;
        kept.acceptedAt = weekAgo;
        kept.condition = acceptedCondition;
        for (auto value = accepted.begin(); value != accepted.end(); ++value)
            kept.values.insert(value.key(), value.value().toDouble());
        const std::optional<ErrorLogBefore> before =
            errorsBefore < 0 ? std::nullopt
                             : std::optional<ErrorLogBefore>({double(errorsBefore), weekAgo});
        const SmartData data = parseSmartData(json);
        // The same drive judged without any acceptance, to show below that accepting changes only
        // the verdict and the text.
        const Assessment without = assessDrive(data, std::nullopt, before);
        const Assessment a = assessDrive(data, std::nullopt, before, kept);
        QTEST(verdictColour(a.verdict()), "colour");
        QTEST(a.worseSinceAccepted, "worse");
        // The condition and the health keep their figures.
        QCOMPARE(a.condition, without.condition);
        QCOMPARE(a.health, without.health);
        // What is accepted is there to keep, the same either way.
        QCOMPARE(a.acceptableValues, without.acceptableValues);
        // The date is built with the same function as in the model's text, so the comparison holds
        // in whatever time zone the test runs.
        const bool acceptedLine = a.description().contains(
            QStringLiteral("accepted on %1; a rise warns again.").arg(reportDate(weekAgo)));
        const bool worseLine = a.description().contains(
            QStringLiteral("It got worse since it was accepted on %1.").arg(reportDate(weekAgo)));
        // Compared both ways: the sentence must be there when the flag is set and must be absent
        // when it isn't.
        QCOMPARE(worseLine, a.worseSinceAccepted);
        // A green verdict here is due to the acceptance, and the user has to be told so. The other
        // colours aren't checked for this line.
        if (verdictColour(a.verdict()) == QLatin1String("beffbe"))
            QVERIFY2(acceptedLine, qPrintable(a.description()));
    }

    // The colour the window shows, the word and the metric say the same verdict.
    void verdictForms_data() {
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("metric"); // -1: none
        QTest::newRow("good") << int(Verdict::Good) << "beffbe"
                              << "good" << 0;
        QTest::newRow("warning") << int(Verdict::Warning) << "faffbe"
                                 << "warning" << 1;
        QTest::newRow("critical") << int(Verdict::Critical) << "ffbebe"
                                  << "critical" << 2;
        // An unknown verdict gives no number at all. Any number would place it on the scale from
        // good to critical, where a reader of the metric could take it for a real state.
        QTest::newRow("unknown") << int(Verdict::Unknown) << "dcdcdc"
                                 << "unknown" << -1;
    }
    void verdictForms() {
        QFETCH(int, verdict);
        QFETCH(int, metric);
        QTEST(verdictColour(Verdict(verdict)), "colour");
        QTEST(verdictWord(Verdict(verdict)), "word");
        QCOMPARE(verdictMetric(Verdict(verdict)).value_or(-1), metric);
    }

    // Only smartctl's errors explain why a drive could not be read; its notes do not.
    void smartctlErrorsOnly() {
        // Notes and warnings are mixed between the errors, so the result shows both that they are
        // left out and that the errors keep their order.
        const QJsonObject json{
            {"smartctl",
             QJsonObject{{"messages",
                          QJsonArray{QJsonObject{{"string", "a note"}, {"severity", "information"}},
                                     QJsonObject{{"string", "first"}, {"severity", "error"}},
                                     QJsonObject{{"string", "a warning"}, {"severity", "warning"}},
                                     QJsonObject{{"string", "second"}, {"severity", "error"}}}}}}};
        QCOMPARE(smartctlErrors(json), QStringList({"first", "second"}));
        QVERIFY(smartctlErrors(fixture("usb-stick-without-smart.json")).isEmpty());
    }

    void countsAgreeInNumber_data() {
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("text");
        // Part hours are cut off before the word is chosen: 1.5 becomes "1 hour" and not "1
        // hours". The days appear once there are enough of them, 49 / 24 giving 2.
        QTest::newRow("none") << 0.0 << "0 hours";
        QTest::newRow("one") << 1.5 << "1 hour";
        QTest::newRow("two") << 2.0 << "2 hours";
        QTest::newRow("with days") << 49.0 << "49 hours (2 days)";
    }
    void countsAgreeInNumber() {
        QFETCH(double, hours);
        QTEST(formatPowerOnTime(hours), "text");
    }

    // The reports write local times through the C library (localtime_r, strftime), and through
    // QDateTime where that has no form of its own; each must read as QDateTime writes it in
    // every zone: across both daylight-saving changes, in a half-hour zone and one whose
    // daylight saving moves half an hour, before 1970, past 2038, and where the C library's
    // answer has no form of its own (a leap second, a five-digit year).
    void reportTimesReadAsQtWritesThem_data() {
        QTest::addColumn<QByteArray>("zone"); // empty: the machine's own
        QTest::addColumn<qint64>("seconds");
        // An empty zone leaves the machine's own setting in force, so the result depends on where
        // the test runs; it is compared with Qt's answer and not with a fixed text.
        QTest::newRow("the machine's zone") << QByteArray() << qint64(1797190000);
        QTest::newRow("UTC") << QByteArray("UTC") << qint64(1797190000);
        QTest::newRow("UTC, the epoch") << QByteArray("UTC") << qint64(0);
        QTest::newRow("Berlin, before summer time")
            << QByteArray("Europe/Berlin") << qint64(1774745999);
        // One second after the row before it. The local clock goes from 01:59:59 straight to
        // 03:00:00, so an offset kept from the earlier second would be an hour off.
        QTest::newRow("Berlin, summer time begins")
            << QByteArray("Europe/Berlin") << qint64(1774746000);
        // The second before the clock goes back reads 02:59:59, and the next one reads 02:00:00.
        // The third of these rows lies in the first pass of that repeated hour, at 02:30, where
        // the summer offset still holds.
        QTest::newRow("Berlin, last summer second")
            << QByteArray("Europe/Berlin") << qint64(1792889999);
        QTest::newRow("Berlin, the hour again")
            << QByteArray("Europe/Berlin") << qint64(1792890000);
        QTest::newRow("Berlin, the hour's first pass")
            << QByteArray("Europe/Berlin") << qint64(1792888200);
        QTest::newRow("Berlin, a second before 1970") << QByteArray("Europe/Berlin") << qint64(-1);
        QTest::newRow("Berlin, summer 2040") << QByteArray("Europe/Berlin") << qint64(2224756800);
        QTest::newRow("New York, spring forward")
            << QByteArray("America/New_York") << qint64(1772953200);
        QTest::newRow("New York, fall back")
            << QByteArray("America/New_York") << qint64(1793512800);
        QTest::newRow("New York, summer 1960")
            << QByteArray("America/New_York") << qint64(-299851200);
        // The number is 2^31, one more than a signed 32-bit time can hold.
        QTest::newRow("New York, past 2038")
            << QByteArray("America/New_York") << qint64(2147483648);
        QTest::newRow("Kolkata, half an hour") << QByteArray("Asia/Kolkata") << qint64(1797190000);
        // Here the clock goes back by 30 minutes, from 02:00 to 01:30. Code that assumes a whole
        // hour of daylight saving would be half an hour off in this zone.
        QTest::newRow("Lord Howe, half-hour summer time ends")
            << QByteArray("Australia/Lord_Howe") << qint64(1775314800);
        QTest::newRow("Lord Howe, half-hour summer time begins")
            << QByteArray("Australia/Lord_Howe") << qint64(1791041400);
        QTest::newRow("Lord Howe, 2050") << QByteArray("Australia/Lord_Howe") << qint64(2524651200);
        // Zones under "right" count leap seconds, and this moment is the 60th second of the last
        // minute of 2016. The C library can report a second of 60, which QDateTime has no way to
        // write.
        QTest::newRow("a leap second") << QByteArray("right/UTC") << qint64(1483228826);
        // The last second of the year 9999; the next row is the first of the year 10000, which no
        // longer fits the four digits of the format. UTC keeps an offset from moving the border
        // between them.
        QTest::newRow("the last four-digit year") << QByteArray("UTC") << qint64(253402300799);
        QTest::newRow("a five-digit year") << QByteArray("UTC") << qint64(253402300800);
    }
    void reportTimesReadAsQtWritesThem() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, seconds);
        // Has to exist before the first conversion and stay until the last comparison, so that
        // both the Qt side and the report functions see the same zone. It needs a name: an unnamed
        // object would put the old zone back at once.
        const ZoneForTest inZone(zone);
        const QDateTime qt = QDateTime::fromSecsSinceEpoch(seconds);
        // The expected text is worked out by Qt in the same zone, so no local times need to be
        // written into the table.
        QCOMPARE(reportTime(seconds), qt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(reportMinute(seconds), qt.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        QCOMPARE(reportDate(seconds), qt.toString(QStringLiteral("yyyy-MM-dd")));
    }

    // Points grow with the count but level off.
    void penalty_data() {
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("points");
        // With the curve 10, 5, 40 the first costs 10 and each doubling 5 more: 8 is three
        // doublings, 10 + 3 × 5 = 25. At 100000 that would be over 90, so the cap of 40 applies. A
        // count of 0 is a case of its own, as it has no doublings.
        QTest::newRow("none") << 0.0 << 0;
        QTest::newRow("the first") << 1.0 << 10;
        QTest::newRow("twice as many") << 2.0 << 15;
        QTest::newRow("eight") << 8.0 << 25;
        QTest::newRow("levelled off") << 100000.0 << 40;
    }
    void penalty() {
        QFETCH(double, count);
        QTEST(penaltyFor(count, PenaltyCurve{10, 5, 40}), "points");
    }

    void lifetimeText_data() {
        QTest::addColumn<int>("bound");
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("text");
        // 2345 is rounded to hundreds and 347 to tens, so the text doesn't claim more precision
        // than an estimate has.
        QTest::newRow("about, in hundreds")
            << int(Lifetime::Bound::About) << 2345.0 << "about 2300 days";
        QTest::newRow("about, in tens") << int(Lifetime::Bound::About) << 347.0 << "about 350 days";
        // A lower bound may only be rounded down. Going to the nearest or the next hundred would
        // turn 1099 into 1100 and promise more than is known.
        QTest::newRow("more than, rounded down")
            << int(Lifetime::Bound::MoreThan) << 1099.0 << "more than 1000 days";
        // An estimate of 40000 days changes its wording as well as its number: from 10000 on,
        // "about" gives way to "more than".
        QTest::newRow("beyond planning")
            << int(Lifetime::Bound::About) << 40000.0 << "more than 10000 days";
        QTest::newRow("less than") << int(Lifetime::Bound::LessThan) << 30.0 << "less than 30 days";
    }
    void lifetimeText() {
        QFETCH(int, bound);
        QFETCH(double, days);
        QTEST(formatLifetime(Lifetime{Lifetime::Bound(bound), days}), "text");
    }
};

// Starts without a graphical application object, so the tests run on a machine with no display.
// The class with Q_OBJECT lives in this source file and not in a header, which is why moc's output
// is included after it.
QTEST_GUILESS_MAIN(HealthModelTest)
#include "healthmodel_test.moc"
