// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What Korvane calls each drive in its report: the kind found from a stand-in /sys laid out as
// the kernel lays out each bus, and from smartctl's answers in the shapes smartctl gives them.

#include "discover/blockdevices.h"
#include "discover/discovery.h"
#include "fakesysfs.h"
#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "read/drivereader.h"
#include "read/smartctlrunner.h"
#include "state/statestore.h"
#include "testsupport.h"
#include "write/drivereport.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace korvane;

namespace {

using Answers = QMap<QString, QString>;

// A stand-in for smartctl, never for real drives: answers -x for "device type" from the table,
// with the fixture's own exit status; any other device as smartctl answers one it cannot
// identify.
class StandInSmartctl : public SmartctlRunner {
public:
    // An empty table is allowed and makes every device one that smartctl cannot identify.
    explicit StandInSmartctl(QMap<QString, QString> answers) : answers_(std::move(answers)) {}

    // Rebuilds the table's key from the command line: "-d sat" with /dev/sda last gives "/dev/sda
    // sat", and without -d just "/dev/sda". The device must be the last argument and -d must have
    // a value after it; other options are ignored.
    SmartctlResult run(const QStringList& arguments) const override {
        const qsizetype type = arguments.indexOf(QStringLiteral("-d"));
        const QString key =
            (arguments.last() + ' ' + (type >= 0 ? arguments.at(type + 1) : QString())).trimmed();
        SmartctlResult result;
        // The program itself is taken to have run to its end every time; trouble with a drive
        // shows only in the answer and its exit status.
        result.outcome = SmartctlResult::Outcome::Finished;
        result.output =
            fixtureBytes(answers_.value(key, QStringLiteral("kinds/unknown-device-type.json")));
        // Reading the status out of the answer keeps the two in step. An answer without one counts
        // as 0.
        result.exitStatus = QJsonDocument::fromJson(result.output)
                                .object()
                                .value("smartctl")
                                .toObject()
                                .value("exit_status")
                                .toInt();
        return result;
    }

private:
    // Maps "device type" to the name of a fixture file; the file is read anew at each run.
    QMap<QString, QString> answers_;
};

using Layout = std::function<void(FakeSysfs&)>;

// Ends in a slash, while scsiDisk begins with one, so a PCI address fits between the two as it is.
const QString pci = QStringLiteral("pci0000:00/");
const QString scsiDisk = QStringLiteral("/host0/target0:0:0/0:0:0:0");

// An eMMC chip lists its boot and replay-protected areas beside itself, on the same card.
void emmc(FakeSysfs& sys) {
    const QString card = QStringLiteral("platform/fe310000.mmc/mmc_host/mmc0/mmc0:0001");
    // All four are block devices on one card with the same driver and type, so only their names
    // can tell the real disk from the areas.
    for (const char* name : {"mmcblk0", "mmcblk0boot0", "mmcblk0boot1", "mmcblk0rpmb"})
        sys.addDiskAt(card + "/block/" + name, {{card, "mmcblk"}}, {{"device/type", "MMC"}});
}

// A disk in a USB case: the case's USB device (its bridge) names itself in its own files.
Layout usbCase(const QString& disk, const QMap<QString, QByteArray>& bridge) {
    // The arguments are copied into the lambda because it runs much later, when the row is tested
    // and the caller's values are gone.
    return [disk, bridge](FakeSysfs& sys) {
        // Two levels matter here: the USB device holds the ids and names, while the disk hangs
        // below its interface, where the driver is bound. The bridge is found only by going up
        // past the interface.
        const QString usbDevice = pci + "0000:00:14.0/usb2/2-1";
        const QString interface = usbDevice + "/2-1:1.0";
        sys.addDiskAt(interface + "/host6/target6:0:0/6:0:0:0/block/" + disk,
                      {{interface, "uas"}, {pci + "0000:00:14.0", "xhci_hcd"}},
                      {{"device/vendor", "JMicron"}, {"device/model", "Tech"}});
        for (auto file = bridge.begin(); file != bridge.end(); ++file)
            sys.addFile(usbDevice + '/' + file.key(), file.value());
    };
}

// A disk of the kernel's SCSI layer behind the controller at pciDevice, driven by driver.
Layout scsiLayer(const QString& pciDevice, const char* driver, const QByteArray& vendor,
                 const QByteArray& model) {
    // Copies the strings but only the pointer for the driver, so the driver's name must outlive
    // the layout, as a string literal does.
    return [=](FakeSysfs& sys) {
        sys.addDiskAt(
            pci + pciDevice + scsiDisk + "/block/sda",
            {{pci + pciDevice, driver}, {pci + pciDevice + scsiDisk, "sd"}},
            {{"device/vendor", vendor}, {"device/model", model}, {"device/scsi_level", "6"}});
    };
}

} // namespace

// Lets a layout travel through addColumn and QFETCH as a value of its own type. It has to stand
// outside every namespace and before the first use as a column.
Q_DECLARE_METATYPE(Layout)

class DriveClassTest : public QObject {
    Q_OBJECT

private slots:
    // scan: smartctl's scan as "name type"; answers: "device type" → smartctl's -x answer;
    // classes: each drive of the report, in report order, as "device type: Device_Class".
    void eachDriveCalledWhatItIs_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QStringList>("scan");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QStringList>("classes");

        // The lambda is wrapped in Layout because the table checks the type of each value against
        // its column, and a bare lambda has a type of its own.
        QTest::newRow("virtio disk") << Layout([](FakeSysfs& sys) {
            const QString virtio = pci + "0000:00:02.0/virtio1";
            sys.addDiskAt(virtio + "/block/vda",
                          {{virtio, "virtio_blk"}, {pci + "0000:00:02.0", "virtio-pci"}},
                          {{"device/vendor", "0x1af4"}});
        }) << QStringList{} << Answers{}
                                     << QStringList{"/dev/vda: Virtual disk (virtio) [virtual]"};
        // There is no vendor or model here; the driver's name is all the layout offers.
        QTest::newRow("Xen disk") << Layout([](FakeSysfs& sys) {
            sys.addDiskAt("vbd-51712/block/xvda", {{"vbd-51712", "vbd"}});
        }) << QStringList{} << Answers{}
                                  << QStringList{"/dev/xvda: Virtual disk (Xen) [virtual]"};
        QTest::newRow("eMMC with its boot areas")
            << Layout(emmc) << QStringList{} << Answers{}
            << QStringList{"/dev/mmcblk0: Built-in eMMC [emmc]"};
        // The driver is the same as for the eMMC chip, so the type file, SD against MMC, has to
        // make the difference.
        QTest::newRow("SD card") << Layout([](FakeSysfs& sys) {
            const QString card = pci + "0000:00:14.5/mmc_host/mmc1/mmc1:aaaa";
            sys.addDiskAt(card + "/block/mmcblk1", {{card, "mmcblk"}}, {{"device/type", "SD"}});
        }) << QStringList{} << Answers{}
                                 << QStringList{"/dev/mmcblk1: Memory card [card]"};
        // The answer describes a SATA disk, but the way it is connected decides: the class stays
        // USB and names the bridge from its own files, not from the vendor and model of the disk.
        QTest::newRow("USB behind a bridge smartctl knows")
            << usbCase("sdb", {{"idVendor", "152d"},
                               {"idProduct", "0578"},
                               {"manufacturer", "JMicron"},
                               {"product", "JMS578"}})
            << QStringList{"/dev/sdb sat"} << Answers{{"/dev/sdb sat", "sata-hdd-healthy.json"}}
            << QStringList{"/dev/sdb sat: USB drive (bridge JMicron JMS578, 152d:0578) [usb]"};
        // Without a manufacturer or product only the two ids are left to name the bridge.
        QTest::newRow("USB behind a bridge smartctl does not know")
            << usbCase("sdc", {{"idVendor", "1e3d"}, {"idProduct", "2106"}}) << QStringList{}
            << Answers{{"/dev/sdc", "kinds/usb-unknown-bridge.json"}}
            << QStringList{"/dev/sdc: USB drive (bridge 1e3d:2106) [usb]"};
        // The volume is not in the scan and is known from the tree, so it is read without a type.
        // Its disks are known from the scan alone, and the sat+ in front of the second one's type
        // goes with a SATA answer.
        QTest::newRow("MegaRAID volume, its disks in the scan")
            << scsiLayer("0000:00:03.0/0000:02:00.0", "megaraid_sas", "DELL", "PERC H730P Mini")
            << QStringList{"/dev/bus/0 megaraid,0", "/dev/bus/0 sat+megaraid,1"}
            << Answers{{"/dev/sda", "kinds/megaraid-volume.json"},
                       {"/dev/bus/0 megaraid,0", "sas-hdd-temperature-zero.json"},
                       {"/dev/bus/0 sat+megaraid,1", "sata-hdd-healthy.json"}}
            << QStringList{"/dev/sda: RAID volume (megaraid_sas) [raid]",
                           "/dev/bus/0 megaraid,0: SAS or SCSI drive (behind a RAID controller, "
                           "-d megaraid,0) [sas]",
                           "/dev/bus/0 sat+megaraid,1: SATA drive (behind a RAID controller, -d "
                           "sat+megaraid,1) [sata]"};
        // This driver's name says nothing about RAID, so the word in brackets must come from
        // smartctl's answer. Volume and disk share the name /dev/sda and differ only by type.
        QTest::newRow("RAID volume told by smartctl alone, its disks opened through it")
            << scsiLayer("0000:00:03.0/0000:02:00.0", "stand-in-hba", "DELL", "PERC H730P Mini")
            << QStringList{"/dev/sda megaraid,0"}
            << Answers{{"/dev/sda", "kinds/megaraid-volume.json"},
                       {"/dev/sda megaraid,0", "sas-hdd-temperature-zero.json"}}
            << QStringList{"/dev/sda: RAID volume (megaraid) [raid]",
                           "/dev/sda megaraid,0: SAS or SCSI drive (behind a RAID controller, -d "
                           "megaraid,0) [sas]"};
        // The tree holds the namespace nvme0n1 and the scan its controller; the report has one
        // drive, under the controller's name. An unreadable log does not change the class.
        QTest::newRow("NVMe without a readable log")
            << Layout([](FakeSysfs& sys) {
                   const QString controller = pci + "0000:00:1d.0/0000:3d:00.0";
                   sys.addDiskAt(controller + "/nvme/nvme0/nvme0n1", {{controller, "nvme"}});
               })
            << QStringList{"/dev/nvme0 nvme"}
            << Answers{{"/dev/nvme0 nvme", "kinds/nvme-log-unreadable.json"}}
            << QStringList{"/dev/nvme0 nvme: NVMe drive [nvme]"};
        // The model says QEMU, but the disk gives full SMART data, and that outweighs the name.
        QTest::newRow("emulated SATA disk that answers SMART: a real drive")
            << scsiLayer("0000:00:1f.2/ata1", "ahci", "ATA", "QEMU HARDDISK")
            << QStringList{"/dev/sda sat"} << Answers{{"/dev/sda sat", "sata-hdd-healthy.json"}}
            << QStringList{"/dev/sda sat: SATA drive [sata]"};
        // The same model as in the row before, but without SMART data, so here the name makes it
        // virtual.
        QTest::newRow("emulated SCSI disk that does not")
            << scsiLayer("0000:00:05.0", "sym53c8xx", "QEMU", "QEMU HARDDISK") << QStringList{}
            << Answers{{"/dev/sda", "usb-stick-without-smart.json"}}
            << QStringList{"/dev/sda: Virtual disk (QEMU) [virtual]"};
    }

    // Takes each row the whole way: layout to tree, tree and scan to targets, and each target
    // through the reader, the parser and the judgement to its report. No row mounts a root, so no
    // drive is put first for holding it.
    void eachDriveCalledWhatItIs() {
        QFETCH(Layout, layout);
        QFETCH(QStringList, scan);
        QFETCH(Answers, answers);

        FakeSysfs sys;
        // The tree must be complete before the disks are listed below, as they are read from it at
        // that moment.
        layout(sys);
        QList<ScanEntry> entries;
        for (const QString& entry : scan)
            entries.append({entry.section(' ', 0, 0), entry.section(' ', 1)});
        const QList<DriveTarget> targets = orderDrives(entries, listWholeDisks(sys.path()),
                                                       rootDiskNames(sys.path(), sys.mountinfo()));

        // A fresh folder for each row, removed at its end, so nothing remembered about one row's
        // /dev/sda can reach the next.
        const QTemporaryDir state;
        StateStore store(state.path());
        const StandInSmartctl smartctl(answers);
        DriveReader reader(smartctl, store, 1797190000, sys.path());
        QStringList classes;
        for (const DriveTarget& target : targets) {
            // Goes through the reader and not straight to the fixture, so what it learns from the
            // tree is part of the reading too.
            const DriveReading reading = reader.read(target);
            // What the next run takes back from the state says the same.
            QCOMPARE(DriveReading::fromJson(reading.toJson()), reading);
            const SmartData data = parseSmartData(reading.smartctl);
            // The class is the only part of the report looked at, so the index 0 and the missing
            // second value for the assessment serve just to complete the calls.
            const DriveReport report =
                describeDrive(0, reading, data, assessDrive(data, std::nullopt));
            classes.append((target.device + ' ' + target.type).trimmed() + ": " +
                           report.deviceClass);
        }
        QTEST(classes, "classes");
    }

    // A drive read before that gives nothing now is named as it was: the window knows it for the
    // drive that stopped answering, not for a new one.
    void aDriveThatStopsAnsweringKeepsItsName() {
        // The tree gives the model as "HD2000" while the test expects "Ferrum HD2000", so the name
        // can only come from the earlier answer.
        FakeSysfs sys;
        // scsiLayer returns a layout, which is run on the tree at once.
        scsiLayer("0000:00:1f.2/ata1", "ahci", "ATA", "HD2000")(sys);
        const DriveTarget target =
            orderDrives({{"/dev/sda", "sat"}}, listWholeDisks(sys.path()), {}).first();
        const QTemporaryDir state;
        StateStore store(state.path());
        const StandInSmartctl answering({{"/dev/sda sat", "sata-hdd-healthy.json"}});
        // The reading itself is thrown away; what counts is what it leaves in the store, so it
        // must come before the silent one.
        DriveReader(answering, store, 1797190000, sys.path()).read(target);

        // With an empty table even "/dev/sda sat" gets the answer for a device that cannot be
        // identified.
        const StandInSmartctl silent({});
        // A second reader, as the next run would have, so the store is all that carries over from
        // the first.
        const DriveReading reading =
            DriveReader(silent, store, 1797190600, sys.path()).read(target);
        // Makes sure the drive really gave nothing this time; otherwise the name below would prove
        // nothing about remembering.
        QVERIFY(!reading.failure.isEmpty());
        const SmartData data = parseSmartData(reading.smartctl);
        QCOMPARE(describeDrive(0, reading, data, assessDrive(data, std::nullopt)).model,
                 QStringLiteral("Ferrum HD2000"));
    }
};

QTEST_GUILESS_MAIN(DriveClassTest)
#include "driveclass_test.moc"
