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

} // namespace korvane
