// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reportfile.h"

#include "apperror.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvanelight {

namespace {

QString unreadable(const QString& path, const QString& why) {
    return QStringLiteral("Unable to read file \"%1\": %2").arg(path, why);
}

QString kindOf(mode_t mode) {
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

QString tooLarge(const QString& path, qint64 size) {
    return unreadable(path, QStringLiteral("it holds %1 bytes, more than a report may (%2)")
                                .arg(size)
                                .arg(MaxReportBytes));
}

} // namespace

QByteArray readReportFile(const QString& path) {
    // O_NONBLOCK: a FIFO in the report's place would otherwise hold open(), and with it the
    // window, until something wrote to it. It is refused below, before any read.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw AppError(QStringLiteral("Unable to open file \"%1\"").arg(path));
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw AppError(QStringLiteral("Unable to open file \"%1\"").arg(path));
    }
    // What was opened, not what the path names now: a device or a link to /dev/zero gives an
    // endless read.
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0)
        throw AppError(unreadable(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISREG(opened.st_mode))
        throw AppError(unreadable(path, QStringLiteral("it is %1").arg(kindOf(opened.st_mode))));
    if (opened.st_size > MaxReportBytes)
        throw AppError(tooLarge(path, opened.st_size));
    // A file that grows after the look at its size is still read no further than the bound.
    QByteArray content = file.read(MaxReportBytes + 1);
    if (content.size() > MaxReportBytes)
        throw AppError(tooLarge(path, qMax<qint64>(opened.st_size, content.size())));
    return content;
}

qsizetype reportLineCount(const QByteArray& content) {
    qsizetype lines = 0;
    const qsizetype size = content.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = content[i];
        if (c == '\n' || (c == '\r' && (i + 1 == size || content[i + 1] != '\n')))
            ++lines;
    }
    const bool unfinishedLast = size > 0 && content[size - 1] != '\n' && content[size - 1] != '\r';
    return lines + (unfinishedLast ? 1 : 0);
}

} // namespace korvanelight
