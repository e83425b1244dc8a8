// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace korvane {

struct FileOwner {
    uid_t uid;
    gid_t gid;
};

// A folder opened once, by a name that is not a link (O_DIRECTORY | O_NOFOLLOW): every file
// written into it goes where the folder was when it was opened, also when it is moved away and a
// link or another folder put at its name meanwhile (while smartctl runs, say).
class OpenedFolder {
public:
    explicit OpenedFolder(QString path);
    ~OpenedFolder();
    OpenedFolder(OpenedFolder&& other) noexcept;
    OpenedFolder& operator=(OpenedFolder&&) = delete;
    OpenedFolder(const OpenedFolder&) = delete;
    OpenedFolder& operator=(const OpenedFolder&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    const QString& path() const { return path_; }
    int error() const { return error_; } // errno of the open, when it is not open

private:
    QString path_;
    int fd_ = -1;
    int error_ = 0;
};

// Replaces directory/fileName with content so that a reader sees the old file or the new one,
// never half of it, and so that nobody who may write to the directory can redirect the write:
// the new file is created beside the target under a fresh name (exclusively, never through a
// link), filled, given its owner and mode, and renamed over the target. A link planted at the
// target is replaced; what it points to is never opened. Returns an error text, or an empty
// string on success.
//
// What a power cut may do to the file depends on how it is kept:
enum class Durability {
    // Written again by the next run (the reports, the metrics): nothing waits for the disk,
    // since waiting costs milliseconds per file, tens of them on a hard disk. After a power cut
    // the file may be empty, never half old and half new.
    Rewritten,
    // Holds what no later run can read again (a sleeping drive's last reading, the highest
    // temperature an NVMe drive has shown): on the disk before it replaces the old file.
    Kept,
};
QString replaceFileSafely(const QString& directory, const QString& fileName,
                          const QByteArray& content, mode_t mode,
                          std::optional<FileOwner> owner = std::nullopt,
                          Durability durability = Durability::Rewritten);
// The same, into a folder opened before.
QString replaceFileSafely(const OpenedFolder& folder, const QString& fileName,
                          const QByteArray& content, mode_t mode,
                          std::optional<FileOwner> owner = std::nullopt,
                          Durability durability = Durability::Rewritten);

// A file replaced as replaceFileSafely replaces it, written a part at a time (a QTextStream on
// it, say), so that a large file need not be held in memory whole: the new file is filled through
// this device and replaces the target only at commit(). Until then the target stays as it was; a
// writer dropped before commit() (a write failed, the run was asked to end) removes its new file,
// and the old one stays whole.
class SafeFileWriter : public QIODevice {
public:
    // Creates the new file, and opens this device on it when it could be made.
    SafeFileWriter(const OpenedFolder& folder, const QString& fileName);
    ~SafeFileWriter() override;

    bool isSequential() const override { return true; }
    // Why the new file could not be made or written; empty while it can be.
    const QString& error() const { return error_; }
    // Replaces the target with what was written. Returns an error text, or an empty string on
    // success; either way no new file is left beside the target.
    QString commit(mode_t mode, std::optional<FileOwner> owner = std::nullopt,
                   Durability durability = Durability::Rewritten);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    void discard();
    QString fail(const QString& what);

    const OpenedFolder& folder_;
    QString fileName_;
    QString target_;
    QByteArray temporaryName_; // empty once the new file is gone
    int fd_ = -1;
    QString error_;
};

// Removes what replaceFileSafely and SafeFileWriter leave when a run is killed between creating
// its new file and renaming it (SIGKILL, a power cut): regular files named as they name them,
// unchanged for a minute (a run's own lives only while one report is written, under a second
// even for hundreds of drives; the minute spares a file that a run with another state directory
// is writing into a shared folder). Called under the state lock, which every other run of this
// state directory waits for. Returns how many it removed.
int removeStaleTemporaryFiles(const OpenedFolder& folder);

} // namespace korvane
