// The display of one cycle: the cleared state, the first drive's values, the tray picture.

#include "form1.h"

#include "lampshape.h"
#include "reportvalues.h"
#include "traytemperatureicon.h"
#include "ui_form1.h"

#include <QSystemTrayIcon>
#include <algorithm>

namespace {
const QString Degrees = QStringLiteral(" \u00B0C");
const QString Percent = QStringLiteral(" %");

// Labels size themselves to their text, as the value captions are only as wide as their value.
void setCaption(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// Korvane writes "?" for a reading it does not have: a temperature the drive does not report,
// or every reading of a drive that gives none.
bool isUnknownReading(const QString& text) {
    return text == QLatin1String("?");
}

bool isUnknownDrive(const DiskValueLists& v) {
    return isUnknownReading(firstEntry(v.HealtBox, "HealtBox"));
}

// Appending scrolls to the end, but a long description is read from its beginning.
void appendToMemo(QPlainTextEdit* memo, const QString& line) {
    memo->appendPlainText(line);
    memo->moveCursor(QTextCursor::Start);
    memo->ensureCursorVisible();
}

// A bar holds its position within its range; what it holds is what the lamp shows.
int setBarPosition(QProgressBar* bar, int value) {
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    return bar->value();
}

const QStringList UnknownDriveLines = {
    QStringLiteral("The status of the hard disk is unknown."),
    QStringLiteral("This USB storage device does not provide more information about itself."),
    QStringLiteral(" "),
    QStringLiteral("For details see the sections \"Supported hardware\" and \"Frequently asked "
                   "questions\" in the korvane-light README."),
};
} // namespace

// The form's own captions of these labels are replaced before the window is first shown.
void TForm1::setFixedCaptions() {
    setCaption(ui->Label1, QStringLiteral("Current Temperature:"));
    setCaption(ui->Label2, QStringLiteral("Maximum Temperature:"));
    setCaption(ui->Label3, QStringLiteral("Performance:"));
    setCaption(ui->Label4, QStringLiteral("Health:"));
}

void TForm1::ClearValueDisplay() {
    for (QLabel* label : {ui->Label6, ui->Label7, ui->Label8, ui->Label9, ui->Label5, ui->Label13,
                          ui->Label14, ui->Label15}) {
        setCaption(label, QString());
    }
    ui->Memo1->clear();
    setCaption(ui->Label12, QString());
    ui->HDDImage->hide();
    ui->SSDImage->hide();
    ui->PDriveImage->hide();
    for (LampShape* lamp : {ui->Shape1, ui->Shape2, ui->Shape3, ui->Shape4}) {
        lamp->setBrushColor(Colours::None);
    }
}

void TForm1::runCycleBody(CycleKind kind) {
    ScanReports(reports_, services_.reportDirectory());
    // Told before the display, whose errors concern the drive on screen only.
    tell(alerts_.afterScan(driveReadings(reports_.values)));
    UpdateStatusDisplay(kind);
    RenderTrayTemperatureIcon();
}

// Shows entry 0 of every value list. An empty list or a number that is not one stops the
// display at that step; what came before stays shown.
void TForm1::UpdateStatusDisplay(CycleKind kind) {
    const DiskValueLists& v = reports_.values;

    // Read one at a time: the order of operands in one expression is not fixed, and the
    // error must name the first list that is empty.
    const QString& diskNumber = firstEntry(v.DiskNumberBox, "DiskNumberBox");
    setWindowTitle(QStringLiteral("Disk Information - Disk: ") + diskNumber + QStringLiteral(", ") +
                   firstEntry(v.ModelIDBox, "ModelIDBox"));
    statusPanel_->setText(QStringLiteral("Status last updated: ") + reports_.LastUpdateText);
    appendToMemo(ui->Memo1, firstEntry(v.DescriptionBox, "DescriptionBox"));
    setCaption(ui->Label5, firstEntry(v.TipBox, "TipBox"));
    setMemoColour(memoColourFor(firstEntry(v.ColorBox, "ColorBox")));

    if (isUnknownDrive(v)) {
        // A drive that gives no SMART data has no numbers to show, only its own picture.
        showUnknownDrive();
    } else {
        showReading(ui->CurrentTemperatureBar, ui->Label6, ui->Shape1,
                    firstEntry(v.CurrentTempBox, "CurrentTempBox"), Degrees,
                    LevelSense::Temperature);
        showReading(ui->MaximumTemperatureBar, ui->Label7, ui->Shape2,
                    firstEntry(v.MaximumTempBox, "MaximumTempBox"), Degrees,
                    LevelSense::Temperature);
        showReading(ui->PerformanceBar, ui->Label8, ui->Shape3,
                    firstEntry(v.PerformanceBox, "PerformanceBox"), Percent,
                    LevelSense::Performance);

        // The health lamp follows the report's own verdict, not the health number.
        ui->Shape4->setBrushColor(ui->Memo1->palette().color(QPalette::Base));

        if (firstEntry(v.DataSetBox, "DataSetBox") == QLatin1String("1")) {
            ui->HDDImage->hide();
            ui->SSDImage->show();
            setCaption(ui->Label12, QStringLiteral("Lifetime writes:"));
            setCaption(ui->Label15, firstEntry(v.LifetimeBox, "LifetimeBox"));
        } else {
            ui->HDDImage->show();
            ui->SSDImage->hide();
            setCaption(ui->Label12, QString());
            setCaption(ui->Label15, QString());
        }

        const QString& health = firstEntry(v.HealtBox, "HealtBox");
        setBarPosition(ui->HealtBar, StrToInt(health));
        setCaption(ui->Label9, health + Percent);
    }

    setCaption(ui->Label13, firstEntry(v.PowerOnTimeBox, "PowerOnTimeBox"));
    setCaption(ui->Label14, firstEntry(v.EstimatedBox, "EstimatedBox"));
    const QString& model = firstEntry(v.ModelIDBox, "ModelIDBox");
    ui->PageControl1->setTabText(0, QStringLiteral("Overview - ") + model);
    const QString hintPrefix = kind == CycleKind::StartUp
                                   ? QStringLiteral("Current temperature (\u00B0C) - ")
                                   : QStringLiteral("Current Temperature (\u00B0C) - ");
    TrayIcon1->setToolTip(hintPrefix + model);
}

void TForm1::showUnknownDrive() {
    const std::pair<QProgressBar*, LampShape*> readings[] = {
        {ui->CurrentTemperatureBar, ui->Shape1},
        {ui->MaximumTemperatureBar, ui->Shape2},
        {ui->PerformanceBar, ui->Shape3},
        {ui->HealtBar, ui->Shape4},
    };
    for (const auto& [bar, lamp] : readings) {
        bar->setValue(0);
        lamp->setBrushColor(Colours::None);
    }
    setCaption(ui->Label6, QStringLiteral("?") + Degrees);
    setCaption(ui->Label7, QStringLiteral("?") + Degrees);
    setCaption(ui->Label8, QStringLiteral("?") + Percent);
    setCaption(ui->Label9, QStringLiteral("?") + Percent);
    ui->SSDImage->hide();
    ui->HDDImage->hide();
    ui->PDriveImage->show();
    setMemoColour(Colours::grayText());
    for (const QString& line : UnknownDriveLines) {
        appendToMemo(ui->Memo1, line);
    }
}

// A bar, its caption and its lamp: the caption shows the report's text as it stands, the bar
// its integer within the bar's range, the lamp the colour of the bar's position. A reading
// Korvane does not have stays at "?" with an empty bar and a dark lamp: no number is made up.
void TForm1::showReading(QProgressBar* bar, QLabel* caption, LampShape* lamp, const QString& text,
                         const QString& unit, LevelSense sense) {
    if (isUnknownReading(text)) {
        bar->setValue(bar->minimum());
        setCaption(caption, text + unit);
        lamp->setBrushColor(Colours::None);
        return;
    }
    const int position = setBarPosition(bar, StrToInt(text));
    setCaption(caption, text + unit);
    lamp->setBrushColor(LevelColour(position, sense));
}

void TForm1::setMemoColour(const QColor& colour) {
    QPalette palette = ui->Memo1->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, Colours::Black);
    ui->Memo1->setPalette(palette);
}

void TForm1::RenderTrayTemperatureIcon() {
    const DiskValueLists& v = reports_.values;
    QImage picture;
    if (isUnknownDrive(v) || isUnknownReading(firstEntry(v.CurrentTempBox, "CurrentTempBox"))) {
        picture = paintTrayTemperature(QStringLiteral("?"), Colours::grayText());
    } else {
        const int t = StrToInt(firstEntry(v.CurrentTempBox, "CurrentTempBox"));
        picture = paintTrayTemperature(QString::number(t), LevelColour(t, LevelSense::Temperature));
    }
    TrayIcon1->setIcon(QIcon(QPixmap::fromImage(picture)));
    TrayIcon1->show();
}
