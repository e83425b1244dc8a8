// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rootonly.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvanelight {

namespace {

// Walks an absolute folder path down from the root, holding each folder open while it is judged
// and then opening the next name relative to that descriptor. The loop in openRootOnlyFolder feeds
// every fstat result to folderDistrust and stops at the first complaint, so a caller gets either
// an open folder or one line of text. rootOnlyFileDistrust judges a stat result that the caller
// supplies and opens nothing itself.
constexpr mode_t GroupOrOthersWrite = S_IWGRP | S_IWOTH;

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString folderDistrust(const QString& path, const struct stat& entry, bool fileFolder) {
    if (S_ISLNK(entry.st_mode))
        return QStringLiteral("%1 is a link").arg(path);
    if (!S_ISDIR(entry.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (entry.st_uid != 0)
        return QStringLiteral("%1 is not root's").arg(path);
    const bool othersMayWrite = (entry.st_mode & GroupOrOthersWrite) != 0;
    // The sticky bit excuses a folder above the file's own only: with mode 1777, /tmp passes on
    // the way to /tmp/a but is refused as the file's folder.
    if (othersMayWrite && (fileFolder || (entry.st_mode & S_ISVTX) == 0))
        return QStringLiteral("%1 may be written by other users").arg(path);
    return {};
}

} // namespace

FileDescriptor::~FileDescriptor() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

RootOnlyFolder openRootOnlyFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    if (!QDir::isAbsolutePath(clean))
        return {{}, QStringLiteral("%1 is not an absolute path").arg(folder)};
    const QStringList names = clean.split(u'/', Qt::SkipEmptyParts);
    // O_NOFOLLOW with O_PATH opens a link itself, so fstat tells it apart instead of following
    // it.
    constexpr int flags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
    FileDescriptor current(::open("/", flags));
    QString path = QDir::rootPath();
    // For "/a/b" there are two names but three looks: i = 0 checks "/", 1 checks "/a", and 2
    // checks "/a/b" as the file's own folder.
    for (qsizetype i = 0;; ++i) {
        struct stat entry {};
        if (!current.isOpen() || ::fstat(current.get(), &entry) != 0)
            return {{}, QStringLiteral("%1 cannot be read: %2").arg(path, systemError())};
        if (QString distrust = folderDistrust(path, entry, i == names.size()); !distrust.isEmpty())
            return {{}, distrust};
        if (i == names.size())
            return {std::move(current), {}};
        path = QDir(path).filePath(names.at(i));
        const int next = ::openat(current.get(), QFile::encodeName(names.at(i)).constData(), flags);
        if (next < 0)
            return {{}, QStringLiteral("%1 cannot be read: %2").arg(path, systemError())};
        // Move assignment swaps, so the temporary takes the parent's descriptor and closes it as
        // this statement ends.
        current = FileDescriptor(next);
    }
}

QString rootOnlyFileDistrust(const QString& path, const struct stat& entry) {
    if (S_ISLNK(entry.st_mode))
        return QStringLiteral("%1 is a link").arg(path);
    if (!S_ISREG(entry.st_mode))
        return QStringLiteral("%1 is not a regular file").arg(path);
    if (entry.st_uid != 0)
        return QStringLiteral("%1 is not root's").arg(path);
    if ((entry.st_mode & GroupOrOthersWrite) != 0)
        return QStringLiteral("%1 may be written by other users").arg(path);
    return {};
}

} // namespace korvanelight
