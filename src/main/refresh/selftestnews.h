// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drivealerts.h"
#include "drivemodel.h"

#include <QHash>
#include <QList>
#include <QString>

namespace korvanelight {

// A self-test that has ended since the scan before, to be told once.
struct EndedSelfTest {
    DriveIdentity drive;
    // Korvane's words: "Short self-test passed (power-on hour 1234)."
    QString words;
    // Asked for from this window: told as a notification too.
    bool startedHere = false;
};

// Which drives' self-tests have ended since the scan before: the newest ended test Korvane
// reports for a drive differs from the one it reported before, or the drive was testing itself
// at a scan before and no longer is. A drive seen for the first time tells nothing: its last
// test is old news. Holds no widget.
//
// Two tests a drive logs in the same power-on hour with the same result read the same; the
// second is told only when a scan saw it running.
class SelfTestNews {
public:
    // The window asked this drive to test itself: its result is told as a notification too.
    void startedHere(const DriveIdentity& drive);
    // After each scan, in report order. A report of a Korvane that does not write the last test
    // tells nothing.
    QList<EndedSelfTest> afterScan(const DriveModel& drives);

private:
    struct DriveState {
        QString last;
        bool running = false;
        bool startedHere = false;
    };
    QHash<DriveIdentity, DriveState> drives_;
};

// The status bar's line for tests that have ended: "Disk 0: Short self-test passed (power-on
// hour 1234)." (several one after another). The title names the model; the line is kept short
// for the status bar.
QString endedSelfTestsLine(const QList<EndedSelfTest>& ended);

// The notification of a test started from the window: its own slot beside the drive's, so that
// it replaces no warning about the drive.
QString selfTestSlot(const DriveIdentity& drive);
Alert endedSelfTestAlert(const EndedSelfTest& ended);

} // namespace korvanelight
