// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/smartctlsetup.h"

#include "read/smartctlstatus.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

namespace korvane {

QString findSmartctl(const Options& options, QString& problem) {
    if (!options.smartctl.isEmpty()) {
        const QFileInfo info(options.smartctl);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
        if (info.exists())
            problem =
                QStringLiteral("the smartctl at %1 is not %2")
                    .arg(printable(options.smartctl),
                         info.isFile() ? QLatin1String("executable") : QLatin1String("a file"));
        else
            problem = QStringLiteral("smartctl not found at %1").arg(printable(options.smartctl));
        return {};
    }
    const QString found = QStandardPaths::findExecutable(QStringLiteral("smartctl"));
    if (found.isEmpty())
        problem = QStringLiteral("smartctl not found on PATH; install smartmontools");
    return found;
}

// The scan doubles as the check that smartctl works and speaks JSON.
std::optional<QList<ScanEntry>> scanDrives(const SmartctlRunner& runner, QString& problem) {
    const SmartctlResult result =
        runner.run({QStringLiteral("--scan-open"), QStringLiteral("--json")});
    if (result.outcome != SmartctlResult::Outcome::Finished) {
        problem = QStringLiteral("smartctl is not usable: %1").arg(result.error);
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(result.output);
    const QJsonObject self = document.object().value(QLatin1String("smartctl")).toObject();
    const int major = self.value(QLatin1String("version")).toArray().at(0).toInt();
    if (!document.isObject() || self.isEmpty()) {
        problem = QStringLiteral("smartctl is not usable: its scan gave no JSON");
        return std::nullopt;
    }
    if (major < 7) {
        problem = QStringLiteral("smartctl is not usable: version 7 or later is needed");
        return std::nullopt;
    }
    if (SmartctlStatus(result.exitStatus) & SmartctlBit::CommandLine) {
        problem =
            QStringLiteral("smartctl is not usable: it did not understand --scan-open --json");
        return std::nullopt;
    }
    return parseScan(document.object());
}

bool lockStateFor(const Options& options, std::optional<StateLock>& lock) {
    lock.emplace(options.stateDirectory,
                 options.lockWait.value_or(stateLockWait(options.timeLimit)));
    return lock->outcome() == StateLock::Outcome::Held;
}

} // namespace korvane
