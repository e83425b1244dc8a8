// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/executabledirectory.h"

#include <QFileInfo>

namespace shared {

QString executableDirectory() {
    // The kernel's own link to the executable: right however the program was started, also
    // through a link in bin/, and readable without a QCoreApplication (Korvane starts none).
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return executable.left(executable.lastIndexOf(u'/') + 1);
}

} // namespace shared
