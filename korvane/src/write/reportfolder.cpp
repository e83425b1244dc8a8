#include "write/reportfolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace korvane {

QString prepareReportFolder(const QString& path, uid_t runner) {
    const QByteArray name = QFile::encodeName(path);
    const auto refused = [&path](const QString& why) {
        return QStringLiteral("the report folder %1 is refused: %2").arg(path, why);
    };
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno != ENOENT)
            return refused(QString::fromLocal8Bit(std::strerror(errno)));
        // The mode is set after the umask took its share: every user's window must read it.
        if (::mkdir(name.constData(), 0755) != 0 || ::chmod(name.constData(), 0755) != 0)
            return QStringLiteral("cannot create the report folder %1: %2")
                .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        if (::lstat(name.constData(), &info) != 0)
            return refused(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISLNK(info.st_mode))
        return refused(QStringLiteral("it is a link"));
    if (!S_ISDIR(info.st_mode))
        return refused(QStringLiteral("it is not a folder"));
    if (info.st_uid != runner)
        return refused(
            QStringLiteral("it belongs to user %1, not to user %2").arg(info.st_uid).arg(runner));
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return refused(QStringLiteral("other users can write to it (mode %1)")
                           .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')));
    return {};
}

} // namespace korvane
