// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// File > Accept This Warning… through the event loop, as the user drives it: the item and its
// reason, the question, Korvane's -accept run through the tool with the password given, and the
// refresh right after, whose green verdict closes the drive's notification and takes it off the
// tray hint; a rise brings both back.

#include "acceptoffer.h"
#include "driverefresh.h"
#include "formcontrols.h"
#include "formharness.h"
#include "recordingview.h"

#include <QAction>
#include <QTest>

using namespace korvanelight;

namespace {

QAction* acceptItem(const TForm1& form) {
    QAction* item = form.findChild<QAction*>(QStringLiteral("AcceptWarningItem"));
    if (!item)
        qFatal("no AcceptWarningItem");
    return item;
}

FixtureDrive greenDrive() {
    FixtureDrive drive;
    drive.number = QStringLiteral("0");
    return drive;
}

// A hard disk with a few remapped sectors: yellow, and acceptable.
FixtureDrive yellowDisk(const QString& description = QStringLiteral("8 sectors were remapped "
                                                                    "already."),
                        const QString& colour = shared::warningColour) {
    FixtureDrive drive = FixtureDrive::hardDisk();
    drive.number = QStringLiteral("1");
    drive.model = QStringLiteral("Fixture HDD 2TB");
    drive.description = description;
    drive.colour = colour;
    drive.health = QStringLiteral("75");
    drive.selfTestDrive = QStringLiteral("/dev/sdb=FIXTURE0002");
    return drive;
}

// "show 1", "withdraw 1": the drive alerts sent, by disk number.
QStringList driveAlerts(const QList<Alert>& alerts) {
    QStringList lines;
    for (const Alert& alert : alerts) {
        if (!alert.slot.contains(QLatin1Char('\n')))
            continue; // a drive's slot is "number\nmodel"
        const QString disk = alert.slot.section(QLatin1Char('\n'), 0, 0);
        lines << (alert.action == Alert::Action::Withdraw ? QStringLiteral("withdraw ")
                                                          : QStringLiteral("show ")) +
                     disk;
    }
    return lines;
}

} // namespace

class AcceptWarningTest : public QObject {
    Q_OBJECT

private slots:
    // Yes: Korvane -accept runs once for the drive on screen with the password given at start-up,
    // and the drives are read again at once: the drive is green, its notification is closed and
    // the tray hint no longer lists it. A rise at a later refresh brings both back.
    void yesAcceptsTheDriveShownAndReadsAgain() {
        FormHarness harness;
        harness.tool->drives = {greenDrive(), yellowDisk()};
        harness.tool->drivesAfterAccept = {
            greenDrive(),
            yellowDisk("8 sectors were remapped already, accepted on 2026-12-14; a rise warns "
                       "again.",
                       shared::goodColour)};
        harness.dialogs->confirmAnswers = {true};
        const auto form = harness.start();
        form->show();
        QCOMPARE(driveAlerts(harness.desktop->alerts), QStringList{"show 1"});
        QVERIFY2(trayHint(*form).contains("Disk 1, Fixture HDD 2TB: 8 sectors were remapped"),
                 qPrintable(trayHint(*form)));
        QVERIFY(!acceptItem(*form)->isEnabled()); // drive 0, green, is on screen
        form->onScreen().ShowDrive(1);
        QVERIFY2(acceptItem(*form)->isEnabled(), qPrintable(acceptItem(*form)->toolTip()));
        const int runsBefore = harness.tool->runs;

        acceptItem(*form)->trigger();
        QCOMPARE(harness.dialogs->questions,
                 QStringList{"Accept the warning of Disk 1, Fixture HDD 2TB?\n\n8 sectors were "
                             "remapped already.\n\nThe drive then shows green while these values "
                             "stay as they are; any rise warns again."});
        QCOMPARE(harness.tool->accepts, QStringList{"/dev/sdb=FIXTURE0002"});
        QCOMPARE(harness.tool->passwords.last(), QByteArray("secret"));
        QTRY_COMPARE(harness.tool->runs, runsBefore + 1);
        QCOMPARE(driveAlerts(harness.desktop->alerts), (QStringList{"show 1", "withdraw 1"}));
        QVERIFY2(!trayHint(*form).contains("Disk 1"), qPrintable(trayHint(*form)));
        // Green now: nothing more to accept.
        QVERIFY(!acceptItem(*form)->isEnabled());
        QCOMPARE(acceptItem(*form)->toolTip(),
                 "Disk 1 shows no warning: there is nothing to accept.");
        QVERIFY(harness.dialogs->told.isEmpty());
        QVERIFY(harness.dialogs->errors.isEmpty());

        // One more remapped sector: yellow again, told again, listed again.
        harness.tool->drives = {
            greenDrive(), yellowDisk("9 sectors were remapped already. It got worse since it was "
                                     "accepted on 2026-12-14.")};
        form->Timer1Timer();
        QCOMPARE(driveAlerts(harness.desktop->alerts),
                 (QStringList{"show 1", "withdraw 1", "show 1"}));
        QVERIFY2(trayHint(*form).contains("Disk 1, Fixture HDD 2TB: 9 sectors were remapped"),
                 qPrintable(trayHint(*form)));
        QVERIFY(acceptItem(*form)->isEnabled());
        QCOMPARE(harness.tool->accepts.size(), 1);
    }

    // Chosen while a slow refresh runs: Korvane reads the drives, so nothing is asked or accepted;
    // the user is told to accept once the refresh has ended.
    void askedDuringASlowRefreshIsRefused() {
        FormHarness harness;
        harness.tool->drives = {greenDrive(), yellowDisk()};
        harness.dialogs->confirmAnswers = {true};
        const auto form = harness.start();
        form->show();
        form->onScreen().ShowDrive(1);
        QVERIFY(acceptItem(*form)->isEnabled());
        harness.tool->runTime = std::chrono::milliseconds(400);
        const int runsBefore = harness.tool->runs;

        int runningWhenChosen = -1;
        QTimer::singleShot(0, form.get(), [&] { form->Timer1Timer(); });
        QTimer::singleShot(150, form.get(), [&] {
            runningWhenChosen = harness.tool->running;
            acceptItem(*form)->trigger();
        });
        QTRY_COMPARE_WITH_TIMEOUT(harness.tool->runs, runsBefore + 1, 5000);
        QCOMPARE(runningWhenChosen, 1);
        QCOMPARE(harness.dialogs->told, QStringList{"Korvane is reading the drives: accept the "
                                                    "warning once the refresh has ended."});
        QVERIFY(harness.dialogs->questions.isEmpty());
        QVERIFY(harness.tool->accepts.isEmpty());
        QCOMPARE(harness.tool->mostRunningAtOnce, 1);
        QVERIFY(harness.dialogs->errors.isEmpty());
    }

    // No: nothing runs, now or later, and the item stays on.
    void noRunsNothing() {
        FormHarness harness;
        harness.tool->drives = {yellowDisk()};
        const auto form = harness.start();
        form->show();
        const int runsBefore = harness.tool->runs;
        acceptItem(*form)->trigger();
        QCOMPARE(harness.dialogs->questions.size(), 1);
        QVERIFY(spinEventLoop(std::chrono::milliseconds(200)));
        QVERIFY(harness.tool->accepts.isEmpty());
        QCOMPARE(harness.tool->runs, runsBefore);
        QVERIFY(acceptItem(*form)->isEnabled());
    }

    // The item is on for a yellow drive only, and says why in its tooltip and status tip.
    void itemFollowsTheVerdict_data() {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("health");
        QTest::addColumn<QString>("drive");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("reason");
        QTest::newRow("yellow") << QString(shared::warningColour) << "75"
                                << "/dev/sdb=FIXTURE0002" << true
                                << "Keep Disk 1's warning as it is now: the drive shows green "
                                   "until a value rises.";
        QTest::newRow("green") << QString(shared::goodColour) << "97"
                               << "/dev/sdb=FIXTURE0002" << false
                               << "Disk 1 shows no warning: there is nothing to accept.";
        QTest::newRow("red") << QString(shared::criticalColour) << "10"
                             << "/dev/sdb=FIXTURE0002" << false
                             << "Disk 1 is failing: a critical finding cannot be accepted. Back "
                                "up its data and replace it.";
        QTest::newRow("unknown") << QString(shared::unknownColour) << "?"
                                 << "" << false
                                 << "Disk 1's health is unknown: there is nothing to accept.";
        QTest::newRow("yellow, no serial")
            << QString(shared::warningColour) << "75"
            << "/dev/sdb" << false
            << "The report does not name Disk 1's serial number, which an accepted warning is "
               "kept under.";
    }
    void itemFollowsTheVerdict() {
        QFETCH(QString, colour);
        QFETCH(QString, health);
        QFETCH(QString, drive);
        QFETCH(bool, enabled);
        QFETCH(QString, reason);
        FormHarness harness;
        FixtureDrive disk = yellowDisk(QStringLiteral("Some finding."), colour);
        disk.health = health;
        disk.selfTestDrive = drive;
        harness.tool->drives = {disk};
        const auto form = harness.start();
        QCOMPARE(acceptItem(*form)->isEnabled(), enabled);
        QCOMPARE(acceptItem(*form)->toolTip(), reason);
        QCOMPARE(acceptItem(*form)->statusTip(), reason);
        // A click that comes anyway (before the item went off) asks nothing and runs nothing.
        acceptItem(*form)->trigger();
        QCOMPARE(harness.dialogs->questions.isEmpty(), !enabled);
        QVERIFY(harness.tool->accepts.isEmpty());
    }

    // With the system's reports the password is asked for then, with why, used for this one run
    // and wiped; a refusal is told in one line. No tool run writes reports of its own.
    void systemReportsAskForThePasswordForItsOneRun_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("accepts");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<bool>("mayUseSudo");
        QTest::newRow("accepted") << "secret" << QStringList{"/dev/sdb=FIXTURE0002"}
                                  << QStringList{} << true;
        QTest::newRow("refused")
            << "wrong" << QStringList{}
            << QStringList{"The warning was not accepted: sudo did not accept the password."}
            << true;
        QTest::newRow("no sudo rights")
            << "secret" << QStringList{}
            << QStringList{"The warning was not accepted: your account may not use sudo, so it "
                           "takes an administrator to do this."}
            << false;
        QTest::newRow("cancelled") << "" << QStringList{} << QStringList{} << true;
    }
    void systemReportsAskForThePasswordForItsOneRun() {
        QFETCH(QString, password);
        QFETCH(QStringList, accepts);
        QFETCH(QStringList, told);
        QFETCH(bool, mayUseSudo);
        FormHarness harness;
        harness.tool->mayUseSudo = mayUseSudo;
        QTemporaryDir systemRoot;
        harness.systemReportsFolder = systemReports(systemRoot, {greenDrive(), yellowDisk()});
        harness.dialogs->password = password;
        harness.dialogs->confirmAnswers = {true};
        harness.tool->runTime = std::chrono::milliseconds(20);
        FormServices services = harness.services();
        RecordingView view;
        DriveRefresh refresh(services, view, view);
        refresh.FormCreate();
        QVERIFY(refresh.source().readsSystemReports());
        QCOMPARE(harness.dialogs->passwordPrompts, 0);
        refresh.screen().ShowDrive(1);
        bool heldDuringTheRun = false;
        QTimer::singleShot(5, &refresh,
                           [&] { heldDuringTheRun = refresh.source().holdsPassword(); });

        refresh.acceptWarning().ask();

        QCOMPARE(harness.dialogs->questions.size(), 1);
        QCOMPARE(harness.dialogs->passwordReasons, QStringList{acceptPasswordReason()});
        QVERIFY(acceptPasswordReason().contains(QLatin1String("administrator's rights")));
        QCOMPARE(harness.tool->accepts, accepts);
        QCOMPARE(harness.dialogs->told, told);
        QCOMPARE(heldDuringTheRun, !accepts.isEmpty());
        QVERIFY(!refresh.source().holdsPassword());
        QVERIFY(spinEventLoop(std::chrono::milliseconds(50)));
        QCOMPARE(harness.tool->runs, 0);
        QCOMPARE(harness.dialogs->passwordPrompts, 1);
        QVERIFY(harness.dialogs->errors.isEmpty());
    }

    // With the system's reports the accepting run also writes them anew, and the window reads
    // them at once: the drive is green right after, not at the system's next run.
    void systemReportsShowTheAcceptAtOnce() {
        FormHarness harness;
        QTemporaryDir systemRoot;
        harness.systemReportsFolder = systemReports(systemRoot, {greenDrive(), yellowDisk()});
        harness.tool->drives = {greenDrive(), yellowDisk()};
        harness.tool->drivesAfterAccept = {
            greenDrive(), yellowDisk("8 sectors were remapped already, accepted on 2026-12-14; "
                                     "a rise warns again.",
                                     shared::goodColour)};
        harness.dialogs->confirmAnswers = {true};
        const auto form = harness.start();
        form->show();
        form->onScreen().ShowDrive(1);
        QCOMPARE(driveAlerts(harness.desktop->alerts), QStringList{"show 1"});

        acceptItem(*form)->trigger();
        QVERIFY(spinEventLoop(std::chrono::milliseconds(50)));

        QCOMPARE(harness.tool->accepts, QStringList{"/dev/sdb=FIXTURE0002"});
        QCOMPARE(harness.tool->systemWrites, QStringList{harness.systemReportsFolder});
        QCOMPARE(harness.tool->runs, 0); // no report of the window's own
        QCOMPARE(driveAlerts(harness.desktop->alerts), (QStringList{"show 1", "withdraw 1"}));
        QVERIFY(!acceptItem(*form)->isEnabled()); // green now: nothing left to accept
        // What was done stays said, over the line of the read that shows it.
        QCOMPARE(statusPanel(*form), warningAcceptedLine(QStringLiteral("1")));
        QVERIFY(harness.dialogs->errors.isEmpty());
    }

    // What Korvane refused is told with its reason; no refresh follows.
    void aRefusalIsTold() {
        FormHarness harness;
        harness.tool->drives = {yellowDisk()};
        harness.dialogs->confirmAnswers = {true};
        harness.tool->acceptFailure = QStringLiteral(
            "/dev/sdb is not the drive the report showed there (serial FIXTURE0002, now X): "
            "nothing accepted");
        const auto form = harness.start();
        const int runsBefore = harness.tool->runs;
        acceptItem(*form)->trigger();
        QCOMPARE(harness.dialogs->told,
                 QStringList{"The warning was not accepted: " + harness.tool->acceptFailure});
        QVERIFY(spinEventLoop(std::chrono::milliseconds(200)));
        QCOMPARE(harness.tool->runs, runsBefore);
        QVERIFY(acceptItem(*form)->isEnabled());
    }
};

QTEST_MAIN(AcceptWarningTest)
#include "acceptwarning_test.moc"
