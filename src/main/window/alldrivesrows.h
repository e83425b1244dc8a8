// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drivemodel.h"
#include "levelcolour.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace korvanelight {

// The columns of the All Drives page, left to right.
enum class AllDrivesColumn { Verdict, Disk, Model, Kind, Temperature, Health, PowerOn, Count };

// One drive of the report as a row of the All Drives page: every text it shows, the order it
// sorts in, and the sentence a screen reader says for it.
struct AllDrivesRow {
    // The drive's place in the report, which the Overview shows it by.
    int index = -1;
    Verdict verdict = Verdict::Unknown;
    // The lamp's colour: the verdict's, none for a drive without one.
    QColor lamp;
    // "Disk 16"; "?" for a drive the report's lists do not line up for, whose values may be
    // another drive's and are shown as "?" too.
    QString disk;
    QString model;
    // "solid-state", "hard disk", "hard disk, USB"; for a drive without health data what it is
    // ("virtual disk", "USB drive") or "unknown".
    QString kind;
    std::optional<int> temperature;
    QColor temperatureColour;
    QString health;
    QString powerOn;

    // What the cell of this column shows, and what it sorts by.
    QString text(AllDrivesColumn column) const;
    // Verdict by severity (critical first when sorted descending); numbers as numbers; a
    // value the drive does not give sorts below every value.
    double sortKey(AllDrivesColumn column) const;
    // "Disk 16, Sample HDD 500GB, critical, 36 degrees, health 10 percent".
    QString sentence() const;
};

// The rows of every drive of the scan, in report order.
QList<AllDrivesRow> allDrivesRows(const DriveModel& model);

// How many drives need attention: a warning or critical verdict.
int drivesNeedingAttention(const QList<AllDrivesRow>& rows);

// The page's tab: "All Drives", or "All Drives (1 needs attention)", "All Drives (3 need
// attention)". Words rather than a picture: they say how many, and a screen reader reads them.
QString allDrivesCaption(int needingAttention);

// The tray's mark: the colour of the worst verdict while any drive needs attention (yellow or
// red), none (invalid) while every drive is good or gives no verdict.
QColor attentionMarkColour(const DriveModel& model);

// The column headers, in column order.
QString allDrivesHeader(AllDrivesColumn column);

} // namespace korvanelight
