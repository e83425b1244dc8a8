// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What one refresh costs the machine besides the tool run: reading and scanning both reports,
// the display of the drive on screen, the All Drives page and the tray picture, with one drive,
// eight, 64 and 256, and the scan of a report made to hold it up. The window does this every five
// minutes for as long as it runs; with 256 drives, against 8, it shows whether a large machine's
// refresh stays out of the user's way.

#include "alldrivesview.h"
#include "formharness.h"
#include "reportscanner.h"
#include "testfiles.h"
#include "traytemperatureicon.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace korvanelight;

namespace {
QList<FixtureDrive> drives(int count) {
    QList<FixtureDrive> list;
    for (int i = 0; i < count; ++i) {
        FixtureDrive drive = i % 2 ? FixtureDrive::hardDisk() : FixtureDrive();
        drive.number = QString::number(i);
        list << drive;
    }
    return list;
}
} // namespace

class CycleBenchmark : public QObject {
    Q_OBJECT

private slots:
    void scanReports_data() { drivesColumn(); }
    void scanReports() {
        QFETCH(int, drives);
        FormHarness harness;
        harness.tool->drives = ::drives(drives);
        FixtureReportTool(harness.tool).RunReportTool(harness.tool->sudoPassword);
        const QString reportDirectory = harness.directory.path() + QLatin1Char('/');
        // A scan before the measured one, as in the window: clearing then frees the lines and
        // values of the previous scan, which is part of what reading them costs.
        ReportData data;
        ScanReports(data, reportDirectory);
        QBENCHMARK {
            data.clearLists();
            ScanReports(data, reportDirectory);
        }
        QCOMPARE(data.values.HealtBox.size(), drives);
    }

    // The whole refresh as the timer runs it, with a tool run that returns at once and leaves
    // the reports as they are, and the layout work it leaves for the event loop. Measured from
    // the second refresh on: the first event-loop turn after start-up lays out the new window
    // (its status bar among others), a one-off that a refresh every five minutes never repeats.
    void refreshCycle_data() { drivesColumn(); }
    void refreshCycle() {
        QFETCH(int, drives);
        FormHarness harness;
        harness.toolSettlePause = std::chrono::milliseconds(0);
        harness.tool->drives = ::drives(drives);
        const auto form = harness.start();
        harness.tool->writeReports = false;
        form->Timer1Timer();
        QCoreApplication::sendPostedEvents();
        QBENCHMARK {
            form->Timer1Timer();
            QCoreApplication::sendPostedEvents();
        }
        QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));
        QCOMPARE(form->onScreen().reports().values.HealtBox.size(), drives);
        QCOMPARE(form->windowTitle(),
                 QStringLiteral("Disk Information - Disk: 0, Fixture SSD 512GB"));
    }

    // The All Drives page filled from a scan and scrolled from its first row to its last, as
    // each refresh and a user looking for a drive do.
    void allDrivesPage_data() { drivesColumn(); }
    void allDrivesPage() {
        QFETCH(int, drives);
        ReportData data;
        data.ReportXmlBox = splitReportLines(fixtureXml(::drives(drives)));
        data.ReportHtmlBox = splitReportLines(fixtureHtml(::drives(drives)));
        scanReportLines(data);
        const DriveModel model(data.values);
        QTabWidget pages;
        auto* page = new QWidget;
        new QVBoxLayout(page);
        pages.addTab(page, QStringLiteral("All Drives"));
        pages.resize(639, 432);
        pages.show();
        AllDrivesView view(*page, pages);
        QTreeWidget* list = &view.list();
        QBENCHMARK {
            view.show(model, 0);
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            QCoreApplication::sendPostedEvents();
            list->viewport()->repaint();
        }
        QCOMPARE(list->topLevelItemCount(), drives);
    }

    // A report no refresh may be held up by: a model name of a mebibyte of "&", each of which
    // could start an entity. The decoding looks no further for its ";" than the longest entity,
    // so this costs about what a line of ordinary text of that length does.
    void scanAmpersandFlood() {
        FormHarness harness;
        FixtureDrive drive;
        drive.model = QStringLiteral("FLOOD");
        harness.tool->drives = {drive};
        FixtureReportTool(harness.tool).RunReportTool(harness.tool->sudoPassword);
        const QString reportDirectory = harness.directory.path() + QLatin1Char('/');
        // Put in unescaped, as no report Korvane writes would hold it.
        const QString xml = reportDirectory + QStringLiteral("report.xml");
        testfiles::writeFile(
            xml, testfiles::contentOf(xml).replace("FLOOD", QByteArray(1 << 20, '&') + "amp;"));
        ReportData data;
        QBENCHMARK {
            data.clearLists();
            ScanReports(data, reportDirectory);
        }
        QCOMPARE(data.values.ModelIDBox.value(0), QString(1 << 20, u'&'));
    }

    void paintTrayPicture() {
        QImage picture;
        QBENCHMARK {
            picture = paintTrayTemperature(QStringLiteral("41"), QColor(0, 255, 0));
        }
        QCOMPARE(picture.size(), QSize(128, 128));
    }

private:
    static void drivesColumn() {
        QTest::addColumn<int>("drives");
        QTest::newRow("1 drive") << 1;
        QTest::newRow("8 drives") << 8;
        QTest::newRow("64 drives") << 64;
        QTest::newRow("256 drives") << 256;
    }
};

QTEST_MAIN(CycleBenchmark)
#include "bench_cycle.moc"
