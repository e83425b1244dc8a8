// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drivealerts.h"

#include <QObject>

namespace korvanelight {

class Notifier;
class Reentry;

// What became of the readings at a refresh, as the refresh tells its subscribers.
enum class ReadingsNews {
    Renewed, // new reports were read
    Failed,  // none: the readings on screen stay
    Stopped, // sudo refused the password: no refresh runs any more
    Old,     // the system's reports were read, but the system has stopped renewing them
};

// Tells the user what DriveAlerts decides, on the desktop's notifier: it listens to the
// refresh's scans and news, and passes on what others have to tell. A program that is ending
// tells nothing: it could not answer a click on what it told.
class AlertTeller : public QObject {
    Q_OBJECT
public:
    // notifier (none: nothing is told) and rules must outlive it.
    AlertTeller(Notifier* notifier, const Reentry& rules, QObject* parent = nullptr);

    void scanned(const DriveModel& drives);
    // Why Korvane could not keep the readings just read (its state folder full); empty: kept.
    void readingsKept(const QString& notKeptReason);
    // line is what the status bar says.
    void readings(ReadingsNews news, const QString& line);
    void tell(const QList<Alert>& alerts);

private:
    Notifier* notifier_;
    const Reentry& rules_;
    DriveAlerts alerts_;
};

} // namespace korvanelight
