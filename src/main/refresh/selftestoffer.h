// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drivemodel.h"

#include <QString>

#include <optional>

namespace korvanelight {

// What File > Start Self-Test offers one drive of the scan: whether the drive can be asked now,
// how it is named to Korvane, and the question the user is asked. A view of the drive; none
// (not available) for a report without the self-test fields (an older Korvane's) or a drive the
// report does not hold.
class SelfTestOffer {
public:
    SelfTestOffer() = default;
    explicit SelfTestOffer(const ScannedDrive& drive) : drive_(drive) {}

    const ScannedDrive& drive() const { return drive_; }
    // Of a short test; empty when the drive does not say.
    std::optional<int> minutes() const;
    bool available() const;
    // "Start a short self-test of Disk 0, Model? The drive stays usable while it tests
    // itself; it takes about 2 minutes."
    QString question() const;
    // Why the drive cannot be asked, as the greyed item says it; empty when it can.
    QString whyNot() const;

private:
    ScannedDrive drive_;
};

} // namespace korvanelight
