// File > Start Self-Test through the event loop, as the user drives it: the item, the
// question, Korvane's self-test run through the tool with the password given, and the early
// refresh at the test's expected end.

#include "formharness.h"
#include "selftestoffer.h"

#include <QAction>
#include <QTest>

using namespace korvanelight;

namespace {

QAction* selfTestItem(const TForm1& form) {
    QAction* item = form.findChild<QAction*>(QStringLiteral("MenuItem7"));
    if (!item)
        qFatal("no MenuItem7");
    return item;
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
        QTest::newRow("a short test of 2 minutes") << "2"
                                                   << "/dev/sda=S1" << true;
        QTest::newRow("length not given") << "?"
                                          << "/dev/sda=S1" << true;
        QTest::newRow("testing now") << "R"
                                     << "/dev/sda=S1" << false;
        QTest::newRow("cannot test itself") << "-"
                                            << "" << false;
        QTest::newRow("an older report without the fields") << ""
                                                            << "" << false;
    }
    void itemFollowsTheReport() {
        QFETCH(QString, state);
        QFETCH(QString, drive);
        QFETCH(bool, enabled);
        FormHarness harness;
        harness.tool->drives[0].selfTest = state;
        harness.tool->drives[0].selfTestDrive = drive;
        const auto form = harness.start();
        QCOMPARE(selfTestItem(*form)->isEnabled(), enabled);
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
        form->ShowDrive(1);
        QVERIFY(!selfTestItem(*form)->isEnabled());
        form->ShowDrive(0);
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
        const SelfTestOffer offer = selfTestOffer(values, 0);
        QVERIFY(offer.available());
        QCOMPARE(offer.question(), "Start a short self-test of Disk 3, Ferrum HD2000? The drive "
                                   "stays usable while it tests itself; it takes " +
                                       time + ".");
        QVERIFY(!selfTestOffer(values, 1).available());
    }
};

QTEST_MAIN(SelfTestTest)
#include "test_selftest.moc"
