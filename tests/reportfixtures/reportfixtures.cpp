// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reportfixtures.h"

#include "common/sharedfacts.h"
#include "discover/driveclass.h"
#include "write/htmlreport.h"
#include "write/reportwriter.h"

using namespace korvane;

namespace {

// The text fields hold the texts as given; the units are written as Korvane writes them.
DriveReport driveReport(const FixtureDrive& d, const QString& date) {
    DriveReport report;
    // The text goes on as it is into the device path and the serial, but here it must be a number:
    // toInt() gives 0 for anything it cannot parse. Two drives with the same number would also
    // share a device path and a serial.
    report.number = d.number.toInt();
    report.device = QStringLiteral("/dev/fixture%1").arg(d.number);
    report.model = d.model;
    report.serial = QStringLiteral("FX-%1").arg(d.number);
    report.firmware = QStringLiteral("1.0");
    report.capacity = QStringLiteral("512 GB");
    report.interface = QStringLiteral("fixture");
    // Only the exact text "1" counts as solid state; "0", "?" and an empty text all make a hard
    // disk. This has to be set before the kind and the data set below, which both read it.
    report.solidState = d.dataSet == QLatin1String("1");
    report.kind =
        *report.solidState ? QStringLiteral("Solid-state drive") : QStringLiteral("Hard disk");
    report.description = d.description;
    report.tip = d.tip;
    report.colour = d.colour;
    // The unit is added whatever the text is, so a reading of "41" becomes "41 °C" and an unknown
    // one becomes "? °C". The percentages below work the same way.
    report.currentTemperature = d.current + QStringLiteral(" \u00B0C");
    report.highestTemperature = d.maximum + QStringLiteral(" \u00B0C");
    report.temperatureLimit = d.limit + QStringLiteral(" \u00B0C");
    report.performance = d.performance + QStringLiteral(" %");
    report.health = d.health + QStringLiteral(" %");
    // "1" gives "Yes [1]" and "0" gives "No [0]"; any other text also gets "No", with that text
    // between the brackets. Both places are filled in one call, so a percent sign in the data set
    // is not taken for a place marker.
    report.dataSet =
        QStringLiteral("%1 [%2]").arg(QLatin1String(*report.solidState ? "Yes" : "No"), d.dataSet);
    report.powerOnTime = d.powerOn;
    report.remainingLifetime = d.estimated;
    report.lifetimeWrites = d.lifetime;
    report.readingTime = date;
    report.selfTest = QStringLiteral("Self-test [%1]").arg(d.selfTest);
    report.selfTestDrive = d.selfTestDrive;
    report.lastSelfTest = d.lastSelfTest;
    report.deviceClass = deviceClassField({shared::deviceClassOfMarker(d.deviceClass), {}});
    return report;
}

// Keeps the order of the drives and gives all of them the same reading time; an empty list gives
// an empty list.
QList<DriveReport> driveReports(const QList<FixtureDrive>& drives, const QString& date) {
    QList<DriveReport> reports;
    for (const FixtureDrive& drive : drives)
        reports << driveReport(drive, date);
    return reports;
}

} // namespace

// Starts from the solid-state defaults of the struct and changes only what differs, so colour,
// description, health, number and self-test drive stay those of a healthy drive 0. A set with
// several drives has to give each its own number.
FixtureDrive FixtureDrive::hardDisk() {
    FixtureDrive d;
    d.model = QStringLiteral("Fixture HDD 2TB");
    d.dataSet = QStringLiteral("0");
    d.current = QStringLiteral("36");
    d.maximum = QStringLiteral("48");
    // The default is the solid-state limit, so a hard disk has to replace it along with the data
    // set.
    d.limit = QString::number(shared::hardDiskLimitNotGiven);
    d.lifetime = QStringLiteral("?");
    return d;
}

// What Korvane writes for a drive that gives no SMART data.
FixtureDrive FixtureDrive::usbStick() {
    FixtureDrive d;
    d.model = QStringLiteral("Fixture USB Stick");
    d.description = QStringLiteral("This drive gives no SMART data.");
    d.tip = QStringLiteral("Nothing to check.");
    d.colour = shared::unknownColour;
    // These get their units later, in driveReport, and so appear as "? °C" and "? %".
    d.current = d.maximum = d.limit = d.performance = d.health = QStringLiteral("?");
    d.dataSet = QStringLiteral("0");
    d.powerOn = d.estimated = d.lifetime = QStringLiteral("unknown");
    d.selfTest = QStringLiteral("-");
    // The default names a drive, which would not fit the "-" above: no self-test is possible here.
    d.selfTestDrive.clear();
    d.deviceClass = QStringLiteral("usb");
    return d;
}

// The date is used twice: as the reading time of each drive and as the time of the whole report.
QByteArray fixtureXml(const QList<FixtureDrive>& drives, const QString& date) {
    return renderXmlReport(driveReports(drives, date), date);
}

QByteArray fixtureHtml(const QList<FixtureDrive>& drives, const QString& date) {
    return htmlReportOf(driveReports(drives, date), date);
}

// Takes finished reports, so a caller can set fields that FixtureDrive does not offer. fixtureHtml
// ends here too, after building its reports from the fixture values.
QByteArray htmlReportOf(const QList<DriveReport>& drives, const QString& time) {
    QList<HtmlDrive> pages;
    for (const DriveReport& report : drives)
        pages.append({report, std::nullopt, nullptr});
    return renderHtmlReport(pages, time, 0);
}

// Builds a few base drives, then copies them and changes single fields. A copy takes the values
// its source has at that moment, so the order of the statements matters, and a change to a base
// drive reaches each set that holds it or a copy of it.
QList<FixtureReportSet> fixtureReportSets() {
    FixtureDrive ssd;
    ssd.model = QStringLiteral("Sample NVMe SSD 1TB");
    ssd.current = QStringLiteral("38");
    ssd.maximum = QStringLiteral("61");
    ssd.health = QStringLiteral("96");
    ssd.powerOn = QStringLiteral("412 days, 7 hours");
    ssd.estimated = QStringLiteral("more than 1000 days");
    ssd.lifetime = QStringLiteral("18.4 TB");

    // A solid-state root disk, a hard disk that needs watching, and a USB stick.
    FixtureDrive hdd = FixtureDrive::hardDisk();
    // The SSD keeps the default number 0, the hard disk takes 1 and the stick 2, which keeps their
    // device paths and serials apart in a shared set.
    hdd.number = QStringLiteral("1");
    hdd.model = QStringLiteral("Sample HDD 4TB");
    hdd.colour = shared::warningColour;
    hdd.health = QStringLiteral("71");
    hdd.description =
        QStringLiteral("Some sectors were reallocated. The drive still works; watch it.");
    hdd.tip = QStringLiteral("Back up your data.");
    hdd.selfTestDrive = QStringLiteral("/dev/sdb=FIXTURE0002");
    FixtureDrive stick = FixtureDrive::usbStick();
    stick.number = QStringLiteral("2");
    stick.model = QStringLiteral("Sample USB Stick 32GB");

    // From one run to the next for the notification test: the hard disk goes red, then is well
    // again while the SSD gets worse and then too hot; last, a red and hot SSD alone.
    FixtureDrive failing = hdd;
    failing.colour = QStringLiteral("ffbebe");
    failing.description =
        QStringLiteral("Many sectors could not be read. The drive may fail soon.");
    failing.tip = QStringLiteral("Back up your data now and replace the drive.");
    // Made from a fresh hard disk, not from hdd, so that colour, description, tip and health are
    // the good defaults again. The number and model are carried over, and with the number the same
    // device path and serial, so it still reads as the same drive.
    FixtureDrive wellAgain = FixtureDrive::hardDisk();
    wellAgain.number = hdd.number;
    wellAgain.model = hdd.model;
    FixtureDrive worn = ssd;
    worn.colour = QStringLiteral("faffbe");
    worn.description = QStringLiteral("The SSD has used most of its rated writes.");
    worn.tip = QStringLiteral("Plan to replace it.");
    FixtureDrive hot = worn;
    // At a solid-state drive's limit, and as hot as it ever was.
    hot.current = hot.maximum = QStringLiteral("70");
    FixtureDrive redHot = ssd;
    redHot.colour = QStringLiteral("ffbebe");
    // Both values rise together: the SSD's own maximum of 61 would lie below a current 72.
    redHot.current = redHot.maximum = QStringLiteral("72");

    // The same three drives at a later run, for the test that reads the window aloud: the SSD
    // now runs warm, and its description says so.
    FixtureDrive warm = ssd;
    // Still below the maximum of 61 taken over from ssd, which can therefore stay.
    warm.current = QStringLiteral("53");
    warm.colour = QStringLiteral("faffbe");
    warm.description = QStringLiteral("The drive runs warm.");
    warm.tip = QStringLiteral("Check the air flow around it.");

    // A machine with 24 drives, one of them failing: Disk 16, in the middle, which a user finds
    // on the All Drives page.
    QList<FixtureDrive> manyDrives;
    for (int i = 0; i < 24; ++i) {
        // Each third drive, from 0 to 21, is an SSD and the rest are hard disks: 8 and 16 of them.
        // Drive 16 leaves a remainder of 1, so the failing one is a hard disk.
        FixtureDrive drive = i % 3 ? FixtureDrive::hardDisk() : FixtureDrive();
        drive.number = QString::number(i);
        drive.model = QStringLiteral("Sample %1 %2").arg(i % 3 ? "HDD 8TB" : "SSD 2TB").arg(i);
        // Runs through 33 to 37 and starts again, which stays below the default maximum of both
        // kinds.
        drive.current = QString::number(33 + i % 5);
        // Drive 0 becomes "/dev/sda=FIXTURE0000" and drive 16 "/dev/sdq=FIXTURE0016". One letter
        // is enough for up to 26 drives.
        drive.selfTestDrive = QStringLiteral("/dev/sd%1=FIXTURE%2")
                                  .arg(QChar(u'a' + i))
                                  .arg(i, 4, 10, QLatin1Char('0'));
        // Has to come after the common values, which would otherwise overwrite these; the
        // temperature, for one, would be 34.
        if (i == 16) {
            drive.colour = shared::criticalColour;
            drive.health = QStringLiteral("10");
            drive.current = QStringLiteral("36");
            drive.description =
                QStringLiteral("The drive says it is failing: 1975 sectors were remapped.");
            drive.tip = QStringLiteral("Back up your data now and replace the drive.");
        }
        manyDrives << drive;
    }

    // Drives that give no health reading, each first in its set, as Korvane words them.
    const auto unread = [](const char* model, const char* deviceClass, const char* why,
                           const char* tip) {
        // The stick supplies the unknown readings and the number 0, which puts the drive first in
        // its set; its device class and texts are replaced below.
        FixtureDrive drive = FixtureDrive::usbStick();
        drive.model = QLatin1String(model);
        drive.deviceClass = QLatin1String(deviceClass);
        // The sentence brings its own full stop, so the reason passed in has none.
        drive.description =
            QStringLiteral("Korvane could not read the drive's health: smartctl: %1.").arg(why);
        drive.tip = QLatin1String(tip);
        return drive;
    };
    const FixtureDrive raidVolume =
        unread("DELL PERC H730P Mini", "raid",
               "Smartctl open device: /dev/sda failed: DELL or MegaRaid controller, please try "
               "adding '-d megaraid,N'",
               "The RAID controller's own tool shows the volume's state.");
    // The volume's disks, read through the controller.
    FixtureDrive raidDisk1 = FixtureDrive::hardDisk();
    raidDisk1.number = QStringLiteral("1");
    raidDisk1.model = QStringLiteral("Sample SAS HDD 1.2TB");
    raidDisk1.deviceClass = QStringLiteral("sas");
    raidDisk1.selfTestDrive = QStringLiteral("/dev/bus/0=FIXTURE0011");
    // Copied once the first disk is complete, so only the number and self-test drive differ. Both
    // disks share the path "/dev/bus/0"; the part after the equals sign tells them apart.
    FixtureDrive raidDisk2 = raidDisk1;
    raidDisk2.number = QStringLiteral("2");
    raidDisk2.selfTestDrive = QStringLiteral("/dev/bus/0=FIXTURE0012");
    const FixtureDrive emmcChip =
        unread("MMC 64GB", "emmc", "/dev/mmcblk0: Unable to detect device type",
               "\"mmc extcsd read\" (mmc-utils) shows the chip's wear.");
    const FixtureDrive sdCard =
        unread("SD 128GB", "card", "/dev/mmcblk1: Unable to detect device type",
               "Keep a copy of what matters on another drive.");
    // A copy, because the stick itself must stay number 2 in the three-drive sets, while here it
    // stands alone as drive 0.
    FixtureDrive usbOnly = stick;
    usbOnly.number = QStringLiteral("0");

    // Shared by all sets but "three-drives-later", which is dated five minutes on so that it reads
    // as a later run.
    const QString date = QStringLiteral("2026-12-13 09:30:00");
    return {
        {QStringLiteral("twenty-four-drives"), manyDrives, date},
        {QStringLiteral("unread-raid-volume"), {raidVolume, raidDisk1, raidDisk2}, date},
        {QStringLiteral("unread-emmc"), {emmcChip}, date},
        {QStringLiteral("unread-memory-card"), {sdCard}, date},
        {QStringLiteral("unread-usb-stick"), {usbOnly}, date},
        {QStringLiteral("solid-state-drive"), {ssd}, date},
        {QStringLiteral("three-drives"), {ssd, hdd, stick}, date},
        {QStringLiteral("three-drives-later"),
         {warm, hdd, stick},
         QStringLiteral("2026-12-13 09:35:00")},
        {QStringLiteral("notify-1-red-hard-disk"), {ssd, failing}, date},
        {QStringLiteral("notify-2-worn-ssd"), {worn, wellAgain}, date},
        {QStringLiteral("notify-3-hot-ssd"), {hot, wellAgain}, date},
        {QStringLiteral("notify-4-red-hot-ssd"), {redHot}, date},
    };
}
