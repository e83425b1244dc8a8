// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/safefile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace korvane {

namespace {

// Fills a file under a temporary name in an already opened folder and renames it over the target
// once it is complete. SafeFileWriter's constructor creates the temporary file, writeData fills
// it, and commit gives it owner and mode, syncs it if asked and renames it; replaceFileSafely runs
// these steps in one call. The writer keeps only a reference to its OpenedFolder, which must
// outlive it. What a killed run leaves behind is found again by the pattern of its name.
QString systemError(const QString& what) {
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

constexpr int temporaryNameDigits = 16; // hexadecimal, from 64 random bits

// Zero padding keeps the digits at a fixed length, which isTemporaryName relies on: the number 255
// for "report.xml" gives ".report.xml.00000000000000ff.tmp".
QByteArray temporaryNameFor(const QString& fileName) {
    return QFile::encodeName(QStringLiteral(".%1.%2.tmp")
                                 .arg(fileName)
                                 .arg(QRandomGenerator::system()->generate64(), temporaryNameDigits,
                                      16, QLatin1Char('0')));
}

// ".<name>.<digits>.tmp", as temporaryNameFor makes them.
bool isTemporaryName(std::string_view name) {
    constexpr std::string_view suffix = ".tmp";
    // The shortest match has 23 characters: two dots, one character of name, 16 digits and ".tmp".
    // Without this check the unsigned subtraction below could wrap around.
    if (name.size() < 2 + 1 + temporaryNameDigits + suffix.size() || name.front() != '.' ||
        !name.ends_with(suffix))
        return false;
    // Counted from the end, since the file's name may hold dots itself: 32 characters give 32 - 4
    // - 16 = 12.
    const size_t digitsAt = name.size() - suffix.size() - temporaryNameDigits;
    if (name[digitsAt - 1] != '.')
        return false;
    const std::string_view digits = name.substr(digitsAt, temporaryNameDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return std::isdigit(uchar(c)) || (c >= 'a' && c <= 'f'); });
}

} // namespace

// Members are initialised in the order of their declaration: path_ must come before fd_, which
// opens it, and error_ after it, to take that open's errno.
OpenedFolder::OpenedFolder(QString path)
    : path_(std::move(path)), fd_(::open(QFile::encodeName(path_).constData(),
                                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
      error_(fd_ < 0 ? errno : 0) {}

OpenedFolder::~OpenedFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The source is left with -1, so that its destructor does not close the descriptor now held here.
OpenedFolder::OpenedFolder(OpenedFolder&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}

int removeStaleTemporaryFiles(const OpenedFolder& folder) {
    if (!folder.isOpen())
        return 0;
    // A directory stream of its own: reading it moves the descriptor's position.
    const int fd = ::openat(folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success the stream owns fd and closedir closes it; on failure it is still ours to close.
    DIR* const entries = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!entries) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    const time_t staleBefore = ::time(nullptr) - 60;
    int removed = 0;
    while (const dirent* entry = ::readdir(entries)) {
        struct stat info {};
        // A link is looked at itself, not followed, and so fails the test for a regular file.
        if (!isTemporaryName(entry->d_name) ||
            ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_mtime >= staleBefore)
            continue;
        if (::unlinkat(fd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(entries);
    return removed;
}

QString replaceFileSafely(const QString& directory, const QString& fileName,
                          const QByteArray& content, mode_t mode, std::optional<FileOwner> owner,
                          Durability durability) {
    // The temporary folder lives until the whole return expression is done, longer than the writer
    // that refers to it.
    return replaceFileSafely(OpenedFolder(directory), fileName, content, mode, owner, durability);
}

QString replaceFileSafely(const OpenedFolder& folder, const QString& fileName,
                          const QByteArray& content, mode_t mode, std::optional<FileOwner> owner,
                          Durability durability) {
    SafeFileWriter file(folder, fileName);
    // The result of write is not needed: writeData keeps a failure in error_, and commit returns
    // it.
    if (file.error().isEmpty())
        file.write(content);
    return file.commit(mode, owner, durability);
}

SafeFileWriter::SafeFileWriter(const OpenedFolder& folder, const QString& fileName)
    : folder_(folder), fileName_(fileName), target_(QDir(folder.path()).filePath(fileName)) {
    const QString& directory = folder.path();
    if (!folder.isOpen()) {
        // systemError reads errno, which later calls may have changed since the folder was opened.
        errno = folder.error();
        error_ = systemError(QStringLiteral("cannot open the directory %1").arg(directory));
        return;
    }
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporaryName_ = temporaryNameFor(fileName);
        fd_ = ::openat(folder.descriptor(), temporaryName_.constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try. The name is cleared on giving up, so
        // that discard does not unlink a file this writer did not create.
        if (fd_ < 0 && errno != EEXIST) {
            temporaryName_.clear();
            error_ = systemError(QStringLiteral("cannot create a new file in %1").arg(directory));
            return;
        }
    }
    if (fd_ < 0) {
        temporaryName_.clear();
        error_ = QStringLiteral("cannot create a new file in %1: every name tried was taken")
                     .arg(directory);
        return;
    }
    QIODevice::open(QIODevice::WriteOnly);
}

SafeFileWriter::~SafeFileWriter() {
    discard();
}

qint64 SafeFileWriter::writeData(const char* data, qint64 size) {
    if (!error_.isEmpty())
        return -1;
    qint64 done = 0;
    while (done < size) {
        // write may take only part of the data, so the loop goes on from what is done.
        const ssize_t n = ::write(fd_, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The first failure is the one to tell: what follows only repeats it.
            error_ = systemError(QStringLiteral("cannot write %1").arg(target_));
            setErrorString(error_);
            return -1;
        }
        done += n;
    }
    return done;
}

// Can be called repeatedly, since each step checks what is left to undo; after a successful commit
// the destructor's call finds nothing.
void SafeFileWriter::discard() {
    if (isOpen())
        QIODevice::close();
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    if (!temporaryName_.isEmpty())
        ::unlinkat(folder_.descriptor(), temporaryName_.constData(), 0);
    temporaryName_.clear();
}

QString SafeFileWriter::fail(const QString& what) {
    // The text is made first, because discard's own calls may change errno.
    const QString error = systemError(what);
    discard();
    return error;
}

QString SafeFileWriter::commit(mode_t mode, std::optional<FileOwner> owner, Durability durability) {
    if (!error_.isEmpty()) {
        discard();
        return error_;
    }
    QIODevice::close();
    // Owner before mode: a change of owner may clear the set-user-ID and set-group-ID bits.
    if (owner && ::fchown(fd_, owner->uid, owner->gid) != 0)
        return fail(QStringLiteral("cannot hand %1 to its owner").arg(target_));
    if (::fchmod(fd_, mode) != 0)
        return fail(QStringLiteral("cannot write %1").arg(target_));
    if (durability == Durability::Kept && ::fsync(fd_) != 0)
        return fail(QStringLiteral("cannot write %1").arg(target_));
    // fd_ is already -1 when close reports a failure, so discard does not close the same number
    // twice.
    if (::close(std::exchange(fd_, -1)) != 0)
        return fail(QStringLiteral("cannot write %1").arg(target_));
    const int dir = folder_.descriptor();
    if (::renameat(dir, temporaryName_.constData(), dir,
                   QFile::encodeName(fileName_).constData()) != 0)
        return fail(QStringLiteral("cannot replace %1").arg(target_));
    // The file now bears the target's name; from here on an error no longer brings the old one
    // back.
    temporaryName_.clear();
    // The new name must reach the disk too, or a power cut could bring the old file back.
    if (durability == Durability::Kept && ::fsync(dir) != 0)
        return systemError(QStringLiteral("cannot write %1").arg(target_));
    return {};
}

} // namespace korvane
