// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "write/reportfolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace korvane {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString openTrustedFolder(const TrustedFolder& wanted, uid_t runner,
                          std::optional<OpenedFolder>& folder) {
    const QByteArray name = QFile::encodeName(wanted.path);
    const auto refused = [&wanted](const QString& why) {
        return QStringLiteral("the %1 %2 is refused: %3").arg(wanted.what, wanted.path, why);
    };
    folder.emplace(wanted.path);
    bool made = false;
    if (!folder->isOpen() && folder->error() == ENOENT) {
        folder.reset();
        if (!wanted.makeMissing)
            return {};
        if (::mkdir(name.constData(), 0755) != 0)
            return QStringLiteral("cannot create the %1 %2: %3")
                .arg(wanted.what, wanted.path, systemError(errno));
        folder.emplace(wanted.path);
        made = true;
    }
    if (!folder->isOpen()) {
        const int error = folder->error();
        folder.reset();
        struct stat entry {};
        if (error == ENOTDIR && ::lstat(name.constData(), &entry) == 0)
            return refused(S_ISLNK(entry.st_mode) ? QStringLiteral("it is a link")
                                                  : QStringLiteral("it is not a folder"));
        return refused(systemError(error));
    }
    const int fd = folder->descriptor();
    // The mode is set after the umask took its share: every user's window must read it.
    if (made && ::fchmod(fd, 0755) != 0) {
        folder.reset();
        return QStringLiteral("cannot create the %1 %2: %3")
            .arg(wanted.what, wanted.path, systemError(errno));
    }
    struct stat info {};
    QString why;
    if (::fstat(fd, &info) != 0)
        why = systemError(errno);
    else if (info.st_uid != runner)
        why = QStringLiteral("it belongs to user %1, not to user %2").arg(info.st_uid).arg(runner);
    else if (info.st_mode & (S_IWGRP | S_IWOTH))
        why = QStringLiteral("other users can write to it (mode %1)")
                  .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    if (why.isEmpty())
        return {};
    folder.reset();
    return refused(why);
}

} // namespace korvane
