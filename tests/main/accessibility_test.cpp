// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a screen reader and a user without a pointer meet it: every value and level in
// words (accessible names and descriptions, and tooltips on the lamps and the description),
// following the drive shown and each refresh; every command on a key, a Tab order that follows
// the reading order, and the focus in sight.

#include "formcontrols.h"
#include "formharness.h"
#include "levelcolour.h"
#include "statusdisplay.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolTip>
#include <algorithm>

using namespace korvanelight;

namespace {
// A solid-state drive that runs warm, a hard disk that is failing, and a USB stick that gives
// no health data: one of each level and verdict the lamps and the description tell apart.
QList<FixtureDrive> threeDrives() {
    FixtureDrive ssd;
    ssd.current = QStringLiteral("55");
    ssd.maximum = QStringLiteral("61");
    ssd.colour = QStringLiteral("faffbe");
    ssd.description = QStringLiteral("The SSD runs warm.");
    FixtureDrive hdd = FixtureDrive::hardDisk();
    hdd.number = QStringLiteral("1");
    hdd.performance = QStringLiteral("52");
    hdd.health = QStringLiteral("40");
    hdd.colour = QStringLiteral("ffbebe");
    hdd.description = QStringLiteral("Many sectors could not be read.");
    FixtureDrive stick = FixtureDrive::usbStick();
    stick.number = QStringLiteral("2");
    return {ssd, hdd, stick};
}

// The three drives' window on screen and active, as a user of the keyboard or a screen reader
// meets it.
std::unique_ptr<TForm1> startShown(FormHarness& harness) {
    harness.tool->drives = threeDrives();
    return harness.startShown();
}

QAccessibleInterface* accessible(const TForm1& form, const char* name) {
    return QAccessible::queryAccessibleInterface(control<QWidget>(form, name));
}

QString nameOf(const TForm1& form, const char* name) {
    return accessible(form, name)->text(QAccessible::Name);
}

QString descriptionOf(const TForm1& form, const char* name) {
    return accessible(form, name)->text(QAccessible::Description);
}

// The pictures lie on top of one another: the one shown is the one a screen reader reads.
QString shownPicture(const TForm1& form) {
    for (const char* name : {"SSDImage", "HDDImage", "PDriveImage", "DiskImage"}) {
        if (shown(form, name)) {
            return nameOf(form, name) + QStringLiteral(" / ") + descriptionOf(form, name);
        }
    }
    return QStringLiteral("no picture");
}

// The visible controls that take the focus, in the order Tab visits them from `start`.
QList<QWidget*> tabStops(QWidget* start) {
    start->setFocus(Qt::TabFocusReason);
    QList<QWidget*> stops{start};
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == start) {
            return stops;
        }
        stops << now;
    }
    qFatal("Tab never came back to where it started");
}

// What the user sees at and around a control.
QImage lookAround(QWidget* window, QWidget* widget) {
    const QRect around(widget->mapTo(window, QPoint(-4, -4)), widget->size() + QSize(8, 8));
    return window->grab(around).toImage();
}
} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyReadingInWords_data();
    void everyReadingInWords();
    void wordsFollowARefresh();
    void lampsArePicturesWithTheirLevel();
    void noShownValueIsNameless();
    void readingWordsAndDiskHint();
    void tabOrderFollowsReadingOrder();
    void focusIsInSight();
    void everyCommandHasAKey();
    void ssdHintByKeyboard();
};

void AccessibilityTest::everyReadingInWords_data() {
    QTest::addColumn<int>("drive");
    QTest::addColumn<QStringList>("bars");    // name and description, for each of the four
    QTest::addColumn<QStringList>("lamps");   // name and description, for each of the four
    QTest::addColumn<QString>("description"); // the description box's
    QTest::addColumn<QString>("picture");     // the shown picture's name and description
    QTest::newRow("warm solid-state drive")
        << 0
        << QStringList{"Current Temperature: 55 \u00B0C",
                       "Current Temperature: warm, 50 to 57 \u00B0C",
                       "Maximum Temperature: 61 \u00B0C",
                       "Maximum Temperature: hot, 58 \u00B0C or more",
                       "Performance: 100 %",
                       "Performance: good, 58 % or more",
                       "Health: 97 %",
                       "Health: warning"}
        << QStringList{"Current Temperature: warm, 50 to 57 \u00B0C",
                       "yellow lamp",
                       "Maximum Temperature: hot, 58 \u00B0C or more",
                       "red lamp",
                       "Performance: good, 58 % or more",
                       "green lamp",
                       "Health: warning",
                       "yellow lamp"}
        << "Warning: The SSD runs warm."
        << "Solid-state drive / Disk: 0, Fixture SSD 512GB";
    QTest::newRow("failing hard disk")
        << 1
        << QStringList{"Current Temperature: 36 \u00B0C",
                       "Current Temperature: cool, 49 \u00B0C or less",
                       "Maximum Temperature: 48 \u00B0C",
                       "Maximum Temperature: cool, 49 \u00B0C or less",
                       "Performance: 52 %",
                       "Performance: reduced, 50 to 57 %",
                       "Health: 40 %",
                       "Health: critical"}
        << QStringList{"Current Temperature: cool, 49 \u00B0C or less",
                       "green lamp",
                       "Maximum Temperature: cool, 49 \u00B0C or less",
                       "green lamp",
                       "Performance: reduced, 50 to 57 %",
                       "yellow lamp",
                       "Health: critical",
                       "red lamp"}
        << "Critical: Many sectors could not be read."
        << "Hard disk / Disk: 1, Fixture HDD 2TB";
    QTest::newRow("USB stick without readings") << 2
                                                << QStringList{"Current Temperature: unknown",
                                                               "Current Temperature: unknown",
                                                               "Maximum Temperature: unknown",
                                                               "Maximum Temperature: unknown",
                                                               "Performance: unknown",
                                                               "Performance: unknown",
                                                               "Health: unknown",
                                                               "Health: unknown"}
                                                << QStringList{"Current Temperature: unknown",
                                                               "no colour lamp",
                                                               "Maximum Temperature: unknown",
                                                               "no colour lamp",
                                                               "Performance: unknown",
                                                               "no colour lamp",
                                                               "Health: unknown",
                                                               "no colour lamp"}
                                                << "Unknown: This drive gives no SMART data."
                                                << "USB drive / Disk: 2, Fixture USB Stick";
}

// Each drive, reached with Next as the user reaches it, in words: the bars after their captions
// with their values, the lamps with their levels, the description with its verdict first, the
// picture with its kind. The lamps and the description say the same in their tooltips.
void AccessibilityTest::everyReadingInWords() {
    QFETCH(int, drive);
    QFETCH(QStringList, bars);
    QFETCH(QStringList, lamps);
    QFETCH(QString, description);
    QFETCH(QString, picture);
    FormHarness harness;
    const auto form = startShown(harness);
    for (int i = 0; i < drive; ++i) {
        QTest::mouseClick(control<QPushButton>(*form, "Button2"), Qt::LeftButton);
    }
    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));
    QCOMPARE(form->onScreen().shownDrive(), drive);

    const char* barNames[] = {"CurrentTemperatureBar", "MaximumTemperatureBar", "PerformanceBar",
                              "HealtBar"};
    const char* lampNames[] = {"Shape1", "Shape2", "Shape3", "Shape4"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(nameOf(*form, barNames[i]), bars.at(2 * i));
        QCOMPARE(descriptionOf(*form, barNames[i]), bars.at(2 * i + 1));
        QCOMPARE(nameOf(*form, lampNames[i]), lamps.at(2 * i));
        QCOMPARE(descriptionOf(*form, lampNames[i]), lamps.at(2 * i + 1));
        QCOMPARE(control<QWidget>(*form, lampNames[i])->toolTip(), lamps.at(2 * i));
    }
    QCOMPARE(nameOf(*form, "Memo1"), QStringLiteral("Description"));
    QCOMPARE(descriptionOf(*form, "Memo1"), description);
    QCOMPARE(control<QWidget>(*form, "Memo1")->toolTip(), description);
    QCOMPARE(shownPicture(*form), picture);
}

// A refresh that brings new readings brings new words; the cleared state between says that
// nothing is shown rather than the old values.
void AccessibilityTest::wordsFollowARefresh() {
    FormHarness harness;
    const auto form = startShown(harness);
    QCOMPARE(nameOf(*form, "Shape1"),
             QStringLiteral("Current Temperature: warm, 50 to 57 \u00B0C"));

    QList<FixtureDrive> cooler = threeDrives();
    cooler[0].current = QStringLiteral("38");
    cooler[0].colour = QStringLiteral("beffbe");
    cooler[0].description = QStringLiteral("No problems found.");
    harness.tool->drives = cooler;
    form->Timer1Timer();
    QCOMPARE(nameOf(*form, "CurrentTemperatureBar"),
             QStringLiteral("Current Temperature: 38 \u00B0C"));
    QCOMPARE(nameOf(*form, "Shape1"),
             QStringLiteral("Current Temperature: cool, 49 \u00B0C or less"));
    QCOMPARE(descriptionOf(*form, "Shape1"), QStringLiteral("green lamp"));
    QCOMPARE(nameOf(*form, "Shape4"), QStringLiteral("Health: good"));
    QCOMPARE(descriptionOf(*form, "Memo1"), QStringLiteral("Good: No problems found."));

    // A report whose first drive's temperature is no number stops the display after the
    // description: the lamps keep the cleared state, and say so.
    cooler[0].current = QStringLiteral("hot");
    harness.tool->drives = cooler;
    form->Timer1Timer();
    QCOMPARE(harness.dialogs->errors.size(), 1);
    QCOMPARE(nameOf(*form, "Shape1"), QStringLiteral("Current Temperature: no reading"));
    QCOMPARE(descriptionOf(*form, "Shape1"), QStringLiteral("no colour lamp"));
    QCOMPARE(nameOf(*form, "Shape4"), QStringLiteral("Health: no reading"));
}

// A lamp reaches a screen reader as a picture, not as a nameless panel it would pass over.
void AccessibilityTest::lampsArePicturesWithTheirLevel() {
    FormHarness harness;
    const auto form = startShown(harness);
    for (const char* lamp : {"Shape1", "Shape2", "Shape3", "Shape4"}) {
        QCOMPARE(accessible(*form, lamp)->role(), QAccessible::Graphic);
    }
}

// Whatever the drive, no control that shows something is nameless to a screen reader.
void AccessibilityTest::noShownValueIsNameless() {
    FormHarness harness;
    const auto form = startShown(harness);
    for (int drive = 0; drive < 3; ++drive) {
        form->onScreen().ShowDrive(drive);
        QWidget* page = control<QWidget>(*form, "TabSheet1");
        int checked = 0;
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if (!widget->isVisible()) {
                continue;
            }
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
            const auto* label = qobject_cast<const QLabel*>(widget);
            const bool showsSomething =
                !label || !label->text().isEmpty() || !label->pixmap().isNull();
            if (!showsSomething || a->role() == QAccessible::ScrollBar ||
                widget->parentWidget() != page) {
                continue;
            }
            QVERIFY2(!a->text(QAccessible::Name).isEmpty(),
                     qPrintable(widget->objectName() + QStringLiteral(" has no name")));
            ++checked;
        }
        // At least the four bars, four lamps, the picture, the description and the four fixed
        // captions were looked at.
        QVERIFY2(checked >= 4 + 4 + 1 + 1 + 4, qPrintable(QString::number(checked)));
    }
}

void AccessibilityTest::readingWordsAndDiskHint() {
    QCOMPARE(readingWords(QStringLiteral("Health:"), QStringLiteral("good")),
             QStringLiteral("Health: good"));
    QCOMPARE(readingWords(QStringLiteral("Health"), QStringLiteral("good")),
             QStringLiteral("Health: good"));
    QCOMPARE(diskHint(QStringLiteral("3"), QStringLiteral("Model X")),
             QStringLiteral("Disk: 3, Model X"));
}

// Tab goes round the page as it is read, top to bottom and left to right: the tab, the SSD
// picture, the description, then Next (Previous is off on the first drive), and back.
void AccessibilityTest::tabOrderFollowsReadingOrder() {
    FormHarness harness;
    const auto form = startShown(harness);
    QList<QWidget*> stops = tabStops(control<QWidget>(*form, "Memo1"));
    const auto place = [&form](const QWidget* w) { return w->mapTo(form.get(), QPoint(0, 0)); };
    const auto readFirst = [&place](const QWidget* a, const QWidget* b) {
        return std::pair(place(a).y(), place(a).x()) < std::pair(place(b).y(), place(b).x());
    };
    // The round, from the control read first.
    std::rotate(stops.begin(), std::min_element(stops.begin(), stops.end(), readFirst),
                stops.end());
    QStringList names;
    QList<QPoint> places;
    for (QWidget* stop : stops) {
        names << stop->objectName();
        places << place(stop);
    }
    QCOMPARE(names, (QStringList{"qt_tabwidget_tabbar", "SSDImage", "Memo1", "Button2"}));
    for (qsizetype i = 1; i < places.size(); ++i) {
        const QPoint before = places.at(i - 1);
        const QPoint now = places.at(i);
        QVERIFY2(now.y() > before.y() || (now.y() == before.y() && now.x() > before.x()),
                 qPrintable(names.join(", ")));
    }

    // On the middle drive both buttons take part, Previous first.
    QTest::mouseClick(control<QPushButton>(*form, "Button2"), Qt::LeftButton);
    QStringList middle;
    for (QWidget* stop : tabStops(control<QWidget>(*form, "Memo1"))) {
        middle << stop->objectName();
    }
    QVERIFY2(middle.indexOf("Button1") == middle.indexOf("Button2") - 1,
             qPrintable(middle.join(", ")));
}

// Each control that Tab reaches looks different while it has the focus.
void AccessibilityTest::focusIsInSight() {
    FormHarness harness;
    const auto form = startShown(harness);
    QTest::mouseClick(control<QPushButton>(*form, "Button2"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(*form, "Button1"), Qt::LeftButton);
    const QList<QWidget*> stops = tabStops(control<QWidget>(*form, "Memo1"));
    QVERIFY(stops.size() >= 3);
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QWidget* stop = stops.at(i);
        QWidget* other = stops.at((i + 1) % stops.size());
        stop->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        const QImage focused = lookAround(form.get(), stop);
        other->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        const QImage unfocused = lookAround(form.get(), stop);
        QVERIFY2(focused != unfocused,
                 qPrintable(stop->objectName() + QStringLiteral(" shows no focus")));
    }
}

// Every menu command has an access key of its own within its menu, and the menu bar opens from
// the keyboard.
void AccessibilityTest::everyCommandHasAKey() {
    FormHarness harness;
    const auto form = startShown(harness);
    QList<QMenu*> menus = form->menuBar()->findChildren<QMenu*>();
    menus << control<QMenu>(*form, "PopupMenu1");
    for (QMenu* menu : menus) {
        QSet<QChar> keys;
        for (QAction* action : menu->actions()) {
            const QKeySequence key = QKeySequence::mnemonic(action->text());
            QVERIFY2(!key.isEmpty(), qPrintable(action->text() + QStringLiteral(" has no key")));
            QVERIFY2(!keys.contains(action->text().at(action->text().indexOf('&') + 1).toLower()),
                     qPrintable(action->text() + QStringLiteral(" shares its key")));
            keys << action->text().at(action->text().indexOf('&') + 1).toLower();
        }
    }
    QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("MenuItem1"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

// The SSD picture's hint, which a pointer shows on entering it, comes with the keyboard focus
// and with Space.
void AccessibilityTest::ssdHintByKeyboard() {
    FormHarness harness;
    const auto form = startShown(harness);
    QWidget* picture = control<QWidget>(*form, "SSDImage");
    // Tab from the page's tab to the picture, as the user goes: the hint is on screen, and
    // stays there while the focus does.
    control<QWidget>(*form, "PageControl1")->findChild<QTabBar*>()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), picture);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Disk: 0, Fixture SSD 512GB"));
    QVERIFY(spinEventLoop(std::chrono::milliseconds(200)));
    QVERIFY(QToolTip::isVisible());
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QTest::keyClick(picture, Qt::Key_Space);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Disk: 0, Fixture SSD 512GB"));
    QCOMPARE(picture->toolTip(), QStringLiteral("Disk: 0, Fixture SSD 512GB"));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
