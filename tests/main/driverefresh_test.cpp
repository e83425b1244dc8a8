// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The refresh without a window: start-up, the tick and its failures, the self-test's early
// refresh and a chosen notification, driven through the scripted dialogs, the fixture tool and
// the recording notifier, with a view that records what it is asked to show. No widget is made:
// the test runs on a core application.

#include "common/selftestcontract.h"
#include "driverefresh.h"
#include "formharness.h"
#include "recordingview.h"

#include <QTest>
#include <QTimer>

using namespace korvanelight;

namespace {

const QList<FixtureDrive> twoDrives{drive("0", "First SSD", "41"), drive("1", "Second HDD", "36")};

} // namespace

class DriveRefreshTest : public QObject {
    Q_OBJECT

private slots:
    // The password decides whether Korvane runs; the reports found on disk are shown either way,
    // and a refused or missing password ends the program after that.
    void startUp_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("laterPasswords");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("ends");
        QTest::newRow("accepted") << "secret" << QStringList{} << 1 << false;
        QTest::newRow("accepted at the third try")
            << "wrong" << QStringList{"wrong again", "secret"} << 1 << false;
        QTest::newRow("refused three times")
            << "wrong" << QStringList{"wrong", "wrong"} << 0 << true;
        QTest::newRow("cancelled") << "" << QStringList{} << 0 << true;
    }
    void startUp() {
        QFETCH(QString, password);
        QFETCH(QStringList, laterPasswords);
        QFETCH(int, runs);
        QFETCH(bool, ends);
        FormHarness harness;
        harness.tool->drives = twoDrives;
        FixtureReportTool onDisk(harness.tool);
        onDisk.writeFile(QStringLiteral("report.xml"), fixtureXml(twoDrives));
        onDisk.writeFile(QStringLiteral("report.html"), fixtureHtml(twoDrives));
        harness.dialogs->password = password;
        harness.dialogs->laterPasswords = laterPasswords;
        FormServices services = harness.services();
        RecordingView view;
        DriveRefresh refresh(services, view, view);

        refresh.FormCreate();

        QCOMPARE(harness.tool->runs, runs);
        QCOMPARE(refresh.rules().ending(), ends);
        QCOMPARE(view.shown, (QStringList{"clear", "self-test on",
                                          "drive First SSD of 2 at start-up", "tray 41"}));
        QVERIFY(refresh.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
        QVERIFY(harness.dialogs->errors.isEmpty());
    }

    // A tick renews the reports and keeps the drive on screen where the new report has it; a failed
    // run leaves the readings as they are and says why; a refused password stops every later run.
    void tick_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QByteArray>("sudoPassword");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("alertSlot");
        QTest::addColumn<int>("sudoTriesOfALaterTick");
        QTest::newRow("renewed, with a drive added in front")
            << QString() << QByteArray("secret")
            << QStringList{"clear", "self-test on", "drive Second HDD of 2", "tray 30"} << QString()
            << 1;
        QTest::newRow("failed") << "smartctl is missing" << QByteArray("secret")
                                << QStringList{"status and hint: " +
                                               refreshFailedLine("smartctl is missing")}
                                << DriveAlerts::RefreshSlot << 1;
        QTest::newRow("password refused") << QString() << QByteArray("changed")
                                          << QStringList{"status and hint: " + refreshStoppedLine()}
                                          << DriveAlerts::RefreshSlot << 0;
    }
    void tick() {
        QFETCH(QString, failure);
        QFETCH(QByteArray, sudoPassword);
        QFETCH(QStringList, shown);
        QFETCH(QString, alertSlot);
        QFETCH(int, sudoTriesOfALaterTick);
        FormHarness harness;
        harness.tool->drives = twoDrives;
        StartedRefresh started(harness);
        auto& [services, view, refresh] = started;
        refresh.screen().ShowDrive(1);
        harness.tool->drives = {drive("0", "Added SSD", "30"), drive("1", "Second HDD", "36")};
        harness.tool->failure = failure;
        harness.tool->sudoPassword = sudoPassword;
        view.shown.clear();
        harness.desktop->alerts.clear();

        refresh.Timer1Timer();

        QCOMPARE(view.shown, shown);
        QCOMPARE(refresh.screen().shownDrive(), 1);
        if (alertSlot.isEmpty()) {
            QVERIFY(harness.desktop->alerts.isEmpty());
        } else {
            QCOMPARE(harness.desktop->alerts.size(), 1);
            QCOMPARE(harness.desktop->alerts.first().slot, alertSlot);
        }
        // sudo counts every refused try against the account: a stopped refresh tries no more.
        const qsizetype triesBefore = harness.tool->passwordChecks.size();
        refresh.Timer1Timer();
        QCOMPARE(harness.tool->passwordChecks.size() - triesBefore, sudoTriesOfALaterTick);
        QVERIFY(harness.dialogs->errors.isEmpty());
    }

    // Each read of the reports goes out once, with every drive of the report and what the window
    // shows of it; a tick that renews nothing sends nothing.
    void scannedOncePerRead() {
        FormHarness harness;
        harness.tool->drives = twoDrives;
        FormServices services = harness.services();
        RecordingView view;
        DriveRefresh refresh(services, view, view);
        QList<DriveModel> scans;
        connect(&refresh, &DriveRefresh::scanned, this,
                [&scans](const DriveModel& drives) { scans << drives; });

        refresh.FormCreate();
        QCOMPARE(scans.size(), 1);
        QCOMPARE(scans.first().size(), 2);
        const ScannedDrive& second = scans.first().drive(1);
        QCOMPARE(second.identity, (DriveIdentity{"1", "Second HDD"}));
        QCOMPARE(second.verdict, Verdict::Good);
        QCOMPARE(second.temperature, std::optional<int>(36));
        QVERIFY(second.solidState);
        QCOMPARE(second.health, QStringLiteral("97"));
        QCOMPARE(second.powerOn, QStringLiteral("1234 hours"));

        harness.tool->failure = QStringLiteral("smartctl is missing");
        refresh.Timer1Timer();
        QCOMPARE(scans.size(), 1);
        harness.tool->failure.clear();
        harness.tool->drives = {drive("0", "Added SSD", "30")};
        refresh.Timer1Timer();
        QCOMPARE(scans.size(), 2);
        QCOMPARE(scans.last().size(), 1);
        QCOMPARE(scans.last().drive(0).temperature, std::optional<int>(30));
    }

    // Korvane wrote the reports but could not keep its readings: told once over the refreshes
    // that say so, and taken back once a report has them kept again.
    void readingsNotKeptAreToldOnce() {
        FormHarness harness;
        harness.tool->drives = twoDrives;
        harness.tool->readingsNotKept = "cannot write /var/lib/korvane/x: No space left on device";
        StartedRefresh started(harness);
        const auto historyAlerts = [&harness] {
            QStringList told;
            for (const Alert& alert : harness.desktop->alerts)
                if (alert.slot == DriveAlerts::HistorySlot)
                    told << (alert.action == Alert::Action::Show ? alert.body : "withdrawn");
            harness.desktop->alerts.clear();
            return told;
        };
        QCOMPARE(historyAlerts(),
                 QStringList{"The readings are renewed, but Korvane could not keep them: cannot "
                             "write /var/lib/korvane/x: No space left on device"});
        started.view.shown.clear();
        started.refresh.Timer1Timer();
        started.refresh.Timer1Timer();
        QCOMPARE(historyAlerts(), QStringList());
        QCOMPARE(started.view.shown.filter("drive First SSD").size(), 2); // the reports were read
        harness.tool->readingsNotKept.clear();
        started.refresh.Timer1Timer();
        QCOMPARE(historyAlerts(), QStringList{"withdrawn"});
    }

    // A tick that comes while one of the program's questions is open is let go.
    void tickWaitsForAnOpenQuestion() {
        FormHarness harness;
        StartedRefresh started(harness);
        auto& [services, view, refresh] = started;
        {
            const Reentry::QuestionOpen open = refresh.rules().questionOpen();
            refresh.Timer1Timer();
            QCOMPARE(harness.tool->runs, 1);
        }
        refresh.Timer1Timer();
        QCOMPARE(harness.tool->runs, 2);
    }

    // Yes to the question: Korvane starts the test with the password given, the item stays off,
    // the drives are read at once (the drive testing itself), and again once the test should
    // have ended, without a tick.
    void selfTestReadsAtOnceAndAgainAtItsEnd() {
        FormHarness harness;
        harness.selfTestMinute = std::chrono::milliseconds(150);
        harness.selfTestGrace = std::chrono::milliseconds(20);
        harness.dialogs->confirmAnswers = {true};
        FixtureDrive testing;
        testing.selfTest = QString(shared::selfTestRunning);
        harness.tool->drivesWhileTesting = {testing};
        StartedRefresh started(harness);
        auto& [services, view, refresh] = started;
        QStringList scannedTests;
        connect(&refresh, &DriveRefresh::scanned, this,
                [&](const DriveModel& drives) { scannedTests << drives.drive(0).selfTest; });
        view.shown.clear();

        refresh.selfTests().start();

        QCOMPARE(harness.tool->selfTests, QStringList{"/dev/sda=FIXTURE0001"});
        QCOMPARE(harness.tool->passwords.last(), QByteArray("secret"));
        QCOMPARE(view.shown, (QStringList{"self-test off", "self-test off",
                                          "status: " + selfTestStartedLine("0")}));
        QCOMPARE(harness.tool->runs, 1);
        QTRY_COMPARE(harness.tool->runs, 2);
        QCOMPARE(scannedTests, QStringList{QString(shared::selfTestRunning)});
        // The line that says so is said again over the line of that read.
        const QStringList afterRead =
            view.shown.mid(view.shown.indexOf("drive Fixture SSD 512GB of 1"));
        QVERIFY(afterRead.size() > 1);
        QCOMPARE(afterRead.filter(QStringLiteral("status: ")),
                 QStringList{"status: " + selfTestStartedLine("0")});
        QVERIFY(!view.shown.contains(QStringLiteral("self-test on")));

        harness.tool->drives = {FixtureDrive{}};
        QTRY_COMPARE(harness.tool->runs, 3);
        QCOMPARE(view.shown.last(), QStringLiteral("tray 41"));
        QVERIFY(view.shown.contains(QStringLiteral("self-test on")));
    }

    // A notification picked on the desktop brings the window to the front on its drive.
    void chosenAlertShowsItsDrive() {
        FormHarness harness;
        harness.tool->drives = twoDrives;
        StartedRefresh started(harness);
        auto& [services, view, refresh] = started;
        view.shown.clear();

        harness.notifier->choose(alertSlot(refresh.screen().drives().drive(1).identity));

        QCOMPARE(refresh.screen().shownDrive(), 1);
        QCOMPARE(view.shown, (QStringList{"front", "clear", "self-test on",
                                          "drive Second HDD of 2 at start-up"}));
    }
};

QTEST_GUILESS_MAIN(DriveRefreshTest)
#include "driverefresh_test.moc"
