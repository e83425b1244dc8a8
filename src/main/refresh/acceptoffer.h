// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drivemodel.h"

#include <QString>

namespace korvanelight {

// What File > Accept This Warning… offers one drive of the scan: Korvane keeps the yellow
// drive's warnings as they are (Korvane -accept), so that it shows green until a value rises. A
// view of the drive; none (not available) for a drive the report does not hold.
class AcceptOffer {
public:
    AcceptOffer() = default;
    explicit AcceptOffer(const ScannedDrive& drive) : drive_(drive) {}

    const ScannedDrive& drive() const { return drive_; }
    // Only a yellow drive whose serial number the report names: an acceptance is kept under it.
    bool available() const;
    // Why the item is on or off, for its tooltip and status tip.
    QString reason() const;
    // Names what is accepted and that any rise warns again.
    QString question() const;

private:
    ScannedDrive drive_;
};

// With the system's reports, accepting asks for the password with this reason.
QString acceptPasswordReason();
// The status bar's line once Korvane has accepted the warning.
QString warningAcceptedLine(const QString& disk);

} // namespace korvanelight
