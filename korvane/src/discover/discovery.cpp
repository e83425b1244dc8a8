// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "discover/discovery.h"

#include "base/filenamekey.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace korvane {

namespace {

// smartctl opens NVMe drives by controller ("/dev/nvme0"), the kernel lists namespaces
// ("nvme0n1"). A controller with several namespaces is still one drive.
QString blockNameOf(const QString& device, const QList<BlockDevice>& disks) {
    if (!device.startsWith(QLatin1String("/dev/")))
        return {};
    const QString name = device.mid(5);
    for (const BlockDevice& disk : disks) {
        if (disk.name == name)
            return name;
    }
    static const QRegularExpression controller(QStringLiteral("^nvme\\d+$"));
    if (controller.match(name).hasMatch()) {
        for (const BlockDevice& disk : disks) {
            if (disk.name.startsWith(name + QLatin1Char('n')))
                return disk.name;
        }
    }
    return {};
}

QString nvmeControllerOf(const QString& blockName) {
    static const QRegularExpression ns(QStringLiteral("^(nvme\\d+)n\\d+$"));
    const QRegularExpressionMatch match = ns.match(blockName);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString DriveTarget::key() const {
    QString text = device.mid(device.startsWith(QLatin1String("/dev/")) ? 5 : 0);
    if (!type.isEmpty())
        text += QLatin1Char('-') + type;
    return fileNameKey(text);
}

QList<ScanEntry> parseScan(const QJsonObject& scan) {
    QList<ScanEntry> entries;
    for (const QJsonValue& value : scan.value(QLatin1String("devices")).toArray()) {
        const QJsonObject device = value.toObject();
        ScanEntry entry{device.value(QLatin1String("name")).toString(),
                        device.value(QLatin1String("type")).toString()};
        if (entry.name.isEmpty())
            continue;
        bool known = false;
        for (const ScanEntry& other : entries)
            known = known || (other.name == entry.name && other.type == entry.type);
        if (!known)
            entries.append(entry);
    }
    return entries;
}

QList<DriveTarget> orderDrives(const QList<ScanEntry>& scan, const QList<BlockDevice>& disks,
                               const QStringList& rootDisks) {
    QList<DriveTarget> targets;
    QStringList covered;
    auto place = [&](DriveTarget& target) {
        for (const BlockDevice& disk : disks) {
            if (disk.name != target.blockName)
                continue;
            target.usb = disk.usb;
            target.identity = disk.identity;
            target.model = disk.model;
            target.sizeBytes = disk.sizeBytes;
            target.kernelClass = disk.kernelClass;
            if (rootDisks.contains(disk.name))
                target.placement = Placement::RootDrive;
            else if (disk.removable || disk.usb)
                target.placement = Placement::Removable;
        }
    };
    for (const ScanEntry& entry : scan) {
        DriveTarget target;
        target.device = entry.name;
        target.type = entry.type;
        // A disk behind a RAID controller may be opened through the controller's volume
        // ("/dev/sda -d megaraid,1"): it is not that volume, which is listed as itself.
        if (!isControllerPassThrough(entry.type))
            target.blockName = blockNameOf(entry.name, disks);
        place(target);
        covered.append(target.blockName);
        targets.append(target);
    }
    // smartctl's scan leaves out disks behind USB bridges that it does not know; they are
    // listed all the same, and smartctl gets a try at them with its own device type guess.
    for (const BlockDevice& disk : disks) {
        if (covered.contains(disk.name))
            continue;
        const QString controller = nvmeControllerOf(disk.name);
        bool sameController = false;
        for (const DriveTarget& target : targets)
            sameController =
                sameController ||
                (!controller.isEmpty() && target.device == QStringLiteral("/dev/") + controller);
        if (sameController)
            continue;
        DriveTarget target;
        target.device = QStringLiteral("/dev/") + disk.name;
        target.blockName = disk.name;
        place(target);
        covered.append(disk.name);
        targets.append(target);
    }
    std::stable_sort(targets.begin(), targets.end(),
                     [](const DriveTarget& a, const DriveTarget& b) {
                         if (a.placement != b.placement)
                             return a.placement < b.placement;
                         const QString& an = a.blockName.isEmpty() ? a.device : a.blockName;
                         const QString& bn = b.blockName.isEmpty() ? b.device : b.blockName;
                         return blockNameLess(an, bn);
                     });
    return targets;
}

} // namespace korvane
