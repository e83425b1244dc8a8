#include "reportfixtures.h"

#include "htmlreport.h"
#include "reportwriter.h"

namespace {

// The text fields hold the texts as given; the units are written as Korvane writes them.
DriveReport driveReport(const FixtureDrive& d, const QString& date) {
    DriveReport report;
    report.number = d.number.toInt();
    report.device = QStringLiteral("/dev/fixture%1").arg(d.number);
    report.model = d.model;
    report.serial = QStringLiteral("FX-%1").arg(d.number);
    report.firmware = QStringLiteral("1.0");
    report.capacity = QStringLiteral("512 GB");
    report.interface = QStringLiteral("fixture");
    report.solidState = d.dataSet == QLatin1String("1");
    report.kind =
        report.solidState ? QStringLiteral("Solid-state drive") : QStringLiteral("Hard disk");
    report.description = d.description;
    report.tip = d.tip;
    report.colour = d.colour;
    report.currentTemperature = d.current + QStringLiteral(" \u00B0C");
    report.highestTemperature = d.maximum + QStringLiteral(" \u00B0C");
    report.performance = d.performance + QStringLiteral(" %");
    report.health = d.health + QStringLiteral(" %");
    report.dataSet =
        QStringLiteral("%1 [%2]").arg(QLatin1String(report.solidState ? "Yes" : "No"), d.dataSet);
    report.powerOnTime = d.powerOn;
    report.remainingLifetime = d.estimated;
    report.lifetimeWrites = d.lifetime;
    report.readingTime = date;
    return report;
}

QList<DriveReport> driveReports(const QList<FixtureDrive>& drives, const QString& date) {
    QList<DriveReport> reports;
    for (const FixtureDrive& drive : drives)
        reports << driveReport(drive, date);
    return reports;
}

} // namespace

FixtureDrive FixtureDrive::hardDisk() {
    FixtureDrive d;
    d.model = QStringLiteral("Fixture HDD 2TB");
    d.dataSet = QStringLiteral("0");
    d.current = QStringLiteral("36");
    d.maximum = QStringLiteral("48");
    d.lifetime = QStringLiteral("?");
    return d;
}

// What Korvane writes for a drive that gives no SMART data.
FixtureDrive FixtureDrive::usbStick() {
    FixtureDrive d;
    d.model = QStringLiteral("Fixture USB Stick");
    d.description = QStringLiteral("This drive gives no SMART data.");
    d.tip = QStringLiteral("Nothing to check.");
    d.colour = QStringLiteral("dcdcdc");
    d.current = d.maximum = d.performance = d.health = QStringLiteral("?");
    d.dataSet = QStringLiteral("0");
    d.powerOn = d.estimated = d.lifetime = QStringLiteral("unknown");
    return d;
}

QByteArray fixtureXml(const QList<FixtureDrive>& drives, const QString& date) {
    return renderXmlReport(driveReports(drives, date), date);
}

QByteArray fixtureHtml(const QList<FixtureDrive>& drives, const QString& date) {
    return renderHtmlReport(driveReports(drives, date), date);
}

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
    hdd.number = QStringLiteral("1");
    hdd.model = QStringLiteral("Sample HDD 4TB");
    hdd.colour = QStringLiteral("faffbe");
    hdd.health = QStringLiteral("71");
    hdd.description =
        QStringLiteral("Some sectors were reallocated. The drive still works; watch it.");
    hdd.tip = QStringLiteral("Back up your data.");
    FixtureDrive stick = FixtureDrive::usbStick();
    stick.number = QStringLiteral("2");
    stick.model = QStringLiteral("Sample USB Stick 32GB");

    return {
        {QStringLiteral("solid-state-drive"), {ssd}, QStringLiteral("2026-12-13 09:30:00")},
        {QStringLiteral("three-drives"), {ssd, hdd, stick}, QStringLiteral("2026-12-13 09:30:00")},
    };
}
