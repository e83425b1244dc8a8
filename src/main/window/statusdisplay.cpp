// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "statusdisplay.h"

#include "alldrivesrows.h"

#include "formgeometry.h"
#include "lampshape.h"
#include "reportvalues.h"
#include "showntext.h"
#include "systemreports.h"
#include "ui_form1.h"
#include "unreadabledrive.h"

#include <QSystemTrayIcon>
#include <algorithm>

namespace korvanelight {

namespace {
const QString Degrees = QStringLiteral(" \u00B0C");
const QString Percent = QStringLiteral(" %");
// What a bar and its lamp say when the display holds no value, or the report has none.
const QString NoReading = QStringLiteral("no reading");
const QString UnknownReading = QStringLiteral("unknown");

// Labels size themselves to their text, as the value captions are only as wide as their value.
void setCaption(QLabel* label, const QString& text) {
    label->setText(shownText(text));
    label->adjustSize();
}

// The tip may run to a sentence or two: wrapped under the description, as wide as the page
// allows (up to the window's right margin), never wider.
void setTip(QLabel* label, const QString& text) {
    label->setWordWrap(true);
    const int width = FormGeometry::Width - FormGeometry::PageMargin - label->x();
    label->setText(shownText(text));
    label->resize(width, label->heightForWidth(width));
}

// Korvane writes "?" for a reading it does not have: a temperature the drive does not report,
// or every reading of a drive that gives none.
bool isUnknownReading(const QString& text) {
    return text == QLatin1String("?");
}

bool isUnknownDrive(const DiskValueLists& v, int drive) {
    return isUnknownReading(driveEntry(v, &DiskValueLists::HealtBox, drive));
}

// Appending scrolls to the end, but a long description is read from its beginning.
void appendToMemo(QPlainTextEdit* memo, const QString& line) {
    memo->appendPlainText(shownText(line));
    memo->moveCursor(QTextCursor::Start);
    memo->ensureCursorVisible();
}

// A bar holds its position within its range; what it holds is what the lamp shows.
int setBarPosition(QProgressBar* bar, int value) {
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    return bar->value();
}

// Around the line that says what the drive is (unreadabledrive.h).
const QString UnknownDriveFirstLine = QStringLiteral("The status of the hard disk is unknown.");
const QStringList UnknownDriveLastLines = {
    QStringLiteral(" "),
    // Where the package puts the README (the package test holds it there).
    QStringLiteral("For details see the sections \"Supported hardware\" and \"Frequently asked "
                   "questions\" in the README, /usr/share/doc/korvane-light/README.md.gz."),
};
} // namespace

QString diskHint(const QString& number, const QString& model) {
    return shownText(QStringLiteral("Disk: ") + number + QStringLiteral(", ") + model);
}

QString readingWords(const QString& title, const QString& words) {
    QString name = title;
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name + QStringLiteral(": ") + words;
}

namespace {
// The words of one reading: the bar is named after its caption with its value, and the lamp
// and its tooltip say the level that the lamp's colour shows. The bar's description gives the
// level too, so that a screen reader on the bar hears it as well.
void describeReading(QLabel* title, QProgressBar* bar, LampShape* lamp, const QString& value,
                     const QString& level) {
    const QString levelWords = readingWords(title->text(), level);
    bar->setAccessibleName(readingWords(title->text(), value));
    bar->setAccessibleDescription(levelWords);
    lamp->setAccessibleName(levelWords);
    lamp->setAccessibleDescription(colourWord(lamp->brushColor()) + QStringLiteral(" lamp"));
    lamp->setToolTip(levelWords);
}
} // namespace

QStringList attentionLines(const DiskValueLists& values) {
    // In lists out of step, whose verdict an entry is cannot be told: no line then.
    const int drives = reportDriveCount(values);
    for (const auto list : {&DiskValueLists::ModelIDBox, &DiskValueLists::DescriptionBox,
                            &DiskValueLists::ColorBox, &DiskValueLists::HealtBox}) {
        if ((values.*list).size() != drives) {
            return {};
        }
    }
    QStringList lines;
    for (int drive = 0; drive < drives; ++drive) {
        const Verdict verdict = verdictOf(values.ColorBox.at(drive), values.HealtBox.at(drive));
        if (verdict == Verdict::Good || verdict == Verdict::Unknown) {
            continue;
        }
        // The verdict's word first, as the description says it to a screen reader: the hint
        // has no colour to tell a warning from a drive about to fail.
        lines << shownText(QStringLiteral("%1: Disk %2, %3: %4")
                               .arg(verdictShownWord(verdict), values.DiskNumberBox.at(drive),
                                    values.ModelIDBox.at(drive),
                                    firstSentence(values.DescriptionBox.at(drive))));
    }
    return lines;
}

// The form's own captions of these labels are replaced before the window is first shown.
void StatusDisplay::setFixedCaptions() {
    setCaption(c_.ui.Label1, QStringLiteral("Current Temperature:"));
    setCaption(c_.ui.Label2, QStringLiteral("Maximum Temperature:"));
    setCaption(c_.ui.Label3, QStringLiteral("Performance:"));
    setCaption(c_.ui.Label4, QStringLiteral("Health:"));
}

std::array<StatusDisplay::Reading, 4> StatusDisplay::readings() const {
    Ui::TForm1& ui = c_.ui;
    return {{
        {ui.Label1, ui.CurrentTemperatureBar, ui.Label6, ui.Shape1},
        {ui.Label2, ui.MaximumTemperatureBar, ui.Label7, ui.Shape2},
        {ui.Label3, ui.PerformanceBar, ui.Label8, ui.Shape3},
        {ui.Label4, ui.HealtBar, ui.Label9, ui.Shape4},
    }};
}

void StatusDisplay::ClearValueDisplay() {
    Ui::TForm1& ui = c_.ui;
    for (QLabel* label : {ui.Label6, ui.Label7, ui.Label8, ui.Label9, ui.Label5, ui.Label13,
                          ui.Label14, ui.Label15}) {
        setCaption(label, QString());
    }
    ui.Memo1->clear();
    setCaption(ui.Label12, QString());
    ui.HDDImage->hide();
    ui.SSDImage->hide();
    ui.PDriveImage->hide();
    ui.DiskImage->hide();
    for (const Reading& reading : readings()) {
        reading.lamp->setBrushColor(Colours::None);
        describeReading(reading.title, reading.bar, reading.lamp, NoReading, NoReading);
    }
    describeVerdict(Verdict::Unknown, QString());
    describePictures(QString());
}

void StatusDisplay::UpdateStatusDisplay(const ReportData& reports, int drive, CycleKind kind) {
    Ui::TForm1& ui = c_.ui;
    const DiskValueLists& v = reports.values;
    const auto entry = [&v, drive](QStringList DiskValueLists::*list) -> const QString& {
        return driveEntry(v, list, drive);
    };
    const int drives = reportDriveCount(v);
    showDriveButtons(drive, drives);

    // Read one at a time: the order of operands in one expression is not fixed, and the
    // error must name the first list that cannot give the value.
    const QString& diskNumber = entry(&DiskValueLists::DiskNumberBox);
    const QString& model = entry(&DiskValueLists::ModelIDBox);
    c_.window.setWindowTitle(shownText(QStringLiteral("Disk Information - Disk: ") + diskNumber +
                                       QStringLiteral(", ") + model));
    describePictures(diskHint(diskNumber, model));
    const bool unreadable = isUnknownDrive(v, drive);
    QString status = scannedStatusLine(reports.LastUpdateText, diskNumber, drive, drives);
    if (unreadable) {
        status += QStringLiteral(" \u2013 ") + unreadableDrive(v, drive).inShort;
    }
    c_.statusPanel.setText(shownText(status));
    const QString& description = entry(&DiskValueLists::DescriptionBox);
    appendToMemo(ui.Memo1, description);
    setTip(ui.Label5, entry(&DiskValueLists::TipBox));
    const QString& colour = entry(&DiskValueLists::ColorBox);
    setMemoColour(memoColourFor(colour));

    if (unreadable) {
        // A drive that gives no SMART data has no numbers to show, only what it is.
        showUnknownDrive(unreadableDrive(v, drive));
        describeVerdict(Verdict::Unknown, description);
    } else {
        const Verdict verdict = verdictOf(colour, entry(&DiskValueLists::HealtBox));
        describeVerdict(verdict, description);
        const std::array<Reading, 4> shown = readings();
        showReading(shown[0], entry(&DiskValueLists::CurrentTempBox), Degrees,
                    LevelSense::Temperature);
        showReading(shown[1], entry(&DiskValueLists::MaximumTempBox), Degrees,
                    LevelSense::Temperature);
        showReading(shown[2], entry(&DiskValueLists::PerformanceBox), Percent,
                    LevelSense::Performance);

        // The health lamp follows the report's own verdict, not the health number.
        ui.Shape4->setBrushColor(ui.Memo1->palette().color(QPalette::Base));

        if (marksSolidState(entry(&DiskValueLists::DataSetBox))) {
            ui.HDDImage->hide();
            ui.SSDImage->show();
            setCaption(ui.Label12, QStringLiteral("Lifetime writes:"));
            setCaption(ui.Label15, entry(&DiskValueLists::LifetimeBox));
        } else {
            ui.HDDImage->show();
            ui.SSDImage->hide();
            setCaption(ui.Label12, QString());
            setCaption(ui.Label15, QString());
        }

        const QString& health = entry(&DiskValueLists::HealtBox);
        setBarPosition(ui.HealtBar, StrToInt(health));
        setCaption(ui.Label9, health + Percent);
        describeReading(ui.Label4, ui.HealtBar, ui.Shape4, health + Percent,
                        verdictShownWord(verdict).toLower());
    }

    setCaption(ui.Label13, entry(&DiskValueLists::PowerOnTimeBox));
    setCaption(ui.Label14, entry(&DiskValueLists::EstimatedBox));
    ui.PageControl1->setTabText(
        0, shownText(QStringLiteral("Overview - ") + entry(&DiskValueLists::ModelIDBox)));
    // The tray stands for the first drive, whichever drive the window shows. The two wordings
    // differ on purpose, not by a typo: a capital T after a refresh, a small one at start-up.
    const QString hintPrefix = kind == CycleKind::StartUp
                                   ? QStringLiteral("Current temperature (\u00B0C) - ")
                                   : QStringLiteral("Current Temperature (\u00B0C) - ");
    QStringList hint{shownText(hintPrefix + driveEntry(v, &DiskValueLists::ModelIDBox, 0))};
    if (isUnknownDrive(v, 0)) {
        hint << noHealthReadingLine(unreadableDrive(v, 0));
    }
    hint << attentionLines(v);
    c_.trayIcon.setToolTip(hint.join(QLatin1Char('\n')));
}

// Previous and Next are there only when there is another drive to go to; with one drive the
// window keeps its first size.
void StatusDisplay::showDriveButtons(int drive, int drives) {
    Ui::TForm1& ui = c_.ui;
    const bool several = drives > 1;
    ui.Button1->setVisible(several);
    ui.Button2->setVisible(several);
    ui.Button1->setEnabled(several && drive > 0);
    ui.Button2->setEnabled(several && drive < drives - 1);

    const int grow = several ? FormGeometry::ButtonStripHeight : 0;
    if (c_.window.height() == FormGeometry::Height + grow) {
        return;
    }
    ui.centralwidget->setFixedHeight(FormGeometry::Height - FormGeometry::MenuBarHeight + grow);
    ui.StatusBar1->move(0, FormGeometry::StatusBarTop + grow);
    c_.window.setFixedSize(FormGeometry::Width, FormGeometry::Height + grow);
}

void StatusDisplay::showUnknownDrive(const UnreadableDrive& drive) {
    Ui::TForm1& ui = c_.ui;
    setCaption(ui.Label6, QStringLiteral("?") + Degrees);
    setCaption(ui.Label7, QStringLiteral("?") + Degrees);
    setCaption(ui.Label8, QStringLiteral("?") + Percent);
    setCaption(ui.Label9, QStringLiteral("?") + Percent);
    for (const Reading& reading : readings()) {
        reading.bar->setValue(0);
        reading.lamp->setBrushColor(Colours::None);
        describeReading(reading.title, reading.bar, reading.lamp, UnknownReading, UnknownReading);
    }
    ui.SSDImage->hide();
    ui.HDDImage->hide();
    ui.PDriveImage->setVisible(drive.picture == UnreadablePicture::Usb);
    ui.DiskImage->setVisible(drive.picture == UnreadablePicture::Disk);
    setMemoColour(Colours::grayText());
    appendToMemo(ui.Memo1, UnknownDriveFirstLine);
    appendToMemo(ui.Memo1, drive.line);
    for (const QString& line : UnknownDriveLastLines) {
        appendToMemo(ui.Memo1, line);
    }
}

// A bar, its caption and its lamp: the caption shows the report's text as it stands, the bar
// its integer within the bar's range, the lamp the colour of the bar's position. A reading
// Korvane does not have stays at "?" with an empty bar and a dark lamp: no number is made up.
void StatusDisplay::showReading(const Reading& reading, const QString& text, const QString& unit,
                                LevelSense sense) {
    if (isUnknownReading(text)) {
        reading.bar->setValue(reading.bar->minimum());
        setCaption(reading.caption, text + unit);
        reading.lamp->setBrushColor(Colours::None);
        describeReading(reading.title, reading.bar, reading.lamp, UnknownReading, UnknownReading);
        return;
    }
    const int position = setBarPosition(reading.bar, StrToInt(text));
    setCaption(reading.caption, text + unit);
    reading.lamp->setBrushColor(LevelColour(position, sense));
    describeReading(reading.title, reading.bar, reading.lamp, text + unit,
                    levelWords(position, sense));
}

void StatusDisplay::setMemoColour(const QColor& colour) {
    QPalette palette = c_.ui.Memo1->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, Colours::Black);
    c_.ui.Memo1->setPalette(palette);
}

// The description's colour in words, first: "Warning: …". Nothing while no description is shown.
void StatusDisplay::describeVerdict(Verdict verdict, const QString& description) {
    const QString words =
        description.isNull()
            ? QString()
            : shownText(verdictShownWord(verdict) + QStringLiteral(": ") + description);
    c_.ui.Memo1->setAccessibleDescription(words);
    c_.ui.Memo1->setToolTip(words);
}

// The pictures name their kind themselves (the window's definition gives their names); which
// drive they stand for changes with the drive shown.
void StatusDisplay::describePictures(const QString& hint) {
    for (QLabel* picture : {c_.ui.SSDImage, c_.ui.HDDImage, c_.ui.PDriveImage, c_.ui.DiskImage}) {
        picture->setAccessibleDescription(hint);
    }
}

void StatusDisplay::RenderTrayTemperatureIcon(const ReportData& reports, const DriveModel& drives) {
    const DiskValueLists& v = reports.values;
    TrayPicture shown;
    if (isUnknownDrive(v, 0) || isUnknownReading(firstEntry(v.CurrentTempBox, "CurrentTempBox"))) {
        shown = {QStringLiteral("?"), Colours::grayText(), {}};
    } else {
        const int t = StrToInt(firstEntry(v.CurrentTempBox, "CurrentTempBox"));
        shown = {QString::number(t), LevelColour(t, LevelSense::Temperature), {}};
    }
    // The number is the first drive's; the mark says whether any drive needs attention.
    shown.mark = attentionMarkColour(drives);
    if (shown != trayShown_) {
        c_.trayIcon.setIcon(QIcon(QPixmap::fromImage(paintTrayPicture(shown))));
        trayShown_ = std::move(shown);
    }
    c_.trayIcon.show();
}

// Read anew at every event, so the hint follows the latest refresh.
void StatusDisplay::showSsdHint(const ReportData& reports, int drive) {
    const QString& number = driveEntry(reports.values, &DiskValueLists::DiskNumberBox, drive);
    const QString& model = driveEntry(reports.values, &DiskValueLists::ModelIDBox, drive);
    c_.ui.SSDImage->setToolTip(diskHint(number, model));
}

QString scannedStatusLine(const QString& lastUpdate, const QString& diskNumber, int drive,
                          int drives) {
    QString status = QStringLiteral("Status last updated: ") + lastUpdate;
    if (drives > 1) {
        // The drive goes by the report's number, as everywhere; the count only says where it is.
        status += QStringLiteral(", Disk %1 (%2 of %3)").arg(diskNumber).arg(drive + 1).arg(drives);
    }
    return status;
}

QString refreshFailedLine(const QString& reason) {
    return QStringLiteral("Refresh failed: ") + reason;
}

QString refreshStoppedLine() {
    return QStringLiteral("Refreshing stopped: sudo did not accept the password. Restart the "
                          "program to be asked for it again.");
}

QString selfTestStartedLine(const QString& disk) {
    return QStringLiteral("A short self-test of Disk %1 started; the drives are read again when "
                          "it should have ended.")
        .arg(disk);
}

QString staleReportsLine(qint64 ageSeconds) {
    // Short enough for the status bar of the window's fixed width.
    return QStringLiteral("Old readings, from %1 ago, not renewed: see systemctl status %2.")
        .arg(ageWords(ageSeconds), SystemTimerUnit);
}

QString systemReportsUnusable(const QString& why) {
    return QStringLiteral("the system's reports cannot be used: ") + why;
}

QString selfTestQueuedLine(const QString& disk) {
    return QStringLiteral("The self-test of Disk %1 starts once the drives have been read.")
        .arg(disk);
}

void StatusDisplay::showStatusLine(const QString& line, bool trayHintToo) {
    c_.statusPanel.setText(line);
    if (trayHintToo) {
        c_.trayIcon.setToolTip(line);
    }
}

} // namespace korvanelight
