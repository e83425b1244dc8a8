// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The All Drives page: its rows against a fixture report, the sort by verdict, Enter and a click
// on a drive's name, the current row and sort kept across a refresh; and the tray's mark.

#include "alldrivesrows.h"
#include "alldrivesview.h"
#include "drivemodel.h"
#include "formcontrols.h"
#include "formharness.h"
#include "levelcolour.h"
#include "reportfixtures/reportfixtures.h"
#include "reportscanner.h"
#include "traytemperatureicon.h"

#include <QAccessible>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace korvanelight;

namespace {
FixtureDrive drive(const QString& number, const QString& colour, const QString& health,
                   const QString& temperature) {
    FixtureDrive d = FixtureDrive::hardDisk();
    d.number = number;
    d.model = QStringLiteral("Sample HDD %1").arg(number);
    d.colour = colour;
    d.health = health;
    d.current = temperature;
    return d;
}

// Good, warning, critical and a drive that gives no health data, in this report order.
QList<FixtureDrive> fourDrives() {
    FixtureDrive stick = FixtureDrive::usbStick();
    stick.number = QStringLiteral("3");
    return {drive("0", shared::goodColour, "97", "36"),
            drive("1", shared::warningColour, "71", "52"),
            drive("2", shared::criticalColour, "10", "61"), stick};
}

DriveModel modelOf(const QList<FixtureDrive>& drives) {
    ReportData data;
    data.ReportXmlBox = splitReportLines(fixtureXml(drives));
    data.ReportHtmlBox = splitReportLines(fixtureHtml(drives));
    scanReportLines(data);
    return DriveModel(data.values);
}

// The page as the window has it: a list on the second page of the window's pages.
struct Page {
    QTabWidget pages;
    QWidget overview;
    QWidget allDrives;
    QVBoxLayout* layout = new QVBoxLayout(&allDrives);
    AllDrivesView view{allDrives, pages};
    QTreeWidget* list = &view.list();
    Page() {
        pages.addTab(&overview, QStringLiteral("Overview"));
        pages.addTab(&allDrives, QStringLiteral("All Drives"));
        pages.resize(639, 432);
        pages.show();
    }
    void open() { pages.setCurrentWidget(&allDrives); }
    QStringList column(AllDrivesColumn which) const {
        QStringList texts;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            texts << list->topLevelItem(row)->text(int(which));
        }
        return texts;
    }
};

QRgb pixelAt(const QImage& image, double x, double y) {
    return image.pixel(int(x * (image.width() - 1)), int(y * (image.height() - 1)));
}
} // namespace

class AllDrivesTest : public QObject {
    Q_OBJECT
private slots:
    void rowsOfEachDrive_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("health");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("kind");
        QTest::newRow("good") << 0 << "good"
                              << "36 °C"
                              << "97 %"
                              << "Disk 0, Sample HDD 0, good, 36 degrees, health 97 percent"
                              << "hard disk";
        QTest::newRow("warning") << 1 << "warning"
                                 << "52 °C"
                                 << "71 %"
                                 << "Disk 1, Sample HDD 1, warning, 52 degrees, health 71 percent"
                                 << "hard disk";
        QTest::newRow("critical") << 2 << "critical"
                                  << "61 °C"
                                  << "10 %"
                                  << "Disk 2, Sample HDD 2, critical, 61 degrees, health 10 percent"
                                  << "hard disk";
        QTest::newRow("no health data")
            << 3 << "unknown"
            << "?"
            << "?"
            << "Disk 3, Fixture USB Stick, unknown, temperature unknown, health unknown"
            << "USB drive";
    }
    void rowsOfEachDrive() {
        QFETCH(int, index);
        const QList<AllDrivesRow> rows = allDrivesRows(modelOf(fourDrives()));
        QCOMPARE(rows.size(), 4);
        const AllDrivesRow& row = rows.at(index);
        QCOMPARE(row.index, index);
        QCOMPARE(row.text(AllDrivesColumn::Disk), QStringLiteral("Disk %1").arg(index));
        QTEST(row.text(AllDrivesColumn::Verdict), "verdict");
        QTEST(row.text(AllDrivesColumn::Temperature), "temperature");
        QTEST(row.text(AllDrivesColumn::Health), "health");
        QTEST(row.text(AllDrivesColumn::Kind), "kind");
        QTEST(row.sentence(), "sentence");
    }

    // A drive whose lists do not line up is shown as "?", not left out and not given another
    // drive's values.
    void driveThatDoesNotLineUpIsShownAsUnknown() {
        DiskValueLists values;
        values.DiskNumberBox = {"0", "1"};
        values.ModelIDBox = {"Sample HDD 0"};
        values.HealtBox = {"97"};
        values.CurrentTempBox = {"36"};
        values.PowerOnTimeBox = {"1234 hours"};
        const QList<AllDrivesRow> rows = allDrivesRows(DriveModel(values));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).text(AllDrivesColumn::Disk), QStringLiteral("?"));
        QCOMPARE(rows.at(1).text(AllDrivesColumn::Model), QStringLiteral("?"));
        QCOMPARE(rows.at(1).text(AllDrivesColumn::Temperature), QStringLiteral("?"));
        QCOMPARE(rows.at(1).verdict, Verdict::Unknown);
    }

    void captionCountsDrivesNeedingAttention_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("caption");
        QTest::newRow("none") << 0 << "All Drives";
        QTest::newRow("one") << 1 << "All Drives (1 needs attention)";
        QTest::newRow("several") << 12 << "All Drives (12 need attention)";
    }
    void captionCountsDrivesNeedingAttention() {
        QFETCH(int, count);
        QTEST(allDrivesCaption(count), "caption");
    }

    void pageShowsRowsAndCaption() {
        Page page;
        page.view.show(modelOf(fourDrives()), 0);
        // Closed, the page has its caption but no rows yet: they are made when it opens.
        QCOMPARE(page.pages.tabText(1), QStringLiteral("All Drives (2 need attention)"));
        QCOMPARE(page.list->topLevelItemCount(), 0);
        page.open();
        QCOMPARE(page.column(AllDrivesColumn::Disk),
                 QStringList({"Disk 0", "Disk 1", "Disk 2", "Disk 3"}));
        // A screen reader reads the row's first cell as one sentence, through the list's
        // accessible table.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(page.list);
        QVERIFY(table && table->tableInterface());
        QAccessibleInterface* cell = table->tableInterface()->cellAt(2, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name),
                 QStringLiteral("Disk 2, Sample HDD 2, critical, 61 degrees, health 10 percent"));
    }

    // Sorted by verdict, most severe first; the sort and the current row outlive a refresh.
    void sortAndCurrentRowSurviveARefresh() {
        Page page;
        page.open();
        page.view.show(modelOf(fourDrives()), 0);
        page.list->sortByColumn(int(AllDrivesColumn::Verdict), Qt::DescendingOrder);
        QCOMPARE(page.column(AllDrivesColumn::Verdict),
                 QStringList({"critical", "warning", "good", "unknown"}));
        // Drives of one verdict stay in report order, whichever way the column is sorted.
        page.view.show(modelOf({drive("0", shared::goodColour, "97", "36"),
                                drive("1", shared::criticalColour, "10", "36"),
                                drive("2", shared::goodColour, "97", "36")}),
                       0);
        QCOMPARE(page.column(AllDrivesColumn::Disk), QStringList({"Disk 1", "Disk 0", "Disk 2"}));
        page.view.show(modelOf(fourDrives()), 0);
        page.list->setCurrentItem(page.list->topLevelItem(1)); // Disk 1, the warning

        page.view.show(modelOf(fourDrives()), 0);
        QCOMPARE(page.column(AllDrivesColumn::Verdict),
                 QStringList({"critical", "warning", "good", "unknown"}));
        QCOMPARE(page.list->currentItem()->text(int(AllDrivesColumn::Disk)),
                 QStringLiteral("Disk 1"));
    }

    // Numbers sort as numbers: Disk 10 after Disk 9.
    void disksSortByNumber() {
        QList<FixtureDrive> drives;
        for (const char* number : {"10", "9", "2"}) {
            drives << drive(number, shared::goodColour, "97", "36");
        }
        Page page;
        page.open();
        page.view.show(modelOf(drives), 0);
        page.list->sortByColumn(int(AllDrivesColumn::Disk), Qt::AscendingOrder);
        QCOMPARE(page.column(AllDrivesColumn::Disk), QStringList({"Disk 2", "Disk 9", "Disk 10"}));
    }

    // Enter on the current row, and a click on a row's drive name, ask for that drive; opening
    // the page makes the drive on the Overview the current row.
    void enterAndClickChooseADrive() {
        Page page;
        page.view.show(modelOf(fourDrives()), 2);
        QSignalSpy chosen(&page.view, &AllDrivesView::driveChosen);
        page.pages.setCurrentIndex(1);
        QCOMPARE(page.list->currentItem()->text(int(AllDrivesColumn::Disk)),
                 QStringLiteral("Disk 2"));
        page.list->setFocus();
        QTest::keyClick(page.list, Qt::Key_Down);
        QTest::keyClick(page.list, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 3);

        QTreeWidgetItem* first = page.list->topLevelItem(0);
        const QRect name = page.list->visualItemRect(first).intersected(
            QRect(page.list->header()->sectionViewportPosition(int(AllDrivesColumn::Disk)), 0,
                  page.list->header()->sectionSize(int(AllDrivesColumn::Disk)), 10000));
        QTest::mouseClick(page.list->viewport(), Qt::LeftButton, {}, name.center());
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(1).at(0).toInt(), 0);
    }

    // In the window: the page after the Overview, reached by Ctrl+Page Down; Enter on the row
    // sorted first by severity shows that drive on the Overview, and a refresh keeps it there;
    // the tray carries the mark.
    void windowShowsTheDriveChosen() {
        FormHarness harness;
        harness.tool->drives = fourDrives();
        const auto form = harness.startShown();
        auto* pages = control<QTabWidget>(*form, "PageControl1");
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(pages->tabText(1), QStringLiteral("All Drives (2 need attention)"));
        // The list is made when its page is first opened.
        QVERIFY(!form->findChild<QTreeWidget*>(QStringLiteral("AllDrivesList")));

        QTest::keyClick(form.get(), Qt::Key_PageDown, Qt::ControlModifier);
        auto* list = control<QTreeWidget>(*form, "AllDrivesList");
        QCOMPARE(pages->currentWidget(), list->parentWidget());
        QCOMPARE(list->currentItem()->text(int(AllDrivesColumn::Disk)), QStringLiteral("Disk 0"));
        list->sortByColumn(int(AllDrivesColumn::Verdict), Qt::DescendingOrder);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(form->onScreen().shownDrive(), 2);
        QCOMPARE(form->windowTitle(), QStringLiteral("Disk Information - Disk: 2, Sample HDD 2"));

        form->Timer1Timer();
        QCOMPARE(form->onScreen().shownDrive(), 2);
        QCOMPARE(list->topLevelItem(0)->text(int(AllDrivesColumn::Disk)), QStringLiteral("Disk 2"));
        const QImage tray =
            control<QSystemTrayIcon>(*form, "TrayIcon1")->icon().pixmap(128, 128).toImage();
        QCOMPARE(QColor(tray.pixel(80, 30)), Colours::Red);
    }

    // The tray's square is today's while every drive is good; a yellow or red badge takes its
    // top right corner when one needs attention, at the tray's sizes too.
    void trayMark_data() {
        QTest::addColumn<QList<FixtureDrive>>("drives");
        QTest::addColumn<QColor>("mark");
        QTest::newRow("all good") << QList<FixtureDrive>{drive("0", shared::goodColour, "97", "36"),
                                                         drive("1", shared::goodColour, "97", "36")}
                                  << QColor();
        QTest::newRow("a warning")
            << QList<FixtureDrive>{drive("0", shared::goodColour, "97", "36"),
                                   drive("1", shared::warningColour, "71", "36")}
            << Colours::Yellow;
        QTest::newRow("critical beats warning") << fourDrives() << Colours::Red;
    }
    void trayMark() {
        QFETCH(QList<FixtureDrive>, drives);
        QFETCH(QColor, mark);
        const QColor shown = attentionMarkColour(modelOf(drives));
        QCOMPARE(shown, mark);
        const QImage today = paintTrayTemperature(QStringLiteral("36"), Colours::Lime);
        const QImage picture = paintTrayPicture({QStringLiteral("36"), Colours::Lime, shown});
        if (!mark.isValid()) {
            QCOMPARE(picture, today);
            return;
        }
        for (int size : {22, 32}) {
            const QImage small =
                picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The badge's inside in the verdict's colour, its ring dark; the square's other
            // corners keep the temperature's colour.
            const QColor badge = QColor(pixelAt(small, 0.64, 0.23));
            QVERIFY2(qAbs(badge.red() - mark.red()) < 40 &&
                         qAbs(badge.green() - mark.green()) < 40 && badge.blue() < 60,
                     qPrintable(badge.name()));
            QCOMPARE(QColor(pixelAt(small, 0, 0)), Colours::Lime);
            QVERIFY(QColor(pixelAt(small, 0.99, 0.24)).lightness() < 140);
        }
    }
};

QTEST_MAIN(AllDrivesTest)
#include "alldrives_test.moc"
