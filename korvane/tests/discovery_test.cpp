#include "discover/blockdevices.h"
#include "discover/discovery.h"
#include "fakesysfs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace korvane;

class DiscoveryTest : public QObject {
    Q_OBJECT

private slots:
    // Reads, sectors read, writes and sectors written: fields 1, 3, 5 and 7.
    void ioCounters_data() {
        QTest::addColumn<QByteArray>("stat");
        QTest::addColumn<QString>("counters"); // empty: none
        QTest::newRow("Linux 6.1, 17 fields")
            << QByteArray("    3210      12   51234     400     2200     310   88000    900    0  "
                          "  1500    1300    0    0    0    0   44   12")
            << "3210 51234 2200 88000";
        QTest::newRow("older kernels, 11 fields")
            << QByteArray("19 0 152 4 0 0 0 0 0 8 4") << "19 152 0 0";
        QTest::newRow("cut short") << QByteArray("19 0 152") << "";
        QTest::newRow("not numbers") << QByteArray("a b c d e f g h i j k") << "";
        QTest::newRow("no stat file") << QByteArray() << "";
    }
    void ioCounters() {
        QFETCH(QByteArray, stat);
        FakeSysfs sys;
        sys.addDisk("sda");
        if (!stat.isEmpty())
            sys.setStat("sda", stat);
        const std::optional<IoCounters> io = ::ioCounters(sys.path(), "sda");
        QTEST(io ? QStringLiteral("%1 %2 %3 %4")
                       .arg(io->reads)
                       .arg(io->sectorsRead)
                       .arg(io->writes)
                       .arg(io->sectorsWritten)
                 : QString(),
              "counters");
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

        QTest::newRow("the root file system's disk first")
            << QStringList{"sda", "sdb"} << "sdb2" << QStringList{"/dev/sda sat", "/dev/sdb sat"}
            << QStringList{"/dev/sdb sat", "/dev/sda sat"};
        QTest::newRow("NVMe by controller, USB stick unknown to smartctl last")
            << QStringList{"sda,usb,removable", "sdb", "nvme0n1"} << "nvme0n1p2"
            << QStringList{"/dev/sdb sat", "/dev/nvme0 nvme"}
            << QStringList{"/dev/nvme0 nvme", "/dev/sdb sat", "/dev/sda"};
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
        QTest::newRow("root on LVM over the second disk")
            << QStringList{"sda", "sdb"} << "dm-0:sdb3"
            << QStringList{"/dev/sda sat", "/dev/sdb sat"}
            << QStringList{"/dev/sdb sat", "/dev/sda sat"};
        QTest::newRow("root on RAID over two disks")
            << QStringList{"sdc", "sdb", "sda"} << "md0:sdb1,sdc1" << QStringList{}
            << QStringList{"/dev/sdb", "/dev/sdc", "/dev/sda"};
        QTest::newRow("root not found: internal drives by name")
            << QStringList{"sdb", "sdaa", "sdz"} << "" << QStringList{}
            << QStringList{"/dev/sdb", "/dev/sdz", "/dev/sdaa"};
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
            const QString volume = root.contains(':') ? root.section(':', 0, 0) : QString();
            const QStringList partitions =
                (volume.isEmpty() ? root : root.section(':', 1)).split(',');
            QString number;
            for (const QString& partition : partitions) {
                const QString disk =
                    partition.left(partition.indexOf(QRegularExpression("\\d+$|p\\d+$")));
                number = sys.addPartition(disk, partition);
            }
            if (!volume.isEmpty())
                number = sys.addVolume(volume, partitions);
            sys.mountRootOn(number, "/dev/" + (volume.isEmpty() ? partitions.first() : volume));
        }

        QJsonArray devices;
        for (const QString& entry : scan)
            devices.append(
                QJsonObject{{"name", entry.section(' ', 0, 0)}, {"type", entry.section(' ', 1)}});
        const QList<DriveTarget> targets =
            orderDrives(parseScan({{"devices", devices}}), listWholeDisks(sys.path()),
                        rootDiskNames(sys.path(), sys.mountinfo()));
        QStringList order;
        for (const DriveTarget& target : targets)
            order.append((target.device + ' ' + target.type).trimmed());
        QTEST(order, "order");
    }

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
        QCOMPARE(targets.first().sizeBytes, 2000000.0 * 512);
    }
};

QTEST_GUILESS_MAIN(DiscoveryTest)
#include "discovery_test.moc"
