// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "korvanelocation.h"

#include "reporttool.h"
#include "rootonly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace korvanelight {

namespace {

const QString KorvaneName = QStringLiteral("Korvane");

// One line: the file, what is wrong, and how to put it right.
[[noreturn]] void refuse(const QString& korvane, const QString& distrust) {
    const QString what = distrust.startsWith(korvane)
                             ? distrust
                             : QStringLiteral("%1, on the way to %2").arg(distrust, korvane);
    throw ToolNotStarted(QStringLiteral("Korvane is not run as root: %1. Put Korvane where only "
                                        "root may change it: scripts/install.sh and "
                                        "scripts/run.sh do so, in %2")
                             .arg(what, MachineKorvaneFolder));
}

} // namespace

QString trustedKorvane(const QString& directory) {
    // Without the program's own directory, a bare name would be looked for where the user stands.
    if (!QDir::isAbsolutePath(directory))
        throw ToolNotStarted(
            QStringLiteral("Korvane is missing: the program's own directory is unknown"));
    // The folder's path is taken with its links resolved, once; Korvane itself must be no link:
    // a link could lead to any program of root's (a shell), which would then run as root with
    // Korvane's arguments, among them a drive's name from a report its user can write.
    const QString folderPath = QFileInfo(directory).canonicalFilePath();
    const QString korvane =
        QDir(folderPath.isEmpty() ? directory : folderPath).filePath(KorvaneName);
    if (folderPath.isEmpty() || (!QFileInfo(korvane).isSymLink() && !QFileInfo::exists(korvane)))
        throw ToolNotStarted(QStringLiteral("Korvane is missing: %1").arg(korvane));

    // sudo is handed a path and opens it again itself: a descriptor of ours cannot be passed
    // through it (it closes every descriptor but the first three before it runs a command, and
    // checks its rules against the path). What makes the path safe to hand on is that nobody but
    // root can change what it names: every folder from / down to Korvane's own and Korvane
    // itself are root's, and no other user may write them. Each folder is opened from the one
    // above without following links and checked as opened, and Korvane is looked at through its
    // own descriptor, so the check is of the very file the path named; the same rule then keeps
    // the path naming it until sudo runs it, since a swap would need root.
    const RootOnlyFolder folder = openRootOnlyFolder(folderPath);
    if (!folder.distrust.isEmpty())
        refuse(korvane, folder.distrust);
    const FileDescriptor file(::openat(folder.folder.get(),
                                       QFile::encodeName(KorvaneName).constData(),
                                       O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat entry {};
    if (!file.isOpen() || ::fstat(file.get(), &entry) != 0)
        refuse(korvane, QStringLiteral("%1 cannot be read: %2")
                            .arg(korvane, QString::fromLocal8Bit(std::strerror(errno))));
    if (const QString distrust = rootOnlyFileDistrust(korvane, entry); !distrust.isEmpty())
        refuse(korvane, distrust);
    if ((entry.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
        throw ToolNotStarted(QStringLiteral("Korvane is not an executable file: %1").arg(korvane));
    return korvane;
}

QString korvaneFolder(const QString& programDirectory, const QString& machineFolder) {
    if (programDirectory.isEmpty())
        return {};
    const QString own = QDir::cleanPath(programDirectory) + QLatin1Char('/');
    try {
        trustedKorvane(own);
        return own;
    } catch (const ToolNotStarted&) {
    }
    if (QFileInfo::exists(QDir(machineFolder).filePath(KorvaneName)))
        return QDir::cleanPath(machineFolder) + QLatin1Char('/');
    return own;
}

} // namespace korvanelight
