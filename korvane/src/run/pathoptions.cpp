// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/pathoptions.h"

#include <QFileInfo>

namespace korvane {

QString pathOptionsProblem(const Options& options) {
    const QFileInfo state(options.stateDirectory);
    // Its files are written relative to the folder itself, never through a link at its name.
    if (state.isSymLink())
        return QStringLiteral("--state-dir %1 is a link; name the directory it points to")
            .arg(printable(options.stateDirectory));
    if (state.exists() && !state.isDir())
        return QStringLiteral("--state-dir %1 is not a directory")
            .arg(printable(options.stateDirectory));
    if (!state.exists()) {
        // Only the last level is created, as for the default /var/lib/korvane: a mistyped
        // parent makes no tree of directories.
        const QFileInfo parent(state.absolutePath());
        if (!parent.isDir())
            return QStringLiteral("--state-dir %1: its parent %2 is not a directory; Korvane "
                                  "creates only the last level")
                .arg(printable(options.stateDirectory), printable(parent.filePath()));
    }
    if (!QFileInfo(options.sysfs).isDir())
        return QStringLiteral("--sysfs %1 is not a directory").arg(printable(options.sysfs));
    const QFileInfo mountinfo(options.mountinfo);
    if (!mountinfo.isFile() || !mountinfo.isReadable())
        return QStringLiteral("--mountinfo %1 is not a readable file")
            .arg(printable(options.mountinfo));
    return {};
}

} // namespace korvane
