// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "discover/blockdevices.h"
#include "discover/discovery.h"
#include "fakesysfs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace korvane;

// Checks how drives are found, ordered and named, mostly against a made-up /sys tree that
// FakeSysfs builds. Each _data slot fills a table, and Qt Test runs the slot of the same name once
// per row, where QTEST compares the result with the column holding the expected value. In the
// ordering tests, listWholeDisks and rootDiskNames read the tree, and orderDrives joins what they
// find with smartctl's scan into a list of DriveTarget. Rows share nothing: each one that needs a
// tree builds its own.
class DiscoveryTest : public QObject {
    Q_OBJECT

private slots:
    // Reads, sectors read, writes and sectors written: fields 1, 3, 5 and 7.
    void ioCounters_data() {
        QTest::addColumn<QByteArray>("stat");
        QTest::addColumn<QString>("counters"); // empty: none
        // Uneven runs of spaces must count as one separator: counted from one, fields 1, 3, 5 and
        // 7 are 3210, 51234, 2200 and 88000, and the fields after them are ignored.
        QTest::newRow("Linux 6.1, 17 fields")
            << QByteArray("    3210      12   51234     400     2200     310   88000    900    0  "
                          "  1500    1300    0    0    0    0   44   12")
            << "3210 51234 2200 88000";
        // Zero is a valid count, so the two write counters come back as 0 and the result is still
        // present.
        QTest::newRow("older kernels, 11 fields")
            << QByteArray("19 0 152 4 0 0 0 0 0 8 4") << "19 152 0 0";
        // Three fields hold both read counters but no write counters; the result must be none, not
        // half filled.
        QTest::newRow("cut short") << QByteArray("19 0 152") << "";
        // Eleven fields are enough by count, so only the conversion to numbers can turn this one
        // down.
        QTest::newRow("not numbers") << QByteArray("a b c d e f g h i j k") << "";
        QTest::newRow("no stat file") << QByteArray() << "";
    }
    void ioCounters() {
        QFETCH(QByteArray, stat);
        FakeSysfs sys;
        sys.addDisk("sda");
        // For the empty row nothing is written, so the reader meets the disk just as addDisk
        // leaves it.
        if (!stat.isEmpty())
            sys.setStat("sda", stat);
        // The leading :: is needed: inside this class the plain name means the test slot itself,
        // which would hide the function under test.
        const std::optional<IoCounters> io = ::ioCounters(sys.path(), "sda");
        // A missing result becomes a null QString, which compares equal to the empty string in the
        // table.
        QTEST(io ? QStringLiteral("%1 %2 %3 %4")
                       .arg(io->reads)
                       .arg(io->sectorsRead)
                       .arg(io->writes)
                       .arg(io->sectorsWritten)
                 : QString(),
              "counters");
        // The name becomes part of a path, so one that climbs out of its folder, or an empty one,
        // must give no counters even when sda has good ones.
        QVERIFY(!::ioCounters(sys.path(), "../sda"));
        QVERIFY(!::ioCounters(sys.path(), ""));
    }

    // disks: as FakeSysfs::addDisk takes them. root: "sdb2" (a partition), "dm-0:sda3" or
    // "md0:sda1,sdb1" (a volume over partitions), empty for no root entry. scan: smartctl's
    // scan as "name type". order: the drives as "device type".
    void order_data() {
        QTest::addColumn<QStringList>("disks");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QStringList>("scan");
        QTest::addColumn<QStringList>("order");

        // sdb2 lies on sdb, so sdb moves ahead of sda although sda sorts first by name.
        QTest::newRow("the root file system's disk first")
            << QStringList{"sda", "sdb"} << "sdb2" << QStringList{"/dev/sda sat", "/dev/sdb sat"}
            << QStringList{"/dev/sdb sat", "/dev/sda sat"};
        // The kernel's disk is nvme0n1, but smartctl scans its controller, so the drive appears
        // once, as /dev/nvme0. The stick has no scan entry and therefore no type, and being
        // removable it goes last despite its name.
        QTest::newRow("NVMe by controller, USB stick unknown to smartctl last")
            << QStringList{"sda,usb,removable", "sdb", "nvme0n1"} << "nvme0n1p2"
            << QStringList{"/dev/sdb sat", "/dev/nvme0 nvme"}
            << QStringList{"/dev/nvme0 nvme", "/dev/sdb sat", "/dev/sda"};
        // Only three of the nine remain. sda holds the root, mmcblk0 comes next as it is not
        // removable, and sdc is removable but has a medium, unlike sdb.
        QTest::newRow("no virtual devices, no empty card slot")
            << QStringList{"loop0",
                           "ram0",
                           "zram0",
                           "sr0",
                           "mmcblk0boot0",
                           "sda",
                           "sdb,removable,empty",
                           "sdc,removable",
                           "mmcblk0"}
            << "sda1" << QStringList{} << QStringList{"/dev/sda", "/dev/mmcblk0", "/dev/sdc"};
        // The root is mounted from dm-0, which is no drive; the search has to go down through the
        // volume to sdb3 and from there to sdb.
        QTest::newRow("root on LVM over the second disk")
            << QStringList{"sda", "sdb"} << "dm-0:sdb3"
            << QStringList{"/dev/sda sat", "/dev/sdb sat"}
            << QStringList{"/dev/sdb sat", "/dev/sda sat"};
        // Both members count as root disks and come first, by name between themselves; sda follows
        // although its name is the lowest.
        QTest::newRow("root on RAID over two disks")
            << QStringList{"sdc", "sdb", "sda"} << "md0:sdb1,sdc1" << QStringList{}
            << QStringList{"/dev/sdb", "/dev/sdc", "/dev/sda"};
        // Plain text order would put sdaa before sdb; the kernel's naming puts it after sdz.
        QTest::newRow("root not found: internal drives by name")
            << QStringList{"sdb", "sdaa", "sdz"} << "" << QStringList{}
            << QStringList{"/dev/sdb", "/dev/sdz", "/dev/sdaa"};
        // The scan's entry has no disk of its own in the tree and is kept after sda. sda in turn
        // is missing from the scan and is kept without a type.
        QTest::newRow("a disk behind a RAID controller")
            << QStringList{"sda"} << "sda1" << QStringList{"/dev/bus/0 megaraid,1"}
            << QStringList{"/dev/sda", "/dev/bus/0 megaraid,1"};
    }
    void order() {
        QFETCH(QStringList, disks);
        QFETCH(QString, root);
        QFETCH(QStringList, scan);

        FakeSysfs sys;
        for (const QString& disk : disks)
            sys.addDisk(disk);
        if (!root.isEmpty()) {
            // "md0:sda1,sdb1" gives the volume md0 and two partitions; "sdb2" has no colon, so the
            // volume stays empty and the whole text is the one partition.
            const QString volume = root.contains(':') ? root.section(':', 0, 0) : QString();
            const QStringList partitions =
                (volume.isEmpty() ? root : root.section(':', 1)).split(',');
            QString number;
            for (const QString& partition : partitions) {
                // The leftmost match wins, so "nvme0n1p2" is cut at "p2" and gives nvme0n1, while
                // "sda3" is cut at "3" and gives sda. Without the second alternative the first
                // would become "nvme0n1p".
                const QString disk =
                    partition.left(partition.indexOf(QRegularExpression("\\d+$|p\\d+$")));
                number = sys.addPartition(disk, partition);
            }
            // The volume's number replaces that of the last partition, because the mount must
            // point at the volume. It has to be added after its partitions, which it is built on.
            if (!volume.isEmpty())
                number = sys.addVolume(volume, partitions);
            sys.mountRootOn(number, "/dev/" + (volume.isEmpty() ? partitions.first() : volume));
        }

        QJsonArray devices;
        // Everything after the first space is the type, so "/dev/bus/0 megaraid,1" splits into the
        // device and "megaraid,1".
        for (const QString& entry : scan)
            devices.append(
                QJsonObject{{"name", entry.section(' ', 0, 0)}, {"type", entry.section(' ', 1)}});
        const QList<DriveTarget> targets =
            orderDrives(parseScan({{"devices", devices}}), listWholeDisks(sys.path()),
                        rootDiskNames(sys.path(), sys.mountinfo()));
        QStringList order;
        // Trimming drops the space left behind by an empty type, so such a drive reads "/dev/sda".
        for (const DriveTarget& target : targets)
            order.append((target.device + ' ' + target.type).trimmed());
        QTEST(order, "order");
    }

    // Disks in the kernel's order: numbers by value, letters shorter first.
    void blockNameOrder_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("less");
        QTest::newRow("letters") << "sda"
                                 << "sdb" << true;
        QTest::newRow("letters, the other way") << "sdb"
                                                << "sda" << false;
        // Equal names must give false, since a comparison used for sorting has to be strict.
        QTest::newRow("the same") << "sda"
                                  << "sda" << false;
        // Length decides before the letters do: one letter against two, though "a" comes before
        // "z".
        QTest::newRow("shorter letters first") << "sdz"
                                               << "sdaa" << true;
        QTest::newRow("longer letters last") << "sdaa"
                                             << "sdz" << false;
        // As text "10" would come before "2"; as numbers 2 is less than 10.
        QTest::newRow("numbers by value") << "nvme2n1"
                                          << "nvme10n1" << true;
        QTest::newRow("numbers by value, the other way") << "nvme10n1"
                                                         << "nvme2n1" << false;
        // The first numbers are equal, so the comparison has to go on to the second, 2 against 10.
        QTest::newRow("a second number") << "nvme0n2"
                                         << "nvme0n10" << true;
        // Both numbers are 7 by value, so the zeros must not make the longer name the lesser one.
        QTest::newRow("leading zeros") << "loop007"
                                       << "loop7" << false;
        QTest::newRow("a prefix first") << "sda"
                                        << "sda1" << true;
        QTest::newRow("a prefix, the other way") << "sda1"
                                                 << "sda" << false;
        QTest::newRow("nothing first") << ""
                                       << "sda" << true;
        QTest::newRow("nothing and nothing") << ""
                                             << "" << false;
        // A digit sorts before a letter where the two names differ in kind.
        QTest::newRow("digits against letters") << "0a"
                                                << "a0" << true;
        QTest::newRow("different letters, same length") << "md0"
                                                        << "sd0" << true;
    }
    void blockNameOrder() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QTEST(blockNameLess(a, b), "less");
    }

    // The key names the drive's files in the state directory: only letters, digits and "_.,-".
    void key_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("key");
        // The /dev/ in front is dropped and the type follows after a dash.
        QTest::newRow("plain") << "/dev/sda"
                               << "sat"
                               << "sda-sat";
        // Without a type there is no dash at the end either.
        QTest::newRow("no type") << "/dev/nvme0"
                                 << ""
                                 << "nvme0";
        QTest::newRow("not under /dev") << "sdb"
                                        << "scsi"
                                        << "sdb-scsi";
        // The slashes and the space each become an underscore; the dashes are allowed and stay.
        QTest::newRow("folders and spaces") << "/dev/disk/by-id/ata-Disk One"
                                            << "sat"
                                            << "disk_by-id_ata-Disk_One-sat";
        QTest::newRow("controller type") << "/dev/bus/0"
                                         << "megaraid,5"
                                         << "bus_0-megaraid,5";
        QTest::newRow("letters beyond ASCII, each one") << "/dev/é/ü"
                                                        << ""
                                                        << "___";
        // QString holds this character as two UTF-16 units, a surrogate pair, yet it must become a
        // single underscore.
        QTest::newRow("beyond the first plane, one each")
            << QString::fromUtf16(u"/dev/x\U0001F600y") << ""
            << "x_y";
        // The literal is split before the b because b is a hexadecimal digit and would otherwise
        // be read as part of the escape. The slash and the lone surrogate each give one
        // underscore.
        QTest::newRow("a lone surrogate, with a slash beside it")
            << QString::fromUtf16(u"/dev/a/\xD800"
                                  u"b")
            << ""
            << "a__b";
        // In this order the two units form no pair, so each is replaced by itself.
        QTest::newRow("a low surrogate before a high one")
            << QString::fromUtf16(u"/dev/\xDC00\xD800") << ""
            << "__";
    }
    void key() {
        QFETCH(QString, device);
        QFETCH(QString, type);
        DriveTarget target;
        target.device = device;
        target.type = type;
        QTEST(target.key(), "key");
    }

    // With no scan and no root disk given, everything checked here can only have come from the
    // tree.
    void kernelFactsReachTheDrive() {
        FakeSysfs sys;
        sys.addDisk("sda,usb,removable");
        const QList<DriveTarget> targets = orderDrives({}, listWholeDisks(sys.path()), {});
        QCOMPARE(targets.size(), 1);
        QVERIFY(targets.first().usb);
        QCOMPARE(targets.first().placement, Placement::Removable);
        QCOMPARE(targets.first().model, QStringLiteral("Model sda"));
        QVERIFY(targets.first().identity.contains("wwid-sda"));
        QCOMPARE(targets.first().key(), QStringLiteral("sda"));
        // The kernel gives a disk's size in units of 512 bytes: 2000000 of them make 1024000000
        // bytes.
        QCOMPARE(targets.first().sizeBytes, 2000000.0 * 512);
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(DiscoveryTest)
#include "discovery_test.moc"
