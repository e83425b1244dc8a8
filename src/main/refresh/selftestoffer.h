#pragma once

#include "reportscanner.h"

#include <QString>

#include <optional>

namespace korvanelight {

// What File > Start Self-Test offers for one drive of the report: whether the drive can be
// asked now, how it is named to Korvane, and the question the user is asked.
struct SelfTestOffer {
    QString drive;  // "/dev/sda=SERIAL" as Korvane takes it back; empty: none
    QString number; // "Disk N" as the window shows it
    QString model;
    std::optional<int> minutes; // of a short test; empty when the drive does not say
    bool canTest = false;       // the drive can test itself and is not testing now
    bool testing = false;       // the drive is testing itself now
    bool stated = false;        // the report says whether it can (an older Korvane's does not)

    bool available() const { return canTest && !drive.isEmpty(); }
    // "Start a short self-test of Disk 0, Model? The drive stays usable while it tests
    // itself; it takes about 2 minutes."
    QString question() const;
    // Why the drive cannot be asked, as the greyed item says it; empty when it can.
    QString whyNot() const;
};

// The offer for the drive at this index; none (not available) for a report without the
// self-test fields (an older Korvane's) or an index it does not hold.
SelfTestOffer selfTestOffer(const DiskValueLists& values, int drive);

// The index of the drive that Korvane takes back under this name ("/dev/sda=SERIAL"), in a
// later report; none when that report no longer holds it.
std::optional<int> selfTestDriveIndex(const DiskValueLists& values, const QString& drive);

} // namespace korvanelight
