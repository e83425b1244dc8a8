// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "acceptoffer.h"

#include "common/selftestcontract.h"
#include "userdialogs.h"

namespace korvanelight {

// A default-built offer is off too, as its drive's verdict is Unknown. The verdict is tested
// first, so the name is parsed only for a yellow drive.
bool AcceptOffer::available() const {
    return drive_.verdict == Verdict::Warning &&
           shared::parseDriveArgument(drive_.name).serial.has_value();
}

QString AcceptOffer::reason() const {
    const QString& number = drive_.identity.number;
    switch (drive_.verdict) {
    case Verdict::Good:
        return QStringLiteral("Disk %1 shows no warning: there is nothing to accept.").arg(number);
    case Verdict::Critical:
        return QStringLiteral("Disk %1 is failing: a critical finding cannot be accepted. Back "
                              "up its data and replace it.")
            .arg(number);
    case Verdict::Unknown:
        return QStringLiteral("Disk %1's health is unknown: there is nothing to accept.")
            .arg(number);
    case Verdict::Warning:
        break;
    }
    // The switch has returned for the other verdicts, so available() can be false here only
    // because the name gives no serial number.
    if (!available())
        return QStringLiteral("The report does not name Disk %1's serial number, which an "
                              "accepted warning is kept under.")
            .arg(number);
    return QStringLiteral("Keep Disk %1's warning as it is now: the drive shows green until a "
                          "value rises.")
        .arg(number);
}

QString AcceptOffer::question() const {
    // One arg() call with three texts fills the places in a single pass, so a "%1" inside a model
    // or description stays as it is; with chained calls a later one would replace it.
    return QStringLiteral("Accept the warning of Disk %1, %2?\n\n%3\n\nThe drive then shows green "
                          "while these values stay as they are; any rise warns again.")
        .arg(drive_.identity.number, drive_.identity.model, drive_.description);
}

QString acceptPasswordReason() {
    // The space at the end parts this sentence from sudoPasswordWords(), which is appended as it
    // comes.
    return QStringLiteral("Korvane keeps an accepted warning in root's own records, through sudo, "
                          "which needs an administrator's rights. ") +
           sudoPasswordWords();
}

QString warningAcceptedLine(const QString& disk) {
    return QStringLiteral("The warning of Disk %1 was accepted; a rise warns again.").arg(disk);
}

} // namespace korvanelight
