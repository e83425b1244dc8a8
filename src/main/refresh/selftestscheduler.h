// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drivemodel.h"
#include "reentry.h"
#include "rootruns.h"
#include "selftestnews.h"
#include "selftestoffer.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <chrono>
#include <optional>

class QTimer;

namespace korvanelight {

// With the system's reports, File > Start Self-Test asks for the password with this reason, and
// says this in one line when sudo refuses it.
QString selfTestPasswordReason();
QString selfTestRefusedMessage(const PasswordRefused& refused);

// The self-tests started from the window: File > Start Self-Test asks, has the drive on screen
// test itself through a run as root, and reads the drives again once its test should have ended.
// Asked during a refresh, the test waits for it to end (reentry.h). It keeps which drive's test
// is starting, queued or running (the item stays off for them meanwhile) and which tests were
// started here, whose end the user is told. It listens to the refresh's scans and the drive
// shown, and to the re-entry rules' runs.
class SelfTestScheduler : public QObject {
    Q_OBJECT
public:
    SelfTestScheduler(const CommandSeams& seams, QObject* parent = nullptr);

    // File > Start Self-Test for the drive on screen. With the system's reports the password is
    // asked for then, used for that one run and wiped.
    void start();

    // A scan: the tests that ended since the one before are told, and said in the status bar
    // once the scan is shown.
    void scanned(const DriveModel& drives);
    void scanShown();
    void driveShown(const ScannedDrive& drive);

signals:
    // The end of a test started here, for the user.
    void told(const QList<Alert>& alerts);

private:
    void updateItem();
    QString whyNot(const SelfTestOffer& offer) const;
    void runEnded(Reentry::Run run);
    void startQueued();
    void begin(const SelfTestOffer& offer);

    CommandSeams seams_;

    DriveModel drives_;
    SelfTestOffer shown_;
    SelfTestNews news_;
    // The status bar's line for the tests that ended, until the scan is shown.
    QString endedLine_;
    // Reads the drives again once a self-test started from the window should have ended.
    QTimer* earlyRefresh_ = nullptr;
    // The drives asked to test themselves (as the report names them for that), with when
    // their test should end: the item stays off for them until then.
    QHash<QString, QDateTime> running_;
    // The test the user asked for while a refresh ran, which starts once it has ended.
    std::optional<SelfTestOffer> queued_;
    // The disk number whose test Korvane is starting now; empty when none.
    QString startingDisk_;
};

} // namespace korvanelight
