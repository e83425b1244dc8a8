// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the pictures of docs/screenshots that show the window after a self-test started from
// File > Start Self-Test: one that passed, and one that failed. Not a test: run it by hand after
// a change to what the window shows, on the offscreen platform so that it needs no X server:
//
//   QT_QPA_PLATFORM=offscreen build/tests/selftest-screenshots docs/screenshots
//
// The drives are the fixture tool's, as the tests have them.

#include "formharness.h"

#include <QAction>
#include <QApplication>
#include <QDir>

using namespace korvanelight;

namespace {

// The window after the test on `drive` has ended, as the early refresh shows it.
QImage afterSelfTest(const FixtureDrive& before, const FixtureDrive& after) {
    FormHarness harness;
    harness.selfTestMinute = std::chrono::milliseconds(20);
    harness.selfTestGrace = std::chrono::milliseconds(20);
    harness.dialogs->confirmAnswers = {true};
    harness.tool->drives = {before};
    const auto form = harness.startShown();
    harness.tool->drives = {after};
    const int runs = harness.tool->runs;
    form->findChild<QAction*>(QStringLiteral("MenuItem7"))->trigger();
    for (int i = 0; i < 100 && harness.tool->runs == runs; ++i) {
        spinEventLoop(std::chrono::milliseconds(20));
    }
    if (harness.tool->runs == runs) {
        qFatal("the early refresh did not come");
    }
    spinEventLoop(std::chrono::milliseconds(50));
    return form->grab().toImage();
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
            .save(folder.filePath(QStringLiteral("window-self-test-failed.png")));
    return written ? 0 : 1;
}
