#include "drivereader.h"

#include "smartctlrunner.h"
#include "smartctlstatus.h"
#include "smartdata.h"
#include "statestore.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString firstError(const QJsonObject& json) {
    const QJsonArray messages =
        json.value(QLatin1String("smartctl")).toObject().value(QLatin1String("messages")).toArray();
    for (const QJsonValue& message : messages) {
        const QJsonObject m = message.toObject();
        if (m.value(QLatin1String("severity")).toString() == QLatin1String("error"))
            return m.value(QLatin1String("string")).toString();
    }
    return {};
}

} // namespace

DriveReader::DriveReader(const SmartctlRunner& runner, StateStore& state, qint64 now)
    : runner_(runner), state_(state), now_(now) {}

DriveReading DriveReader::read(const DriveTarget& target) {
    DriveReading reading;
    reading.target = target;
    reading.takenAt = now_;

    QStringList arguments{QStringLiteral("-x"), QStringLiteral("--json=c")};
    if (!target.type.isEmpty())
        arguments << QStringLiteral("-d") << target.type;
    const QStringList politeArguments = QStringList(arguments)
                                        << QStringLiteral("-n")
                                        << QStringLiteral("standby,%1").arg(StandbyExitStatus)
                                        << target.device;
    SmartctlResult result = runner_.run(politeArguments);

    if (result.outcome == SmartctlResult::Outcome::Finished &&
        result.exitStatus == StandbyExitStatus) {
        const std::optional<DriveReading> earlier = state_.driveReading(target);
        if (earlier && earlier->target.identity == target.identity) {
            reading.smartctl = earlier->smartctl;
            reading.takenAt = earlier->takenAt;
            reading.asleep = true;
            return reading;
        }
        // Never read before (or another drive sits at this name now): wake it this once, so
        // that there is a reading to fall back on from now on.
        result = runner_.run(arguments << target.device);
    }

    if (result.outcome != SmartctlResult::Outcome::Finished) {
        reading.failure = result.error;
        return reading;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(result.output, &parseError);
    if (!document.isObject()) {
        reading.failure =
            QStringLiteral("smartctl's answer is not JSON (%1)").arg(parseError.errorString());
        return reading;
    }
    reading.smartctl = keptSmartctlSections(document.object());
    if (!hasHealthData(reading.smartctl)) {
        const QString error = firstError(document.object());
        reading.failure = error.isEmpty() ? QStringLiteral("smartctl found no SMART data")
                                          : QStringLiteral("smartctl: %1").arg(error);
        return reading;
    }
    state_.saveDriveReading(reading);
    return reading;
}

std::optional<QList<DriveReading>> recentReadings(const StateStore& state, qint64 now) {
    std::optional<StoredRun> run = state.lastRun();
    if (!run)
        return std::nullopt;
    const qint64 age = now - run->time;
    if (age < 0 || age >= reuseWindow.count())
        return std::nullopt;
    return std::move(run->readings);
}
