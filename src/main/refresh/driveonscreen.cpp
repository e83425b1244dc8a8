// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "driveonscreen.h"

#include <QWidget>

#include "reentry.h"
#include "refreshwindow.h"
#include "selftestnews.h"

namespace korvanelight {

// A null parent widget counts as not shown.
bool DriveOnScreen::windowShown() const {
    const QWidget* window = window_.dialogParent();
    return window && window->isVisible();
}

DriveOnScreen::DriveOnScreen(RefreshDisplay& display, RefreshWindow& window, Reentry& rules,
                             QObject* parent)
    : QObject(parent), display_(display), window_(window), rules_(rules) {}

void DriveOnScreen::clear() {
    display_.ClearValueDisplay();
    reports_.clearLists();
}

// The returned reference is to a member that the next read overwrites. Until showRead runs, shown_
// is still an index into the previous report.
const DriveModel& DriveOnScreen::read(const QString& folder) {
    ScanReports(reports_, folder);
    drives_ = DriveModel(reports_.values);
    return drives_;
}

void DriveOnScreen::showRead(CycleKind kind) {
    // Matched by identity because positions can change between reports: a drive shown at index 2
    // and now found at 1 gives 1, and one that is gone gives 0.
    const std::optional<int> kept =
        kind == CycleKind::Refresh && shownIdentity_ ? drives_.find(*shownIdentity_) : std::nullopt;
    shown_ = kept.value_or(0);
    lastCycle_ = kind;
    display(kind);
    // Comes after display() so that this line has the last word, even over keptLine_, and is
    // cleared so that it appears for one read only.
    if (!lineUntilRead_.isEmpty()) {
        display_.showStatusLine(lineUntilRead_, false);
        lineUntilRead_.clear();
    }
}

void DriveOnScreen::display(CycleKind kind) {
    const ScannedDrive& drive = drives_.drive(shown_);
    emit driveShown(drive);
    if (drive.identified) {
        shownIdentity_ = drive.identity;
    }
    display_.UpdateStatusDisplay(reports_, shown_, kind);
    // Why a refresh failed stays in sight, whichever drive the user goes to, as the readings of
    // every drive are as old as the failed refresh left them; reports the system has stopped
    // renewing stay marked as old the same way.
    if (!keptLine_.isEmpty()) {
        display_.showStatusLine(keptLine_, true);
    }
}

void DriveOnScreen::ShowDrive(int index) {
    rules_.runHandler([this, index] {
        // With three drives, -1 and 3 are ignored, and so is the drive already on screen.
        if (index < 0 || index >= drives_.size() || index == shown_) {
            return;
        }
        shown_ = index;
        // Empties the display only; reports_ must stay filled, as display() reads it again.
        display_.ClearValueDisplay();
        display(lastCycle_);
    });
}

void DriveOnScreen::showChosen(const QString& slot) {
    window_.bringToFront();
    for (const ScannedDrive& drive : drives_.drives()) {
        // Without a match the drive on screen stays.
        if (drive.identified &&
            (alertSlot(drive.identity) == slot || selfTestSlot(drive.identity) == slot)) {
            ShowDrive(drive.index);
            return;
        }
    }
}

void DriveOnScreen::keepLine(const QString& line, bool showNow) {
    keptLine_ = line;
    // Otherwise the next showRead would put the command's line over this one.
    if (showNow) {
        lineUntilRead_.clear();
        display_.showStatusLine(line, true);
    }
}

void DriveOnScreen::sayUntilRead(const QString& line) {
    lineUntilRead_ = line;
    display_.showStatusLine(line, false);
}

} // namespace korvanelight
