// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the pictures of docs/screenshots that show the window after a self-test started from
// File > Start Self-Test: one that passed, and one that failed; and, with the system's reports,
// the password prompt that says an administrator's rights are needed, and what the user is told
// when sudo refuses: a wrong password, or an account that may not use sudo. The dialogs are the
// program's own, drawn over the middle of the window. Not a test: run it by hand after a change
// to what the window shows, on the offscreen platform so that it needs no X server:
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

// The window with the dialog that `open` opens drawn over its middle, and the dialog closed.
QImage withDialog(QWidget& window, const std::function<void()>& open) {
    QImage picture;
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            qFatal("no dialog opened");
        }
        picture = window.grab().toImage();
        const QImage drawn = dialog->grab().toImage();
        QPainter(&picture).drawImage(
            QPoint((picture.width() - drawn.width()) / 2, (picture.height() - drawn.height()) / 2),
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
    const QString folder = systemRoot.path() + QStringLiteral("/reports");
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther)) {
        qFatal("cannot make the system's folder");
    }
    writeSystemReportFiles(folder, {disk});
    harness.systemReportsFolder = folder;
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
            .save(folder.filePath(QStringLiteral("window-sudo-not-allowed.png")));
    return written ? 0 : 1;
}
