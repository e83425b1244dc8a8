#include "selftestoffer.h"

#include "common/selftestcontract.h"
#include "reportvalues.h"

namespace korvanelight {

QString SelfTestOffer::question() const {
    const QString time = minutes
                             ? (*minutes == 1 ? QStringLiteral("about 1 minute")
                                              : QStringLiteral("about %1 minutes").arg(*minutes))
                             : QStringLiteral("a few minutes");
    return QStringLiteral("Start a short self-test of Disk %1, %2? The drive stays usable while "
                          "it tests itself; it takes %3.")
        .arg(number, model, time);
}

QString SelfTestOffer::whyNot() const {
    if (available()) {
        return {};
    }
    if (number.isEmpty()) {
        return QStringLiteral("No drive is shown.");
    }
    if (testing) {
        return QStringLiteral("Disk %1 is testing itself now; its result is told once the test "
                              "has ended.")
            .arg(number);
    }
    if (!stated) {
        return QStringLiteral("The report does not say whether Disk %1 can test itself: it "
                              "comes from an older Korvane.")
            .arg(number);
    }
    return QStringLiteral("Disk %1 cannot be asked to test itself: Korvane found no self-test it "
                          "can start on it (a USB stick, say, or an NVMe drive with smartctl "
                          "7.3).")
        .arg(number);
}

SelfTestOffer selfTestOffer(const DiskValueLists& values, int drive) {
    SelfTestOffer offer;
    offer.drive = values.SelfTestDriveBox.value(drive);
    offer.number = values.DiskNumberBox.value(drive);
    offer.model = values.ModelIDBox.value(drive);
    // The field's marker: the minutes of a short test, or one of selftestcontract.h's words.
    const QString state = values.SelfTestBox.value(drive);
    if (const std::optional<int> minutes = integerOf(state); minutes && *minutes >= 0)
        offer.minutes = minutes;
    offer.canTest = offer.minutes || state == shared::selfTestLengthNotGiven;
    offer.testing = state == shared::selfTestRunning;
    offer.stated = !state.isEmpty();
    return offer;
}

std::optional<int> selfTestDriveIndex(const DiskValueLists& values, const QString& drive) {
    if (drive.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype index = values.SelfTestDriveBox.indexOf(drive);
    // A list out of step with the others could name another drive's entries.
    if (index < 0 || values.SelfTestDriveBox.size() != reportDriveCount(values)) {
        return std::nullopt;
    }
    return int(index);
}

} // namespace korvanelight
