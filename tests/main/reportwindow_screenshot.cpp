// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the window as it shows one drive of reports Korvane really wrote: the window reads the
// folder as every user's window reads the system's reports, goes to Disk DISK as Next Hard Disk
// does, and saves its picture. Not a test: scripts/drive-findings-screenshots.sh runs it over the
// reports of Korvane's run on stand-in drives, on the offscreen platform so that it needs no X
// server:
//
//   QT_QPA_PLATFORM=offscreen build/tests/reportwindow-screenshot REPORTS DISK PICTURE

#include "formharness.h"

#include <QApplication>

using namespace korvanelight;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        qFatal("usage: reportwindow-screenshot REPORTS_FOLDER DISK PICTURE");
    }
    bool isNumber = false;
    const int disk = QString::fromLocal8Bit(argv[2]).toInt(&isNumber);
    if (!isNumber) {
        qFatal("DISK is the drive's number in the report");
    }
    FormHarness harness;
    harness.systemReportsFolder = QString::fromLocal8Bit(argv[1]);
    const auto form = harness.startShown();
    form->onScreen().ShowDrive(disk);
    spinEventLoop(std::chrono::milliseconds(100)); // let the pictures finish painting
    // The fixture tool stands by for runs of the window's own, which would show its drives,
    // not these: the window makes one only when it does not trust the folder.
    if (harness.tool->runs != 0) {
        qFatal("the window did not read the reports in %s", argv[1]);
    }
    if (!form->windowTitle().contains(QStringLiteral("Disk: %1,").arg(disk))) {
        qFatal("the window shows no Disk %d of these reports: %s", disk,
               qPrintable(form->windowTitle()));
    }
    return form->grab().toImage().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
