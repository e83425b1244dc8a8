#pragma once

#include "levelcolour.h"
#include "reportscanner.h"

#include <QString>

namespace korvanelight {

// What File > Accept This Warning… offers for one drive of the report: Korvane keeps the yellow
// drive's warnings as they are (Korvane -accept), so that it shows green until a value rises.
struct AcceptOffer {
    QString drive;  // "/dev/sda=SERIAL" as Korvane takes it back; empty: none
    QString number; // "Disk N" as the window shows it
    QString model;
    QString description; // what the report says of the drive: what is accepted
    Verdict verdict = Verdict::Unknown;

    // Only a yellow drive whose serial number the report names: an acceptance is kept under it.
    bool available() const;
    // Why the item is on or off, for its tooltip and status tip.
    QString reason() const;
    // Names what is accepted and that any rise warns again.
    QString question() const;
};

// The offer for the drive at this index; none (not available) for an index the report does not
// hold.
AcceptOffer acceptOffer(const DiskValueLists& values, int drive);

// With the system's reports, accepting asks for the password with this reason.
QString acceptPasswordReason();
// The status bar's line once Korvane has accepted the warning.
QString warningAcceptedLine(const QString& disk);

} // namespace korvanelight
