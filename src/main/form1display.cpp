// The display of one cycle, and of the drive the user goes to: short calls into StatusDisplay.

#include "form1.h"

namespace korvanelight {

void TForm1::ClearValueDisplay() {
    display_->ClearValueDisplay();
}

// A refresh keeps the drive on screen when the new report still holds it, and otherwise
// shows the first.
void TForm1::runCycleBody(CycleKind kind) {
    ScanReports(reports_, services_.reportDirectory());
    // Told before the display, whose errors concern the drive on screen only.
    tell(alerts_.afterScan(driveReadings(reports_.values)));
    const std::optional<int> kept = kind == CycleKind::Refresh && shownIdentity_
                                        ? findDrive(reports_.values, *shownIdentity_)
                                        : std::nullopt;
    shownDrive_ = kept.value_or(0);
    lastCycle_ = kind;
    UpdateStatusDisplay(kind);
    RenderTrayTemperatureIcon();
}

void TForm1::UpdateStatusDisplay(CycleKind kind) {
    if (const std::optional<DriveIdentity> identity = driveIdentity(reports_.values, shownDrive_)) {
        shownIdentity_ = identity;
    }
    display_->UpdateStatusDisplay(reports_, shownDrive_, kind);
}

void TForm1::RenderTrayTemperatureIcon() {
    display_->RenderTrayTemperatureIcon(reports_);
}

void TForm1::ShowDrive(int index) {
    runHandler([this, index] {
        if (index < 0 || index >= reportDriveCount(reports_.values) || index == shownDrive_) {
            return;
        }
        shownDrive_ = index;
        ClearValueDisplay();
        UpdateStatusDisplay(lastCycle_);
    });
}

void TForm1::Button1Click() {
    ShowDrive(shownDrive_ - 1);
}

void TForm1::Button2Click() {
    ShowDrive(shownDrive_ + 1);
}

} // namespace korvanelight
