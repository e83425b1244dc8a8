// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every drive of the report, not only the first: Previous and Next as the user clicks them,
// the drive kept across refreshes, and the tray hint on the drives that are not shown.

#include "formcontrols.h"
#include "formgeometry.h"
#include "formharness.h"
#include "showntext.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>

using namespace korvanelight;

using namespace std::chrono_literals;

namespace {
QPushButton* previous(const TForm1& form) {
    return control<QPushButton>(form, "Button1");
}
QPushButton* next(const TForm1& form) {
    return control<QPushButton>(form, "Button2");
}
QString title(const QString& number, const QString& model) {
    return QStringLiteral("Disk Information - Disk: %1, %2").arg(number, model);
}

// A machine as people have it: a hard disk, a solid-state drive and a USB stick that passes
// no health data on.
QList<FixtureDrive> threeDrives() {
    FixtureDrive hdd = FixtureDrive::hardDisk();
    FixtureDrive ssd;
    ssd.number = QStringLiteral("1");
    ssd.current = QStringLiteral("55");
    ssd.lifetime = QStringLiteral("3.1 TB");
    FixtureDrive stick = FixtureDrive::usbStick();
    stick.number = QStringLiteral("2");
    return {hdd, ssd, stick};
}

// The three drives on screen, refreshed every 50 ms, with Next clicked until `drive` is shown.
std::unique_ptr<TForm1> refreshingOnDrive(FormHarness& harness, int drive) {
    harness.refreshInterval = 50ms;
    harness.tool->drives = threeDrives();
    auto form = harness.startShown();
    for (int i = 0; i < drive; ++i) {
        QTest::mouseClick(next(*form), Qt::LeftButton);
    }
    return form;
}
} // namespace

class DrivesTest : public QObject {
    Q_OBJECT

private slots:
    void eachDriveShown_data();
    void eachDriveShown();
    void buttonsAtTheEnds_data();
    void buttonsAtTheEnds();
    void oneDriveKeepsTheWindowAsItWas();
    void buttonsFitBelowThePage();
    void driveKeptAcrossRefresh();
    void firstDriveWhenTheShownOneIsGone();
    void trayHintNamesDrivesNeedingAttention_data();
    void trayHintNamesDrivesNeedingAttention();
    void listsOutOfStepNeverMixDrives();
    void showDriveOutsideTheReport();
    void absurdTextsAreCutWhereShown();
};

void DrivesTest::eachDriveShown_data() {
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("lifetime");
    QTest::addColumn<QString>("memoStart");
    QTest::newRow("hard disk") << 0 << title("0", "Fixture HDD 2TB") << "36 \u00B0C"
                               << "HDDImage"
                               << ""
                               << "No problems found.";
    QTest::newRow("solid-state drive") << 1 << title("1", "Fixture SSD 512GB") << "55 \u00B0C"
                                       << "SSDImage"
                                       << "3.1 TB"
                                       << "No problems found.";
    QTest::newRow("USB stick") << 2 << title("2", "Fixture USB Stick") << "? \u00B0C"
                               << "PDriveImage"
                               << ""
                               << "This drive gives no SMART data.";
}

// Next, clicked as the user clicks it, shows each drive in full; the tray stays on the first.
void DrivesTest::eachDriveShown() {
    QFETCH(int, nextClicks);
    QFETCH(QString, title);
    QFETCH(QString, current);
    QFETCH(QString, picture);
    QFETCH(QString, lifetime);
    QFETCH(QString, memoStart);
    FormHarness harness;
    harness.tool->drives = threeDrives();
    const auto form = harness.startShown();
    for (int i = 0; i < nextClicks; ++i) {
        QTest::mouseClick(next(*form), Qt::LeftButton);
    }
    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));

    const FixtureDrive drive = threeDrives().at(nextClicks);
    QCOMPARE(form->onScreen().shownDrive(), nextClicks);
    QCOMPARE(form->windowTitle(), title);
    QCOMPARE(text(*form, "Label6"), current);
    QCOMPARE(text(*form, "Label15"), lifetime);
    QCOMPARE(text(*form, "Label5"), drive.tip);
    QCOMPARE(text(*form, "Label13"), drive.powerOn);
    for (const char* name : {"SSDImage", "HDDImage", "PDriveImage", "DiskImage"}) {
        QCOMPARE(shown(*form, name), picture == QLatin1String(name));
    }
    QVERIFY(control<QPlainTextEdit>(*form, "Memo1")->toPlainText().startsWith(memoStart));
    QCOMPARE(control<QTabWidget>(*form, "PageControl1")->tabText(0),
             QStringLiteral("Overview - ") + drive.model);
    QString status = QStringLiteral("Status last updated: 2026-12-13 10:00:00, Disk %1 (%2 of 3)")
                         .arg(drive.number)
                         .arg(nextClicks + 1);
    if (picture == QLatin1String("PDriveImage")) {
        status += QStringLiteral(" \u2013 a USB drive that passes no health data on");
    }
    QCOMPARE(text(*form, "StatusPanel0"), status);
    QCOMPARE(trayHint(*form), QStringLiteral("Current temperature (\u00B0C) - Fixture HDD 2TB"));

    // The SSD picture's hint names the drive shown.
    if (picture == QLatin1String("SSDImage")) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(control<QWidget>(*form, "SSDImage"), &enter);
        QCOMPARE(control<QWidget>(*form, "SSDImage")->toolTip(),
                 QStringLiteral("Disk: 1, Fixture SSD 512GB"));
    }
}

void DrivesTest::buttonsAtTheEnds_data() {
    QTest::addColumn<QList<QKeySequence>>("keys");
    QTest::addColumn<int>("drive");
    QTest::newRow("start") << QList<QKeySequence>{} << 0;
    QTest::newRow("Page Down") << QList<QKeySequence>{Qt::Key_PageDown} << 1;
    QTest::newRow("Page Down past the last")
        << QList<QKeySequence>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown} << 2;
    QTest::newRow("Page Up past the first")
        << QList<QKeySequence>{Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp} << 0;
    QTest::newRow("Alt+N twice") << QList<QKeySequence>{QKeySequence(QStringLiteral("Alt+N")),
                                                        QKeySequence(QStringLiteral("Alt+N"))}
                                 << 2;
    QTest::newRow("Alt+N, Alt+P") << QList<QKeySequence>{QKeySequence(QStringLiteral("Alt+N")),
                                                         QKeySequence(QStringLiteral("Alt+P"))}
                                  << 0;
}

// Previous is off on the first drive and Next on the last; the keys do what the buttons do.
void DrivesTest::buttonsAtTheEnds() {
    QFETCH(QList<QKeySequence>, keys);
    QFETCH(int, drive);
    FormHarness harness;
    harness.tool->drives = threeDrives();
    const auto form = harness.startShown();
    for (const QKeySequence& key : keys) {
        QTest::keySequence(form.get(), key);
        // An access key presses the button visibly first: its click comes a moment later.
        QTest::qWait(200);
    }
    QCOMPARE(form->onScreen().shownDrive(), drive);
    QCOMPARE(form->windowTitle(),
             title(threeDrives().at(drive).number, threeDrives().at(drive).model));
    QVERIFY(previous(*form)->isVisible() && next(*form)->isVisible());
    QCOMPARE(previous(*form)->isEnabled(), drive > 0);
    QCOMPARE(next(*form)->isEnabled(), drive < 2);
    QCOMPARE(previous(*form)->text(), QStringLiteral("&Previous Hard Disk"));
    QCOMPARE(next(*form)->text(), QStringLiteral("&Next Hard Disk"));
}

void DrivesTest::oneDriveKeepsTheWindowAsItWas() {
    FormHarness harness;
    const auto form = harness.startShown();
    QVERIFY(!shown(*form, "Button1") && !shown(*form, "Button2"));
    QCOMPARE(form->size(), QSize(FormGeometry::Width, FormGeometry::Height));
    QCOMPARE(control<QWidget>(*form, "StatusBar1")->geometry(), QRect(0, 442, 639, 21));
    QCOMPARE(text(*form, "StatusPanel0"),
             QStringLiteral("Status last updated: 2026-12-13 10:00:00"));
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    QCOMPARE(form->onScreen().shownDrive(), 0);

    // A refresh that finds a second drive shows the buttons; one that loses it hides them.
    harness.tool->drives = threeDrives();
    form->Timer1Timer();
    QVERIFY(shown(*form, "Button1") && shown(*form, "Button2"));
    harness.tool->drives = {FixtureDrive()};
    form->Timer1Timer();
    QVERIFY(!shown(*form, "Button1") && !shown(*form, "Button2"));
    QCOMPARE(form->size(), QSize(FormGeometry::Width, FormGeometry::Height));
}

// The buttons lie whole inside the window, below the page and above the status bar, at every
// scale (this test runs again with QT_SCALE_FACTOR=2).
void DrivesTest::buttonsFitBelowThePage() {
    FormHarness harness;
    harness.tool->drives = threeDrives();
    const auto form = harness.startShown();
    const QWidget* client = form->centralWidget();
    const QRect page = control<QWidget>(*form, "PageControl1")->geometry();
    const QRect status = control<QWidget>(*form, "StatusBar1")->geometry();
    QCOMPARE(form->size(), QSize(639, 517));
    for (const QPushButton* button : {previous(*form), next(*form)}) {
        const QRect r = button->geometry();
        QVERIFY2(client->rect().contains(r), qPrintable(button->objectName()));
        QVERIFY2(!r.intersects(page) && !r.intersects(status), qPrintable(button->objectName()));
        // The caption fits the button.
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text().remove('&')) <
                r.width() - 8);
    }
    QVERIFY(!previous(*form)->geometry().intersects(next(*form)->geometry()));
    QCOMPARE(status.bottom(), client->rect().bottom());
}

// A refresh keeps the drive on screen, found by its number and model, wherever it now stands.
void DrivesTest::driveKeptAcrossRefresh() {
    FormHarness harness;
    const auto form = refreshingOnDrive(harness, 1);
    QCOMPARE(form->windowTitle(), title("1", "Fixture SSD 512GB"));

    // A new drive comes first; the solid-state drive is now the report's third.
    FixtureDrive added = FixtureDrive::hardDisk();
    added.number = QStringLiteral("3");
    added.model = QStringLiteral("Added HDD");
    QList<FixtureDrive> drives = threeDrives();
    drives.prepend(added);
    drives[2].current = QStringLiteral("47");
    harness.tool->drives = drives;
    QTRY_COMPARE(form->onScreen().reports().values.ModelIDBox.first(), QStringLiteral("Added HDD"));

    QCOMPARE(form->onScreen().shownDrive(), 2);
    QCOMPARE(form->windowTitle(), title("1", "Fixture SSD 512GB"));
    QCOMPARE(text(*form, "Label6"), QStringLiteral("47 \u00B0C"));
    QVERIFY(previous(*form)->isEnabled() && next(*form)->isEnabled());
    QCOMPARE(trayHint(*form), QStringLiteral("Current Temperature (\u00B0C) - Added HDD"));
    QVERIFY(harness.dialogs->errors.isEmpty());
}

void DrivesTest::firstDriveWhenTheShownOneIsGone() {
    FormHarness harness;
    const auto form = refreshingOnDrive(harness, 2);
    QCOMPARE(form->onScreen().shownDrive(), 2);

    // The USB stick is pulled out.
    harness.tool->drives = threeDrives().mid(0, 2);
    QTRY_COMPARE(form->onScreen().reports().values.ModelIDBox.size(), 2);
    QCOMPARE(form->onScreen().shownDrive(), 0);
    QCOMPARE(form->windowTitle(), title("0", "Fixture HDD 2TB"));
    QVERIFY(!previous(*form)->isEnabled() && next(*form)->isEnabled());
    QVERIFY(shown(*form, "HDDImage") && !shown(*form, "PDriveImage"));
}

// Hovering over the tray tells of every drive that needs attention, the first included: a
// warning or worse, each with its verdict's word first, and never a drive that gives no data.
void DrivesTest::trayHintNamesDrivesNeedingAttention_data() {
    QTest::addColumn<QStringList>("colours"); // of the four drives, in report order
    QTest::addColumn<QStringList>("lines");   // the hint's lines after the first
    const QString good = shared::goodColour;
    const QString warning = shared::warningColour;
    const QString critical = shared::criticalColour;
    const QString first = QStringLiteral("Disk 0, Fixture HDD 2TB: Health has fallen to 10 %.");
    const QString second = QStringLiteral("Disk 1, Fixture SSD 512GB: Wear is at 91 %.");
    const QString fourth = QStringLiteral("Disk 3, Failing HDD: The drive reports pending sectors");
    QTest::newRow("the first drive critical, as seen")
        << QStringList{critical, good, good, critical}
        << QStringList{"Critical: " + first, "Critical: " + fourth};
    QTest::newRow("the first drive alone")
        << QStringList{warning, good, good, good} << QStringList{"Warning: " + first};
    QTest::newRow("every kind") << QStringList{critical, warning, critical, critical}
                                << QStringList{"Critical: " + first, "Warning: " + second,
                                               "Critical: " + fourth};
    QTest::newRow("none") << QStringList{good, good, good, good} << QStringList{};
}
void DrivesTest::trayHintNamesDrivesNeedingAttention() {
    QFETCH(QStringList, colours);
    QFETCH(QStringList, lines);
    FormHarness harness;
    QList<FixtureDrive> drives = threeDrives();
    drives[0].description = QStringLiteral("Health has fallen to 10 %. Back up your data now.");
    drives[1].description = QStringLiteral("Wear is at 91 %. Plan its replacement.");
    FixtureDrive failing = FixtureDrive::hardDisk();
    failing.number = QStringLiteral("3");
    failing.model = QStringLiteral("Failing HDD");
    failing.description = QStringLiteral("The drive reports pending sectors");
    drives << failing;
    // The USB stick (drive 2) gives no data: its colour says nothing then.
    for (int i = 0; i < drives.size(); ++i) {
        drives[i].colour = colours.at(i);
    }
    harness.tool->drives = drives;
    const auto form = harness.startShown();
    const QStringList hint =
        QStringList{QStringLiteral("Current temperature (\u00B0C) - Fixture HDD 2TB")} + lines;
    QCOMPARE(trayHint(*form), hint.join('\n'));
    // Going to another drive changes the window, not the tray.
    QTest::mouseClick(next(*form), Qt::LeftButton);
    QCOMPARE(trayHint(*form), hint.join('\n'));
}

// The second drive's section lacks its tip: the tip list is one short, and its second entry is
// the third drive's. The second drive is shown up to the tip and the error names the list; no
// value of another drive appears under its name. The third drive cannot be told either.
void DrivesTest::listsOutOfStepNeverMixDrives() {
    FormHarness harness;
    harness.tool->writeReports = false;
    const QList<FixtureDrive> drives = threeDrives();
    QByteArray xml = fixtureXml(drives);
    const QByteArray secondTip = "    <Tip>" + drives[1].tip.toUtf8() + "</Tip>\n";
    const qsizetype at = xml.indexOf(secondTip, xml.indexOf("<Hard_Disk_Number>1<"));
    QVERIFY(at > 0);
    xml.remove(at, secondTip.size());
    FixtureReportTool(harness.tool).writeFile("report.xml", xml);
    FixtureReportTool(harness.tool).writeFile("report.html", fixtureHtml(drives));
    const auto form = harness.startShown();
    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));
    QCOMPARE(text(*form, "Label5"), drives[0].tip);

    for (const int drive : {1, 2}) {
        harness.dialogs->errors.clear();
        form->onScreen().ShowDrive(drive);
        QCOMPARE(harness.dialogs->errors.size(), 1);
        QVERIFY2(harness.dialogs->errors[0].startsWith(QLatin1String("TipBox does not line up")),
                 qPrintable(harness.dialogs->errors[0]));
        QCOMPARE(form->windowTitle(), title(drives[drive].number, drives[drive].model));
        QVERIFY(text(*form, "Label5").isEmpty());
        QVERIFY(text(*form, "Label6").isEmpty());
    }
}

void DrivesTest::showDriveOutsideTheReport() {
    FormHarness harness;
    harness.tool->drives = threeDrives();
    const auto form = harness.startShown();
    form->onScreen().ShowDrive(2);
    QCOMPARE(form->windowTitle(), title("2", "Fixture USB Stick"));
    for (const int index : {-1, 3, 100}) {
        form->onScreen().ShowDrive(index);
        QCOMPARE(form->onScreen().shownDrive(), 2);
        QCOMPARE(form->windowTitle(), title("2", "Fixture USB Stick"));
    }
    QVERIFY(harness.dialogs->errors.isEmpty());
}

// A report with absurd values (a model name of 10 MB, a description and tip far beyond any real
// one) makes no title, caption, tab or tray hint longer than a few lines: each is cut, with an
// ellipsis.
void DrivesTest::absurdTextsAreCutWhereShown() {
    const QString absurd(100 * 1000, u'M');
    FixtureDrive drive;
    drive.model = QString(10 * 1000 * 1000, u'M');
    drive.description = absurd;
    drive.tip = absurd;
    drive.powerOn = absurd;
    drive.colour = shared::warningColour;
    FormHarness harness;
    harness.tool->drives = {drive};
    const auto form = harness.startShown();
    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));

    const QString cut = QStringLiteral("\u2026");
    const QStringList shownTexts{
        form->windowTitle(),
        text(*form, "Label5"),
        text(*form, "Label13"),
        control<QTabWidget>(*form, "PageControl1")->tabText(0),
        control<QWidget>(*form, "Memo1")->toolTip(),
    };
    for (const QString& shownText : shownTexts) {
        QVERIFY2(shownText.size() <= MaxShownCharacters, qPrintable(shownText.left(80)));
        QVERIFY(shownText.endsWith(cut));
    }
    QVERIFY(form->windowTitle().startsWith(QStringLiteral("Disk Information - Disk: 0, MMM")));
    // The first drive's line and the line of the drive that needs attention.
    const QStringList hint = trayHint(*form).split(u'\n');
    QCOMPARE(hint.size(), 2);
    for (const QString& line : hint) {
        QVERIFY2(line.size() <= MaxShownCharacters, qPrintable(line.left(80)));
        QVERIFY(line.endsWith(cut));
    }
    QVERIFY(control<QPlainTextEdit>(*form, "Memo1")->toPlainText().size() <= MaxShownCharacters);
}

QTEST_MAIN(DrivesTest)
#include "drives_test.moc"
