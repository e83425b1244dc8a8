// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/statestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace korvane;

namespace {

DriveReading sampleReading() {
    DriveReading reading;
    reading.target.device = QStringLiteral("/dev/sda");
    reading.target.type = QStringLiteral("sat");
    reading.target.blockName = QStringLiteral("sda");
    reading.target.placement = Placement::Removable;
    reading.target.usb = true;
    reading.target.identity = QStringLiteral("wwid-1 | SERIAL-1 | Model One");
    reading.target.model = QStringLiteral("Model One");
    reading.target.sizeBytes = 500107862016;
    reading.smartctl = {{QStringLiteral("serial_number"), QStringLiteral("SERIAL-1")}};
    reading.takenAt = 1797190000;
    reading.io = IoCounters{3, 24, 5, 40};
    return reading;
}

void compareReadings(const DriveReading& got, const DriveReading& expected) {
    QCOMPARE(got.target.device, expected.target.device);
    QCOMPARE(got.target.type, expected.target.type);
    QCOMPARE(got.target.blockName, expected.target.blockName);
    QCOMPARE(got.target.placement, expected.target.placement);
    QCOMPARE(got.target.usb, expected.target.usb);
    QCOMPARE(got.target.identity, expected.target.identity);
    QCOMPARE(got.target.model, expected.target.model);
    QCOMPARE(got.target.sizeBytes, expected.target.sizeBytes);
    QCOMPARE(got.smartctl, expected.smartctl);
    QCOMPARE(got.takenAt, expected.takenAt);
    QCOMPARE(got.asleep, expected.asleep);
    QCOMPARE(got.failure, expected.failure);
    QCOMPARE(got.io.has_value(), expected.io.has_value());
    if (expected.io)
        QVERIFY(*got.io == *expected.io);
}

} // namespace

class StateStoreTest : public QObject {
    Q_OBJECT

private slots:
    void aDrivesReadingComesBackAsItWasSaved() {
        QTemporaryDir dir;
        StateStore state(dir.path());
        const DriveReading reading = sampleReading();
        QVERIFY(!state.driveReading(reading.target));
        state.saveDriveReading(reading);
        const std::optional<DriveReading> back = state.driveReading(reading.target);
        QVERIFY(back);
        compareReadings(*back, reading);
        QCOMPARE(state.problem(), QString());
    }

    void theLastRunComesBackInOrder() {
        QTemporaryDir dir;
        StateStore state(dir.path());
        DriveReading first = sampleReading();
        DriveReading second = sampleReading();
        second.target.device = QStringLiteral("/dev/nvme0");
        second.asleep = true;
        DriveReading failed = sampleReading();
        failed.target.device = QStringLiteral("/dev/sdb");
        failed.smartctl = {};
        failed.failure = QStringLiteral("smartctl found no SMART data");
        failed.io.reset();
        state.saveLastRun({1797190042, {first, second, failed}});

        const std::optional<StoredRun> run = state.lastRun();
        QVERIFY(run);
        QCOMPARE(run->time, qint64(1797190042));
        QCOMPARE(run->readings.size(), 3);
        compareReadings(run->readings.at(0), first);
        compareReadings(run->readings.at(1), second);
        compareReadings(run->readings.at(2), failed);
    }

    // The last run is written with the text of each drive's file saved in the same run: only
    // while the reading is still the one saved, and in the form Qt's writer gives the object.
    void theLastRunHoldsTheReadingsGiven_data() {
        QTest::addColumn<int>("change"); // what differs from the reading saved for the drive
        QTest::newRow("the reading saved") << 0;
        QTest::newRow("read again later") << 1;
        QTest::newRow("smartctl's answer") << 2;
        QTest::newRow("failed since") << 3;
        QTest::newRow("another drive at the name") << 4;
    }
    void theLastRunHoldsTheReadingsGiven() {
        QFETCH(int, change);
        QTemporaryDir dir;
        StateStore state(dir.path());
        DriveReading reading = sampleReading();
        state.saveDriveReading(reading);
        if (change == 1)
            reading.takenAt += 300;
        if (change == 2)
            reading.smartctl.insert(QStringLiteral("temperature"), QJsonObject{{"current", 41}});
        if (change == 3)
            reading.failure = QStringLiteral("smartctl: timed out");
        if (change == 4)
            reading.target.identity = QStringLiteral("wwid-2 | SERIAL-2 | Model Two");
        DriveReading other = sampleReading();
        other.target.device = QStringLiteral("/dev/sdb");
        state.saveLastRun({1797190042, {reading, other}});

        const std::optional<StoredRun> run = state.lastRun();
        QVERIFY(run);
        QCOMPARE(run->readings.size(), 2);
        compareReadings(run->readings.at(0), reading);
        compareReadings(run->readings.at(1), other);
        QFile file(dir.filePath("last-run.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject asQtWritesIt{{"time", 1797190042},
                                       {"drives", QJsonArray{reading.toJson(), other.toJson()}}};
        QCOMPARE(file.readAll(), QJsonDocument(asQtWritesIt).toJson(QJsonDocument::Compact));
    }

    // A drive's reading kept by an earlier version: its identity beside the smartctl output.
    void anEarlierDrivesReadingIsStillRead() {
        QTemporaryDir dir;
        const DriveReading reading = sampleReading();
        QFile file(dir.filePath("drive-" + reading.target.key() + ".json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"identity", reading.target.identity},
                                             {"taken_at", 1797180000},
                                             {"smartctl", reading.smartctl}})
                       .toJson());
        file.close();

        const std::optional<DriveReading> back =
            StateStore(dir.path()).driveReading(reading.target);
        QVERIFY(back);
        QCOMPARE(back->target.identity, reading.target.identity);
        QCOMPARE(back->takenAt, qint64(1797180000));
        QCOMPARE(back->smartctl, reading.smartctl);
    }

    void aStoreWithoutDirectoryKeepsNothing() {
        StateStore state({});
        QVERIFY(!state.usable());
        state.saveDriveReading(sampleReading());
        QVERIFY(!state.driveReading(sampleReading().target));
        state.saveLastRun({1, {sampleReading()}});
        QVERIFY(!state.lastRun());
    }

    // The state directory is made as its last level only, root's alone; one that exists, made
    // by another run a moment before, is used as it is.
    void theDirectoryIsMadeAsItsLastLevelOnly() {
        QTemporaryDir dir;
        const StateStore made(dir.path() + "/state");
        QVERIFY(made.usable());
        QCOMPARE(QFileInfo(dir.path() + "/state").permissions() & 0x0077, 0);
        QVERIFY(QFileInfo(dir.path() + "/state").isDir());
        QVERIFY(StateStore(dir.path() + "/state").usable());

        const StateStore deep(dir.path() + "/no/such/state");
        QVERIFY(!deep.usable());
        QVERIFY2(deep.problem().startsWith("cannot create the state directory " + dir.path() +
                                           "/no/such/state: "),
                 qPrintable(deep.problem()));
        QVERIFY(!QFileInfo::exists(dir.path() + "/no"));
    }
};

QTEST_GUILESS_MAIN(StateStoreTest)
#include "statestore_test.moc"
