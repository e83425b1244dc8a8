// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace korvane {

// A small stand-in for /sys and /proc/self/mountinfo, laid out as the kernel lays them out:
// disks live under devices/, and block/, class/block/ and dev/block/ link to them.
class FakeSysfs {
public:
    FakeSysfs() {
        for (const char* dir : {"block", "class/block", "dev/block", "devices"})
            QDir().mkpath(path() + '/' + dir);
        // Every machine has its mount table; until a root is mounted, /proc alone.
        QFile file(mountinfo());
        if (file.open(QIODevice::WriteOnly))
            file.write("22 1 0:21 / /proc rw,nosuid - proc proc rw\n");
    }

    QString path() const { return dir_.path() + QStringLiteral("/sys"); }
    QString mountinfo() const { return dir_.path() + QStringLiteral("/mountinfo"); }

    // "sda", "sdb,usb,removable", "sdc,removable,empty", "loop0"
    void addDisk(const QString& description) {
        const QStringList parts = description.split(',');
        const QString name = parts.first();
        const bool usb = parts.contains("usb");
        const QString bus =
            usb ? QStringLiteral(
                      "devices/pci0000:00/0000:00:14.0/usb2/2-1/host6/target6:0:0/6:0:0:0")
                : QStringLiteral("devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0");
        const QString relative = bus + QStringLiteral("/block/") + name;
        QDir().mkpath(path() + '/' + relative);
        write(relative + "/size", parts.contains("empty") ? "0" : "2000000");
        write(relative + "/removable", parts.contains("removable") ? "1" : "0");
        write(relative + "/device/model", "Model " + name.toUtf8());
        write(relative + "/device/wwid", "wwid-" + name.toUtf8());
        link(relative, "block/" + name);
        link(relative, "class/block/" + name);
        link(relative, "dev/block/" + nextNumber());
        disks_.insert(name, relative);
    }

    // A disk where the kernel puts it: blockPath under devices/ ("pci0000:00/0000:00:02.0/virtio1/
    // block/vda"), whose device link goes to the directory above its "block" (or, for an NVMe
    // namespace, to its controller); the drivers bound along the way, by path under devices/;
    // and files of the disk's directory ("device/vendor").
    void addDiskAt(const QString& blockPath, const QMap<QString, QString>& drivers,
                   const QMap<QString, QByteArray>& files = {}) {
        const QString relative = QStringLiteral("devices/") + blockPath;
        const QString name = QFileInfo(relative).fileName();
        QDir().mkpath(path() + '/' + relative);
        QString device = QFileInfo(relative).path();
        if (QFileInfo(device).fileName() == QLatin1String("block"))
            device = QFileInfo(device).path();
        link(device, relative + "/device");
        for (auto driver = drivers.begin(); driver != drivers.end(); ++driver) {
            const QString bound = QStringLiteral("bus/stand-in/drivers/") + driver.value();
            QDir().mkpath(path() + '/' + bound);
            QDir().mkpath(path() + "/devices/" + driver.key());
            link(bound, "devices/" + driver.key() + "/driver");
        }
        write(relative + "/size", "2000000");
        write(relative + "/removable", "0");
        for (auto file = files.begin(); file != files.end(); ++file)
            write(relative + '/' + file.key(), file.value());
        link(relative, "block/" + name);
        link(relative, "class/block/" + name);
        link(relative, "dev/block/" + nextNumber());
        disks_.insert(name, relative);
    }

    // A file of a device, by its path under devices/ (a USB device's idVendor).
    void addFile(const QString& underDevices, const QByteArray& content) {
        write(QStringLiteral("devices/") + underDevices, content);
    }

    // The disk's I/O counters as the kernel gives them in its stat file.
    void setStat(const QString& disk, const QByteArray& line) {
        write(disks_.value(disk) + "/stat", line);
    }

    // "sdb2" of disk "sdb"; returns its major:minor.
    QString addPartition(const QString& disk, const QString& name) {
        const QString relative = disks_.value(disk) + '/' + name;
        QDir().mkpath(path() + '/' + relative);
        write(relative + "/partition", "2");
        link(relative, "class/block/" + name);
        const QString number = nextNumber();
        link(relative, "dev/block/" + number);
        return number;
    }

    // A device-mapper or RAID volume over the given block devices; returns its major:minor.
    QString addVolume(const QString& name, const QStringList& members) {
        const QString relative = QStringLiteral("devices/virtual/block/") + name;
        QDir().mkpath(path() + '/' + relative + "/slaves");
        for (const QString& member : members)
            write(relative + "/slaves/" + member, "");
        link(relative, "block/" + name);
        link(relative, "class/block/" + name);
        const QString number = nextNumber();
        link(relative, "dev/block/" + number);
        return number;
    }

    void mountRootOn(const QString& majorMinor, const QString& source) {
        QFile file(mountinfo());
        file.open(QIODevice::WriteOnly);
        file.write("22 1 0:21 / /proc rw,nosuid - proc proc rw\n");
        file.write(QStringLiteral("26 1 %1 / / rw,relatime shared:1 - ext4 %2 rw\n")
                       .arg(majorMinor, source)
                       .toUtf8());
        file.write("27 26 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw\n");
    }

private:
    void write(const QString& relative, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path() + '/' + relative).path());
        QFile file(path() + '/' + relative);
        file.open(QIODevice::WriteOnly);
        file.write(content + (content.isEmpty() ? "" : "\n"));
    }
    void link(const QString& target, const QString& at) {
        const QString from = QFileInfo(path() + '/' + at).path();
        QFile::link(QDir(from).relativeFilePath(path() + '/' + target), path() + '/' + at);
    }
    QString nextNumber() { return QStringLiteral("8:%1").arg(minor_++); }

    QTemporaryDir dir_;
    QMap<QString, QString> disks_;
    int minor_ = 0;
};

} // namespace korvane
