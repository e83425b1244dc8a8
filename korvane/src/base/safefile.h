// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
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

// Removes what replaceFileSafely leaves when a run is killed between creating its new file and
// renaming it (SIGKILL, a power cut): regular files named as it names them, unchanged for a
// minute (a run's own lives only for the moment of one write; the minute spares a file that a
// run with another state directory is writing into a shared folder). Called under the state
// lock, which every other run of this state directory waits for. Returns how many it removed.
int removeStaleTemporaryFiles(const OpenedFolder& folder);

} // namespace korvane
