// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace korvanelight {

// The most a report file may hold. Far above any real report (Korvane's report on 256 drives is
// well under 5 MiB), and low enough that whatever lies at a report's path cannot fill the
// window's memory: a report is read whole at every refresh.
inline constexpr qint64 MaxReportBytes = 64 * 1024 * 1024;
// The most lines a report may hold. Each line is kept on its own, at a cost of tens of bytes
// beside its text, so a file of the allowed size made of short lines would still take far more
// memory than its size: at this bound a report costs at most about three times the byte bound.
// Korvane's lines average more than 20 bytes, so its report on 256 drives, well under 5 MiB,
// holds well under a quarter of this.
inline constexpr qsizetype MaxReportLines = MaxReportBytes / 64;

// The bytes of the report file at path. Only a regular file is read (a link to one is followed),
// never a FIFO, a device or a folder put in its place, and none above MaxReportBytes. Throws
// AppError naming the path, and what is wrong with it, when it cannot be read.
QByteArray readReportFile(const QString& path);

// How many lines the bytes hold, with splitReportLines's line ends: LF, CR LF or a lone CR, and
// a last line without one.
qsizetype reportLineCount(const QByteArray& content);

} // namespace korvanelight
