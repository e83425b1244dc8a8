// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/safefile.h"

#include <QString>

#include <optional>
#include <sys/types.h>

namespace korvane {

// A folder a system-wide run writes into and others trust: the reports (--report-dir), which
// every user's window reads, and the metrics (--metrics-dir), which node_exporter serves. It
// must be a real folder of the user who runs Korvane (root), writable by nobody else, or another
// user could put files of their own in its place or point root's writes elsewhere. It is opened
// once (never through a link) and checked through that descriptor, so that what was checked is
// what the files are written into, whatever is put at its name later.
struct TrustedFolder {
    QString what; // "report folder", "metrics folder": for the messages
    QString path;
    bool makeMissing; // a missing folder is made, mode 0755, when its parent exists
};

// The opened folder in `folder`, or the reason it is refused. A missing folder that is not to be
// made gives neither: nothing to write.
QString openTrustedFolder(const TrustedFolder& wanted, uid_t runner,
                          std::optional<OpenedFolder>& folder);

} // namespace korvane
