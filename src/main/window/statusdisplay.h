// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drivemodel.h"
#include "levelcolour.h"
#include "reportscanner.h"
#include "traytemperatureicon.h"

#include <QStringList>
#include <array>
#include <optional>

class QLabel;
class QProgressBar;
class QSystemTrayIcon;
class QWidget;

namespace Ui {
class TForm1;
}

namespace korvanelight {

class LampShape;
struct UnreadableDrive;

// Which cycle shows the drive: the tray hint is worded a little differently after start-up.
enum class CycleKind { StartUp, Refresh };

// The controls the display writes: the form's own, and the three that the window makes in code.
struct DisplayControls {
    Ui::TForm1& ui;
    QWidget& window;
    QLabel& statusPanel;
    QSystemTrayIcon& trayIcon;
};

// What a refresh shows of the drives, and where: StatusDisplay in the window; tests record it.
class RefreshDisplay {
public:
    virtual ~RefreshDisplay() = default;

    // Value captions, memo, pictures and lamps empty; what a drive's display starts from.
    virtual void ClearValueDisplay() = 0;
    // Shows drive `drive` (0 is the first) over the cleared state.
    virtual void UpdateStatusDisplay(const ReportData& reports, int drive, CycleKind kind) = 0;
    // The tray picture: the first drive's current temperature, with a mark while any of the
    // drives needs attention.
    virtual void RenderTrayTemperatureIcon(const ReportData& reports, const DriveModel& drives) = 0;
    // A line that is not a scan's in the status bar, and as the tray hint too when trayHintToo:
    // a refresh that gave no reports or refreshing that stopped (both with the hint), a self-test
    // that started. The readings on screen stay.
    virtual void showStatusLine(const QString& line, bool trayHintToo) = 0;
};

// Moves one drive of the latest reports into the window's controls. Holds no state of its own
// but what the tray picture shows: what it writes stays until it is cleared or written again.
// Every value and level it shows also goes out in words, as accessible names and descriptions
// for screen readers and as tooltips for those who cannot tell the lamps' colours apart.
class StatusDisplay : public RefreshDisplay {
public:
    explicit StatusDisplay(DisplayControls controls) : c_(controls) {}

    // The four captions the form's definition words differently.
    void setFixedCaptions();

    void ClearValueDisplay() override;
    // An empty list or a number that is not one stops the display at that step; what came
    // before stays shown. The tray hint names the first drive, with a line for every drive that
    // needs attention.
    void UpdateStatusDisplay(const ReportData& reports, int drive, CycleKind kind) override;
    void RenderTrayTemperatureIcon(const ReportData& reports, const DriveModel& drives) override;
    void showStatusLine(const QString& line, bool trayHintToo) override;

    // "Disk: number, model" of the drive shown, on the SSD picture.
    void showSsdHint(const ReportData& reports, int drive);

private:
    // One reading's controls: its fixed caption, bar, value caption and lamp.
    struct Reading {
        QLabel* title;
        QProgressBar* bar;
        QLabel* caption;
        LampShape* lamp;
    };
    // Current temperature, maximum temperature, performance and health, in this order.
    std::array<Reading, 4> readings() const;

    void showDriveButtons(int drive, int drives);
    void showUnknownDrive(const UnreadableDrive& drive);
    void showReading(const Reading& reading, const QString& text, const QString& unit,
                     LevelSense sense);
    void setMemoColour(const QColor& colour);
    void describeVerdict(Verdict verdict, const QString& description);
    void describePictures(const QString& hint);

    DisplayControls c_;
    std::optional<TrayPicture> trayShown_;
};

// The status bar's text, each form of it in one place: after a scan (the report's date, and
// which drive is shown when there are several), after a refresh that failed, once refreshing
// has stopped because sudo refused the password, once the drive of this number began a
// self-test, and while the system's reports are old or cannot be used.
QString scannedStatusLine(const QString& lastUpdate, const QString& diskNumber, int drive,
                          int drives);
QString refreshFailedLine(const QString& reason);
QString refreshStoppedLine();
QString selfTestStartedLine(const QString& disk);
// The system's reports, read without a password, are older than they should be: how old, and
// what to check. The readings on screen are these old ones.
QString staleReportsLine(qint64 ageSeconds);
// Why a refresh failed when the system's reports cannot be used any more (gone, or no longer
// root's alone), for refreshFailedLine.
QString systemReportsUnusable(const QString& why);
QString selfTestQueuedLine(const QString& disk);

// One line for each drive whose verdict is a warning or worse, the first drive too: the
// verdict's word, its number, model and the first sentence of its description ("Critical: Disk
// 0, model: …"); none when the lists do not line up.
QStringList attentionLines(const DiskValueLists& values);

// The hint that names a drive: "Disk: 0, model".
QString diskHint(const QString& number, const QString& model);

// A reading in words, for a bar and its lamp: "Current Temperature: 38 °C" from the fixed caption
// "Current Temperature:" and a value or level.
QString readingWords(const QString& title, const QString& words);

} // namespace korvanelight
