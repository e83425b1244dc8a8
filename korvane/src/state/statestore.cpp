// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/statestore.h"

#include "base/safefile.h"
#include "base/units.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {

const QString temperaturesFile = QStringLiteral("highest-temperatures.json");
const QString lastRunFile = QStringLiteral("last-run.json");
const QString selfTestsFile = QStringLiteral("self-tests-started.json");
const QString acceptedFile = QStringLiteral("accepted-warnings.json");

QString driveFile(const QString& key) {
    return QStringLiteral("drive-%1.json").arg(key);
}

// A drive's history (docs/history.md), and the name under which older versions kept it in
// text, which is no longer read.
QString historyFile(const QString& key) {
    return QStringLiteral("history-%1.bin").arg(key);
}

QString textHistoryFile(const QString& key) {
    return QStringLiteral("history-%1.txt").arg(key);
}

// Far beyond the largest history a drive can have (docs/history.md).
constexpr qint64 largestHistoryFile = 4 * 1024 * 1024;

QByteArray compactText(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

enum class Read { Done, Missing, NotAFile };

// Reads a regular file without following a link or blocking on a pipe planted at its name.
Read readRegularFile(const QString& path, QByteArray& content) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Read::Missing : Read::NotAFile;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > largestHistoryFile) {
        ::close(fd);
        return Read::NotAFile;
    }
    // Read at its size into one buffer: a history is read in every HTML run.
    content.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::read(fd, content.data() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    content.truncate(done);
    return Read::Done;
}

} // namespace

StateStore::StateStore(QString directory) : directory_(std::move(directory)) {
    if (directory_.isEmpty()) {
        problem_ = QStringLiteral("no state directory");
        return;
    }
    if (!QDir(directory_).exists()) {
        // Only the last level: a mistyped parent makes no tree of directories. Runs started
        // together may each find it missing: one made by another run in the meantime counts.
        const QByteArray path = QFile::encodeName(directory_);
        const int made = ::mkdir(path.constData(), 0700);
        const int error = errno;
        if (made == 0) {
            ::chmod(path.constData(), 0700); // whatever the umask
        } else if (error != EEXIST || !QDir(directory_).exists()) {
            problem_ = QStringLiteral("cannot create the state directory %1: %2")
                           .arg(directory_, QString::fromLocal8Bit(std::strerror(error)));
            return;
        }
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
    {
        const std::lock_guard lock(loadedLock_);
        const auto loaded = loaded_.constFind(fileName);
        if (loaded != loaded_.constEnd())
            return *loaded;
    }
    std::optional<QJsonObject> object = read(fileName);
    const std::lock_guard lock(loadedLock_);
    loaded_.insert(fileName, object);
    return object;
}

std::optional<QJsonObject> StateStore::read(const QString& fileName) const {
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
    save(fileName, compactText(object));
    if (usable_) {
        const std::lock_guard lock(loadedLock_);
        loaded_.insert(fileName, object);
    }
}

bool StateStore::save(const QString& fileName, const QByteArray& content) {
    if (!usable_)
        return false;
    {
        // Read again when next asked for: only the object saved is known without reading.
        const std::lock_guard lock(loadedLock_);
        loaded_.remove(fileName);
    }
    const QString error =
        replaceFileSafely(directory_, fileName, content, 0600, std::nullopt, Durability::Kept);
    const std::lock_guard lock(problemLock_);
    if (!error.isEmpty() && problem_.isEmpty())
        problem_ = error;
    return error.isEmpty();
}

std::optional<DriveReading> StateStore::driveReading(const DriveTarget& target) const {
    const std::optional<QJsonObject> json = read(driveFile(target.key()));
    if (!json)
        return std::nullopt;
    return DriveReading::fromJson(*json);
}

void StateStore::saveDriveReading(const DriveReading& reading) {
    save(driveFile(reading.target.key()), compactText(reading.toJson()));
}

std::optional<StoredRun> StateStore::lastRun() const {
    const std::optional<QJsonObject> json = load(lastRunFile);
    if (!json)
        return std::nullopt;
    StoredRun run;
    run.time = clampedInteger<qint64>(json->value(QLatin1String("time")).toDouble());
    for (const QJsonValue& value : json->value(QLatin1String("drives")).toArray())
        run.readings.append(DriveReading::fromJson(value.toObject()));
    return run;
}

void StateStore::saveLastRun(const StoredRun& run) {
    QJsonArray drives;
    for (const DriveReading& reading : run.readings)
        drives.append(reading.toJson());
    save(lastRunFile, compactText(QJsonObject{{QStringLiteral("drives"), drives},
                                              {QStringLiteral("time"), run.time}}));
}

namespace {

// Renames what is at `path` (a link itself, never what it points to) to `path`.broken, and
// says so in `warning`; `what` says what the file is.
void setAside(const QString& path, const QString& what, QString& warning) {
    const QString aside = path + QStringLiteral(".broken");
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0)
        warning = QStringLiteral("%1 is %2; set aside as %3, a new history begins")
                      .arg(path, what, aside);
    else
        warning = QStringLiteral("%1 is %2, and cannot be set aside (%3); a new history begins")
                      .arg(path, what, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

DriveHistory StateStore::history(const QString& key, QString& warning) {
    if (!usable_)
        return {};
    const QDir directory(directory_);
    const QString text = directory.filePath(textHistoryFile(key));
    struct stat info {};
    if (::lstat(QFile::encodeName(text).constData(), &info) == 0)
        setAside(text, QStringLiteral("a history in an older form, which Korvane no longer reads"),
                 warning);
    const QString path = directory.filePath(historyFile(key));
    QByteArray content;
    const Read read = readRegularFile(path, content);
    if (read == Read::Missing)
        return {};
    if (read == Read::Done) {
        if (std::optional<DriveHistory> history = DriveHistory::parse(content, key))
            return *std::move(history);
    }
    setAside(path, QStringLiteral("no history Korvane can read"), warning);
    return {};
}

void StateStore::saveHistory(const QString& key, const DriveHistory& history) {
    save(historyFile(key), history.serialize(key));
}

QString StateStore::setHistoryAside(const QString& key, const QList<HistoryPoint>& points,
                                    QString& problem) {
    const QString name = historyFile(key) + QStringLiteral(".future");
    const QString path = QDir(directory_).filePath(name);
    QByteArray content;
    QList<HistoryPoint> kept;
    if (readRegularFile(path, content) == Read::Done) {
        if (std::optional<DriveHistory> before = DriveHistory::parse(content, key))
            kept = before->points();
    }
    kept += points;
    std::sort(kept.begin(), kept.end(),
              [](const HistoryPoint& a, const HistoryPoint& b) { return a.time < b.time; });
    kept.erase(
        std::unique(kept.begin(), kept.end(),
                    [](const HistoryPoint& a, const HistoryPoint& b) { return a.time == b.time; }),
        kept.end());
    problem = replaceFileSafely(directory_, name, DriveHistory(kept).serialize(key), 0600,
                                std::nullopt, Durability::Kept);
    return problem.isEmpty() ? path : QString();
}

QJsonObject StateStore::startedSelfTests() const {
    return load(selfTestsFile).value_or(QJsonObject());
}

void StateStore::saveStartedSelfTests(const QJsonObject& tests) {
    if (usable_)
        save(selfTestsFile, tests);
}

QJsonObject StateStore::acceptedWarnings() const {
    return load(acceptedFile).value_or(QJsonObject());
}

void StateStore::saveAcceptedWarnings(const QJsonObject& accepted) {
    save(acceptedFile, accepted);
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

} // namespace korvane
