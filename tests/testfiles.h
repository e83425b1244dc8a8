// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whole files read and written by the tests of both programs.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace testfiles {

// A file that cannot be read reads as "<missing>", never as empty, so that a comparison with an
// expected empty file still fails when the file is not there.
inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A test that cannot write its own input stops at once: every later check would be about the
// wrong thing.
inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace testfiles
