// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the user is told after each cycle: once per change of a drive's verdict or heat, once
// per run of failed refreshes, and taken back when all is well again.

#include "common/sharedfacts.h"
#include "drivealerts.h"
#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "reportscanner.h"
#include "common/sharedfacts.h"
#include "statusdisplay.h"
#include "write/drivereport.h"
#include "write/htmlreport.h"
#include "write/reportwriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace korvanelight;

// QTest stores the cells of a data column by their metatype, so this lets wordsOfAnAlert carry an
// urgency from its table to its QFETCH. The macro has to stand outside every namespace, hence its
// place above the anonymous one.
Q_DECLARE_METATYPE(Alert::Urgency)

namespace {
// One cycle's drives, written "colour temperature" per drive, drives separated by ",", "ssd"
// after a solid-state drive: "green 41, red 58 ssd"; "?" as the colour is a drive without health
// data.
QList<DriveReading> cycleDrives(const QString& cycle) {
    QList<DriveReading> drives;
    // An empty cycle yields no drives at all, since empty parts are dropped before the loop.
    const QStringList items = cycle.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // simplified() takes away the space after a comma. Without it " red 41" would split into
        // "", "red" and "41", and the colour would be read as empty.
        const QStringList parts = items[i].simplified().split(QLatin1Char(' '));
        DriveReading drive;
        // Number and model come from the position in the cycle alone, so the same position is the
        // same drive from cycle to cycle. A test can therefore let a drive leave only at the end:
        // in "red 41, red 41" followed by "red 41" it is disk 1 that is gone.
        drive.identity = {QString::number(i), QStringLiteral("Model %1").arg(i)};
        drive.description = QStringLiteral("Description of disk %1.").arg(i);
        drive.tip = QStringLiteral("Tip for disk %1.").arg(i);
        const QString& colour = parts.at(0);
        // Any word other than the three colours ends up as Unknown, so a misspelled colour gives a
        // drive without health data and no error.
        drive.verdict = colour == QLatin1String("green")    ? Verdict::Good
                        : colour == QLatin1String("yellow") ? Verdict::Warning
                        : colour == QLatin1String("red")    ? Verdict::Critical
                                                            : Verdict::Unknown;
        // The second part must be there, as at() does not allow an index out of range, but it need
        // not be a number: "?" fails the conversion and leaves the temperature unset, which is not
        // the same as 0.
        bool isNumber = false;
        const int temperature = parts.at(1).toInt(&isNumber);
        if (isNumber) {
            drive.temperature = temperature;
        }
        // No own limit is passed, so the kind decides: the tables below expect 60 for a hard disk
        // and 70 for a solid-state drive. value(2) gives an empty string when the third word is
        // missing, which makes the drive a hard disk.
        drive.temperatureLimit =
            shared::temperatureLimit(std::nullopt, parts.value(2) != QLatin1String("ssd"));
        drives << drive;
    }
    return drives;
}

// "0 show critical; 1 withdraw": the drive's number (or "refresh"), what is done, and how urgent.
QString described(const QList<Alert>& alerts) {
    // The alerts are joined in the order they came, so a comparison with the result checks their
    // order and number too. No alerts give "", which the tables use for a cycle that tells
    // nothing.
    QStringList parts;
    for (const Alert& alert : alerts) {
        // A drive's slot holds its number and model on two lines, "0\nModel 0", and is cut to "0"
        // here. The three shared slots are kept whole.
        const QString slot =
            alert.slot == DriveAlerts::RefreshSlot || alert.slot == DriveAlerts::ManyDrivesSlot ||
                alert.slot == DriveAlerts::HistorySlot
                ? alert.slot
                : alert.slot.section(QLatin1Char('\n'), 0, 0);
        // A withdrawal is written without an urgency, so the tables do not check one there.
        if (alert.action == Alert::Action::Withdraw) {
            parts << slot + QStringLiteral(" withdraw");
        } else {
            parts << slot + (alert.urgency == Alert::Urgency::Critical
                                 ? QStringLiteral(" show critical")
                                 : QStringLiteral(" show normal"));
        }
    }
    return parts.join(QStringLiteral("; "));
}
} // namespace

// Checks what DriveAlerts tells over a run of events, and the path that leads to it from report
// lines to drive readings. QTest pairs each "_data" slot by name with the test that runs once per
// row of its table; the two tests without such a slot run once. Each run makes its own
// DriveAlerts, because that object remembers what it has told, and a shared one would let one row
// change the outcome of the next.
class DriveAlertsTest : public QObject {
    Q_OBJECT

private slots:
    void changesAcrossCycles_data();
    void changesAcrossCycles();
    void tooHotFromTheLimit_data();
    void tooHotFromTheLimit();
    void tooHotAsKorvaneJudges_data();
    void tooHotAsKorvaneJudges();
    void refreshTrouble_data();
    void refreshTrouble();
    void readingsNotKept_data();
    void readingsNotKept();
    void wordsOfAnAlert_data();
    void wordsOfAnAlert();
    void stoppedAnswering();
    void readingsFromTheLists_data();
    void readingsFromTheLists();
    void manyDrivesInOneList();
};

// The list names each drive as its own notification would, most urgent as its most urgent.
void DriveAlertsTest::manyDrivesInOneList() {
    DriveAlerts alerts;
    const QList<Alert> told =
        alerts.afterScan(cycleDrives("yellow 41, red 41, green 41, yellow 41, yellow 41"));
    // Five drives go in and one alert comes out. The summary counts four, as the green disk 2 is
    // left out, and the single red drive makes the whole list critical.
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.at(0).summary, QStringLiteral("4 drives need attention"));
    QCOMPARE(told.at(0).urgency, Alert::Urgency::Critical);
    QCOMPARE(told.at(0).body, QStringLiteral("Disk 0, Model 0: it needs attention\n"
                                             "Disk 1, Model 1: back it up, it may fail soon\n"
                                             "Disk 3, Model 3: it needs attention\n"
                                             "Disk 4, Model 4: it needs attention"));
}

// Entry i of "expected" is what is told right after cycle i, so both lists of a row need the same
// length.
void DriveAlertsTest::changesAcrossCycles_data() {
    QTest::addColumn<QStringList>("cycles");
    QTest::addColumn<QStringList>("expected");

    const auto row = [](const char* name, QStringList cycles, QStringList expected) {
        QTest::newRow(name) << cycles << expected;
    };
    row("green to yellow", {"green 41", "yellow 41"}, {"", "0 show normal"});
    row("yellow to red", {"yellow 41", "red 41"}, {"0 show normal", "0 show critical"});
    row("red to green closes", {"red 41", "green 41"}, {"0 show critical", "0 withdraw"});
    row("same colour twice sends nothing", {"yellow 41", "yellow 41", "yellow 41"},
        {"0 show normal", "", ""});
    row("green all along", {"green 41", "green 41"}, {"", ""});
    // A drive that has been without health data from the start is no news, not even at 70, which
    // is past the 60 of a hard disk. The next row differs only in that the drive was green first.
    row("no health data never", {"? ?", "? 70", "? ?"}, {"", "", ""});
    row("a drive that stops answering is told once, and taken back when well",
        {"green 41", "? ?", "? ?", "green 41"}, {"", "0 show normal", "", "0 withdraw"});
    // The verdict changes twice here, so the second red is told again although the drive was red
    // before the gap.
    row("no health data between two reds", {"red 41", "? ?", "red 41"},
        {"0 show critical", "0 show normal", "0 show critical"});
    row("start-up with a red drive", {"red 41"}, {"0 show critical"});
    row("start-up with a yellow drive", {"yellow 41", "yellow 42"}, {"0 show normal", ""});
    // Yellow after red brings neither a new alert nor a withdrawal: the drive still needs
    // attention. The step is remembered all the same, or the second red would count as already
    // told.
    row("better is not told, worse again is", {"red 41", "yellow 41", "red 41"},
        {"0 show critical", "", "0 show critical"});
    // With a limit of 60, 59 is quiet and 60 is told. Cooling to 55 does not yet withdraw, 49
    // does, and only then is 60 news again. The gap keeps a drive that hovers around its limit
    // from being told over and over.
    row("temperature 59 60 55 49 60", {"green 59", "green 60", "green 55", "green 49", "green 60"},
        {"", "0 show normal", "", "0 withdraw", "0 show normal"});
    // A missing temperature is not taken as cool, or the second cycle would withdraw. At 59 the
    // drive still counts as hot, being only just under the limit.
    row("an unknown temperature changes nothing", {"green 60", "green ?", "green 59", "green 45"},
        {"0 show normal", "", "", "0 withdraw"});
    row("worse and hot at once is one notification", {"red 60", "red 61"}, {"0 show critical", ""});
    row("red while hot is told", {"green 60", "red 61"}, {"0 show normal", "0 show critical"});
    // Verdict and heat must both be well before the alert goes: the drive is green at 55 but not
    // yet cool enough, and at 40 it is.
    row("green but still hot stays shown", {"red 60", "green 55", "green 40"},
        {"0 show critical", "", "0 withdraw"});
    // The reverse case: the heat is gone at 40, but the yellow verdict alone keeps the alert.
    row("a yellow drive that cools stays shown", {"yellow 60", "yellow 40"}, {"0 show normal", ""});
    row("each drive on its own", {"green 41, green 41", "red 41, yellow 41", "green 41, yellow 41"},
        {"", "0 show critical; 1 show normal", "0 withdraw"});
    // Three alerts in one cycle is the most that is still told singly; the next row has four and
    // gets the list.
    row("three at once are told one by one", {"red 41, red 41, yellow 41"},
        {"0 show critical; 1 show critical; 2 show normal"});
    // Once all is well, the slot of each drive is withdrawn along with that of the list, drives
    // first, even though these drives were told only through the list.
    row("four at once are told in one list",
        {"green 41, green 41, green 41, green 41", "red 41, yellow 41, yellow 41, yellow 41",
         "green 41, green 41, green 41, green 41"},
        {"", "drives show critical",
         "0 withdraw; 1 withdraw; 2 withdraw; 3 withdraw; drives withdraw"});
    // Three drives recover and their own slots are withdrawn, but the list is left until disk 3 is
    // well too. It is not sent again with fewer names.
    row("the list stays while one of its drives needs attention",
        {"yellow 41, yellow 41, yellow 41, yellow 41", "green 41, green 41, green 41, yellow 41",
         "green 41, green 41, green 41, green 41"},
        {"drives show normal", "0 withdraw; 1 withdraw; 2 withdraw",
         "3 withdraw; drives withdraw"});
    // Disk 1 is absent from the second cycle. Its absence withdraws nothing and its last verdict
    // is kept, so the same red on its return is no change.
    row("a drive that leaves and comes back is not told again",
        {"red 41, red 41", "red 41", "red 41, red 41"},
        {"0 show critical; 1 show critical", "", ""});
}

void DriveAlertsTest::changesAcrossCycles() {
    QFETCH(QStringList, cycles);
    QFETCH(QStringList, expected);
    // The loop below indexes "expected" by the cycle's number, so a row with a list too short must
    // fail here before it is read past its end.
    QCOMPARE(cycles.size(), expected.size());

    // One object serves all cycles of the row: what is told depends on what it remembers of the
    // earlier ones.
    DriveAlerts alerts;
    for (qsizetype i = 0; i < cycles.size(); ++i) {
        const QString told = described(alerts.afterScan(cycleDrives(cycles[i])));
        // The message names the cycle that failed, which a plain comparison inside the loop would
        // not show.
        QVERIFY2(
            told == expected[i],
            qPrintable(QStringLiteral("cycle %1 (%2): told \"%3\"").arg(i).arg(cycles[i], told)));
    }
}

// Too hot from the limit of the drive's kind on, as Korvane warns (the report names no drive's
// own limit); the lamp's red band from 58 °C is no notification.
void DriveAlertsTest::tooHotFromTheLimit_data() {
    QTest::addColumn<QString>("cycle");
    QTest::addColumn<QString>("expected");

    // Each kind is tried at the start of the lamp's red band and just below, at and just above its
    // limit: 59, 60 and 61 for "hdd", 69, 70 and 71 for "ssd". The limit itself already counts as
    // too hot.
    for (const auto& [kind, limit] : {std::pair("hdd", 60), std::pair("ssd", 70)}) {
        for (const int temperature : {shared::hotFrom, limit - 1, limit, limit + 1}) {
            QTest::addRow("%s at %d", kind, temperature)
                << QStringLiteral("green %1 %2").arg(temperature).arg(QLatin1String(kind))
                << (temperature >= limit ? QStringLiteral("0 show normal") : QString());
        }
    }
}

void DriveAlertsTest::tooHotFromTheLimit() {
    QFETCH(QString, cycle);
    DriveAlerts alerts;
    // QTEST fetches the "expected" column itself, so this test has no QFETCH for it.
    QTEST(described(alerts.afterScan(cycleDrives(cycle))), "expected");
}

// One rule for "too hot": a drive as Korvane judges it and writes its reports, read back as the
// window reads every report. The window says too hot exactly when Korvane's verdict (yellow,
// which puts the drive in the tray hint) and description do: by the drive's own limit, else its
// kind's; never for an NVMe drive that names none and leaves the warning to its own bit.
void DriveAlertsTest::tooHotAsKorvaneJudges_data() {
    QTest::addColumn<QJsonObject>("smartctl");
    QTest::addColumn<bool>("hot");
    // Builds the smartctl output of an ATA drive whose status is passed and whose attribute table
    // is empty, so that heat is what tells the rows apart. A rotation of 0 stands for a
    // solid-state drive.
    const auto ata = [](int rotation, int current, std::optional<int> ownLimit) {
        QJsonObject temperature{{"current", current}};
        // The limit has to be added before the object is placed in the outer one: QJsonObject is a
        // value, and a later insert would not reach the copy. Without an own limit the key is
        // absent altogether.
        if (ownLimit)
            temperature.insert("op_limit_max", *ownLimit);
        return QJsonObject{{"device", QJsonObject{{"protocol", "ATA"}}},
                           {"rotation_rate", rotation},
                           {"smart_support", QJsonObject{{"available", true}, {"enabled", true}}},
                           {"smart_status", QJsonObject{{"passed", true}}},
                           {"temperature", temperature},
                           {"ata_smart_attributes", QJsonObject{{"table", QJsonArray()}}}};
    };
    // The health log reports no warning bit, full spare and no wear or media errors, so nothing
    // but the temperature could turn the verdict yellow.
    const auto nvme = [](int current, std::optional<int> ownLimit) {
        QJsonObject json{
            {"device", QJsonObject{{"protocol", "NVMe"}}},
            {"smart_status", QJsonObject{{"passed", true}}},
            {"temperature", QJsonObject{{"current", current}}},
            {"nvme_smart_health_information_log", QJsonObject{{"critical_warning", 0},
                                                              {"temperature", current},
                                                              {"available_spare", 100},
                                                              {"available_spare_threshold", 10},
                                                              {"percentage_used", 0},
                                                              {"media_errors", 0}}}};
        // insert() replaces the whole "temperature" object under the existing key, so the current
        // value must be given again beside the limit.
        if (ownLimit)
            json.insert("temperature",
                        QJsonObject{{"current", current}, {"op_limit_max", *ownLimit}});
        return json;
    };
    // The drive's own limit goes before that of its kind in both directions: 72 is past the 70 of
    // a solid-state drive but under its own 75, so not hot, while the hard disk at 56 is under 60
    // but past its own 55, so hot.
    QTest::newRow("SSD at 72 °C, naming 75 °C") << ata(0, 72, 75) << false;
    QTest::newRow("SSD at 72 °C, naming none") << ata(0, 72, std::nullopt) << true;
    QTest::newRow("hard disk at 62 °C, naming 65 °C") << ata(7200, 62, 65) << false;
    QTest::newRow("hard disk at 56 °C, naming 55 °C") << ata(7200, 56, 55) << true;
    QTest::newRow("hard disk at 59 °C, naming none") << ata(7200, 59, std::nullopt) << false;
    QTest::newRow("NVMe at 72 °C, naming none") << nvme(72, std::nullopt) << false;
    QTest::newRow("NVMe at 72 °C, naming 70 °C") << nvme(72, 70) << true;
    // This drive has no "temperature" object; its 61 stands only in the environmental reports and
    // must be found there. It names no limit, so the 60 of a hard disk applies.
    const QJsonObject sas{
        {"device", QJsonObject{{"protocol", "SCSI"}}},
        {"rotation_rate", 10000},
        {"smart_status", QJsonObject{{"passed", true}}},
        {"scsi_environmental_reports",
         QJsonObject{{"temperature_1", QJsonObject{{"parameter_code", 0}, {"current", 61}}}}},
        {"scsi_grown_defect_list", 0}};
    QTest::newRow("SAS disk at 61 °C in its environmental reports") << sas << true;
}

void DriveAlertsTest::tooHotAsKorvaneJudges() {
    QFETCH(QJsonObject, smartctl);
    QFETCH(bool, hot);
    // One fixed time serves both as the moment of the reading and as the time given to the HTML
    // report, so the result does not depend on the clock.
    const qint64 now = 1797190000;
    korvane::JudgedDrive drive;
    drive.reading.smartctl = smartctl;
    drive.reading.target.device = QStringLiteral("/dev/sda");
    drive.reading.takenAt = now;
    drive.data = korvane::parseSmartData(smartctl);
    drive.assessment = korvane::assessDrive(drive.data, std::nullopt);
    const korvane::DriveReport report =
        korvane::describeDrive(0, drive.reading, drive.data, drive.assessment);
    // In the rows that are not hot, the verdict must not be yellow for some other reason either.
    QCOMPARE(drive.assessment.verdict() == korvane::Verdict::Warning, hot);
    QCOMPARE(report.description.contains(QLatin1String("at or above its limit")), hot);

    ReportData data;
    // Both reports are made from the same DriveReport and split into lines, as the scanner takes
    // its input. The scan has to come before driveReadings and attentionLines, which work on the
    // values it leaves in data.
    data.ReportXmlBox = splitReportLines(korvane::renderXmlReport({report}, QStringLiteral("now")));
    data.ReportHtmlBox = splitReportLines(
        korvane::renderHtmlReport({{report, drive, {}}}, QStringLiteral("now"), now));
    scanReportLines(data);
    const QList<DriveReading> drives = driveReadings(DriveModel(data.values));
    QCOMPARE(drives.size(), 1);
    // This verdict is worked out anew from the report's text, so the check fails if writer and
    // reader come to disagree.
    QCOMPARE(drives.first().verdict == Verdict::Warning, hot);
    // The tray hint names the drive, with Korvane's words for the heat.
    const QStringList attention = attentionLines(data.values);
    QCOMPARE(attention.size(), hot ? 1 : 0);
    if (hot)
        QVERIFY2(attention.first().contains(QLatin1String("at or above its limit")),
                 qPrintable(attention.first()));
    DriveAlerts alerts;
    const QList<Alert> told = alerts.afterScan(drives);
    QCOMPARE(told.size(), hot ? 1 : 0);
    // Worse and hot at once: one notification, which says how hot.
    if (hot)
        QVERIFY2(
            told.first().body.contains(QStringLiteral("\u00B0C or more wears a drive out early")),
            qPrintable(told.first().body));
}

void DriveAlertsTest::refreshTrouble_data() {
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one failure") << QStringList{"failed"} << QStringList{"refresh show normal"};
    QTest::newRow("a run of failures is told once")
        << QStringList{"failed", "failed", "failed"} << QStringList{"refresh show normal", "", ""};
    // Only the first success after a failure withdraws; the second has nothing left to take back.
    // It also ends the run, so the next failure is told.
    QTest::newRow("working again withdraws, a new failure is told")
        << QStringList{"failed", "worked", "worked", "failed"}
        << QStringList{"refresh show normal", "refresh withdraw", "", "refresh show normal"};
    QTest::newRow("working all along") << QStringList{"worked", "worked"} << QStringList{"", ""};
    // Stopping is told even while a failure is shown, unlike a further failure. It uses the same
    // slot, "refresh".
    QTest::newRow("stopped after failures is told")
        << QStringList{"failed", "stopped"}
        << QStringList{"refresh show normal", "refresh show normal"};
    QTest::newRow("stopped at once")
        << QStringList{"stopped"} << QStringList{"refresh show normal"};
    QTest::newRow("old reports are told once over many refreshes")
        << QStringList{"stale", "stale", "stale"} << QStringList{"refresh show normal", "", ""};
    QTest::newRow("fresh reports again withdraw, old again is told again")
        << QStringList{"stale", "worked", "stale"}
        << QStringList{"refresh show normal", "refresh withdraw", "refresh show normal"};
    // Old reports and failed refreshes count as the same trouble, so going from one to the other
    // tells nothing new.
    QTest::newRow("old, then failing, is one trouble")
        << QStringList{"stale", "failed", "stale"} << QStringList{"refresh show normal", "", ""};
}

void DriveAlertsTest::refreshTrouble() {
    QFETCH(QStringList, events);
    QFETCH(QStringList, expected);

    DriveAlerts alerts;
    const QString line = QStringLiteral("what the status bar says");
    for (qsizetype i = 0; i < events.size(); ++i) {
        // Whatever is not one of the three named events counts as a refresh that worked, so a
        // misspelled event in a row would pass for a success.
        QList<Alert> told = events[i] == QLatin1String("failed")    ? alerts.refreshFailed(line)
                            : events[i] == QLatin1String("stopped") ? alerts.refreshStopped(line)
                            : events[i] == QLatin1String("stale")   ? alerts.reportsStale(line)
                                                                    : alerts.refreshWorked();
        QCOMPARE(described(told), expected[i]);
        // Only shown alerts are checked for their text, which must be the status bar's line
        // unchanged. Their category is "device", while a drive's alert has "device.error".
        for (const Alert& alert : told) {
            if (alert.action == Alert::Action::Show) {
                QCOMPARE(alert.body, line);
                QCOMPARE(alert.category, QStringLiteral("device"));
            }
        }
    }
}

// Korvane's readings not kept (its state folder full): told once over a run of such reports,
// withdrawn once a report has them kept, told again when it happens again.
void DriveAlertsTest::readingsNotKept_data() {
    QTest::addColumn<QStringList>("reasons"); // per report: why not kept, empty when kept
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("kept all along") << QStringList{"", ""} << QStringList{"", ""};
    QTest::newRow("a run of full-folder reports is told once")
        << QStringList{"full", "full", "full"} << QStringList{"history show normal", "", ""};
    QTest::newRow("kept again withdraws, full again is told again")
        << QStringList{"full", "", "", "full"}
        << QStringList{"history show normal", "history withdraw", "", "history show normal"};
}

void DriveAlertsTest::readingsNotKept() {
    QFETCH(QStringList, reasons);
    QFETCH(QStringList, expected);
    DriveAlerts alerts;
    for (qsizetype i = 0; i < reasons.size(); ++i) {
        // The reason doubles as the state: an empty one means the readings were kept, any other
        // text that they were not.
        const QList<Alert> told = alerts.readingsKept(reasons[i]);
        QCOMPARE(described(told), expected[i]);
        for (const Alert& alert : told) {
            if (alert.action == Alert::Action::Show) {
                // The body may begin with words of its own, but has to end with the reason as it
                // was given.
                QVERIFY2(alert.body.endsWith(reasons[i]), qPrintable(alert.body));
            }
        }
    }
}

void DriveAlertsTest::wordsOfAnAlert_data() {
    QTest::addColumn<QString>("cycle");
    QTest::addColumn<Alert::Urgency>("urgency");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");

    // The text cycleDrives gives to disk 0: its description, a line break, then its tip.
    const QString description = QStringLiteral("Description of disk 0.\nTip for disk 0.");
    const QString hot = QStringLiteral("It runs at 61 \u00B0C: 60 \u00B0C or more wears a drive "
                                       "out early. Check its fans and the air around it.");
    QTest::newRow("red") << "red 41" << Alert::Urgency::Critical
                         << "Disk 0, Model 0: back it up, it may fail soon" << description;
    QTest::newRow("yellow") << "yellow 41" << Alert::Urgency::Normal
                            << "Disk 0, Model 0: it needs attention" << description;
    // The verdict is green, so heat is the only news: it makes the summary and stands first in the
    // body, before the description.
    QTest::newRow("too hot") << "green 61" << Alert::Urgency::Normal
                             << "Disk 0, Model 0: too hot at 61 \u00B0C"
                             << hot + QLatin1Char('\n') + description;
    QTest::newRow("SSD too hot")
        << "green 71 ssd" << Alert::Urgency::Normal << "Disk 0, Model 0: too hot at 71 \u00B0C"
        << QStringLiteral("It runs at 71 \u00B0C: 70 \u00B0C or more wears a drive out early. "
                          "Check its fans and the air around it.\n") +
               description;
    // With both at once the verdict takes the summary and the urgency, and the words on heat move
    // behind the description.
    QTest::newRow("red and too hot")
        << "red 61" << Alert::Urgency::Critical << "Disk 0, Model 0: back it up, it may fail soon"
        << description + QLatin1Char('\n') + hot;
}

void DriveAlertsTest::wordsOfAnAlert() {
    QFETCH(QString, cycle);
    QFETCH(Alert::Urgency, urgency);
    QFETCH(QString, summary);
    QFETCH(QString, body);

    DriveAlerts alerts;
    const QList<Alert> told = alerts.afterScan(cycleDrives(cycle));
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].action, Alert::Action::Show);
    // The full slot, with number and model, is compared here because described() cuts it down to
    // the number.
    QCOMPARE(told[0].slot, QStringLiteral("0\nModel 0"));
    QCOMPARE(told[0].urgency, urgency);
    QCOMPARE(told[0].summary, summary);
    QCOMPARE(told[0].body, body);
    QCOMPARE(told[0].category, QStringLiteral("device.error"));
}

// A drive that gave health data and gives none now: what it said last stands beside the news.
void DriveAlertsTest::stoppedAnswering() {
    DriveAlerts alerts;
    // The green cycle has to come first: a drive that starts without health data is never told.
    QVERIFY(alerts.afterScan(cycleDrives("green 41")).isEmpty());
    const QList<Alert> told = alerts.afterScan(cycleDrives("? ?"));
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].action, Alert::Action::Show);
    QCOMPARE(told[0].urgency, Alert::Urgency::Normal);
    QCOMPARE(told[0].summary,
             QStringLiteral("Disk 0, Model 0: it no longer gives its health data"));
    QCOMPARE(told[0].body, QStringLiteral("Description of disk 0.\nTip for disk 0."));
}

void DriveAlertsTest::readingsFromTheLists_data() {
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<QStringList>("healths");
    QTest::addColumn<QStringList>("temperatures");
    QTest::addColumn<QStringList>("dataSets");
    QTest::addColumn<QList<int>>("verdicts");
    // -1000 stands for an unknown temperature. It cannot be -1 as for the limits, because
    // temperatures below zero are valid, such as the -4 in the first row.
    QTest::addColumn<QList<int>>("knownTemperatures");
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<QList<int>>("knownLimits"); // -1: none

    // Verdicts travel as plain numbers, so the column can be a QList<int> like the others.
    const auto v = [](Verdict verdict) { return int(verdict); };
    // Entries are matched exactly: "beffbe" is good but "BEFFBE" is expected as critical, and "1"
    // gives the limit of 70 while "01" falls back to 60. Temperatures are read as numbers, so
    // "045" is 45.
    QTest::newRow("the window's colour rule")
        << QStringList{"beffbe", "faffbe", "BEFFBE", "ffbebe"}
        << QStringList{"97", "60", "50", "10"} << QStringList{"41", "045", "-4", "58"}
        << QStringList{"1", "0", "01", "1"}
        << QList<int>{v(Verdict::Good), v(Verdict::Warning), v(Verdict::Critical),
                      v(Verdict::Critical)}
        << QList<int>{41, 45, -4, 58} << QStringList{} << QList<int>{70, 60, 60, 70};
    // "41 C" counts as no temperature: the whole entry must be a number, and its leading digits
    // are not used.
    QTest::newRow("no health data, no temperature")
        << QStringList{"d0d0d0", "beffbe"} << QStringList{"?", "90"} << QStringList{"?", "41 C"}
        << QStringList{"0", "1"} << QList<int>{v(Verdict::Unknown), v(Verdict::Good)}
        << QList<int>{-1000, -1000} << QStringList{} << QList<int>{60, 70};
    // Which drive the second entry belongs to cannot be told: taken as a hard disk, the drives
    // are still told.
    QTest::newRow("a solid-state list out of line")
        << QStringList{"beffbe", "beffbe", "beffbe"} << QStringList{"97", "97", "97"}
        << QStringList{"41", "42", "43"} << QStringList{"1", "1"}
        << QList<int>{v(Verdict::Good), v(Verdict::Good), v(Verdict::Good)}
        << QList<int>{41, 42, 43} << QStringList{} << QList<int>{70, 60, 60};
    // Entry 1 of the health list may be the third drive's: only the first drive is told.
    QTest::newRow("a list out of line leaves the other drives out")
        << QStringList{"beffbe", "faffbe", "faffbe"} << QStringList{"97", "60"}
        << QStringList{"41", "42", "43"} << QStringList{"1", "0", "0"}
        << QList<int>{v(Verdict::Good)} << QList<int>{41} << QStringList{} << QList<int>{70};
    // The report's own limits: the drive's, "?" for a drive that names none and warns by itself.
    // Out of line, the kind's (the first drive takes the first entry, as from every list).
    QTest::newRow("the report's limits")
        << QStringList{"beffbe", "beffbe", "beffbe"} << QStringList{"97", "97", "97"}
        << QStringList{"41", "42", "43"} << QStringList{"1", "0", "1"}
        << QList<int>{v(Verdict::Good), v(Verdict::Good), v(Verdict::Good)}
        << QList<int>{41, 42, 43} << QStringList{"75", "55", "?"} << QList<int>{75, 55, -1};
    QTest::newRow("the report's limits out of line")
        << QStringList{"beffbe", "beffbe"} << QStringList{"97", "97"} << QStringList{"41", "42"}
        << QStringList{"1", "0"} << QList<int>{v(Verdict::Good), v(Verdict::Good)}
        << QList<int>{41, 42} << QStringList{"75"} << QList<int>{75, 60};
    QTest::newRow("no drives") << QStringList{} << QStringList{} << QStringList{} << QStringList{}
                               << QList<int>{} << QList<int>{} << QStringList{} << QList<int>{};
}

void DriveAlertsTest::readingsFromTheLists() {
    QFETCH(QStringList, colours);
    QFETCH(QStringList, healths);
    QFETCH(QStringList, temperatures);
    QFETCH(QStringList, dataSets);
    QFETCH(QList<int>, verdicts);
    QFETCH(QList<int>, knownTemperatures);
    QFETCH(QStringList, limits);
    QFETCH(QList<int>, knownLimits);

    DiskValueLists lists;
    // These four lists always have one entry per colour, so the only lists that can be out of line
    // are those the row itself provides.
    for (qsizetype i = 0; i < colours.size(); ++i) {
        lists.DiskNumberBox << QString::number(i);
        lists.ModelIDBox << QStringLiteral("Model %1").arg(i);
        lists.DescriptionBox << QStringLiteral("Description %1").arg(i);
        lists.TipBox << QStringLiteral("Tip %1").arg(i);
    }
    lists.ColorBox = colours;
    lists.HealtBox = healths;
    lists.CurrentTempBox = temperatures;
    lists.DataSetBox = dataSets;
    lists.TemperatureLimitBox = limits;

    const QList<DriveReading> drives = driveReadings(DriveModel(lists));
    // Must come before the loop, which indexes the expected lists by drive. It also checks that
    // drives are left out where a list is too short.
    QCOMPARE(drives.size(), verdicts.size());
    for (qsizetype i = 0; i < drives.size(); ++i) {
        // arg() replaces both places marked %1, so drive 1 gives "1\nModel 1".
        QCOMPARE(alertSlot(drives[i].identity), QStringLiteral("%1\nModel %1").arg(i));
        QCOMPARE(drives[i].description, QStringLiteral("Description %1").arg(i));
        QCOMPARE(drives[i].tip, QStringLiteral("Tip %1").arg(i));
        QCOMPARE(int(drives[i].verdict), verdicts[i]);
        QCOMPARE(drives[i].temperature.value_or(-1000), knownTemperatures[i]);
        QCOMPARE(drives[i].temperatureLimit.value_or(-1), knownLimits[i]);
    }
}

// The guiless main needs no display, so the test can run on a build machine without one. The moc
// file is included below it because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(DriveAlertsTest)
#include "drivealerts_test.moc"
