// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "discover/blockdevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace korvane {

namespace {

QString readSysfsText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(4096)).simplified();
}

// A block device's entry in one of sysfs's indexes of them ("class/block" by name, "dev/block" by
// major:minor number).
QString blockEntry(const QString& sysfs, const QString& index, const QString& name) {
    return QDir(QDir(sysfs).filePath(index)).filePath(name);
}

// The disks beneath one block device directory, following device-mapper and RAID members.
void collectDisks(const QString& sysfs, const QString& directory, QStringList& disks, int depth) {
    if (depth > 8)
        return;
    const QDir dir(QFileInfo(directory).canonicalFilePath());
    if (!dir.exists())
        return;
    const QStringList slaves = QDir(dir.filePath(QStringLiteral("slaves")))
                                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (!slaves.isEmpty()) {
        for (const QString& slave : slaves)
            collectDisks(sysfs, blockEntry(sysfs, QStringLiteral("class/block"), slave), disks,
                         depth + 1);
        return;
    }
    QString name = dir.dirName();
    if (QFileInfo::exists(dir.filePath(QStringLiteral("partition")))) {
        QDir parent = dir;
        parent.cdUp();
        name = parent.dirName();
    }
    if (!disks.contains(name))
        disks.append(name);
}

} // namespace

bool isVirtualBlockName(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^(loop|ram|zram|dm-|md|sr|fd|nbd|zd|rbd|drbd)[0-9]"));
    // An eMMC chip lists its boot and replay-protected areas beside the disk itself.
    static const QRegularExpression emmcArea(QStringLiteral("^mmcblk[0-9]+(boot[0-9]+|rpmb)$"));
    return pattern.match(name).hasMatch() || emmcArea.match(name).hasMatch();
}

std::optional<IoCounters> ioCounters(const QString& sysfs, const QString& blockName) {
    if (blockName.isEmpty() || blockName.contains(QLatin1Char('/')))
        return std::nullopt;
    // Fields 1, 3, 5 and 7 of Documentation/block/stat: reads, sectors read, writes, sectors
    // written (later fields for discards and flushes came with later kernels).
    const QStringList fields =
        readSysfsText(sysfs + QStringLiteral("/block/") + blockName + QStringLiteral("/stat"))
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() < 7)
        return std::nullopt;
    IoCounters counters;
    double* const values[] = {&counters.reads,  nullptr, &counters.sectorsRead,   nullptr,
                              &counters.writes, nullptr, &counters.sectorsWritten};
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        const double value = fields.at(i).toULongLong(&ok);
        if (!ok)
            return std::nullopt;
        if (values[i])
            *values[i] = value;
    }
    return counters;
}

namespace {

// The run of digits, or of other characters, that starts at i; i moves past it.
QStringView nextRun(QStringView text, qsizetype& i) {
    const qsizetype start = i;
    const bool digits = text.at(i).isDigit();
    while (i < text.size() && text.at(i).isDigit() == digits)
        ++i;
    return text.sliced(start, i - start);
}

} // namespace

// Walked by hand rather than split by a pattern: the drives are sorted at every run.
bool blockNameLess(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const QStringView pa = nextRun(a, i);
        const QStringView pb = nextRun(b, j);
        const bool da = pa.at(0).isDigit();
        const bool db = pb.at(0).isDigit();
        if (da && db) {
            const qulonglong na = pa.toULongLong();
            const qulonglong nb = pb.toULongLong();
            if (na != nb)
                return na < nb;
        } else if (pa != pb) {
            // Letters: shorter first, so that "sdz" comes before "sdaa" as the kernel counts.
            if (!da && !db && pa.size() != pb.size())
                return pa.size() < pb.size();
            return pa < pb;
        }
    }
    return i >= a.size() && j < b.size();
}

QList<BlockDevice> listWholeDisks(const QString& sysfs) {
    QList<BlockDevice> disks;
    const QDir blockDir(QDir(sysfs).filePath(QStringLiteral("block")));
    for (const QString& name : blockDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (isVirtualBlockName(name))
            continue;
        const QDir device(blockDir.filePath(name));
        // Multipath NVMe lists each path as a hidden device beside the namespace itself.
        if (readSysfsText(device.filePath(QStringLiteral("hidden"))) == QLatin1String("1"))
            continue;
        const QString sectors = readSysfsText(device.filePath(QStringLiteral("size")));
        if (sectors == QLatin1String("0"))
            continue;
        BlockDevice disk;
        // The kernel counts 512-byte sectors whatever the drive's own sector size.
        disk.sizeBytes = sectors.toDouble() * 512;
        disk.name = name;
        disk.removable =
            readSysfsText(device.filePath(QStringLiteral("removable"))) == QLatin1String("1");
        disk.usb = QFileInfo(device.path()).canonicalFilePath().contains(QLatin1String("/usb"));
        disk.kernelClass = kernelClass(sysfs, name);
        QString vendor = readSysfsText(device.filePath(QStringLiteral("device/vendor")));
        // SATA disks behind the kernel's SCSI layer all have the vendor "ATA".
        if (vendor == QLatin1String("ATA"))
            vendor.clear();
        // Without a model the vendor alone is a bus id (virtio gives "0x1af4"), no name.
        const QString model = readSysfsText(device.filePath(QStringLiteral("device/model")));
        if (!model.isEmpty())
            disk.model = (vendor + QLatin1Char(' ') + model).simplified();
        QStringList identity;
        for (const char* file : {"device/wwid", "wwid", "device/serial"}) {
            const QString text = readSysfsText(device.filePath(QLatin1String(file)));
            if (!text.isEmpty())
                identity.append(text);
        }
        if (!disk.model.isEmpty())
            identity.append(disk.model);
        disk.identity = identity.join(QLatin1String(" | "));
        disks.append(disk);
    }
    std::sort(disks.begin(), disks.end(), [](const BlockDevice& a, const BlockDevice& b) {
        return blockNameLess(a.name, b.name);
    });
    return disks;
}

QStringList rootDiskNames(const QString& sysfs, const QString& mountinfo) {
    QFile file(mountinfo);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // proc(5): "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw". The last
    // line for "/" is the mount on top, the one that is visible.
    QString majorMinor;
    QString source;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char(' '));
        if (fields.size() < 10 || fields.at(4) != QLatin1String("/"))
            continue;
        const qsizetype separator = fields.indexOf(QStringLiteral("-"), 6);
        if (separator < 0 || separator + 2 >= fields.size())
            continue;
        majorMinor = fields.at(2);
        source = fields.at(separator + 2);
    }
    QStringList disks;
    if (!majorMinor.isEmpty() && !majorMinor.startsWith(QLatin1String("0:")))
        collectDisks(sysfs, blockEntry(sysfs, QStringLiteral("dev/block"), majorMinor), disks, 0);
    // Btrfs and some others report an anonymous device number; the source path still names
    // the block device ("/dev/nvme0n1p2", "/dev/mapper/root").
    if (disks.isEmpty() && source.startsWith(QLatin1String("/dev/"))) {
        const QString resolved = QFileInfo(source).canonicalFilePath();
        const QString name = QFileInfo(resolved.isEmpty() ? source : resolved).fileName();
        collectDisks(sysfs, blockEntry(sysfs, QStringLiteral("class/block"), name), disks, 0);
    }
    return disks;
}

} // namespace korvane
