#include "selftestoffer.h"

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

SelfTestOffer selfTestOffer(const DiskValueLists& values, int drive) {
    SelfTestOffer offer;
    offer.drive = values.SelfTestDriveBox.value(drive);
    offer.number = values.DiskNumberBox.value(drive);
    offer.model = values.ModelIDBox.value(drive);
    // "2": minutes of a short test; "?": length not given; "R": running; "-": not possible.
    const QString state = values.SelfTestBox.value(drive);
    if (const std::optional<int> minutes = integerOf(state); minutes && *minutes >= 0)
        offer.minutes = minutes;
    offer.canTest = offer.minutes || state == QLatin1String("?");
    return offer;
}

} // namespace korvanelight
