// What one refresh costs the machine besides the tool run: reading and scanning both reports,
// and painting the tray picture. The window does this every five minutes for as long as it runs.

#include "reportscanner.h"
#include "traytemperatureicon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A report as Korvane writes it, for a machine with several drives.
QByteArray sampleXml(int drives) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Korvane>\n"
                     "<Current_Date_And_Time>2026-12-13 10:00:00</Current_Date_And_Time>\n";
    for (int i = 0; i < drives; ++i) {
        xml += "  <Hard_Disk>\n    <Hard_Disk_Number>" + QByteArray::number(i) +
               "</Hard_Disk_Number>\n"
               "    <Hard_Disk_Model_ID>Sample Drive 1TB</Hard_Disk_Model_ID>\n"
               "    <Description>No problems found.</Description>\n"
               "    <Tip>No action needed.</Tip>\n"
               "    <Current_Temperature>41 \xc2\xb0"
               "C</Current_Temperature>\n"
               "    <Maximum_temperature_during_entire_lifespan>52 \xc2\xb0"
               "C</Maximum_temperature_during_entire_lifespan>\n"
               "    <Performance>100 %</Performance>\n"
               "    <Data_Set_Management>Supported [1]</Data_Set_Management>\n"
               "    <Health>97 %</Health>\n"
               "    <Power_on_time>412 days</Power_on_time>\n"
               "    <Estimated_remaining_lifetime>about 2300 days</Estimated_remaining_lifetime>\n"
               "    <Lifetime_writes>12.3 TB</Lifetime_writes>\n  </Hard_Disk>\n";
    }
    return xml + "</Korvane>\n";
}

QByteArray sampleHtml(int drives) {
    QByteArray html = "<!DOCTYPE html>\n<html><body>\n";
    for (int i = 0; i < drives; ++i) {
        html += "<table>\n<tr><td>Health</td><td bgcolor=#beffbe>97 %</td></tr>\n</table>\n";
    }
    return html + "</body></html>\n";
}
} // namespace

class CycleBenchmark : public QObject {
    Q_OBJECT

private slots:
    void scanReports_data() {
        QTest::addColumn<int>("drives");
        QTest::newRow("1 drive") << 1;
        QTest::newRow("8 drives") << 8;
    }

    void scanReports() {
        QFETCH(int, drives);
        QTemporaryDir directory;
        for (const auto& [name, content] : {std::pair{"report.xml", sampleXml(drives)},
                                            std::pair{"report.html", sampleHtml(drives)}}) {
            QFile file(directory.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QString reportDirectory = directory.path() + QLatin1Char('/');
        ReportData data;
        QBENCHMARK {
            data.clearLists();
            ScanReports(data, reportDirectory);
        }
        QCOMPARE(data.values.HealtBox.size(), drives);
    }

    void paintTrayPicture() {
        QImage picture;
        QBENCHMARK {
            picture = paintTrayTemperature(QStringLiteral("41"), QColor(0, 255, 0));
        }
        QCOMPARE(picture.size(), QSize(128, 128));
    }
};

QTEST_MAIN(CycleBenchmark)
#include "bench_cycle.moc"
