// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <sys/stat.h>
#include <utility>

namespace korvanelight {

// The rule for whatever the window takes from root's side, the system's reports it reads and the
// Korvane it runs as root: only root can have written or swapped it.
// - Every folder from / down to the file's own is root's, not a link, and writable by neither
//   group nor others. A folder above the file's own may be writable by all when its sticky bit
//   is set, as /tmp's is: nobody can then rename or remove another's entry in it, so nobody can
//   swap root's folder below it.
// - The file is root's regular file, not a link, writable by neither group nor others.
// Anything else another user (or any process of the user) could have changed, or could change
// between the look and the use.

// An open file descriptor, closed at its end.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    int get() const { return descriptor_; }
    bool isOpen() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

// A folder opened under the rule, or why it could not be.
struct RootOnlyFolder {
    // O_PATH: open to look at and to open names in, never to read.
    FileDescriptor folder;
    // Why the folder, or one above it, cannot be trusted, in one line naming it; empty when it
    // can.
    QString distrust;
};

// Opens an absolute folder one name at a time from /, never following a link, and checks each
// folder on the way as it was opened: what was checked is what the caller then opens names in,
// whatever the path names meanwhile.
RootOnlyFolder openRootOnlyFolder(const QString& folder);

// Why a file at path, as fstat or lstat gave it, cannot be trusted under the rule; empty when it
// can.
QString rootOnlyFileDistrust(const QString& path, const struct stat& entry);

} // namespace korvanelight
