// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/drivehistory.h"
#include "state/drivereading.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <mutex>
#include <optional>

namespace korvane {

// What Korvane keeps between runs in its state directory (root's, mode 0700): each drive's
// last good reading, the readings of the last run, the highest temperature seen per drive, and
// each drive's history.
// Drives are read side by side: loading and saving a drive's reading may happen in several
// threads at once (each drive has its own file).
class StateStore {
public:
    // An empty directory, or one that cannot be made, gives a store that keeps nothing.
    explicit StateStore(QString directory);

    bool usable() const { return usable_; }
    QString problem() const;

    // A drive's last good reading, kept under its target's key. Read from its file each time,
    // never held here: only that drive's read asks for it, and a run of hundreds of drives
    // should not hold all of them.
    std::optional<DriveReading> driveReading(const DriveTarget& target) const;
    void saveDriveReading(const DriveReading& reading);

    std::optional<StoredRun> lastRun() const;
    void saveLastRun(const StoredRun& run);

    // A drive's history (see historyKey). A file that is no history of this drive, or a damaged
    // one, is set aside under the name "<file>.broken", with the reason in warning, and a new
    // history begins: a lost history never fails a run.
    DriveHistory history(const QString& key, QString& warning);
    void saveHistory(const QString& key, const DriveHistory& history);
    // Keeps points taken out of a drive's history (DriveHistory::takeLaterThan) beside it, in
    // "<history file>.future", in the history's own form, with the points set aside there
    // before: what a wrong clock stamped is out of the way, and still there to be looked at.
    // Returns the file's path, or the reason it could not be written in problem.
    QString setHistoryAside(const QString& key, const QList<HistoryPoint>& points,
                            QString& problem);

    // The self-tests Korvane started, by drive (see startedselftests.h).
    QJsonObject startedSelfTests() const;
    void saveStartedSelfTests(const QJsonObject& tests);

    // The warnings accepted on each drive, by serial number (see acceptedwarningsstore.h).
    QJsonObject acceptedWarnings() const;
    void saveAcceptedWarnings(const QJsonObject& accepted);

    std::optional<int> highestTemperature(const QString& serial) const;
    void noteTemperature(const QString& serial, int temperature);

private:
    // The file's object, as last loaded or saved.
    std::optional<QJsonObject> load(const QString& fileName) const;
    // The file's object, read from the directory.
    std::optional<QJsonObject> read(const QString& fileName) const;
    void save(const QString& fileName, const QJsonObject& object);
    // True when the file is in place, on the disk.
    bool save(const QString& fileName, const QByteArray& content);

    QString directory_;
    bool usable_ = false;
    mutable std::mutex problemLock_;
    QString problem_;
    // Each file as last loaded or saved, by name (nothing: missing or no object): a run asks
    // for the same small files for every drive, and holds the directory's lock from its
    // opening, so no other run changes them meanwhile.
    mutable std::mutex loadedLock_;
    mutable QHash<QString, std::optional<QJsonObject>> loaded_;
};

} // namespace korvane
