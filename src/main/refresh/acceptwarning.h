// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "acceptoffer.h"
#include "rootruns.h"

#include <QObject>

class QTimer;

namespace korvanelight {

// File > Accept This Warning…: asks, naming what is accepted, has Korvane keep the yellow
// drive's warnings as they are (as root, as the self-test's start runs), and reads the drives
// again at once, so that the drive's new verdict closes its notification. It listens to the
// drive shown.
class AcceptWarning : public QObject {
    Q_OBJECT
public:
    AcceptWarning(const CommandSeams& seams, QObject* parent = nullptr);

    // The command, for the drive on screen.
    void ask();
    void driveShown(const ScannedDrive& drive);

private:
    void updateItem();
    bool run(const AcceptOffer& offer);

    CommandSeams seams_;
    AcceptOffer shown_;
    // Reads the drives again once the warning has been accepted.
    QTimer* readAgain_ = nullptr;
};

} // namespace korvanelight
