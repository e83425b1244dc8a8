// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "selftestoffer.h"

#include "common/selftestcontract.h"
#include "reportvalues.h"

namespace korvanelight {

std::optional<int> SelfTestOffer::minutes() const {
    // The field's marker: the minutes of a short test, or one of selftestcontract.h's words.
    if (const std::optional<int> minutes = integerOf(drive_.selfTest); minutes && *minutes >= 0)
        return minutes;
    return std::nullopt;
}

bool SelfTestOffer::available() const {
    // The drive can test itself and is not testing now.
    const bool canTest = minutes() || drive_.selfTest == shared::selfTestLengthNotGiven;
    return canTest && !drive_.name.isEmpty();
}

QString SelfTestOffer::question() const {
    const std::optional<int> length = minutes();
    const QString time = length ? (*length == 1 ? QStringLiteral("about 1 minute")
                                                : QStringLiteral("about %1 minutes").arg(*length))
                                : QStringLiteral("a few minutes");
    return QStringLiteral("Start a short self-test of Disk %1, %2? The drive stays usable while "
                          "it tests itself; it takes %3.")
        .arg(drive_.identity.number, drive_.identity.model, time);
}

QString SelfTestOffer::whyNot() const {
    if (available()) {
        return {};
    }
    const QString& number = drive_.identity.number;
    if (number.isEmpty()) {
        return QStringLiteral("No drive is shown.");
    }
    if (drive_.selfTest == shared::selfTestRunning) {
        return QStringLiteral("Disk %1 is testing itself now; its result is told once the test "
                              "has ended.")
            .arg(number);
    }
    // An older Korvane's report says nothing.
    if (drive_.selfTest.isEmpty()) {
        return QStringLiteral("The report does not say whether Disk %1 can test itself: it "
                              "comes from an older Korvane.")
            .arg(number);
    }
    return QStringLiteral("Disk %1 cannot be asked to test itself: Korvane found no self-test it "
                          "can start on it (a USB stick, say, or an NVMe drive with smartctl "
                          "7.3).")
        .arg(number);
}

} // namespace korvanelight
