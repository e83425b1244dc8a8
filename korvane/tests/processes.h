// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/types.h>

namespace korvane {

// Running, as opposed to gone or ended and not yet collected by its parent.
inline bool isRunning(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const QByteArray state = line.mid(line.lastIndexOf(')') + 2, 1);
    return state != "Z" && state != "X";
}

// The pids fake-smartctl wrote to hung.pids in caseDir: each hanging call and its child.
inline QList<pid_t> hungPids(const QString& caseDir) {
    QFile file(caseDir + QStringLiteral("/hung.pids"));
    QList<pid_t> pids;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& pid : file.readAll().simplified().split(' '))
            if (!pid.isEmpty())
                pids.append(pid_t(pid.toInt()));
    return pids;
}

// Whether the process holds `path` open: a run that has opened the state lock file is waiting
// for the lock, or holds it.
inline bool holdsOpen(pid_t pid, const QString& path) {
    // The kernel names each open file by its path with every link resolved.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    const auto all = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QString& fd : QDir(fds).entryList(all))
        if (QFileInfo(fds + QLatin1Char('/') + fd).symLinkTarget() == file)
            return true;
    return false;
}

} // namespace korvane
