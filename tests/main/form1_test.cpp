// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window driven as a user meets it: start-up, display, refresh and commands, with
// scripted dialogs and fixture reports.

#include "drivepicture.h"
#include "formcontrols.h"
#include "formharness.h"
#include "lampshape.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <unistd.h>

using namespace korvanelight;

namespace {

// An unlit lamp has an invalid colour as its brush, so the tests check for "off" with isValid()
// and for "on" by comparing with one of the Colours.
QColor lamp(const TForm1& form, const char* shape) {
    return control<LampShape>(form, shape)->brushColor();
}
int bar(const TForm1& form, const char* name) {
    return control<QProgressBar>(form, name)->value();
}
// Base is the palette role for the background of a text field; the colour of its letters is the
// separate role Text.
QColor memoColour(const TForm1& form) {
    return control<QPlainTextEdit>(form, "Memo1")->palette().color(QPalette::Base);
}
QString memoText(const TForm1& form) {
    return control<QPlainTextEdit>(form, "Memo1")->toPlainText();
}
// The tray picture is drawn, not named, so its state is read from a pixel. The top left corner is
// taken because it shows the background, clear of the figures; a picture with rounded or
// transparent corners would break this.
QColor trayColour(const TForm1& form) {
    return control<QSystemTrayIcon>(form, "TrayIcon1")
        ->icon()
        .pixmap(128, 128)
        .toImage()
        .pixelColor(0, 0);
}
// MenuItem5 is the tray menu's "Show main window". Its state is tracked apart from the window's
// visibility, and the two can differ, as the rows of commands_data() show.
bool showItemEnabled(const TForm1& form) {
    return control<QAction>(form, "MenuItem5")->isEnabled();
}

// Starts with a blank, so "41" + Degrees gives "41 °C" as the captions have it.
const QString Degrees = QStringLiteral(" \u00B0C");

// The labels that a display cycle fills and a reset empties. Label12 is among them although it
// holds a caption, because "Lifetime writes:" appears only for solid-state drives. Label1 to
// Label4, Label10 and Label11 are fixed captions and must stay out.
const char* const ValueLabels[] = {"Label5",  "Label6",  "Label7",  "Label8", "Label9",
                                   "Label12", "Label13", "Label14", "Label15"};
// In order: current temperature, highest temperature, performance, health.
const char* const Lamps[] = {"Shape1", "Shape2", "Shape3", "Shape4"};
// The pictures share one place on the page, so at most one may be shown at a time.
const char* const Pictures[] = {"SSDImage", "HDDImage", "PDriveImage", "DiskImage"};
} // namespace

class Form1Test : public QObject {
    Q_OBJECT

private:
    void verifyClearedState(const TForm1& form);

private slots:
    // Qt Test calls a _data() slot once, then its partner once per row; a slot without such a
    // partner runs once. Each test body builds its own FormHarness, so no row sees the state that
    // another left.
    void definition_data();
    void definition();
    void windowSettings();
    void startUpWithoutReports();
    void emptyPasswordEndsWithoutQuestion();
    void startUpShowsSolidStateDrive();
    void readings_data();
    void readings();
    void memoAndHealthLamp_data();
    void memoAndHealthLamp();
    void memoScrollBar_data();
    void memoScrollBar();
    void driveKind_data();
    void driveKind();
    void unknownDrive_data();
    void unknownDrive();
    void unknownReading_data();
    void unknownReading();
    void onlyFirstDriveShown();
    void displayStopsAtMissingValue_data();
    void displayStopsAtMissingValue();
    void refreshShowsNewReports();
    void refreshWithoutXmlReport();
    void commands_data();
    void commands();
    void exitPaths_data();
    void exitPaths();
    void ssdHint();
    void startUpThroughSudo();
};

// What the window looks like before anything has been displayed, and again after a refresh that
// stopped at a missing report. Bars, title and tray are left out on purpose: a refresh does not
// reset them. A failing check returns from this helper alone; the calling test goes on, but is
// still counted as failed.
void Form1Test::verifyClearedState(const TForm1& form) {
    for (const char* label : ValueLabels) {
        QVERIFY2(text(form, label).isEmpty(), label);
    }
    QVERIFY(memoText(form).isEmpty());
    for (const char* picture : Pictures) {
        QVERIFY2(!shown(form, picture), picture);
    }
    for (const char* shape : Lamps) {
        QVERIFY2(!lamp(form, shape).isValid(), shape);
    }
}

// Two values switch checks off. A null QString() leaves the caption unchecked, while "" demands an
// empty one; a width of -1 limits the geometry check to the position.
void Form1Test::definition_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("PageControl1") << "PageControl1" << QRect(0, 0, 639, 432) << QString();
    QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 442, 639, 21) << QString();
    // Previous and Next stand below the page; the status bar makes room for them when shown.
    QTest::newRow("Button1") << "Button1" << QRect(8, 437, 192, 25) << "&Previous Hard Disk";
    QTest::newRow("Button2") << "Button2" << QRect(440, 437, 192, 25) << "&Next Hard Disk";
    QTest::newRow("SSDImage") << "SSDImage" << QRect(64, 8, 148, 148) << QString();
    QTest::newRow("HDDImage") << "HDDImage" << QRect(64, 8, 148, 148) << QString();
    QTest::newRow("PDriveImage") << "PDriveImage" << QRect(64, 8, 148, 148) << QString();
    QTest::newRow("DiskImage") << "DiskImage" << QRect(64, 8, 148, 148) << QString();
    QTest::newRow("CurrentTemperatureBar")
        << "CurrentTemperatureBar" << QRect(424, 16, 152, 20) << QString();
    QTest::newRow("MaximumTemperatureBar")
        << "MaximumTemperatureBar" << QRect(424, 56, 152, 20) << QString();
    QTest::newRow("PerformanceBar") << "PerformanceBar" << QRect(424, 96, 152, 20) << QString();
    QTest::newRow("HealtBar") << "HealtBar" << QRect(424, 136, 152, 20) << QString();
    QTest::newRow("Memo1") << "Memo1" << QRect(152, 168, 341, 96) << QString();
    QTest::newRow("Shape1") << "Shape1" << QRect(248, 16, 17, 17) << QString();
    QTest::newRow("Shape2") << "Shape2" << QRect(248, 56, 17, 17) << QString();
    QTest::newRow("Shape3") << "Shape3" << QRect(248, 96, 17, 17) << QString();
    QTest::newRow("Shape4") << "Shape4" << QRect(248, 136, 17, 17) << QString();
    // Labels size themselves to their text: only their position is fixed.
    QTest::newRow("Label10") << "Label10" << QRect(152, 328, -1, -1) << "Power on time:";
    QTest::newRow("Label11") << "Label11" << QRect(152, 352, -1, -1)
                             << "Estimated remaining lifetime:";
    QTest::newRow("Label6") << "Label6" << QRect(584, 16, -1, -1) << "";
    QTest::newRow("Label13") << "Label13" << QRect(344, 328, -1, -1) << "";
}

// The window as defined, after a start-up that found no reports.
void Form1Test::definition() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    FormHarness harness;
    // Has to be set before start(), which already runs the report tool and the first display
    // cycle.
    harness.tool->writeReports = false;
    const auto form = harness.start();
    // Controls are found by their object names, so renaming one in the window breaks the tests
    // that look for it.
    const QWidget* widget = form->findChild<QWidget*>(name);
    QVERIFY(widget);
    // For Label10 the row holds QRect(152, 328, -1, -1): the width of -1 leads here and only the
    // point (152, 328) is compared, because the label's size depends on the font.
    if (geometry.width() < 0) {
        QCOMPARE(widget->pos(), geometry.topLeft());
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }
    if (!caption.isNull()) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* button = qobject_cast<const QPushButton*>(widget);
        // A row that gives a caption must name a label or a push button, since one of the two
        // casts has to succeed.
        QCOMPARE(label ? label->text() : button->text(), caption);
    }
}

void Form1Test::windowSettings() {
    FormHarness harness;
    harness.tool->writeReports = false;
    const auto form = harness.start();
    // Layouts settle when a window is shown; the sizes below are read after that.
    form->show();
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Disk Information - "));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Equal minimum and maximum sizes keep the user from resizing the window, which suits controls
    // that stand at fixed coordinates.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->size(), QSize(639, 492));
    QCOMPARE(form->centralWidget()->size(), QSize(639, 463));
    QCOMPARE(form->font().family(), QStringLiteral("Sans"));
    // The font is sized in pixels, like the coordinates. A size in points would grow with the
    // screen's resolution and push texts out of their places; pixelSize() would then return -1.
    QCOMPARE(form->font().pixelSize(), 11);

    for (const char* bold : {"Label5", "Label6", "Label9", "Label13", "Label15"}) {
        QVERIFY2(control<QLabel>(*form, bold)->font().bold(), bold);
    }
    QVERIFY(!control<QLabel>(*form, "Label10")->font().bold());
    QCOMPARE(control<QLabel>(*form, "Label13")->layoutDirection(), Qt::RightToLeft);

    // The ranges limit what a bar can show: a temperature of 95 ends up as 80 in its bar, a
    // performance of 120 as 100. The readings() rows rely on these ends.
    const std::pair<const char*, int> ranges[] = {{"CurrentTemperatureBar", 80},
                                                  {"MaximumTemperatureBar", 80},
                                                  {"PerformanceBar", 100},
                                                  {"HealtBar", 100}};
    for (const auto& [name, maximum] : ranges) {
        QCOMPARE(control<QProgressBar>(*form, name)->minimum(), 0);
        QCOMPARE(control<QProgressBar>(*form, name)->maximum(), maximum);
    }
    // The drive pictures name their embedded PNG and are stretched over their control. With
    // no report none is shown, so none has been read.
    const std::pair<const char*, const char*> pictureFiles[] = {
        {"SSDImage", ":/pictures/ssd.png"},
        {"HDDImage", ":/pictures/hdd.png"},
        {"PDriveImage", ":/pictures/usb.png"},
        {"DiskImage", ":/pictures/disk.png"}};
    for (const auto& [name, file] : pictureFiles) {
        const auto* picture = control<DrivePicture>(*form, name);
        QCOMPARE(picture->pictureFile(), QString::fromLatin1(file));
        QVERIFY2(picture->hasScaledContents(), name);
        QVERIFY2(picture->pixmap().isNull(), name);
    }
    QCOMPARE(form->windowIcon().availableSizes(), (QList<QSize>{{48, 48}, {96, 96}}));
    QVERIFY(control<QPlainTextEdit>(*form, "Memo1")->isReadOnly());
    QVERIFY(!shown(*form, "Button1") && !shown(*form, "Button2"));
    QVERIFY(!control<QPushButton>(*form, "Button1")->isEnabled());

    // MenuItem3 and MenuItem4 share the caption "&Exit" but are separate actions: the first stands
    // in the window's menu, the second in that of the tray. exitPaths() shows that they treat an
    // unclear answer differently.
    const std::pair<const char*, const char*> menu[] = {{"MenuItem2", "&Minimize System Tray"},
                                                        {"MenuItem3", "&Exit"},
                                                        {"MenuItem4", "&Exit"},
                                                        {"MenuItem5", "&Show main window"}};
    for (const auto& [name, caption] : menu) {
        QCOMPARE(control<QAction>(*form, name)->text(), QString::fromUtf8(caption));
        QVERIFY2(!control<QAction>(*form, name)->icon().isNull(), name);
    }
    // There is nothing to bring back while the window is on screen; the item is enabled when the
    // window is sent to the tray.
    QVERIFY(!showItemEnabled(*form));
    const auto* tray = control<QSystemTrayIcon>(*form, "TrayIcon1");
    QVERIFY(tray->isVisible());
    QVERIFY(tray->contextMenu());
    QCOMPARE(tray->contextMenu()->actions().size(), 2);
    // The bare caption of a window without a drive. Once a drive is displayed its model follows,
    // as in "Overview - Fixture SSD 512GB".
    QCOMPARE(control<QTabWidget>(*form, "PageControl1")->tabText(0), QStringLiteral("Overview"));
}

// A missing report costs one error message and leaves the window usable: the fixed captions stand,
// the value fields are empty and the timer runs, so a later cycle can still find reports.
void Form1Test::startUpWithoutReports() {
    FormHarness harness;
    harness.tool->writeReports = false;
    const auto form = harness.start();

    QCOMPARE(text(*form, "Label1"), QStringLiteral("Current Temperature:"));
    QCOMPARE(text(*form, "Label2"), QStringLiteral("Maximum Temperature:"));
    QCOMPARE(text(*form, "Label3"), QStringLiteral("Performance:"));
    QCOMPARE(text(*form, "Label4"), QStringLiteral("Health:"));
    verifyClearedState(*form);

    // The tool records the password of each run, so this list also counts the runs: one entry
    // means that it was started exactly once, even though it wrote nothing.
    QCOMPARE(harness.tool->passwords, QList<QByteArray>{"secret"});
    QCOMPARE(harness.dialogs->errors.size(), 1);
    // The message has to give the full path, so that the user can see where the report was looked
    // for.
    QVERIFY2(harness.dialogs->errors[0].contains(harness.directory.path() + "/report.xml"),
             qPrintable(harness.dialogs->errors[0]));
    const auto* timer = control<QTimer>(*form, "Timer1");
    QVERIFY(timer->isActive());
    // In milliseconds: 300000 / 1000 / 60 gives five minutes between refreshes.
    QCOMPARE(timer->interval(), 300000);
    QVERIFY(!form->terminationRequested());
}

// An empty password ends the program, but as a request that the window records: start() still
// returns a form, whose state can be examined. The exit question is not asked on this path.
void Form1Test::emptyPasswordEndsWithoutQuestion() {
    FormHarness harness;
    harness.dialogs->password.clear();
    harness.tool->writeReports = false;
    const auto form = harness.start();

    QVERIFY(form->terminationRequested());
    // No tool run and no password check, which sudo would count as a failed attempt; the
    // missing report is not a dialog now.
    QVERIFY(harness.tool->passwords.isEmpty());
    QVERIFY(harness.tool->passwordChecks.isEmpty());
    QVERIFY(harness.dialogs->errors.isEmpty());
    QCOMPARE(harness.dialogs->exitQuestions, 0);
    // The timer is started all the same; it is the request to end that matters here.
    QVERIFY(control<QTimer>(*form, "Timer1")->isActive());
}

// The reference run: one complete cycle with the default fixture drive, checked on every part of
// the window. Other tests change a single field of this drive and look only at what follows from
// it.
void Form1Test::startUpShowsSolidStateDrive() {
    FormHarness harness;
    const auto form = harness.start();
    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));

    // The SSD picture is read only once the window shows it; the others never.
    QVERIFY(control<DrivePicture>(*form, "SSDImage")->pixmap().isNull());
    form->show();
    // The picture is loaded when it is painted, and painting needs the event loop. Without this
    // wait the pixmap could still be null in the next check.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(control<DrivePicture>(*form, "SSDImage")->pixmap().size(), QSize(148, 148));
    QVERIFY(control<DrivePicture>(*form, "HDDImage")->pixmap().isNull());
    QVERIFY(control<DrivePicture>(*form, "PDriveImage")->pixmap().isNull());

    QCOMPARE(form->windowTitle(), QStringLiteral("Disk Information - Disk: 0, Fixture SSD 512GB"));
    QCOMPARE(control<QLabel>(*form, "StatusPanel0")->text(),
             QStringLiteral("Status last updated: 2026-12-13 10:00:00"));
    QCOMPARE(memoText(*form), QStringLiteral("No problems found."));
    QCOMPARE(memoColour(*form), Colours::Lime);
    QCOMPARE(text(*form, "Label5"), QStringLiteral("No action needed."));
    QCOMPARE(text(*form, "Label6"), "41" + Degrees);
    QCOMPARE(text(*form, "Label7"), "52" + Degrees);
    QCOMPARE(text(*form, "Label8"), QStringLiteral("100 %"));
    QCOMPARE(text(*form, "Label9"), QStringLiteral("97 %"));
    QCOMPARE(bar(*form, "CurrentTemperatureBar"), 41);
    QCOMPARE(bar(*form, "MaximumTemperatureBar"), 52);
    QCOMPARE(bar(*form, "PerformanceBar"), 100);
    QCOMPARE(bar(*form, "HealtBar"), 97);
    // The temperatures 41 and 52 fall on either side of the limit of 50, hence lime and yellow.
    // Performance 100 is in the top band. Shape4 takes its lime from the report's colour, not from
    // the 97 %.
    QCOMPARE(lamp(*form, "Shape1"), Colours::Lime);
    QCOMPARE(lamp(*form, "Shape2"), Colours::Yellow);
    QCOMPARE(lamp(*form, "Shape3"), Colours::Lime);
    QCOMPARE(lamp(*form, "Shape4"), Colours::Lime);
    QVERIFY(shown(*form, "SSDImage") && !shown(*form, "HDDImage") && !shown(*form, "PDriveImage"));
    QCOMPARE(text(*form, "Label12"), QStringLiteral("Lifetime writes:"));
    QCOMPARE(text(*form, "Label15"), QStringLiteral("12.3 TB"));
    QCOMPARE(text(*form, "Label13"), QStringLiteral("1234 hours"));
    QCOMPARE(text(*form, "Label14"), QStringLiteral("about 2300 days"));
    QCOMPARE(control<QTabWidget>(*form, "PageControl1")->tabText(0),
             QStringLiteral("Overview - Fixture SSD 512GB"));
    QCOMPARE(trayHint(*form), QStringLiteral("Current temperature (\u00B0C) - Fixture SSD 512GB"));
    QCOMPARE(trayColour(*form), Colours::Lime);
}

// The lamps have two limits, 50 and 58. A temperature is lime up to 49, yellow from 50 to 57 and
// red from 58; performance uses the same limits with the colours reversed. The rows 49, 50, 57 and
// 58 stand directly on both sides of each limit. Health has no lamp column, because its lamp does
// not follow the number.
void Form1Test::readings_data() {
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<int>("temperatureBar");
    QTest::addColumn<QColor>("temperatureLamp");
    QTest::addColumn<QString>("performance");
    QTest::addColumn<int>("performanceBar");
    QTest::addColumn<QColor>("performanceLamp");
    QTest::addColumn<QString>("health");
    QTest::addColumn<int>("healthBar");
    QTest::newRow("49") << "49" << 49 << Colours::Lime << "49" << 49 << Colours::Red << "49" << 49;
    QTest::newRow("50") << "50" << 50 << Colours::Yellow << "50" << 50 << Colours::Yellow << "50"
                        << 50;
    QTest::newRow("57") << "57" << 57 << Colours::Yellow << "57" << 57 << Colours::Yellow << "57"
                        << 57;
    QTest::newRow("58") << "58" << 58 << Colours::Red << "58" << 58 << Colours::Lime << "58" << 58;
    // Bars stop at the ends of their ranges: 95 becomes 80, and both 120 and 150 become 100. The
    // captions are still expected to read 95, 120 and 150.
    QTest::newRow("above range") << "95" << 80 << Colours::Red << "120" << 100 << Colours::Lime
                                 << "150" << 100;
    // Negative readings leave the bar at 0. The lamps then show the band of 0, which is lime for a
    // temperature and red for performance.
    QTest::newRow("below range") << "-4" << 0 << Colours::Lime << "-3" << 0 << Colours::Red << "-1"
                                 << 0;
    // Leading zeros must not switch to octal. Read that way "045" would be 37, "012" would be 10,
    // and "070" would be 56, which turns the performance lamp yellow instead of lime.
    QTest::newRow("leading zero") << "045" << 45 << Colours::Lime << "070" << 70 << Colours::Lime
                                  << "012" << 12;
}

// Captions keep the report's text; bars hold the integer within their range; lamps show the
// band of what the bar holds.
void Form1Test::readings() {
    QFETCH(QString, temperature);
    QFETCH(int, temperatureBar);
    QFETCH(QColor, temperatureLamp);
    QFETCH(QString, performance);
    QFETCH(int, performanceBar);
    QFETCH(QColor, performanceLamp);
    QFETCH(QString, health);
    QFETCH(int, healthBar);
    FormHarness harness;
    // A reference into the tool's own list, so the changes below reach the reports; they must be
    // made before start() has them written.
    FixtureDrive& drive = harness.tool->drives.first();
    // Both temperatures get the same text, which lets one set of columns serve both bars, labels
    // and lamps in the loop below.
    drive.current = drive.maximum = temperature;
    drive.performance = performance;
    drive.health = health;
    const auto form = harness.start();
    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));

    for (const auto& [barName, label, shape] :
         {std::tuple{"CurrentTemperatureBar", "Label6", "Shape1"},
          std::tuple{"MaximumTemperatureBar", "Label7", "Shape2"}}) {
        QCOMPARE(bar(*form, barName), temperatureBar);
        // The caption is the report's text, not the number made from it: "045" has to appear as
        // "045 °C" although the bar holds 45.
        QCOMPARE(text(*form, label), temperature + Degrees);
        QCOMPARE(lamp(*form, shape), temperatureLamp);
    }
    QCOMPARE(bar(*form, "PerformanceBar"), performanceBar);
    QCOMPARE(text(*form, "Label8"), performance + " %");
    QCOMPARE(lamp(*form, "Shape3"), performanceLamp);
    QCOMPARE(bar(*form, "HealtBar"), healthBar);
    QCOMPARE(text(*form, "Label9"), health + " %");
    // The tray shows the integer itself, not limited to the bar's range.
    QCOMPARE(trayColour(*form), LevelColour(temperature.toInt(), LevelSense::Temperature));
}

// The colour is matched as exact text: lower case, without a hash. Only "beffbe" gives lime and
// only "faffbe" yellow among these rows; the rest turn red, even an empty value or the lime code
// in capitals. A colour that is not recognised thus shows as a warning and not as good health.
void Form1Test::memoAndHealthLamp_data() {
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("beffbe") << "beffbe" << Colours::Lime;
    QTest::newRow("faffbe") << "faffbe" << Colours::Yellow;
    QTest::newRow("ffbebe") << "ffbebe" << Colours::Red;
    QTest::newRow("upper case") << "BEFFBE" << Colours::Red;
    QTest::newRow("second hash") << "#beffbe" << Colours::Red;
    QTest::newRow("empty") << "" << Colours::Red;
}

// The health lamp follows the report's colour, whatever the health number says.
void Form1Test::memoAndHealthLamp() {
    QFETCH(QString, colour);
    QFETCH(QColor, expected);
    FormHarness harness;
    harness.tool->drives.first().colour = colour;
    // By the limits used for performance 12 would be red, so the lime and yellow rows can pass
    // only if the lamp ignores the number.
    harness.tool->drives.first().health = QStringLiteral("12");
    const auto form = harness.start();
    QCOMPARE(memoColour(*form), expected);
    QCOMPARE(lamp(*form, "Shape4"), expected);
    QCOMPARE(bar(*form, "HealtBar"), 12);
    // The letters are black whatever the desktop's palette says; a dark theme's light text would
    // be hard to read on these backgrounds.
    QCOMPARE(control<QPlainTextEdit>(*form, "Memo1")->palette().color(QPalette::Text),
             Colours::Black);
}

// One sentence has 38 characters and fits. Twelve make 456, too many for a memo of 341 by 96
// pixels with 11-pixel letters.
void Form1Test::memoScrollBar_data() {
    QTest::addColumn<int>("sentences");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("short") << 1 << false;
    QTest::newRow("long") << 12 << true;
}

// The description scrolls only when it does not fit, and is shown from its beginning.
void Form1Test::memoScrollBar() {
    QFETCH(int, sentences);
    QFETCH(bool, scrollBar);
    FormHarness harness;
    harness.tool->drives.first().description =
        QStringLiteral("8 sectors are waiting to be remapped. ").repeated(sentences);
    const auto form = harness.start();
    form->show();
    // isVisible() is true only when the parents are visible too, so the scroll bar can be judged
    // only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QScrollBar* scroll = control<QPlainTextEdit>(*form, "Memo1")->verticalScrollBar();
    QCOMPARE(scroll->isVisible(), scrollBar);
    // A long description is shown from its beginning.
    QCOMPARE(scroll->value(), 0);
}

// The value is compared as text, and "1" alone means solid state. An empty value or "1 " with a
// trailing blank counts as a hard disk.
void Form1Test::driveKind_data() {
    QTest::addColumn<QString>("dataSet");
    QTest::addColumn<bool>("solidState");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("1 and a blank") << "1 " << false;
}

void Form1Test::driveKind() {
    QFETCH(QString, dataSet);
    QFETCH(bool, solidState);
    FormHarness harness;
    harness.tool->drives.first().dataSet = dataSet;
    const auto form = harness.start();
    QCOMPARE(shown(*form, "SSDImage"), solidState);
    QCOMPARE(shown(*form, "HDDImage"), !solidState);
    QVERIFY(!shown(*form, "PDriveImage"));
    // For a hard disk both the caption and the value are empty, so no caption is left standing
    // without a figure.
    QCOMPARE(text(*form, "Label12"), solidState ? QStringLiteral("Lifetime writes:") : QString());
    QCOMPARE(text(*form, "Label15"), solidState ? QStringLiteral("12.3 TB") : QString());
}

// A drive that gives no health reading: nothing to show but what it is. Its picture and its
// line follow what the report says it is, and only a USB drive is called one. line: the memo's
// third line, where the words are fixed; inShort: what the status bar and the tray hint add.
void Form1Test::unknownDrive_data() {
    // A null line leaves the memo's third line unchecked. The inShort texts are matched as
    // beginnings, so a row may stop early, as "the drive did not give" does.
    QTest::addColumn<QString>("deviceClass");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("inShort");
    QTest::newRow("USB stick")
        << "usb"
        << "PDriveImage"
        << "This USB storage device does not provide more information about itself."
        << "a USB drive that passes no health data on";
    QTest::newRow("virtual disk")
        << "virtual"
        << "DiskImage"
        << "A virtual disk of this virtual machine: its health is known only to the host."
        << "a virtual disk: its health is the host's";
    // Of all the rows only "usb" brings up PDriveImage; the other kinds share DiskImage and differ
    // in their words alone.
    QTest::newRow("RAID volume") << "raid"
                                 << "DiskImage"
                                 << "A RAID volume: the health of its disks is read one by one "
                                    "below."
                                 << "a RAID volume: its disks are read one by one";
    QTest::newRow("eMMC") << "emmc"
                          << "DiskImage" << QString() << "a built-in eMMC chip";
    QTest::newRow("memory card") << "card"
                                 << "DiskImage" << QString() << "a memory card";
    QTest::newRow("NVMe drive, log unreadable") << "nvme"
                                                << "DiskImage" << QString() << "an NVMe drive";
    QTest::newRow("SATA drive") << "sata"
                                << "DiskImage" << QString() << "the drive did not give";
    // A marker that has no text of its own must still give a full memo, a status and a hint, with
    // wording that claims nothing about the kind of drive.
    QTest::newRow("a marker this window does not know")
        << "tape"
        << "DiskImage"
        << "This drive does not provide more information about itself."
        << "the drive gives no health data";
}

void Form1Test::unknownDrive() {
    QFETCH(QString, deviceClass);
    QFETCH(QString, picture);
    QFETCH(QString, line);
    QFETCH(QString, inShort);
    FormHarness harness;
    // Every row starts from the USB stick, which has no readings, and changes the marker alone.
    // Differences in picture and wording can therefore come only from deviceClass. The model stays
    // "Fixture USB Stick" in all rows.
    FixtureDrive drive = FixtureDrive::usbStick();
    drive.deviceClass = deviceClass;
    harness.tool->drives = {drive};
    const auto form = harness.start();
    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));

    for (const char* name :
         {"CurrentTemperatureBar", "MaximumTemperatureBar", "PerformanceBar", "HealtBar"}) {
        QCOMPARE(bar(*form, name), 0);
    }
    QCOMPARE(text(*form, "Label6"), "?" + Degrees);
    QCOMPARE(text(*form, "Label7"), "?" + Degrees);
    QCOMPARE(text(*form, "Label8"), QStringLiteral("? %"));
    QCOMPARE(text(*form, "Label9"), QStringLiteral("? %"));
    // Unknown is not a level of its own: the lamps go dark instead of taking one of the three
    // colours.
    for (const char* shape : Lamps) {
        QVERIFY2(!lamp(*form, shape).isValid(), shape);
    }
    // Checks all four pictures, so the expected one must be shown and the other three hidden.
    for (const char* name : Pictures) {
        QCOMPARE(shown(*form, name), picture == QLatin1String(name));
    }
    QCOMPARE(memoColour(*form), Colours::grayText());
    const QStringList memo = memoText(*form).split('\n');
    // The five lines are: no SMART data, status unknown, what kind of drive it is, a spacer, and
    // where to read more.
    QCOMPARE(memo.size(), 5);
    QCOMPARE(memo[0], QStringLiteral("This drive gives no SMART data."));
    QCOMPARE(memo[1], QStringLiteral("The status of the hard disk is unknown."));
    if (!line.isEmpty()) {
        QCOMPARE(memo[2], line);
    }
    // The spacer line holds one blank; it is not empty.
    QCOMPARE(memo[3], QStringLiteral(" "));
    // The README where the package installs it.
    QVERIFY2(memo[4].endsWith(QLatin1String(" in the README, "
                                            "/usr/share/doc/korvane-light/README.md.gz.")),
             qPrintable(memo[4]));
    // The rest of the cycle still runs: the texts and the tray picture follow.
    QCOMPARE(text(*form, "Label13"), QStringLiteral("unknown"));
    QCOMPARE(text(*form, "Label14"), QStringLiteral("unknown"));
    const QString status = text(*form, "StatusPanel0");
    // The time is not compared here; what counts is that the reason follows it after a dash in the
    // same text.
    QVERIFY2(status.startsWith(QStringLiteral("Status last updated: ")), qPrintable(status));
    QVERIFY2(status.contains(QStringLiteral(" \u2013 ") + inShort), qPrintable(status));
    // The first line is the usual hint with the model, the second gives the reason for the missing
    // reading.
    const QStringList hint = trayHint(*form).split('\n');
    QCOMPARE(hint.size(), 2);
    QCOMPARE(hint[0], QStringLiteral("Current temperature (\u00B0C) - Fixture USB Stick"));
    QVERIFY2(hint[1].startsWith(QStringLiteral("No health reading: ") + inShort),
             qPrintable(hint[1]));
    QCOMPARE(trayColour(*form), Colours::grayText());
    // Only a USB drive is called one, nowhere else on the window.
    if (deviceClass != QLatin1String("usb")) {
        // The fixture's model name itself contains "USB", so a text that quotes the model is let
        // through. Inside this loop shown is the text being checked and hides the helper function
        // of that name.
        for (const QString& shown : {memoText(*form), status, trayHint(*form)}) {
            QVERIFY2(!shown.contains(QLatin1String("USB"), Qt::CaseInsensitive) ||
                         shown.contains(QLatin1String("Fixture USB Stick")),
                     qPrintable(shown));
        }
    }
}

void Form1Test::unknownReading_data() {
    QTest::addColumn<QString>("reading"); // the FixtureDrive field that reads "?"
    QTest::addColumn<QString>("barName");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("caption");
    // Shows that the bar really stood at a number before the refresh; without it an expected 0
    // could also be a bar that was never set.
    QTest::addColumn<int>("positionBefore"); // of the first cycle, with the fixture's numbers
    QTest::newRow("current temperature") << "current"
                                         << "CurrentTemperatureBar"
                                         << "Label6"
                                         << "Shape1"
                                         << "?" + Degrees << 41;
    QTest::newRow("highest temperature") << "maximum"
                                         << "MaximumTemperatureBar"
                                         << "Label7"
                                         << "Shape2"
                                         << "?" + Degrees << 52;
    QTest::newRow("performance") << "performance"
                                 << "PerformanceBar"
                                 << "Label8"
                                 << "Shape3"
                                 << "? %" << 100;
}

// A drive with a health figure may still lack a reading: that one shows as unknown, with an
// empty bar and a dark lamp, and everything else as usual. A refresh after a cycle with
// numbers shows it, so the bar has somewhere to fall from.
void Form1Test::unknownReading() {
    QFETCH(QString, reading);
    QFETCH(QString, barName);
    QFETCH(QString, label);
    QFETCH(QString, shape);
    QFETCH(QString, caption);
    QFETCH(int, positionBefore);
    FormHarness harness;
    const auto form = harness.start();
    QCOMPARE(bar(*form, qPrintable(barName)), positionBefore);

    // These numbers differ from those of the first cycle (55 for 41, 62 for 52, 90 for 100), so
    // the checks of the other readings also prove that the refresh replaced them.
    FixtureDrive drive;
    drive.current = QStringLiteral("55");
    drive.maximum = QStringLiteral("62");
    drive.performance = QStringLiteral("90");
    // Any name other than "current" and "maximum" selects performance, so a new row for another
    // field needs its own branch here. The "?" must be written after the numbers above and before
    // the drive is copied into the tool's list.
    QString* unknown = reading == "current"   ? &drive.current
                       : reading == "maximum" ? &drive.maximum
                                              : &drive.performance;
    *unknown = QStringLiteral("?");
    harness.tool->drives = {drive};
    // Called directly in place of the timer's signal, which would take five minutes to arrive.
    form->Timer1Timer();

    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));
    QCOMPARE(text(*form, qPrintable(label)), caption);
    QCOMPARE(bar(*form, qPrintable(barName)), 0);
    QVERIFY(!lamp(*form, qPrintable(shape)).isValid());

    // The other readings as usual.
    const struct {
        const char* bar;
        const char* label;
        const char* shape;
        QString text;
        int position;
        QColor colour;
    } others[] = {
        {"CurrentTemperatureBar", "Label6", "Shape1", "55" + Degrees, 55, Colours::Yellow},
        {"MaximumTemperatureBar", "Label7", "Shape2", "62" + Degrees, 62, Colours::Red},
        {"PerformanceBar", "Label8", "Shape3", QStringLiteral("90 %"), 90, Colours::Lime},
        {"HealtBar", "Label9", "Shape4", QStringLiteral("97 %"), 97, Colours::Lime},
    };
    // Leaves out the reading that is unknown in this row. No row names HealtBar, so health is
    // checked every time.
    for (const auto& other : others) {
        if (barName == QLatin1String(other.bar))
            continue;
        QCOMPARE(text(*form, other.label), other.text);
        QCOMPARE(bar(*form, other.bar), other.position);
        QCOMPARE(lamp(*form, other.shape), other.colour);
    }
    // One missing reading does not make the drive an unknown one: the picture, the memo and the
    // lifetime writes stay those of a solid-state drive with a health figure.
    QVERIFY(shown(*form, "SSDImage") && !shown(*form, "PDriveImage"));
    QCOMPARE(memoText(*form), QStringLiteral("No problems found."));
    QCOMPARE(memoColour(*form), Colours::Lime);
    QCOMPARE(text(*form, "Label15"), QStringLiteral("12.3 TB"));
    // The tray shows the current temperature: "?" on grey when it is the one unknown.
    QCOMPARE(trayColour(*form), reading == "current" ? Colours::grayText() : Colours::Yellow);
}

void Form1Test::onlyFirstDriveShown() {
    FormHarness harness;
    harness.tool->drives = {FixtureDrive::hardDisk(), FixtureDrive()};
    // The default drive is number 0 as well; the second one gets 1 to keep the two apart in the
    // reports.
    harness.tool->drives[1].number = QStringLiteral("1");
    const auto form = harness.start();
    // Both drives are read into the lists, though only entry 0 is displayed. The 36 degrees below
    // are the hard disk's; the solid-state drive would show 41.
    QCOMPARE(form->onScreen().reports().values.ModelIDBox.size(), 2);
    QCOMPARE(form->windowTitle(), QStringLiteral("Disk Information - Disk: 0, Fixture HDD 2TB"));
    QCOMPARE(text(*form, "Label6"), "36" + Degrees);
    QVERIFY(shown(*form, "HDDImage") && !shown(*form, "SSDImage"));
}

// The first row fails at the very first value. In the second the XML describes a drive but the
// HTML table is empty, so the lists filled from the XML have an entry and ColorBox has none.
void Form1Test::displayStopsAtMissingValue_data() {
    QTest::addColumn<bool>("withDrive");
    QTest::addColumn<QString>("failingList");
    QTest::newRow("no drive at all") << false << "DiskNumberBox";
    QTest::newRow("no colour cell") << true << "ColorBox";
}

// An empty list stops the display at its step; what came before stays, nothing after runs.
void Form1Test::displayStopsAtMissingValue() {
    QFETCH(bool, withDrive);
    QFETCH(QString, failingList);
    FormHarness harness;
    harness.tool->writeReports = false;
    const QList<FixtureDrive> drives =
        withDrive ? QList<FixtureDrive>{FixtureDrive()} : QList<FixtureDrive>{};
    // The files are written by hand here. With writeReports off, the tool run inside start() does
    // not replace them with a complete pair.
    FixtureReportTool(harness.tool).writeFile("report.xml", fixtureXml(drives));
    FixtureReportTool(harness.tool)
        .writeFile("report.html", "<html><body><table></table></body></html>\n");
    const auto form = harness.start();

    QCOMPARE(harness.dialogs->errors.size(), 1);
    QVERIFY2(harness.dialogs->errors[0].contains(failingList),
             qPrintable(harness.dialogs->errors[0]));
    for (const char* shape : Lamps) {
        QVERIFY2(!lamp(*form, shape).isValid(), shape);
    }
    QVERIFY(!shown(*form, "SSDImage") && !shown(*form, "HDDImage"));
    QVERIFY(text(*form, "Label6").isEmpty());
    // Shows the order of the steps: title, description and advice are set before the colour is
    // needed, so they remain. Lamps, pictures and temperatures come later and must be untouched.
    if (withDrive) {
        QCOMPARE(form->windowTitle(),
                 QStringLiteral("Disk Information - Disk: 0, Fixture SSD 512GB"));
        QCOMPARE(memoText(*form), QStringLiteral("No problems found."));
        QCOMPARE(text(*form, "Label5"), QStringLiteral("No action needed."));
    } else {
        QCOMPARE(form->windowTitle(), QStringLiteral("Disk Information - "));
        QVERIFY(memoText(*form).isEmpty());
    }
}

void Form1Test::refreshShowsNewReports() {
    FormHarness harness;
    const auto form = harness.start();
    QCOMPARE(trayColour(*form), Colours::Lime);
    // The same temperature again leaves the tray's picture as it was.
    const qint64 picture = control<QSystemTrayIcon>(*form, "TrayIcon1")->icon().cacheKey();
    form->Timer1Timer();
    QCOMPARE(control<QSystemTrayIcon>(*form, "TrayIcon1")->icon().cacheKey(), picture);

    FixtureDrive hot = FixtureDrive::hardDisk();
    hot.current = QStringLiteral("61");
    hot.model = QStringLiteral("Hot HDD");
    harness.tool->drives = {hot};
    form->Timer1Timer();

    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));
    // One entry for the start-up and one for each of the two refreshes.
    QCOMPARE(harness.tool->passwords, (QList<QByteArray>{"secret", "secret", "secret"}));
    QCOMPARE(text(*form, "Label6"), "61" + Degrees);
    QCOMPARE(memoText(*form), QStringLiteral("No problems found."));
    // The lists are emptied before each scan. If a refresh only appended, the old 41 would still
    // be the first entry and would be the one displayed.
    QCOMPARE(form->onScreen().reports().values.CurrentTempBox, QStringList{"61"});
    QVERIFY(shown(*form, "HDDImage") && !shown(*form, "SSDImage"));
    // For a hard disk the hint has "Temperature" with a capital, for a solid-state drive
    // "temperature"; the comparison is exact, so the two must not be evened out in one place
    // alone.
    QCOMPARE(trayHint(*form), QStringLiteral("Current Temperature (\u00B0C) - Hot HDD"));
    QCOMPARE(trayColour(*form), Colours::Red);
}

// The refresh clears what it shows and all lists, then stops at the missing report; the
// things it does not reset keep the previous cycle's values.
void Form1Test::refreshWithoutXmlReport() {
    FormHarness harness;
    const auto form = harness.start();
    // Both steps are needed: the tool must stop writing, and the report left by the start-up must
    // go, or the refresh would read the old file again.
    harness.tool->writeReports = false;
    QVERIFY(QFile::remove(harness.directory.filePath("report.xml")));
    form->Timer1Timer();

    QCOMPARE(harness.dialogs->errors.size(), 1);
    QVERIFY(harness.dialogs->errors[0].contains(harness.directory.path() + "/report.xml"));
    verifyClearedState(*form);
    // Refers to the window's live data, here as the interrupted refresh left it.
    const ReportData& reports = form->onScreen().reports();
    QVERIFY(reports.ReportXmlBox.isEmpty() && reports.ReportHtmlBox.isEmpty());
    QVERIFY(reports.values.ModelIDBox.isEmpty() && reports.values.LifetimeBox.isEmpty());
    QCOMPARE(reports.LastUpdateText, QStringLiteral("2026-12-13 10:00:00"));
    QCOMPARE(bar(*form, "CurrentTemperatureBar"), 41);
    QCOMPARE(form->windowTitle(), QStringLiteral("Disk Information - Disk: 0, Fixture SSD 512GB"));
    QCOMPARE(trayHint(*form), QStringLiteral("Current temperature (\u00B0C) - Fixture SSD 512GB"));
    QCOMPARE(trayColour(*form), Colours::Lime);
    QVERIFY(control<QTimer>(*form, "Timer1")->isActive());
}

// The three results are independent. Sent to the tray, the window is hidden and also minimised;
// minimised from its title bar, it still counts as visible to Qt. The item "Show main window"
// follows the commands, not the window's state.
void Form1Test::commands_data() {
    QTest::addColumn<bool>("trayAvailable");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<bool>("itemEnabled");
    QTest::newRow("to tray") << true << QStringList{"toTray"} << false << true << true;
    QTest::newRow("to tray, show")
        << true << QStringList{"toTray", "show"} << true << false << false;
    // A double-click brings the window back but leaves the item enabled. The next row shows that
    // it takes the show command itself to disable it.
    QTest::newRow("to tray, double-click")
        << true << QStringList{"toTray", "double"} << true << false << true;
    QTest::newRow("to tray, double-click, show")
        << true << QStringList{"toTray", "double", "show"} << true << false << false;
    QTest::newRow("double-click while shown")
        << true << QStringList{"double"} << true << false << false;
    QTest::newRow("single click") << true << QStringList{"click"} << true << false << false;
    QTest::newRow("title-bar minimise, double-click")
        << true << QStringList{"minimise", "double"} << true << false << false;
    QTest::newRow("title-bar minimise") << true << QStringList{"minimise"} << true << true << false;
    // Without a tray a hidden window could not be reached again, so the command only minimises it.
    // The item is enabled all the same.
    QTest::newRow("no tray: stays in the task bar")
        << false << QStringList{"toTray"} << true << true << true;
}

void Form1Test::commands() {
    QFETCH(bool, trayAvailable);
    QFETCH(QStringList, steps);
    QFETCH(bool, visible);
    QFETCH(bool, minimised);
    QFETCH(bool, itemEnabled);
    FormHarness harness;
    // Set before start(), so that the window is built with the answer it is to get.
    harness.trayAvailable = trayAvailable;
    const auto form = harness.start();
    form->show();
    for (const QString& step : steps) {
        // The steps are plain words; one that matches no branch does nothing, so a misspelt step
        // shows up only through the final state.
        if (step == "toTray") {
            control<QAction>(*form, "MenuItem2")->trigger();
        } else if (step == "show") {
            control<QAction>(*form, "MenuItem5")->trigger();
        } else if (step == "double") {
            form->TrayIcon1DblClick();
        } else if (step == "click") {
            form->TrayIcon1Click();
        } else if (step == "minimise") {
            form->showMinimized();
        }
    }
    QCOMPARE(form->isVisible(), visible);
    // The state is a set of flags, so the minimised bit is picked out; other bits may be set along
    // with it.
    QCOMPARE(bool(form->windowState() & Qt::WindowMinimized), minimised);
    QCOMPARE(showItemEnabled(*form), itemEnabled);
    QVERIFY(control<QSystemTrayIcon>(*form, "TrayIcon1")->isVisible());
    QVERIFY(!form->terminationRequested());
    QCOMPARE(harness.dialogs->exitQuestions, 0);
}

// No keeps the program running on every path and Yes ends it. Other stands for an answer that is
// neither: it ends the program from the close button and the window's menu, but not from the tray.
// The answers travel as int, which a test column takes without further declaration.
void Form1Test::exitPaths_data() {
    using Answer = UserDialogs::ExitAnswer;
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("close, yes") << "close" << int(Answer::Yes) << true;
    QTest::newRow("close, no") << "close" << int(Answer::No) << false;
    QTest::newRow("close, other") << "close" << int(Answer::Other) << true;
    QTest::newRow("file exit, yes") << "file" << int(Answer::Yes) << true;
    QTest::newRow("file exit, no") << "file" << int(Answer::No) << false;
    QTest::newRow("file exit, other") << "file" << int(Answer::Other) << true;
    QTest::newRow("tray exit, yes") << "tray" << int(Answer::Yes) << true;
    QTest::newRow("tray exit, no") << "tray" << int(Answer::No) << false;
    QTest::newRow("tray exit, other") << "tray" << int(Answer::Other) << false;
    QTest::newRow("tray exit while hidden, no") << "hidden tray" << int(Answer::No) << false;
}

// Every exit path asks exactly once; only the close request ends on an answer other than No.
void Form1Test::exitPaths() {
    QFETCH(QString, path);
    QFETCH(int, answer);
    QFETCH(bool, ends);
    FormHarness harness;
    harness.dialogs->exitAnswers = {UserDialogs::ExitAnswer(answer)};
    const auto form = harness.start();
    form->show();
    if (path == "close") {
        form->close();
    } else if (path == "file") {
        control<QAction>(*form, "MenuItem3")->trigger();
    } else {
        // Hides the window first, so that the exit command comes while only the tray icon is left.
        if (path == "hidden tray") {
            control<QAction>(*form, "MenuItem2")->trigger();
        }
        control<QAction>(*form, "MenuItem4")->trigger();
    }
    QCOMPARE(harness.dialogs->exitQuestions, 1);
    QCOMPARE(form->terminationRequested(), ends);
    // After a No everything is as it was: a hidden window stays hidden with its show item enabled,
    // a visible one stays visible, and refreshes go on.
    if (!ends) {
        QCOMPARE(form->isVisible(), path != "hidden tray");
        QCOMPARE(showItemEnabled(*form), path == "hidden tray");
        QVERIFY(control<QTimer>(*form, "Timer1")->isActive());
    }
}

// Pointing at the SSD picture names the first disk, read anew each time; without a disk the
// handler reports the empty list and leaves the hint as it was.
void Form1Test::ssdHint() {
    FormHarness harness;
    const auto form = harness.start();
    QWidget* picture = control<QWidget>(*form, "SSDImage");
    // A disabled widget gets no mouse events, so the picture has to be enabled for its hint to
    // work.
    QVERIFY(picture->isEnabled());
    // The hint is not set during the display cycle; it is empty until the pointer first reaches
    // the picture.
    QVERIFY(picture->toolTip().isEmpty());

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(picture, &enter);
    QCOMPARE(picture->toolTip(), QStringLiteral("Disk: 0, Fixture SSD 512GB"));

    harness.tool->drives.first().model = QStringLiteral("Other SSD");
    form->Timer1Timer();
    // This time a click asks for the hint. It must name the new model, so the text is built from
    // the current lists and not kept from the first time.
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(picture->toolTip(), QStringLiteral("Disk: 0, Other SSD"));

    harness.tool->drives.clear();
    form->Timer1Timer();
    // The refresh without a drive has already reported its own error. Dropping it leaves only the
    // handler's message to be counted below.
    harness.dialogs->errors.clear();
    QApplication::sendEvent(picture, &enter);
    QCOMPARE(harness.dialogs->errors.size(), 1);
    QVERIFY(harness.dialogs->errors[0].contains(QLatin1String("DiskNumberBox")));
    QCOMPARE(picture->toolTip(), QStringLiteral("Disk: 0, Other SSD"));
}

// The whole start-up with the real tool runner: sudo runs a stand-in Korvane beside the
// reports, and the window shows what it wrote.
void Form1Test::startUpThroughSudo() {
    // For other users sudo might ask for a password that the harness cannot know, so the test is
    // skipped, not failed.
    if (geteuid() != 0) {
        QSKIP("needs root, where sudo asks no password (as in CI)");
    }
    FormHarness harness;
    const QDir fixtures(QStringLiteral(FIXTURES_DIR));
    const QDir work(harness.directory.path());
    // QFile::copy() keeps the permissions, so the copy can be run if the original can, and it
    // fails if the target exists.
    QVERIFY(QFile::copy(fixtures.filePath("stand-in-korvane"), work.filePath("Korvane")));
    QVERIFY(QFile::copy(fixtures.filePath("solid-state-drive/report.xml"),
                        work.filePath("fixture-report.xml")));
    QVERIFY(QFile::copy(fixtures.filePath("solid-state-drive/report.html"),
                        work.filePath("fixture-report.html")));
    const QString directory = work.path() + '/';
    // The lambda keeps its own copy of the path, with the closing slash, so it stays valid for as
    // long as the tool may ask for it.
    const auto form =
        harness.start(std::make_unique<SudoReportTool>([directory] { return directory; }));

    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));
    QCOMPARE(form->windowTitle(),
             QStringLiteral("Disk Information - Disk: 0, Sample NVMe SSD 1TB"));
    // These readings belong to the stored report, not to the default fixture drive with its 41 and
    // 52 degrees. The highest temperature of 61 is past the limit of 58, hence the red lamp.
    QCOMPARE(text(*form, "Label6"), "38" + Degrees);
    QCOMPARE(text(*form, "Label7"), "61" + Degrees);
    QCOMPARE(lamp(*form, "Shape2"), Colours::Red);
    QCOMPARE(text(*form, "Label13"), QStringLiteral("412 days, 7 hours"));
    QCOMPARE(text(*form, "Label15"), QStringLiteral("18.4 TB"));
    QVERIFY(shown(*form, "SSDImage"));
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
