// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The report files that the stand-in tools copy into place are exactly what Korvane's writer
// makes of their drives, and the window's scanner reads every fixture value back unchanged.
// KORVANE_WRITE_FIXTURES=1 rewrites the files instead, after a change to the writer or a set.

#include "reportfixtures.h"
#include "reportscanner.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace korvanelight;

// Test columns are stored through Qt's metatype system; declaring the element type lets
// addColumn() and QFETCH carry a QList<FixtureDrive>.
Q_DECLARE_METATYPE(FixtureDrive)

class FixtureReportsTest : public QObject {
    Q_OBJECT

private slots:
    void filesAreKorvanesOutput_data();
    void filesAreKorvanesOutput();
    void scannerReadsFixtureValues_data();
    void scannerReadsFixtureValues();
};

// Each set gives two rows, so a set in folder x checks x/report.xml and x/report.html. The path
// doubles as the row's name, which makes a failure name its file.
void FixtureReportsTest::filesAreKorvanesOutput_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("written");
    const QDir fixtures(QStringLiteral(FIXTURES_DIR));
    for (const FixtureReportSet& set : fixtureReportSets()) {
        const QString xml = fixtures.filePath(set.folder + QStringLiteral("/report.xml"));
        const QString html = fixtures.filePath(set.folder + QStringLiteral("/report.html"));
        QTest::newRow(qPrintable(xml)) << xml << fixtureXml(set.drives, set.date);
        QTest::newRow(qPrintable(html)) << html << fixtureHtml(set.drives, set.date);
    }
}

void FixtureReportsTest::filesAreKorvanesOutput() {
    QFETCH(QString, path);
    QFETCH(QByteArray, written);
    QFile file(path);
    // Only the variable's presence counts: KORVANE_WRITE_FIXTURES=0 rewrites too. This branch
    // returns before the comparison, so such a run passes without checking any file's old content.
    if (qEnvironmentVariableIsSet("KORVANE_WRITE_FIXTURES")) {
        // QFile creates no folders, so that of a new set has to be made first; mkpath() also
        // succeeds when it exists.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(written), written.size());
        return;
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    // Compared byte for byte: the file is opened without the Text flag, so line ends count as
    // well.
    QVERIFY2(file.readAll() == written,
             "differs from Korvane's writer; KORVANE_WRITE_FIXTURES=1 rewrites it");
}

void FixtureReportsTest::scannerReadsFixtureValues_data() {
    QTest::addColumn<QList<FixtureDrive>>("drives");
    QTest::newRow("solid-state drive") << QList<FixtureDrive>{FixtureDrive()};
    QTest::newRow("hard disk") << QList<FixtureDrive>{FixtureDrive::hardDisk()};
    QTest::newRow("USB stick without data") << QList<FixtureDrive>{FixtureDrive::usbStick()};
    for (const FixtureReportSet& set : fixtureReportSets()) {
        QTest::newRow(qPrintable(set.folder)) << set.drives;
    }
}

void FixtureReportsTest::scannerReadsFixtureValues() {
    QFETCH(QList<FixtureDrive>, drives);
    ReportData data;
    // The date goes into the XML alone, while the HTML is made without it; LastUpdateText below
    // must therefore come from the XML report.
    data.ReportXmlBox = splitReportLines(fixtureXml(drives, QStringLiteral("a date")));
    data.ReportHtmlBox = splitReportLines(fixtureHtml(drives));
    scanReportLines(data);

    QCOMPARE(data.LastUpdateText, QStringLiteral("a date"));
    // Pairs each scanner list with the drive field it must reproduce, as pointers to members, so
    // that one loop can check them all.
    const std::pair<QStringList DiskValueLists::*, QString FixtureDrive::*> fields[] = {
        {&DiskValueLists::DiskNumberBox, &FixtureDrive::number},
        {&DiskValueLists::ModelIDBox, &FixtureDrive::model},
        {&DiskValueLists::DescriptionBox, &FixtureDrive::description},
        {&DiskValueLists::TipBox, &FixtureDrive::tip},
        {&DiskValueLists::ColorBox, &FixtureDrive::colour},
        {&DiskValueLists::CurrentTempBox, &FixtureDrive::current},
        {&DiskValueLists::MaximumTempBox, &FixtureDrive::maximum},
        {&DiskValueLists::TemperatureLimitBox, &FixtureDrive::limit},
        {&DiskValueLists::PerformanceBox, &FixtureDrive::performance},
        {&DiskValueLists::DataSetBox, &FixtureDrive::dataSet},
        {&DiskValueLists::HealtBox, &FixtureDrive::health},
        {&DiskValueLists::PowerOnTimeBox, &FixtureDrive::powerOn},
        {&DiskValueLists::EstimatedBox, &FixtureDrive::estimated},
        {&DiskValueLists::LifetimeBox, &FixtureDrive::lifetime},
        {&DiskValueLists::SelfTestBox, &FixtureDrive::selfTest},
        {&DiskValueLists::SelfTestDriveBox, &FixtureDrive::selfTestDrive},
        {&DiskValueLists::LastSelfTestBox, &FixtureDrive::lastSelfTest},
        {&DiskValueLists::DeviceClassBox, &FixtureDrive::deviceClass},
    };
    // A list added to diskValueListTable without a row above fails here instead of going untested.
    QCOMPARE(std::size(fields), diskValueListTable.size());
    for (const auto& [list, field] : fields) {
        // Lists run parallel to the drives: entry n belongs to drive n. Drives at 41 and 36
        // degrees must give {"41", "36"}; a skipped cell would shift the later ones.
        QStringList expected;
        for (const FixtureDrive& drive : drives)
            expected << drive.*field;
        QCOMPARE(data.values.*list, expected);
    }
}

QTEST_MAIN(FixtureReportsTest)
#include "fixturereports_test.moc"
