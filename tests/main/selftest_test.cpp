// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// File > Start Self-Test through the event loop, as the user drives it: the item, the
// question, Korvane's self-test run through the tool with the password given, and the early
// refresh at the test's expected end.

#include "formcontrols.h"
#include "formharness.h"
#include "selftestnews.h"
#include "selftestoffer.h"
#include "statusdisplay.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

using namespace korvanelight;

namespace {

QAction* selfTestItem(const TForm1& form) {
    QAction* item = form.findChild<QAction*>(QStringLiteral("MenuItem7"));
    if (!item)
        qFatal("no MenuItem7");
    return item;
}

// What the status bar shows over its line while a menu item is highlighted.
QString statusMessage(const TForm1& form) {
    return form.findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->currentMessage();
}

// File > Start Self-Test as the user chooses it: Alt+F and S, or two clicks.
void chooseSelfTest(TForm1& form, bool byKeyboard) {
    if (byKeyboard) {
        QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
    } else {
        QMenuBar* bar = form.menuBar();
        const QMenu* file = form.findChild<QMenu*>(QStringLiteral("MenuItem1"));
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(file->menuAction()).center());
    }
    QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) {
        qFatal("the File menu did not open");
    }
    if (byKeyboard) {
        QTest::keyClick(popup, Qt::Key_S);
    } else {
        QTest::mouseClick(popup, Qt::LeftButton, {},
                          popup->actionGeometry(selfTestItem(form)).center());
    }
}

} // namespace

class SelfTestTest : public QObject {
    Q_OBJECT

private slots:
    // Yes: Korvane's self-test runs once for the drive on screen, with the password given at
    // start-up; the drives are read again once the test should have ended, not at the tick.
    void yesStartsTheTestAndReadsAgainAtItsEnd() {
        FormHarness harness;
        harness.selfTestMinute = std::chrono::milliseconds(100);
        harness.selfTestGrace = std::chrono::milliseconds(50);
        harness.dialogs->confirmAnswers = {true};
        const auto form = harness.start();
        form->show();
        QVERIFY(selfTestItem(*form)->isEnabled());
        const int runsBefore = harness.tool->runs;

        selfTestItem(*form)->trigger();
        QCOMPARE(harness.dialogs->questions,
                 QStringList{"Start a short self-test of Disk 0, Fixture SSD 512GB? The drive "
                             "stays usable while it tests itself; it takes about 2 minutes."});
        QCOMPARE(harness.tool->selfTests, QStringList{"/dev/sda=FIXTURE0001"});
        QCOMPARE(harness.tool->passwords.last(), QByteArray("secret"));
        // Off while the test runs.
        QVERIFY(!selfTestItem(*form)->isEnabled());
        QCOMPARE(harness.tool->runs, runsBefore);
        // The test takes 2 (short) minutes: the refresh comes then, and with it the item.
        QTRY_COMPARE_WITH_TIMEOUT(harness.tool->runs, runsBefore + 1, 5000);
        QTRY_VERIFY(selfTestItem(*form)->isEnabled());
        QCOMPARE(harness.tool->selfTests.size(), 1);
        QVERIFY(harness.dialogs->errors.isEmpty());
    }

    // Chosen while a slow refresh runs (Korvane takes its time over each drive), by keyboard or
    // mouse: the question is asked at once, and the test starts once the refresh has ended, for
    // the same drive; if the new report no longer offers it a test, the user is told why.
    void askedDuringASlowRefresh_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<QString>("stateAfter"); // the drive's self-test field in the new report
        QTest::addColumn<QStringList>("told");
        QTest::newRow("keyboard") << true << "2" << QStringList{};
        QTest::newRow("mouse") << false << "2" << QStringList{};
        QTest::newRow("testing by then")
            << true << "R"
            << QStringList{"The self-test of Disk 0 was not started: Disk 0 is testing itself "
                           "now; its result is told once the test has ended."};
    }
    void askedDuringASlowRefresh() {
        QFETCH(bool, byKeyboard);
        QFETCH(QString, stateAfter);
        QFETCH(QStringList, told);
        FormHarness harness;
        harness.dialogs->confirmAnswers = {true};
        const auto form = harness.startShown();
        harness.tool->runTime = std::chrono::milliseconds(400);
        harness.tool->drives[0].selfTest = stateAfter;
        const int runsBefore = harness.tool->runs;

        struct During {
            int running = -1;
            qsizetype questions = -1;
            qsizetype selfTests = -1;
            QString status;
            bool itemEnabled = true;
            QString itemTip;
        } during;
        QTimer::singleShot(0, form.get(), [&] { form->Timer1Timer(); });
        QTimer::singleShot(150, form.get(), [&] {
            during.running = harness.tool->running;
            chooseSelfTest(*form, byKeyboard);
            during.questions = harness.dialogs->questions.size();
            during.selfTests = harness.tool->selfTests.size();
            during.status = statusPanel(*form);
            during.itemEnabled = selfTestItem(*form)->isEnabled();
            during.itemTip = selfTestItem(*form)->statusTip();
        });
        QTRY_COMPARE_WITH_TIMEOUT(harness.tool->runs, runsBefore + 1, 5000);
        QCOMPARE(during.running, 1); // chosen while Korvane read the drives
        QCOMPARE(during.questions, 1);
        QCOMPARE(during.selfTests, 0);
        QCOMPARE(during.status, selfTestQueuedLine("0"));
        QVERIFY(!during.itemEnabled);
        QCOMPARE(during.itemTip, selfTestQueuedLine("0"));

        if (told.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(harness.tool->selfTests, QStringList{"/dev/sda=FIXTURE0001"},
                                      5000);
            QTRY_COMPARE(statusPanel(*form), selfTestStartedLine("0"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(harness.dialogs->told, told, 5000);
            QVERIFY(harness.tool->selfTests.isEmpty());
        }
        QCOMPARE(harness.dialogs->questions.size(), 1);
        QCOMPARE(harness.tool->mostRunningAtOnce, 1);
        QVERIFY(harness.dialogs->errors.isEmpty());
    }

    // The greyed item says why where the user looks: highlighted in the open File menu, the
    // status bar gives the reason, and the menu shows it as a tooltip.
    void greyedItemSaysWhyInTheMenu() {
        FormHarness harness;
        harness.tool->drives = {FixtureDrive::usbStick()};
        const auto form = harness.startShown();
        QVERIFY(!selfTestItem(*form)->isEnabled());
        QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
        QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QVERIFY(popup->toolTipsVisible());
        // By keyboard: the arrow keys stop on the greyed item (the third; the menu opens on the
        // first), and Return on it does nothing.
        QCOMPARE(popup->activeAction()->objectName(), QStringLiteral("MenuItem2"));
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QCOMPARE(popup->activeAction(), selfTestItem(*form));
        // The bar holds as much of the reason as fits, cut at the end; the whole is the tooltip.
        const QString reason = selfTestItem(*form)->statusTip();
        QVERIFY(reason.startsWith("Disk 0 cannot be asked"));
        QCOMPARE(selfTestItem(*form)->toolTip(), reason);
        const QString shown = statusMessage(*form);
        QVERIFY2(shown == reason ||
                     (shown.endsWith(QChar(0x2026)) && reason.startsWith(shown.chopped(1))),
                 qPrintable(shown));
        QTest::keyClick(popup, Qt::Key_Return);
        QVERIFY(harness.dialogs->questions.isEmpty());
        if (QApplication::activePopupWidget()) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        }
        // By mouse: pointing at it.
        QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
        popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QTest::mouseMove(popup, popup->actionGeometry(selfTestItem(*form)).center());
        QTRY_COMPARE(statusMessage(*form), shown);
        QTest::keyClick(popup, Qt::Key_Escape);
        // Closed, the menu leaves the status line as it was.
        QTRY_VERIFY(statusMessage(*form).isEmpty());
        QVERIFY(statusPanel(*form).startsWith("Status last updated: "));
    }

    // A self-test that has ended since the refresh before is said once in the status bar, in
    // Korvane's words, whether it passed or how it failed; one started from this window is also
    // told as a normal notification. A drive's old test at start-up, or a test that has not
    // changed, is not news.
    void anEndedTestIsToldOnce_data() {
        QTest::addColumn<bool>("startedHere");
        QTest::addColumn<QString>("before");   // the newest ended test at start-up
        QTest::addColumn<bool>("seenRunning"); // a refresh in between found the drive testing
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("told");
        const QString older = "Short self-test passed (power-on hour 1200).";
        const QString passed = "Short self-test passed (power-on hour 1234).";
        const QString failed =
            "Short self-test failed: could not read part of the drive (power-on hour 1234).";
        QTest::newRow("passed, started here") << true << older << false << passed << true;
        QTest::newRow("failed, started here") << true << older << false << failed << true;
        QTest::newRow("the first test, started here") << true << "" << false << passed << true;
        QTest::newRow("passed, started elsewhere") << false << older << false << passed << true;
        QTest::newRow("seen running, same words after") << false << older << true << older << true;
        QTest::newRow("nothing new") << false << older << false << older << false;
        QTest::newRow("no test logged") << false << "" << false << "" << false;
    }
    void anEndedTestIsToldOnce() {
        QFETCH(bool, startedHere);
        QFETCH(QString, before);
        QFETCH(bool, seenRunning);
        QFETCH(QString, after);
        QFETCH(bool, told);
        FormHarness harness;
        harness.selfTestMinute = std::chrono::milliseconds(20);
        harness.selfTestGrace = std::chrono::milliseconds(20);
        harness.dialogs->confirmAnswers = {true};
        harness.tool->drives[0].lastSelfTest = before;
        const auto form = harness.startShown();
        const QString scanned = statusPanel(*form);
        if (seenRunning) {
            harness.tool->drives[0].selfTest = QStringLiteral("R");
            form->Timer1Timer();
            QCOMPARE(statusPanel(*form), scanned);
            harness.tool->drives[0].selfTest = QStringLiteral("2");
        }
        harness.desktop->alerts.clear();
        harness.tool->drives[0].lastSelfTest = after;
        const int runsBefore = harness.tool->runs;
        if (startedHere) {
            chooseSelfTest(*form, true);
            QTRY_COMPARE_WITH_TIMEOUT(harness.tool->runs, runsBefore + 1, 5000);
        } else {
            form->Timer1Timer();
        }

        const QString line = "Disk 0: " + after;
        QCOMPARE(statusPanel(*form), told ? line : scanned);
        const QList<Alert> alerts = harness.desktop->alerts;
        if (startedHere) {
            QCOMPARE(alerts.size(), 1);
            QCOMPARE(alerts.first().summary,
                     QStringLiteral("Disk 0, Fixture SSD 512GB: its self-test has ended"));
            QCOMPARE(alerts.first().body, after);
            QCOMPARE(alerts.first().urgency, Alert::Urgency::Normal);
            // A click on it shows the window on that drive.
            harness.notifier->choose(alerts.first().slot);
            QCOMPARE(form->onScreen().shownDrive(), 0);
        } else {
            QVERIFY(alerts.isEmpty());
        }
        // Once: the next refresh has its own line again, and tells nothing more.
        form->Timer1Timer();
        QCOMPARE(statusPanel(*form), scanned);
        QCOMPARE(harness.desktop->alerts.size(), alerts.size());
        QVERIFY(harness.dialogs->errors.isEmpty());
    }

    // A report of a Korvane that does not write the last test, or whose lists are out of step,
    // tells nothing, however often it is read.
    void noNewsWithoutTheField_data() {
        QTest::addColumn<QStringList>("lastTests");
        QTest::newRow("an older Korvane's report") << QStringList{};
        QTest::newRow("lists out of step") << QStringList{"Short self-test passed."};
    }
    void noNewsWithoutTheField() {
        QFETCH(QStringList, lastTests);
        DiskValueLists values;
        values.DiskNumberBox = {"0", "1"};
        values.ModelIDBox = {"A", "B"};
        values.SelfTestBox = {"2", "2"};
        values.LastSelfTestBox = lastTests;
        SelfTestNews news;
        news.startedHere({"0", "A"});
        QVERIFY(news.afterScan(DriveModel(values)).isEmpty());
        values.SelfTestBox = {"R", "R"};
        QVERIFY(news.afterScan(DriveModel(values)).isEmpty());
        values.SelfTestBox = {"2", "2"};
        QVERIFY(news.afterScan(DriveModel(values)).isEmpty());
        // The same reports with the field in step: the test seen running is told now.
        values.LastSelfTestBox = {"Short self-test passed.", ""};
        values.SelfTestBox = {"R", "2"};
        QVERIFY(news.afterScan(DriveModel(values)).isEmpty());
        values.SelfTestBox = {"2", "2"};
        const QList<EndedSelfTest> ended = news.afterScan(DriveModel(values));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().words, QStringLiteral("Short self-test passed."));
        QVERIFY(ended.first().startedHere);
        QCOMPARE(endedSelfTestsLine(ended), QStringLiteral("Disk 0: Short self-test passed."));
    }

    // No: nothing runs, now or later.
    void noRunsNothing() {
        FormHarness harness;
        harness.selfTestMinute = std::chrono::milliseconds(10);
        harness.selfTestGrace = std::chrono::milliseconds(10);
        const auto form = harness.start();
        form->show();
        const int runsBefore = harness.tool->runs;
        selfTestItem(*form)->trigger();
        QCOMPARE(harness.dialogs->questions.size(), 1);
        QVERIFY(spinEventLoop(std::chrono::milliseconds(300)));
        QVERIFY(harness.tool->selfTests.isEmpty());
        QCOMPARE(harness.tool->runs, runsBefore);
        QVERIFY(selfTestItem(*form)->isEnabled());
    }

    // The item is off for a drive whose report says it cannot test itself, or is testing, and
    // for a report of a Korvane that writes no self-test fields.
    void itemFollowsTheReport_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("drive");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("whyNot"); // the greyed item's tooltip and status tip
        QTest::newRow("a short test of 2 minutes") << "2"
                                                   << "/dev/sda=S1" << true << QString();
        QTest::newRow("length not given") << "?"
                                          << "/dev/sda=S1" << true << QString();
        QTest::newRow("testing now")
            << "R"
            << "/dev/sda=S1" << false
            << "Disk 0 is testing itself now; its result is told once the test has ended.";
        QTest::newRow("cannot test itself (an NVMe drive with smartctl 7.3)")
            << "-"
            << "" << false
            << "Disk 0 cannot be asked to test itself: Korvane found no self-test it can start "
               "on it (a USB stick, say, or an NVMe drive with smartctl 7.3).";
        QTest::newRow("an older report without the fields")
            << ""
            << "" << false
            << "The report does not say whether Disk 0 can test itself: it comes from an older "
               "Korvane.";
    }
    void itemFollowsTheReport() {
        QFETCH(QString, state);
        QFETCH(QString, drive);
        QFETCH(bool, enabled);
        QFETCH(QString, whyNot);
        FormHarness harness;
        harness.tool->drives[0].selfTest = state;
        harness.tool->drives[0].selfTestDrive = drive;
        const auto form = harness.start();
        QCOMPARE(selfTestItem(*form)->isEnabled(), enabled);
        QCOMPARE(selfTestItem(*form)->statusTip(), whyNot);
        // Without a reason, the tooltip is the item's own text.
        QCOMPARE(selfTestItem(*form)->toolTip(),
                 whyNot.isEmpty() ? QStringLiteral("Start Self-Test") : whyNot);
        // A click that comes anyway (before the item went off) asks nothing and runs nothing.
        selfTestItem(*form)->trigger();
        QCOMPARE(harness.dialogs->questions.isEmpty(), !enabled);
        QVERIFY(harness.tool->selfTests.isEmpty());
    }

    // The item follows the drive on screen.
    void itemFollowsTheDriveShown() {
        FormHarness harness;
        FixtureDrive stick = FixtureDrive::usbStick();
        stick.number = QStringLiteral("1");
        harness.tool->drives = {FixtureDrive(), stick};
        const auto form = harness.start();
        QVERIFY(selfTestItem(*form)->isEnabled());
        form->onScreen().ShowDrive(1);
        QVERIFY(!selfTestItem(*form)->isEnabled());
        form->onScreen().ShowDrive(0);
        QVERIFY(selfTestItem(*form)->isEnabled());
    }

    // A test Korvane could not start is told, with Korvane's reason; no early refresh.
    void aTestNotStartedIsTold() {
        FormHarness harness;
        harness.selfTestMinute = std::chrono::milliseconds(10);
        harness.selfTestGrace = std::chrono::milliseconds(10);
        harness.dialogs->confirmAnswers = {true};
        harness.tool->selfTestFailure = QStringLiteral(
            "/dev/sda is not the drive the report showed there (serial FIXTURE0001, now X): no "
            "test started");
        const auto form = harness.start();
        const int runsBefore = harness.tool->runs;
        selfTestItem(*form)->trigger();
        QCOMPARE(harness.dialogs->told,
                 QStringList{"The self-test was not started: " + harness.tool->selfTestFailure});
        QVERIFY(spinEventLoop(std::chrono::milliseconds(300)));
        QCOMPARE(harness.tool->runs, runsBefore);
        QVERIFY(selfTestItem(*form)->isEnabled());
    }

    // A test that failed shows at the early refresh: the drive turns red, which raises the
    // notification a drive getting worse raises.
    void aFailedTestIsNotifiedAtTheEarlyRefresh() {
        FormHarness harness;
        harness.selfTestMinute = std::chrono::milliseconds(20);
        harness.selfTestGrace = std::chrono::milliseconds(20);
        harness.dialogs->confirmAnswers = {true};
        const auto form = harness.start();
        const qsizetype alertsBefore = harness.desktop->alerts.size();
        FixtureDrive failed;
        failed.colour = QStringLiteral("ffbebe");
        failed.health = QStringLiteral("10");
        failed.description =
            QStringLiteral("The drive's own self-test (Short offline) could not read part of it.");
        failed.tip = QStringLiteral("Back up your data now and replace the drive.");
        harness.tool->drives = {failed};
        selfTestItem(*form)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(harness.desktop->alerts.size() > alertsBefore, 5000);
        const Alert& alert = harness.desktop->alerts.last();
        QCOMPARE(alert.action, Alert::Action::Show);
        QCOMPARE(alert.urgency, Alert::Urgency::Critical);
    }

    // The question in plain words, whatever the drive says of its length.
    void question_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("time");
        QTest::newRow("minutes") << "2"
                                 << "about 2 minutes";
        QTest::newRow("one minute") << "1"
                                    << "about 1 minute";
        QTest::newRow("not given") << "?"
                                   << "a few minutes";
    }
    void question() {
        QFETCH(QString, state);
        QFETCH(QString, time);
        DiskValueLists values;
        values.DiskNumberBox = {"3"};
        values.ModelIDBox = {"Ferrum HD2000"};
        values.SelfTestBox = {state};
        values.SelfTestDriveBox = {"/dev/sdd=F1"};
        const SelfTestOffer offer(DriveModel(values).drive(0));
        QVERIFY(offer.available());
        QCOMPARE(offer.question(), "Start a short self-test of Disk 3, Ferrum HD2000? The drive "
                                   "stays usable while it tests itself; it takes " +
                                       time + ".");
        QVERIFY(!SelfTestOffer(DriveModel(values).drive(1)).available());
    }
};

QTEST_MAIN(SelfTestTest)
#include "selftest_test.moc"
