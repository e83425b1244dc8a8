// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/deviceclass.h"
#include "levelcolour.h"
#include "reportscanner.h"
#include "reportvalues.h"

#include <QList>
#include <QString>
#include <optional>

namespace korvanelight {

// One drive of a scan as the window reads it: what tells it apart, its values, Korvane's verdict
// and what the window's commands can offer it. A value whose list does not line up with the
// report's drives (an entry missing or to spare: the entry at this index may be another drive's)
// is left empty rather than taken from another drive; the first drive's entry is always its own.
struct ScannedDrive {
    // Its place in the report (0 is the first).
    int index = -1;
    // The disk number and model. The number is always told; the model only when identified.
    DriveIdentity identity;
    // The model's list lines up: the drive can be told apart from one refresh to the next.
    bool identified = false;
    // Every value the alerts go by is told: identity, description, tip, colour, health and
    // temperature. A drive that is not readable has no verdict.
    bool readable = false;
    // "/dev/sda=SERIAL" as Korvane takes the drive back (a self-test, an accepted warning).
    QString name;

    QString description;
    QString tip;
    Verdict verdict = Verdict::Unknown;
    // The current temperature, when the report gives it as a number.
    std::optional<int> temperature;
    // The report says the drive is solid-state; anything else is taken as a hard disk, as the
    // window's picture of it is.
    bool solidState = false;
    // The limit Korvane judged the drive's heat by, as the report gives it: the drive's own, else
    // its kind's. Nothing when there is none (an NVMe drive that names none warns by itself).
    std::optional<int> temperatureLimit;
    // What the drive is, as Korvane found out (unknown in an older Korvane's report).
    shared::DeviceClass deviceClass = shared::DeviceClass::Unknown;
    // As the report gives them: health in percent ("?" without health data), power-on time.
    QString health;
    QString powerOn;

    // The report's self-test marker (selftestcontract.h): the minutes of a short test, a word, or
    // empty where an older Korvane says nothing.
    QString selfTest;
    // The newest ended self-test in Korvane's words; none when its list does not line up.
    std::optional<QString> lastSelfTest;
};

// Every drive of a scan, built once from the report's lists, in report order. The lists stay
// the storage the scanner fills; this is what the refresh's subscribers read.
class DriveModel {
public:
    DriveModel() = default;
    explicit DriveModel(const DiskValueLists& values);

    const QList<ScannedDrive>& drives() const { return drives_; }
    int size() const { return int(drives_.size()); }
    // The drive at this index; an empty one (index -1, nothing told) for one the report does not
    // hold.
    const ScannedDrive& drive(int index) const;
    // The index of the drive with this identity, or of the drive Korvane takes back under this
    // name; none when the report no longer holds it.
    std::optional<int> find(const DriveIdentity& identity) const;
    std::optional<int> findNamed(const QString& name) const;

private:
    QList<ScannedDrive> drives_;
};

} // namespace korvanelight
