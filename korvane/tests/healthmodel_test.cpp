#include "healthmodel.h"
#include "penalty.h"
#include "smartdata.h"
#include "testsupport.h"
#include "units.h"

#include <QJsonArray>
#include <QTest>

namespace {

QJsonObject attributeRow(int id, const QString& name, int value, int threshold, double raw,
                         bool prefailure = false, const QString& whenFailed = QString()) {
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
    QJsonObject json{{"device", QJsonObject{{"protocol", "ATA"}}},
                     {"temperature", QJsonObject{{"current", 30}}},
                     {"smart_support", QJsonObject{{"available", true}, {"enabled", true}}},
                     {"smart_status", QJsonObject{{"passed", true}}},
                     {"ata_smart_attributes", QJsonObject{{"table", attributes}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

} // namespace

class HealthModelTest : public QObject {
    Q_OBJECT

private slots:
    // Every drive fixture through the whole model.
    void fixtures_data() {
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

        QTest::newRow("SATA hard disk, healthy")
            << "sata-hdd-healthy.json" << -1 << int(DriveKind::HardDisk) << "100"
            << "100"
            << "35/48"
            << "beffbe"
            << "No problems found."
            << "No action needed."
            << "more than 1000 days"
            << "unknown";
        QTest::newRow("SATA hard disk, pending and remapped sectors")
            << "sata-hdd-pending-reallocated.json" << -1 << int(DriveKind::HardDisk) << "42"
            << "100"
            << "38/51"
            << "faffbe"
            << "8 sectors are waiting to be remapped; 2 were remapped already."
            << "Back up your data and check the drive again soon; replace it if the numbers grow."
            << "about 60 days"
            << "unknown";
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
        QTest::newRow("NVMe, healthy, hotter once than now")
            << "nvme-healthy.json" << 55 << int(DriveKind::SolidState) << "98"
            << "100"
            << "41/55"
            << "beffbe"
            << "No problems found."
            << "No action needed."
            << "about 4900 days"
            << "12.8 TB";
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
        const SmartData data = parseSmartData(::fixture(fixture));
        const Assessment a =
            assessDrive(data, highestSeen < 0 ? std::nullopt : std::optional<int>(highestSeen));
        auto text = [](const std::optional<int>& v) {
            return v ? QString::number(*v) : QStringLiteral("?");
        };
        QTEST(int(a.kind), "kind");
        QTEST(text(a.health), "health");
        QTEST(text(a.performance), "performance");
        QTEST(text(a.currentTemperature) + '/' + text(a.highestTemperature), "temperatures");
        QTEST(a.colour(), "colour");
        QTEST(a.description(), "description");
        QTEST(a.tip(), "tip");
        QTEST(formatLifetime(a.remaining), "remaining");
        QTEST(a.bytesWritten ? formatBytes(*a.bytesWritten) : QStringLiteral("unknown"), "writes");
    }

    void kind_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("kind");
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
        QTest::newRow("spinning, with TRIM (shingled)")
            << with({{"rotation_rate", 5400}, {"trim", trim}}) << int(DriveKind::HardDisk);
        QTest::newRow("rotation rate 0")
            << with({{"rotation_rate", 0}}) << int(DriveKind::SolidState);
        QTest::newRow("no rotation rate, TRIM")
            << with({{"trim", trim}}) << int(DriveKind::SolidState);
        QTest::newRow("no rotation rate, no TRIM") << with({}) << int(DriveKind::HardDisk);
        QTest::newRow("no SMART") << QJsonObject{{"rotation_rate", 0}} << int(DriveKind::Unknown);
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
        const QJsonObject noFigure{{"temperature", QJsonObject()}};
        QTest::newRow("attribute 194: its low byte")
            << ataDrive({attributeRow(194, "Temperature_Celsius", 115, 0, packed)}, noFigure) << 35;
        QTest::newRow("smartctl's own figure first")
            << ataDrive({attributeRow(194, "Temperature_Celsius", 115, 0, packed)},
                        {{"temperature", QJsonObject{{"current", 36}}}})
            << 36;
        QTest::newRow("attribute 190 when there is no 194")
            << ataDrive({attributeRow(190, "Airflow_Temperature_Cel", 60, 0, 40)}, noFigure) << 40;
    }
    void temperature() {
        QFETCH(QJsonObject, json);
        const std::optional<int> current = currentTemperature(parseSmartData(json));
        QVERIFY(current);
        QTEST(*current, "current");
    }

    void lifetimeWrites_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("writes");
        auto attribute241 = [](const QString& name, double raw) {
            return ataDrive({attributeRow(241, name, 100, 0, raw)});
        };
        QTest::newRow("LBAs") << attribute241("Total_LBAs_Written", 2e9) << "1.02 TB";
        QTest::newRow("LBAs of 4096 bytes")
            << ataDrive({attributeRow(241, "Total_LBAs_Written", 100, 0, 2e9)},
                        {{"logical_block_size", 4096}})
            << "8.19 TB";
        QTest::newRow("32 MiB units") << attribute241("Host_Writes_32MiB", 100000) << "3.36 TB";
        QTest::newRow("GiB") << attribute241("Lifetime_Writes_GiB", 1000) << "1.07 TB";
        QTest::newRow("GB") << attribute241("Total_Writes_GB", 1000) << "1.00 TB";
        QTest::newRow("246 in LBAs")
            << ataDrive({attributeRow(246, "Total_Host_Sector_Write", 100, 0, 1e9)}) << "512 GB";
        QTest::newRow("unit not named") << attribute241("Unknown_Attribute", 5000) << "unknown";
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
        QTest::newRow("pre-failure attribute at its threshold")
            << ataDrive({attributeRow(3, "Spin_Up_Time", 21, 21, 9000, true)}) << 10 << "ffbebe"
            << "At or below its failure threshold: Spin_Up_Time (3).";
        QTest::newRow("old-age attribute at its threshold")
            << ataDrive({attributeRow(190, "Airflow_Temperature_Cel", 40, 45, 44, false, "now")})
            << 100 << "faffbe"
            << "Reached its threshold at some time: Airflow_Temperature_Cel (190).";
        QTest::newRow("threshold 0 never fails")
            << ataDrive({attributeRow(177, "Wear_Leveling_Count", 0, 0, 3000, true)}) << 100
            << "beffbe"
            << "No problems found.";
        QTest::newRow("at the temperature limit")
            << ataDrive({}, {{"temperature", QJsonObject{{"current", 60}, {"op_limit_max", 60}}}})
            << 100 << "faffbe"
            << "The drive is at 60 °C, at or above its limit of 60 °C.";
        QTest::newRow("one remapped sector")
            << ataDrive({attributeRow(5, "Reallocated_Sector_Ct", 100, 10, 1, true)}) << 90
            << "faffbe"
            << "1 sector was remapped already.";
        QTest::newRow("command timeouts: only the low 16 bits count")
            << ataDrive({attributeRow(188, "Command_Timeout", 100, 0, 4295032833.0)}) << 98
            << "beffbe"
            << "1 command timed out.";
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
        QTEST(a.colour(), "colour");
        QTEST(a.description(), "description");
    }

    // Points grow with the count but level off.
    void penalty_data() {
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("points");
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
        QTest::newRow("about, in hundreds")
            << int(Lifetime::Bound::About) << 2345.0 << "about 2300 days";
        QTest::newRow("about, in tens") << int(Lifetime::Bound::About) << 347.0 << "about 350 days";
        QTest::newRow("more than, rounded down")
            << int(Lifetime::Bound::MoreThan) << 1099.0 << "more than 1000 days";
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

QTEST_GUILESS_MAIN(HealthModelTest)
#include "healthmodel_test.moc"
