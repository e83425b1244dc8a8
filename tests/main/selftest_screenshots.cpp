// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the pictures of docs/screenshots that show the window after a self-test started from
// File > Start Self-Test: one that passed, and one that failed; and, with the system's reports,
// the password prompt that says an administrator's rights are needed, what the user is told
// when sudo refuses (a wrong password, or an account that may not use sudo), and, beside the
// window with its question, the window right after a self-test was started and after a warning
// was accepted with File > Accept This Warning…, before the system's next run. The dialogs are
// the program's own, drawn over the middle of the window. Not a test: run it by hand after a
// change to what the window shows, on the offscreen platform so that it needs no X server:
//
//   QT_QPA_PLATFORM=offscreen build/tests/selftest-screenshots docs/screenshots
//
// The drives are the fixture tool's, as the tests have them.

#include "common/selftestcontract.h"
#include "formharness.h"
#include "selftestscheduler.h"
#include "userdialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QTimer>
#include <functional>

using namespace korvanelight;

namespace {

void waitForRuns(const ToolScript& tool, int runs, const char* what) {
    for (int i = 0; i < 100 && tool.runs < runs; ++i) {
        spinEventLoop(std::chrono::milliseconds(20));
    }
    if (tool.runs < runs) {
        qFatal("%s did not come", what);
    }
}

// The window after the test on `drive` has ended, as the early refresh shows it.
QImage afterSelfTest(const FixtureDrive& before, const FixtureDrive& after) {
    FormHarness harness;
    harness.selfTestMinute = std::chrono::milliseconds(100);
    harness.selfTestGrace = std::chrono::milliseconds(20);
    harness.dialogs->confirmAnswers = {true};
    harness.tool->drives = {before};
    FixtureDrive testing = before;
    testing.selfTest = QString(shared::selfTestRunning);
    harness.tool->drivesWhileTesting = {testing};
    const auto form = harness.startShown();
    const int runs = harness.tool->runs;
    form->findChild<QAction*>(QStringLiteral("MenuItem7"))->trigger();
    waitForRuns(*harness.tool, runs + 1, "the read right after the start");
    harness.tool->drives = {after};
    waitForRuns(*harness.tool, runs + 2, "the early refresh");
    spinEventLoop(std::chrono::milliseconds(50));
    return form->grab().toImage();
}

// The window with the dialog that `open` opens drawn over its middle (or its lower part, below
// the drive's description: `low`), and the dialog closed.
QImage withDialog(QWidget& window, const std::function<void()>& open, bool low = false) {
    QImage picture;
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            qFatal("no dialog opened");
        }
        picture = window.grab().toImage();
        const QImage drawn = dialog->grab().toImage();
        const int belowDescription = 330;
        QPainter(&picture).drawImage(
            QPoint((picture.width() - drawn.width()) / 2,
                   low ? belowDescription : (picture.height() - drawn.height()) / 2),
            drawn);
        dialog->reject();
    });
    open();
    return picture;
}

// With the system's reports: File > Start Self-Test, answered with `password` by a user sudo
// lets in or not; the window with what it told the user over it.
QImage refusedSelfTest(const FixtureDrive& disk, const QString& password, bool mayUseSudo) {
    FormHarness harness;
    QTemporaryDir systemRoot;
    harness.systemReportsFolder = systemReports(systemRoot, {disk});
    harness.tool->drives = {disk};
    harness.tool->mayUseSudo = mayUseSudo;
    harness.dialogs->password = password;
    harness.dialogs->confirmAnswers = {true};
    const auto form = harness.startShown();
    form->findChild<QAction*>(QStringLiteral("MenuItem7"))->trigger();
    if (harness.dialogs->told.size() != 1) {
        qFatal("the refusal was not told");
    }
    const QString told = harness.dialogs->told.first();
    return withDialog(*form, [&] { QtUserDialogs().tell(form.get(), told); });
}

// The prompt of File > Start Self-Test with the system's reports, over the window.
QImage selfTestPrompt(const FixtureDrive& disk) {
    FormHarness harness;
    harness.tool->drives = {disk};
    const auto form = harness.startShown();
    return withDialog(*form, [] { QtUserDialogs().askPasswordFor(selfTestPasswordReason()); });
}

// The two pictures side by side: the window as the user answers its question, and as it is
// right after.
QImage sideBySide(const QImage& asked, const QImage& after) {
    const int gap = 16;
    QImage both(asked.width() + gap + after.width(), std::max(asked.height(), after.height()),
                QImage::Format_RGB32);
    both.fill(QColor(0xd8, 0xd8, 0xd8));
    QPainter painter(&both);
    painter.drawImage(0, 0, asked);
    painter.drawImage(asked.width() + gap, 0, after);
    return both;
}

// With the system's reports, on `drives` with Disk `shown` on screen: the command `item`
// answered Yes, the window with its question over it beside the window right after, when the
// run as root has written the system's reports anew (holding the tool's drives then) and the
// window has read them; the system's own next run is minutes away.
QImage shownAtOnce(FormHarness& harness, const QList<FixtureDrive>& drives, int shown,
                   const char* item) {
    QTemporaryDir systemRoot;
    harness.systemReportsFolder = systemReports(systemRoot, drives);
    harness.tool->drives = drives;
    harness.dialogs->confirmAnswers = {true};
    const auto form = harness.startShown();
    form->onScreen().ShowDrive(shown);
    QImage asked;
    harness.dialogs->whileOpen = [&] {
        if (asked.isNull()) {
            const QString question = harness.dialogs->questions.last();
            asked = withDialog(
                *form, [&] { QtUserDialogs().confirm(form.get(), question); }, true);
        }
    };
    form->findChild<QAction*>(QLatin1String(item))->trigger();
    spinEventLoop(std::chrono::milliseconds(100));
    if (asked.isNull() || harness.tool->systemWrites.size() != 1 || harness.tool->runs != 0) {
        qFatal("%s did not write the system's reports anew", item);
    }
    return sideBySide(asked, form->grab().toImage());
}

// Beside the first drive, a hard disk with remapped sectors, yellow; its warning accepted, green.
QImage warningAccepted(const FixtureDrive& disk) {
    const FixtureDrive ssd;
    FixtureDrive yellow = disk;
    yellow.number = QStringLiteral("1");
    yellow.selfTestDrive = QStringLiteral("/dev/sdb=FIXTURE0002");
    yellow.colour = shared::warningColour;
    yellow.health = QStringLiteral("75");
    yellow.description = QStringLiteral("8 sectors were remapped already.");
    yellow.tip = QStringLiteral(
        "Back up your data and check the drive again soon; replace it if the numbers grow.");
    FixtureDrive accepted = yellow;
    accepted.colour = shared::goodColour;
    accepted.description = QStringLiteral(
        "8 sectors were remapped already, accepted on 2026-12-13; a rise warns again.");
    accepted.tip = QStringLiteral("No action needed.");
    FormHarness harness;
    harness.tool->drivesAfterAccept = {ssd, accepted};
    return shownAtOnce(harness, {ssd, yellow}, 1, "AcceptWarningItem");
}

// The short self-test of the first drive started: the drive says it is testing itself.
QImage selfTestStarted(const FixtureDrive& disk) {
    FixtureDrive testing = disk;
    testing.selfTest = QString(shared::selfTestRunning);
    testing.description = QStringLiteral("A self-test is running; about 90 % is left.");
    FormHarness harness;
    harness.tool->drivesWhileTesting = {testing};
    return shownAtOnce(harness, {disk}, 0, "MenuItem7");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        qFatal("usage: selftest-screenshots FOLDER");
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    FixtureDrive disk = FixtureDrive::hardDisk();
    disk.model = QStringLiteral("Sample HDD 4TB");
    disk.powerOn = QStringLiteral("1133 days, 8 hours");
    disk.lastSelfTest = QStringLiteral("Short self-test passed (power-on hour 27176).");

    FixtureDrive passed = disk;
    passed.lastSelfTest = QStringLiteral("Short self-test passed (power-on hour 27201).");

    FixtureDrive failed = disk;
    failed.colour = shared::criticalColour;
    failed.health = QStringLiteral("10");
    failed.performance = QStringLiteral("62");
    failed.description = QStringLiteral("The drive's own short self-test could not read part of it "
                                        "at power-on hour 27201, first at block 1029384.");
    failed.tip = QStringLiteral("Back up your data now and replace the drive.");
    failed.estimated = QStringLiteral("unknown");
    failed.lastSelfTest = QStringLiteral(
        "Short self-test failed: could not read part of the drive (power-on hour 27201).");

    const bool written =
        afterSelfTest(disk, passed)
            .save(folder.filePath(QStringLiteral("window-self-test-passed.png"))) &&
        afterSelfTest(disk, failed)
            .save(folder.filePath(QStringLiteral("window-self-test-failed.png"))) &&
        selfTestPrompt(disk).save(folder.filePath(QStringLiteral("window-sudo-prompt.png"))) &&
        refusedSelfTest(disk, QStringLiteral("wrong"), true)
            .save(folder.filePath(QStringLiteral("window-sudo-wrong-password.png"))) &&
        refusedSelfTest(disk, QStringLiteral("secret"), false)
            .save(folder.filePath(QStringLiteral("window-sudo-not-allowed.png"))) &&
        selfTestStarted(disk).save(
            folder.filePath(QStringLiteral("window-system-self-test-started.png"))) &&
        warningAccepted(disk).save(
            folder.filePath(QStringLiteral("window-system-warning-accepted.png")));
    return written ? 0 : 1;
}
