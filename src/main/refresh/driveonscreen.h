// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drivemodel.h"
#include "reportscanner.h"
#include "statusdisplay.h"

#include <QObject>
#include <optional>

namespace korvanelight {

class Reentry;
class RefreshWindow;

// The reports read, the model of their drives, and which of them is on screen: a refresh keeps
// showing the drive the user went to when the new report still holds it, and the line that says
// why the readings are not new stays in sight whichever drive is shown.
class DriveOnScreen : public QObject {
    Q_OBJECT
public:
    // display, window and rules must outlive it.
    DriveOnScreen(RefreshDisplay& display, RefreshWindow& window, Reentry& rules,
                  QObject* parent = nullptr);

    // The readings on screen and the lists empty; what a read starts from.
    void clear();
    // Reads the reports in this folder (with its trailing "/").
    const DriveModel& read(const QString& folder);
    // Shows the drive of the reports just read: at start-up the first, after a refresh the one
    // on screen before when the report still holds it, else the first.
    void showRead(CycleKind kind);
    void showTray() { display_.RenderTrayTemperatureIcon(reports_, drives_); }

    // Shows the report's drive at this index (0 is the first); an index the report does not
    // hold changes nothing. Refreshes keep showing that drive.
    void ShowDrive(int index);
    // The user picked the alert of this slot: the window comes to the front, on that drive
    // when the report still holds it.
    void showChosen(const QString& slot);

    // Why the readings are not new (a refresh that failed, refreshing stopped, reports the
    // system has stopped renewing): said with each drive shown until cleared with an empty line;
    // at once too when showNow.
    void keepLine(const QString& line, bool showNow);
    // What one of the user's commands did ("The warning of Disk 1 was accepted…"): said now, and
    // again over the line of the next read shown, which comes right after it; a failed refresh's
    // line replaces it.
    void sayUntilRead(const QString& line);

    const ReportData& reports() const { return reports_; }
    const DriveModel& drives() const { return drives_; }
    int shownDrive() const { return shown_; }
    // Whether the window is on screen (not hidden in the tray), so that what was read is painted.
    bool windowShown() const;

signals:
    // A drive was shown: the menu items that depend on it follow.
    void driveShown(const ScannedDrive& drive);

private:
    void display(CycleKind kind);

    RefreshDisplay& display_;
    RefreshWindow& window_;
    Reentry& rules_;
    ReportData reports_;
    DriveModel drives_;
    // The drive on screen, and what tells it apart when a refresh brings a new report.
    int shown_ = 0;
    std::optional<DriveIdentity> shownIdentity_;
    // The tray hint's wording stays that of the last cycle when the user goes to another drive.
    CycleKind lastCycle_ = CycleKind::StartUp;
    QString keptLine_;
    QString lineUntilRead_;
};

} // namespace korvanelight
