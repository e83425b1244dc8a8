// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "systemreports.h"

#include "common/sharedfacts.h"
#include "rootonly.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace korvanelight {

namespace {

const QString XmlReport = QStringLiteral("report.xml");
const QString HtmlReport = QStringLiteral("report.html");

// The path's own entry, never what a link at it points to; errno is kept for the caller.
std::optional<struct stat> entryAt(const QString& path) {
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0) {
        return std::nullopt;
    }
    return entry;
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A failed check carries only its state and reason: age zero and an invalid date, which callers
// must not read unless usable() holds.
SystemReports missing(const QString& reason) {
    return {SystemReports::State::Missing, reason, 0, {}};
}

SystemReports untrusted(const QString& reason) {
    return {SystemReports::State::Untrusted, reason, 0, {}};
}

// Seconds are widened to 64 bits before the multiplication, and nanoseconds are cut down to whole
// milliseconds: 10 s and 1,999,999 ns give 10,001 ms.
QDateTime modified(const struct stat& entry) {
    return QDateTime::fromMSecsSinceEpoch(
        qint64(entry.st_mtim.tv_sec) * 1000 + entry.st_mtim.tv_nsec / 1000000, Qt::UTC);
}

} // namespace

SystemReports checkSystemReports(const QString& folder, const QDateTime& now) {
    // Purely textual: "." and ".." parts and doubled slashes go, links are not followed. An empty
    // folder stays empty, so it fails the absolute path test below.
    const QString clean = QDir::cleanPath(folder);
    if (!QDir::isAbsolutePath(clean)) {
        return untrusted(QStringLiteral("%1 is not an absolute path").arg(folder));
    }

    // Missing first: without the system-wide install the window simply runs Korvane itself.
    const QDir dir(clean);
    const QString xmlPath = dir.filePath(XmlReport);
    const QString htmlPath = dir.filePath(HtmlReport);
    std::optional<struct stat> xml;
    std::optional<struct stat> html;
    // The pairs hold pointers so that the loop can fill xml and html themselves. report.xml comes
    // first, so its problem is the one named when both have one.
    for (const auto& [path, entry] : {std::pair{&xmlPath, &xml}, std::pair{&htmlPath, &html}}) {
        *entry = entryAt(*path);
        // ENOTDIR means that a part of the path above the report is not a folder, so there is no
        // report there either. errno is still lstat's here, and has to be read before another call
        // can change it.
        if (!*entry && (errno == ENOENT || errno == ENOTDIR)) {
            return missing(QStringLiteral("%1 is missing").arg(*path));
        }
        if (!*entry) {
            return untrusted(QStringLiteral("%1 cannot be read: %2").arg(*path, systemError()));
        }
    }

    // Every folder from / down to the report folder.
    if (const RootOnlyFolder opened = openRootOnlyFolder(clean); !opened.distrust.isEmpty()) {
        return untrusted(opened.distrust);
    }

    // Both entries hold a value by now, since the first loop returned for one that did not.
    for (const auto& [path, entry] : {std::pair{&xmlPath, &xml}, std::pair{&htmlPath, &html}}) {
        if (const QString distrust = rootOnlyFileDistrust(*path, **entry); !distrust.isEmpty()) {
            return untrusted(distrust);
        }
    }

    SystemReports reports;
    // The age rests on report.xml alone; the time of report.html plays no part.
    reports.written = modified(*xml);
    // A report from a clock set ahead counts as just written.
    reports.ageSeconds = std::max<qint64>(0, reports.written.secsTo(now));
    reports.state = reports.ageSeconds <= shared::systemReportsFreshFor
                        ? SystemReports::State::Fresh
                        : SystemReports::State::Stale;
    return reports;
}

QDateTime systemRunAfter(const QDateTime& lastWritten, const QDateTime& moment,
                         std::chrono::milliseconds period) {
    // At least 1 ms, so that the division below never divides by zero.
    const qint64 periodMs = std::max<qint64>(1, period.count());
    const qint64 elapsed = lastWritten.msecsTo(moment);
    // The added 1 makes the run fall strictly after the moment. With a period of 300,000 ms,
    // 720,000 ms elapsed gives 2 + 1 = 3 periods, and exactly 600,000 ms gives 3 as well, not 2. A
    // moment before lastWritten takes the first run after it.
    const qint64 periods = elapsed < 0 ? 1 : elapsed / periodMs + 1;
    return lastWritten.addMSecs(periods * periodMs);
}

// Each division rounds down, and a unit is kept until two of the next one are full: 119 minutes
// stays "119 minutes", 120 becomes "2 hours", 47 hours stays, 48 becomes "2 days". A negative age
// reads as less than a minute.
QString ageWords(qint64 seconds) {
    const auto count = [](qint64 number, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(number).arg(QLatin1String(number == 1 ? one : many));
    };
    const qint64 minutes = seconds / 60;
    if (minutes < 1) {
        return QStringLiteral("less than a minute");
    }
    if (minutes < 120) {
        return count(minutes, "minute", "minutes");
    }
    const qint64 hours = minutes / 60;
    if (hours < 48) {
        return count(hours, "hour", "hours");
    }
    return count(hours / 24, "day", "days");
}

} // namespace korvanelight
