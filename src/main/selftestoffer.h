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

    bool available() const { return canTest && !drive.isEmpty(); }
    // "Start a short self-test of Disk 0, Model? The drive stays usable while it tests
    // itself; it takes about 2 minutes."
    QString question() const;
};

// The offer for the drive at this index; none (not available) for a report without the
// self-test fields (an older Korvane's) or an index it does not hold.
SelfTestOffer selfTestOffer(const DiskValueLists& values, int drive);

} // namespace korvanelight
