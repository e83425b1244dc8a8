#pragma once

#include <QString>

#include <sys/types.h>

namespace korvane {

// The folder a system-wide run writes its reports into (--report-dir), which every user's window
// reads and trusts: it must be a real folder of the user who runs Korvane (root), writable by
// nobody else, or another user could put a report of their own in its place. A missing folder
// is made, mode 0755, when its parent exists. Returns the reason the folder is refused, or an
// empty string when it may be written.
QString prepareReportFolder(const QString& path, uid_t runner);

} // namespace korvane
