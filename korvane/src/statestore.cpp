#include "statestore.h"

#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <sys/stat.h>

namespace {

const QString temperaturesFile = QStringLiteral("highest-temperatures.json");
const QString lastRunFile = QStringLiteral("last-run.json");

QString driveFile(const QString& key) {
    return QStringLiteral("drive-%1.json").arg(key);
}

} // namespace

StateStore::StateStore(QString directory) : directory_(std::move(directory)) {
    if (directory_.isEmpty()) {
        problem_ = QStringLiteral("no state directory");
        return;
    }
    if (!QDir(directory_).exists()) {
        if (!QDir().mkpath(directory_)) {
            problem_ = QStringLiteral("cannot create the state directory %1").arg(directory_);
            return;
        }
        ::chmod(QFile::encodeName(directory_).constData(), 0700);
    }
    usable_ = true;
}

QString StateStore::problem() const {
    const std::lock_guard lock(problemLock_);
    return problem_;
}

std::optional<QJsonObject> StateStore::load(const QString& fileName) const {
    if (!usable_)
        return std::nullopt;
    QFile file(QDir(directory_).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

void StateStore::save(const QString& fileName, const QJsonObject& object) {
    if (!usable_)
        return;
    const QString error = replaceFileSafely(directory_, fileName,
                                            QJsonDocument(object).toJson(QJsonDocument::Compact),
                                            0600, std::nullopt, Durability::Kept);
    const std::lock_guard lock(problemLock_);
    if (!error.isEmpty() && problem_.isEmpty())
        problem_ = error;
}

std::optional<QJsonObject> StateStore::driveReading(const QString& key) const {
    return load(driveFile(key));
}

void StateStore::saveDriveReading(const QString& key, const QJsonObject& reading) {
    save(driveFile(key), reading);
}

std::optional<QJsonObject> StateStore::lastRun() const {
    return load(lastRunFile);
}

void StateStore::saveLastRun(const QJsonObject& run) {
    save(lastRunFile, run);
}

std::optional<int> StateStore::highestTemperature(const QString& serial) const {
    if (serial.isEmpty())
        return std::nullopt;
    const QJsonValue value = load(temperaturesFile).value_or(QJsonObject()).value(serial);
    if (!value.isDouble())
        return std::nullopt;
    return value.toInt();
}

void StateStore::noteTemperature(const QString& serial, int temperature) {
    if (serial.isEmpty() || !usable_)
        return;
    QJsonObject temperatures = load(temperaturesFile).value_or(QJsonObject());
    const QJsonValue known = temperatures.value(serial);
    if (known.isDouble() && known.toInt() >= temperature)
        return;
    temperatures.insert(serial, temperature);
    save(temperaturesFile, temperatures);
}
